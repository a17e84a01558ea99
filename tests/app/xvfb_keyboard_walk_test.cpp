// A walk without the mouse, in a real X window under Xvfb driven by xdotool's keys: from the
// start to a chart typed in and saved under a name, a captioned picture and a short animation,
// each through the menu bar's letters and the dialogs' own keys. The screenshots are kept in
// the build tree (tests/app/artifacts).
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/window_close.h"

class XvfbKeyboardWalkTest : public QObject {
    Q_OBJECT

  private:
    QProcess xvfb_;
    QProcess program_;
    QString display_;
    QTemporaryDir home_;  // the program's home: its settings, and where its dialogs start
    quint32 window_ = 0;
    QString artifacts_ = QString(ZV_BINARY_DIR) + "/tests/app/artifacts";

    QByteArray Run(const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        process.setProcessEnvironment(env);
        process.start("xdotool", args);
        if (!process.waitForFinished(20000)) qWarning() << args << "did not finish";
        return process.readAllStandardOutput();
    }
    // Keys to the window that has the keyboard, a little apart, as a person types them.
    void Keys(const QStringList& keys) { Run(QStringList{"key", "--delay", "60"} + keys); }
    void Type(const QString& text) { Run({"type", "--delay", "30", text}); }
    QString Title() { return QString::fromUtf8(Run({"getwindowname", QString::number(window_)})); }
    void Shot(const QString& name) {
        QProcess::execute("import", {"-display", display_, "-window", "root",
                                     "png:" + artifacts_ + "/" + name + ".png"});
    }
    // Waits until a window whose name matches is shown, and gives it the keyboard.
    bool Focus(const QString& name) {
        for (int i = 0; i < 100; ++i) {
            const QByteArray id = Run({"search", "--onlyvisible", "--name", name}).trimmed();
            if (!id.isEmpty()) {
                Run({"windowfocus", "--sync", QString::fromLatin1(id.split('\n').last())});
                QTest::qWait(300);
                return true;
            }
            QTest::qWait(100);
        }
        return false;
    }
    QString Home(const QString& name) const { return home_.path() + "/" + name; }

  private slots:
    void initTestCase() {
        QVERIFY(QDir().mkpath(artifacts_));
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        QVERIFY2(xvfb_.waitForStarted(10000), "Xvfb did not start");
        QTRY_VERIFY_WITH_TIMEOUT(xvfb_.canReadLine(), 20000);
        display_ = ":" + QString::fromLatin1(xvfb_.readLine()).trimmed();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
        env.insert("XDG_DATA_HOME", home_.path() + "/.local/share");
        env.insert("LANGUAGE", "en");
        env.insert("TZ", "UTC");
        if (env.contains("ASAN_OPTIONS"))
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(QString(ZV_BIN_DIR) + "/zodivex", {});
        QVERIFY2(program_.waitForStarted(10000), "zodivex did not start");
        const QByteArray id = Run({"search", "--sync", "--onlyvisible", "--name", "Zodivex$"});
        QVERIFY(!id.trimmed().isEmpty());
        window_ = id.trimmed().split('\n')[0].toUInt();
        Run({"windowfocus", "--sync", QString::number(window_)});
        QTest::qWait(500);
    }

    // The date box has the keyboard at the start; Tab goes on to the longitude box.
    void aChartTypedInWithTheKeyboard() {
        Keys({"ctrl+a"});
        Type("1990-03-21 12:00");
        Keys({"Return"});
        // The lower step buttons, the map, the west nudge, then the longitude box.
        Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "ctrl+a"});
        Type("2.20E");
        Keys({"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(Title().contains("21/03/1990 12.00"), 5000);
        QVERIFY2(Title().contains("2\u00B020\u2032E"), qPrintable(Title()));
        Shot("walk_typed");
    }

    // Save as (File, a): the name first, then the file the dialog suggests by it.
    void savedUnderItsName() {
        Keys({"alt+f"});
        Keys({"a"});
        QVERIFY(Focus("^Save chart as$"));
        Type("Walk");
        Keys({"Return"});
        QVERIFY(Focus("^Save chart$"));
        Shot("walk_save_dialog");
        Keys({"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Home("Walk.json")), 10000);
        QFile file(Home("Walk.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\"Walk\""));
        Run({"windowfocus", "--sync", QString::number(window_)});
        QTRY_VERIFY_WITH_TIMEOUT(Title().startsWith("Walk \u2014 "), 5000);
    }

    // Save picture (File, t): with its caption line, the dialog's default.
    void aCaptionedPicture() {
        Keys({"alt+f"});
        Keys({"t"});
        QVERIFY(Focus("^Save picture$"));
        Keys({"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Home("Walk.png")), 10000);
        QTest::qWait(300);
        const QImage picture(Home("Walk.png"));
        QCOMPARE(picture.size(), QSize(443, 348));
        Run({"windowfocus", "--sync", QString::number(window_)});
    }

    // Save animation (File, n): three frames, typed into its dialog; then its file.
    void aShortAnimation() {
        Keys({"alt+f"});
        Keys({"n"});
        QVERIFY(Focus("^Save animation$"));
        Keys({"Tab", "Tab", "ctrl+a"});  // the step's count, its unit, then the frames
        Type("3");
        Keys({"Return"});
        QVERIFY(Focus("^Save animation$"));
        Keys({"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Home("Walk.gif")), 20000);
        QFile gif(Home("Walk.gif"));
        QVERIFY(gif.open(QIODevice::ReadOnly));
        QCOMPARE(gif.read(6), QByteArray("GIF89a"));
        Run({"windowfocus", "--sync", QString::number(window_)});
        Shot("walk_done");
    }

    void cleanupTestCase() {
        if (program_.state() == QProcess::Running) {
            zv::testing::RequestWindowClose(display_.toStdString(), window_);
            if (!program_.waitForFinished(10000)) program_.kill();
        }
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(XvfbKeyboardWalkTest)
#include "xvfb_keyboard_walk_test.moc"
