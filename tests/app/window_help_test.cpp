// Help: one window, its links only to its own pages, and a help that cannot be opened.
#include "tests/app/window_fixture.h"

namespace zv {

// Clicks imgHelp in an opened main window and reads the outcome back from HelpWindow(), the page's
// text and messages_. QTest runs init() and cleanup() around each test and each data row, so
// Reset() and Close() keep one run's window and messages out of the next. Two tests build a
// temporary folder and hand it over in seams.Folder before Open(); which pages that folder holds
// decides whether a link opens, is refused with one message, or no help window appears.
class WindowHelpTest : public QObject, public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { Reset(); }
    void cleanup() { Close(); }

    // The help window is made once and shown again: after a close and a second click HelpWindow()
    // must return the same pointer, with still one QTextBrowser under the main window. Closing
    // must therefore hide the window and not delete it, as the rest of the test goes on using
    // first.
    void helpOpensOneWindow() {
        QVERIFY(Open());
        QWidget* help = Find<QWidget>("imgHelp");
        QTest::mouseClick(help, Qt::LeftButton);
        QWidget* first = window_->HelpWindow();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!static_cast<QTextBrowser*>(first)->toPlainText().isEmpty());
        first->close();
        QTest::mouseClick(help, Qt::LeftButton);
        QCOMPARE(window_->HelpWindow(), first);
        QVERIFY(first->isVisible());
        QCOMPARE(window_->findChildren<QTextBrowser*>().size(), 1);
        QVERIFY(messages_.isEmpty());

        // Escape and Ctrl+W close it.
        for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence("Ctrl+W")}) {
            // The keys of the pass before closed the help, so each pass opens it again.
            QTest::mouseClick(help, Qt::LeftButton);
            QVERIFY(first->isVisible());
            // A shortcut fires only in an active window, so keys sent before the help is active
            // could be lost.
            QVERIFY(QTest::qWaitForWindowActive(first));
            QTest::keySequence(first, keys);
            QVERIFY2(!first->isVisible(), qPrintable(keys.toString()));
        }
        // Beside the main window: on its right where the screen has room, else on its left.
        auto* browser = static_cast<HelpBrowser*>(first);
        browser->resize(150, 200);
        const QRect screen = window_->screen()->availableGeometry();
        window_->move(screen.left(), screen.top());
        browser->PlaceBeside(*window_);
        // QRect::right() is the last column inside the frame, hence the + 1; the 8 is the gap. A
        // frame at 0 that is 600 wide has right() 599, and the help starts at 608.
        QCOMPARE(browser->pos().x(), window_->frameGeometry().right() + 1 + 8);
        // Puts the frame flush with the screen's right edge, leaving no room there: on columns 0
        // to 1919 a frame 600 wide goes to 1320.
        window_->move(screen.right() + 1 - window_->frameGeometry().width(), screen.top());
        browser->PlaceBeside(*window_);
        // The same gap of 8, counted from the help's own frame: with the main window at 1320 and a
        // help frame 150 wide, x is 1162.
        QCOMPARE(browser->pos().x() + browser->frameGeometry().width() + 8,
                 window_->frameGeometry().left());
    }

    // The help's links open its own pages only: no file elsewhere, no special file, nothing
    // too large; each refusal says why, and a FIFO among them does not make the window wait.
    void helpLinksOpenOnlyTheHelpsOwnPages_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");  // empty: the page opens
        QTest::newRow("its own page") << "inner.html"
                                      << "";
        QTest::newRow("its own anchor") << "#top"
                                        << "";
        QTest::newRow("up and out") << "../../../../etc/passwd"
                                    << "The help link ../../../../etc/passwd is not opened: it "
                                       "lies outside the help folder.";
        // This device never comes to an end, so a help that tried to read it whole would not
        // return.
        QTest::newRow("zeros") << "file:///dev/zero"
                               << "The help link file:///dev/zero is not opened: it lies "
                                  "outside the help folder.";
        // The name lies inside the folder but is a symbolic link to a file outside it, so the
        // place must be judged after the link is followed.
        QTest::newRow("a link out") << "out.html"
                                    << "The help link out.html is not opened: it lies outside "
                                       "the help folder.";
        // This one does lie inside the folder, so only its kind can refuse it. Nothing here writes
        // to it, and a plain open for reading would wait for a writer.
        QTest::newRow("a FIFO") << "pipe.html"
                                << "The help link pipe.html is not opened: it is a FIFO.";
        QTest::newRow("too large") << "large.html"
                                   << "The help link large.html is not opened: it is larger "
                                      "than 1 MiB, the most a help page may be.";
        QTest::newRow("the web") << "https://example.org/"
                                 << "The help link https://example.org/ is not opened: the help "
                                    "opens only its own pages.";
    }
    // Each row builds a folder with a page or special file of each sort, opens the help from it
    // and emits anchorClicked itself, so the page shown need not contain the link under test.
    void helpLinksOpenOnlyTheHelpsOwnPages() {
        QFETCH(QString, link);
        QFETCH(QString, message);
        QTemporaryDir folder;
        for (const char* name : {"astro.dat", "symbols.dat"})
            QVERIFY(QFile::copy(QString(ZV_BIN_DIR) + "/" + name, folder.filePath(name)));
        QVERIFY(QDir().mkdir(folder.filePath("fonts")));
        for (const QString& font : QDir(QString(ZV_BIN_DIR) + "/fonts").entryList({"*.ttf"}))
            QVERIFY(QFile::copy(QString(ZV_BIN_DIR) + "/fonts/" + font,
                                folder.filePath("fonts/" + font)));
        // False when the file cannot be opened or is written short. The file closes as the lambda
        // returns, so the content is on disk before the window opens.
        const auto write = [&folder](const char* name, const QByteArray& content) {
            QFile file(folder.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        QVERIFY(
            write("help.html", "<html><body><a name=\"top\"></a><p>The help</p></body></html>"));
        QVERIFY(write("inner.html", "<html><body><p>Inner page</p></body></html>"));
        // 1,048,577 bytes, a single byte over the limit of 1 MiB.
        QVERIFY(write("large.html", QByteArray(1024 * 1024 + 1, 'x')));
        QVERIFY(QFile::link("/etc/passwd", folder.filePath("out.html")));
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath("pipe.html")).constData(), 0600) == 0);
        WindowSeams seams = Seams(0);
        seams.Folder = folder.path().toStdString();
        QVERIFY(Open(std::move(seams)));
        QTest::mouseClick(Find<QWidget>("imgHelp"), Qt::LeftButton);
        auto* help = qobject_cast<QTextBrowser*>(window_->HelpWindow());
        QVERIFY(help);
        QVERIFY(help->toPlainText().contains("The help"));
        emit help->anchorClicked(QUrl(link));
        if (message.isEmpty()) {
            QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join("\n")));
            // "#top" stays on help.html, so its text must still be there; the other row without a
            // message goes to inner.html.
            QVERIFY(help->toPlainText().contains(link == "#top" ? "The help" : "Inner page"));
        } else {
            QCOMPARE(messages_, QStringList{message});
            QVERIFY(help->toPlainText().contains("The help"));  // still the page it was
        }
        QVERIFY(window_->isVisible());
    }

    // ---- Real places and clocks

    void helpThatCannotBeOpenedIsReported() {
        // The same data files and fonts as in the test above but no help.html, so the main window
        // can start and the help alone fails.
        QTemporaryDir folder;
        for (const char* name : {"astro.dat", "symbols.dat"})
            QVERIFY(QFile::copy(QString(ZV_BIN_DIR) + "/" + name, folder.filePath(name)));
        QVERIFY(QDir().mkdir(folder.filePath("fonts")));
        for (const QString& font : QDir(QString(ZV_BIN_DIR) + "/fonts").entryList({"*.ttf"}))
            QVERIFY(QFile::copy(QString(ZV_BIN_DIR) + "/fonts/" + font,
                                folder.filePath("fonts/" + font)));
        WindowSeams seams = Seams(0);
        seams.Folder = folder.path().toStdString();
        QVERIFY(Open(std::move(seams)));
        QTest::mouseClick(Find<QWidget>("imgHelp"), Qt::LeftButton);
        // A failed check returns from the test, so messages_[0] below is read only when there is a
        // message.
        QVERIFY2(messages_.size() == 1, qPrintable(messages_.join("\n--\n")));
        QVERIFY(messages_[0].contains(folder.filePath("help.html")));
        QVERIFY(messages_[0].contains("cannot be opened"));
        QVERIFY(!window_->HelpWindow());
        QVERIFY(window_->isVisible());
    }
};

}  // namespace zv

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(zv::WindowHelpTest)
#include "window_help_test.moc"
