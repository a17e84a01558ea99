// The window's words: English in the code, the Dutch translation chosen by the locale, every
// button named by what it does, refusals that name their box in the user's language, unique
// accelerator letters in every menu, and translation files that hold every word of the code.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/box_edit.h"
#include "app/controls.h"
#include "app/main_window.h"
#include "app/translations.h"
#include "tests/app/quiet_seams.h"

namespace zv {

// Builds the real main window under a chosen locale and compares the texts it shows with literal
// expectations. The window tests install the translation first and call Open() after it, so that
// the window is built with that language in force; init() and cleanup() return to English around
// each data row, so no row inherits the language of the one before. The accelerator check walks
// the finished menus recursively. The last test needs no window: it runs Qt's lupdate over copies
// of the translation files and compares the results with the originals.
class WordsTest : public QObject {
    Q_OBJECT

  private:
    // Empty until Open() has run; TipOf() and NoteAfter() use it unchecked, so a test verifies
    // Open() first.
    std::unique_ptr<MainWindow> window_;
    // One directory for the whole run, so every window gets the same settings path in it.
    QTemporaryDir scratch_;

    // False when loading fails or the window is not exposed within Qt's default wait, so callers
    // wrap it in QVERIFY.
    bool Open() {
        window_ = std::make_unique<MainWindow>(QuietSeams(scratch_.path() + "/zodivex.conf"));
        if (!window_->Load()) return false;
        window_->show();
        return QTest::qWaitForWindowExposed(window_.get());
    }
    QString TipOf(const char* name) const {
        const QWidget* widget = window_->findChild<QWidget*>(name);
        // A missing widget yields a text such as "(no txtDate)", so the comparison fails with the
        // name in its message instead of crashing on null.
        return widget ? widget->toolTip() : QString("(no %1)").arg(name);
    }
    // Enters the text as a user would finish it, with Return. The key click is delivered before
    // keyClick returns, so the note can be read at once; without a note the result is empty and a
    // prefix check on it fails.
    QString NoteAfter(const char* box, const QString& text) const {
        auto* edit = window_->findChild<BoxEdit*>(box);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        return edit->Note() ? edit->Note()->text() : QString();
    }

    // The accelerator letters of a menu's items, lower case, each once; a letter twice
    // fails with the two captions.
    static void CheckAccelerators(const QWidget* menu) {
        // Keeps the whole caption by its letter, so a clash can name both items.
        QMap<QChar, QString> seen;
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible()) continue;
            const QString caption = item->text();
            // A doubled ampersand is a literal one in Qt, so the pairs are taken out of a copy
            // before the search for the mark. "Aspects to Ascendant/&MC" gives M, kept as m
            // because accelerators ignore case.
            const QRegularExpressionMatch mark =
                QRegularExpression("&([^&])").match(QString(caption).replace("&&", ""));
            // A failed QVERIFY2 returns from this function only; the caller has to ask
            // QTest::currentTestFailed() to stop as well.
            QVERIFY2(mark.hasMatch(), qPrintable(menu->objectName() + ": no letter in " + caption));
            const QChar letter = mark.captured(1).at(0).toLower();
            QVERIFY2(!seen.contains(letter),
                     qPrintable(QString("%1: %2 and %3 share %4")
                                    .arg(menu->objectName(), seen.value(letter), caption, letter)));
            seen.insert(letter, caption);
            // The submenu starts with its own empty map: a letter may recur in parent and child,
            // but not within one menu.
            if (item->menu()) CheckAccelerators(item->menu());
        }
    }

  private slots:
    void init() {
        QVERIFY(scratch_.isValid());
        InstallTranslations(ZV_BIN_DIR, QLocale(QLocale::English));
    }
    void cleanup() {
        // The window goes first, so the change back to English reaches no live window.
        window_.reset();
        InstallTranslations(ZV_BIN_DIR, QLocale(QLocale::English));
    }

    // Every button says what it does, in the language of the locale; the boxes and the map
    // have the seed's Dutch names in Dutch.
    void everyControlIsNamedInTheUsersLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("tips");  // date, longitude, latitude, zone, map, hour up,
                                                // day down, nudge west, help
        QTest::newRow("English") << "en_GB"
                                 << ""
                                 << QStringList{
                                        "Date and time",   "Longitude",      "Latitude",
                                        "Time zone",       "Place",          "One hour later",
                                        "One day earlier", "2 degrees west", "Help (F1)"};
        QTest::newRow("Dutch") << "nl_NL"
                               << "nl" << QStringList{"Datum/Tijd",     "Lengte",
                                                      "Breedte",        "Tijdzone",
                                                      "Positie",        "Eén uur later",
                                                      "Eén dag eerder", "2 graden naar het westen",
                                                      "Help (F1)"};
        // The country differs but the language decides: nl_BE must select the same translation as
        // nl_NL.
        QTest::newRow("Belgian Dutch")
            << "nl_BE"
            << "nl"
            << QStringList{
                   "Datum/Tijd", "Lengte",        "Breedte",        "Tijdzone",
                   "Positie",    "Eén uur later", "Eén dag eerder", "2 graden naar het westen",
                   "Help (F1)"};
        QTest::newRow("a language without a translation")
            << "fi_FI"
            << "" << QStringList{"Date and time",   "Longitude",      "Latitude",
                                 "Time zone",       "Place",          "One hour later",
                                 "One day earlier", "2 degrees west", "Help (F1)"};
    }
    void everyControlIsNamedInTheUsersLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QStringList, tips);
        // Checks which translation was chosen before any caption is compared, which separates a
        // wrong choice from a wrong word.
        QCOMPARE(InstallTranslations(ZV_BIN_DIR, QLocale(locale)), language);
        QVERIFY(Open());
        // Runs parallel to the tips column: the order must match, and the refusals below rely on
        // index 2 being the latitude and 3 the zone.
        const char* names[] = {"txtDate",        "txtOL",       "txtNB",
                               "txtTZ",          "picWorld",    "cmdTimeUp(3)",
                               "cmdTimeDown(0)", "cmdPlace(0)", "imgHelp"};
        for (int i = 0; i < tips.size(); ++i) QCOMPARE(TipOf(names[i]), tips[i]);
        // No button without its words.
        for (const PictureButton* button : window_->findChildren<PictureButton*>()) {
            // Finds the buttons by type, so one that is absent from the list above is still
            // covered.
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        }
        // A refusal names its box as the tooltip does.
        QVERIFY(NoteAfter("txtNB", "95").startsWith(tips[2] + ": "));
        QVERIFY(NoteAfter("txtTZ", "15").startsWith(tips[3] + ": "));
    }

    // The expected captions keep their ampersand, since QAction::text() returns it, so a moved
    // accelerator fails too.
    void theMenuSaysFixedZodiacAndEveryLetterOnce_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("fixedZodiac");
        QTest::addColumn<QString>("ingresses");
        QTest::addColumn<QString>("angles");
        QTest::addColumn<QString>("exactAt");
        QTest::newRow("English") << "en_GB"
                                 << "&Fixed zodiac"
                                 << "&Ingresses"
                                 << "Aspects to Ascendant/&MC"
                                 << ", exact at ";
        // The mark may sit on another letter than in English: "M&C" gives c where "&MC" gives m.
        QTest::newRow("Dutch") << "nl_NL"
                               << "&Vaste dierenriem"
                               << "&Tekenwisselingen"
                               << "Aspecten tot Ascendant/M&C"
                               << ", exact op ";
    }
    // The menu's captions and the note of Next event in the user's language.
    void theMenuSaysFixedZodiacAndEveryLetterOnce() {
        QFETCH(QString, locale);
        QFETCH(QString, fixedZodiac);
        QFETCH(QString, ingresses);
        QFETCH(QString, angles);
        QFETCH(QString, exactAt);
        InstallTranslations(ZV_BIN_DIR, QLocale(locale));
        QVERIFY(Open());
        QCOMPARE(window_->findChild<QAction*>("mnuFixedZodiak")->text(), fixedZodiac);
        QCOMPARE(window_->findChild<QAction*>("mnuEventKind_ingress")->text(), ingresses);
        QCOMPARE(window_->findChild<QAction*>("mnuEventKind_angles")->text(), angles);
        // Triggers the action directly, without opening its menu; the answer appears as a note at
        // the date box.
        window_->findChild<QAction*>("mnuNextEvent")->trigger();
        const BoxEdit* date = window_->findChild<BoxEdit*>("txtDate");
        QVERIFY(date->Note());
        QVERIFY2(date->Note()->text().contains(exactAt), qPrintable(date->Note()->text()));
        CheckAccelerators(window_->MenuBar());  // File, Chart, Help
        if (QTest::currentTestFailed()) return;
        // Takes in menus that do not hang from the bar, which the walk above cannot reach.
        const QList<QMenu*> menus = window_->findChildren<QMenu*>();
        // Keeps the loop from passing because it found nothing to check.
        QVERIFY(menus.size() >= 4);
        for (const QMenu* menu : menus) {
            if (menu->objectName() == "mnuRecent") continue;  // numbered 1 to 0
            CheckAccelerators(menu);
            if (QTest::currentTestFailed()) return;
        }
    }

    // Each translation file holds every word of the window's code, each translated: a word
    // added to the code without scripts/update-translations.sh, or left untranslated, fails.
    void translationsHoldEveryWordOfTheCode() {
        const QDir sources(ZV_ASSETS_DIR "/translations");
        const QStringList files = sources.entryList({"zodivex_*.ts"});
        QVERIFY(files.contains("zodivex_nl.ts"));
        for (const QString& name : files) {
            // lupdate rewrites the file it is given, so it works on a copy and the source tree
            // stays untouched.
            const QString copy = scratch_.path() + "/" + name;
            // QFile::copy does not overwrite an existing file.
            QFile::remove(copy);
            QVERIFY(QFile::copy(sources.filePath(name), copy));
            QProcess lupdate;
            // The arguments "." and "app" are relative to the source root.
            lupdate.setWorkingDirectory(ZV_SOURCE_DIR);
            // Leaving out locations keeps the result the same when code merely moves to other
            // lines; dropping obsolete entries makes a word removed from the code show up as a
            // difference too.
            lupdate.start(ZV_LUPDATE, {"-silent", "-locations", "none", "-no-obsolete", "-I", ".",
                                       "app", "-ts", copy});
            QVERIFY(lupdate.waitForFinished(60000));
            QCOMPARE(lupdate.exitCode(), 0);
            QFile updated(copy);
            QVERIFY(updated.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(updated.readAll());
            QFile committed(sources.filePath(name));
            QVERIFY(committed.open(QIODevice::ReadOnly));
            QVERIFY2(text == QString::fromUtf8(committed.readAll()),
                     qPrintable(name + " is not up to date: run scripts/update-translations.sh"));
            // The comparison above passes when both texts hold the same untranslated entry, so
            // lupdate's mark for those is counted separately.
            const qsizetype unfinished = text.count("type=\"unfinished\"");
            QVERIFY2(
                unfinished == 0,
                qPrintable(QString("%1 leaves %2 words untranslated").arg(name).arg(unfinished)));
        }
    }
};

}  // namespace zv

// Supplies the application object that widgets need before they can be created.
QTEST_MAIN(zv::WordsTest)
#include "words_test.moc"
