// The window's chart files, pictures, animations and kept settings, on Qt's offscreen
// platform, with the file dialogs answered by the test.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/find_place.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "files/chart_file.h"
#include "platform/png.h"
#include "tests/app/quiet_seams.h"
#include "tests/support/animation_reader.h"

namespace zv {

class FilesWindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindow> window_;
    QStringList messages_;
    QTemporaryDir scratch_;
    QString answer_;                     // what the file dialog answers
    QList<FileRole> asked_;              // which file dialogs were shown
    int pick_ = 0;                       // which chart of several
    std::optional<AnimationPlan> plan_;  // what the animation dialog answers
    int cancelAt_ = -1;                  // the frame after which the progress is cancelled
    int framesTold_ = 0;
    std::optional<bool> caption_;        // set: the picture dialog answers with this caption choice
    std::optional<QString> nameAnswer_;  // set: what the name dialog of Save as answers
    QString askedName_;                  // the name it offered

    QString Path(const QString& name) const { return scratch_.path() + "/" + name; }
    QString SettingsFile() const { return Path("config/zodivex/zodivex.conf"); }

    WindowSeams Seams() {
        WindowSeams seams = QuietSeams(SettingsFile());
        seams.ShowMessage = [this](const QString& text) { messages_ << text; };
        seams.Files.ChooseFile = [this](FileRole role, const QString&) {
            asked_ << role;
            return answer_;
        };
        seams.Files.ChoosePicture = [this](const QString&, bool& caption) {
            asked_ << FileRole::SavePicture;
            if (caption_) caption = *caption_;
            return answer_;
        };
        seams.Files.AskName = [this](const QString& current) -> std::optional<QString> {
            askedName_ = current;
            return nameAnswer_ ? *nameAnswer_ : current;
        };
        seams.Files.PickChart = [this](const QStringList&) { return pick_; };
        seams.Files.AskAnimation = [this](const AnimationPlan&) { return plan_; };
        seams.Files.AnimationProgress = [this](int done, int) {
            framesTold_ = done;
            return done != cancelAt_;
        };
        return seams;
    }
    bool Open() {
        window_ = std::make_unique<MainWindow>(Seams());
        if (!window_->Load()) return false;
        window_->show();
        return QTest::qWaitForWindowExposed(window_.get());
    }
    void Restart() {
        window_->close();
        QVERIFY(Open());
    }
    QLineEdit* Box(const char* name) const { return window_->findChild<QLineEdit*>(name); }
    QAction* Item(const QString& name) const { return window_->findChild<QAction*>(name); }
    void TypeAndEnter(const char* box, const QString& text) {
        Box(box)->setText(text);
        QTest::keyClick(Box(box), Qt::Key_Return);
    }
    static ChartEntry Entry(const char* name, DateTime local) {
        ChartEntry entry;
        entry.Name = name;
        entry.Document.Local = local;
        return entry;
    }

  private slots:
    void init() {
        QDir(scratch_.path()).removeRecursively();
        QDir().mkpath(scratch_.path());
        messages_.clear();
        asked_.clear();
        answer_.clear();
        pick_ = 0;
        plan_.reset();
        cancelAt_ = -1;
        framesTold_ = 0;
        caption_.reset();
        nameAnswer_.reset();
        askedName_.clear();
    }
    void cleanup() { window_.reset(); }

    // The menu's options, the place and the zone come back at the next start; the moment is
    // now, on the kept zone's clock.
    void settingsAreKeptAcrossARestart() {
        QVERIFY(Open());
        Item("mnuHouses")->trigger();
        Item("mnuAspects")->trigger();
        Item("mnuZoom2")->trigger();  // the window's zoom, for the next start
        QCOMPARE(KeptZoom(SettingsFile()), 2);
        TypeAndEnter("txtNB", "-33.52");
        TypeAndEnter("txtOL", "151.13");
        TypeAndEnter("txtTZ", "5.30");
        Restart();
        QVERIFY(Item("mnuHouses")->isChecked());
        QVERIFY(Item("mnuZoom2")->isChecked());
        QVERIFY(!Item("mnuAspects")->isChecked());
        QVERIFY(window_->Document().Options.Houses);
        QCOMPARE(Box("txtNB")->text(), "-33.52");
        QCOMPARE(Box("txtOL")->text(), " 151.13");
        QCOMPARE(Box("txtTZ")->text(), "5.30");
        QCOMPARE(window_->Document().OffsetSeconds, 5 * 3600 + 30 * 60);
        // 12:00 at +1 is 16:30 at +5:30.
        QCOMPARE(Box("txtDate")->text(), "21/03/1990 16.30");
        QVERIFY(messages_.isEmpty());
    }

    // Without a file given, the settings live in the XDG configuration folder.
    void settingsLiveInTheXdgConfigFolder() {
        // The program's atlas loads on a thread of its own, started by an earlier window, and
        // its catalogues read the environment: no variable is changed under it.
        QVERIFY(ProgramAtlas().Wait());
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", Path("xdg").toUtf8());
        QCOMPARE(DefaultSettingsPath(), Path("xdg/zodivex/zodivex.conf"));
        WindowSeams seams = Seams();
        seams.SettingsFile.clear();
        window_ = std::make_unique<MainWindow>(std::move(seams));
        QVERIFY(window_->Load());
        Item("mnuHouses")->trigger();
        window_.reset();
        if (before.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", before);
        }
        QVERIFY(QFile::exists(Path("xdg/zodivex/zodivex.conf")));
        QString message;
        QCOMPARE(LoadSettings(Path("xdg/zodivex/zodivex.conf"), message).Options.Houses, true);
        QVERIFY(message.isEmpty());
    }

    void aDamagedSettingsFileIsSetAside() {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        for (const QByteArray& damage :
             {QByteArray("\x00\x01\x02garbage", 10), QByteArray("version=2\nephemeris=model\n")}) {
            QFile file(SettingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damage);
            file.close();
            messages_.clear();
            QVERIFY(Open());
            QCOMPARE(messages_.size(), 1);
            QVERIFY2(messages_[0].contains("has been set aside as " + SettingsFile() + ".damaged-"),
                     qPrintable(messages_[0]));
            QCOMPARE(window_->Document().Options, DisplayOptions{});
            QCOMPARE(Box("txtTZ")->text(), "1");
            window_.reset();
            QDir folder(QFileInfo(SettingsFile()).absolutePath());
            QVERIFY(!folder.entryList({"zodivex.conf.damaged-*"}).isEmpty());
            for (const QString& aside : folder.entryList({"zodivex.conf.damaged-*"}))
                folder.remove(aside);
        }
    }

    // One bad value loses only itself, with a message; the rest, the recent charts and an
    // offset beyond 14 hours (Manila's local mean time in 1800) are kept.
    void oneBadValueLosesOnlyThatValue() {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        QFile file(SettingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "version=1\nephemeris=banana\n[options]\nhouses=true\naspects=maybe\n"
            "[place]\nlongitude=120.9822\nlatitude=north\n"
            "[zone]\noffsetseconds=-57364\n[recent]\ncharts=/a/one.json, /a/two.json\n");
        file.close();
        QVERIFY(Open());
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains("could not be read and are back at their first settings: "
                                       "options/aspects (\"maybe\" is not true or false); "
                                       "ephemeris (\"banana\" is not model or precise); "
                                       "place/latitude (\"north\" is not a latitude)."),
                 qPrintable(messages_[0]));
        QCOMPARE(window_->RecentCharts(), (QStringList{"/a/one.json", "/a/two.json"}));
        QVERIFY(window_->Document().Options.Houses);
        QVERIFY(window_->Document().Options.Aspects);  // its first setting
        QCOMPARE(window_->Document().LongitudeDegrees, 120.9822);
        QCOMPARE(window_->Document().LatitudeDegrees, kStartLatitude);
        QCOMPARE(window_->Document().OffsetSeconds, -57364);  // a fixed offset, as kept
        QDir folder(QFileInfo(SettingsFile()).absolutePath());
        QVERIFY(folder.entryList({"zodivex.conf.damaged-*"}).isEmpty());
        // Kept again as it now is, the file reads without a word.
        messages_.clear();
        Restart();
        QCOMPARE(messages_.size(), 0);
        QCOMPARE(window_->Document().OffsetSeconds, -57364);
        QCOMPARE(window_->RecentCharts(), (QStringList{"/a/one.json", "/a/two.json"}));
    }

    void aSavedChartOpensAgainAfterARestart() {
        QVERIFY(Open());
        TypeAndEnter("txtDate", "27/09/1970 11.04");
        TypeAndEnter("txtTZ", "-3.30");
        Item("mnuFixedZodiak")->trigger();
        answer_ = Path("Birth.json");
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(asked_, QList<FileRole>{FileRole::SaveChart});
        QVERIFY(QFile::exists(answer_));
        QVERIFY2(window_->windowTitle().startsWith("Birth \u2014 "),
                 qPrintable(window_->windowTitle()));
        QVERIFY(window_->windowTitle().endsWith("27/09/1970 11.04 -3:30 \u2014 Zodivex"));
        QCOMPARE(window_->findChild<QLabel*>("statusNote")->text(), "Saved Birth.json");
        const ChartDocument saved = window_->Document();
        // Changed, it says so; Save then writes its file again without a question.
        TypeAndEnter("txtTZ", "-3");
        QVERIFY(window_->windowTitle().startsWith("Birth* \u2014 "));
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(asked_.size(), 1);
        QVERIFY(window_->windowTitle().startsWith("Birth \u2014 "));
        TypeAndEnter("txtTZ", "-3.30");
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        // New chart: no name, no file; Save as asks for the name, then the file.
        window_->findChild<QAction*>("mnuNewChart")->trigger();
        QVERIFY(window_->windowTitle().startsWith("New chart \u2014 "));
        QVERIFY(window_->ChartPath().isEmpty());
        QCOMPARE(Box("txtDate")->text(), "21/03/1990 07.30");  // now, on the zone kept (-3:30)
        nameAnswer_ = "Anna";
        answer_ = Path("anna.json");
        window_->findChild<QAction*>("mnuSaveAs")->trigger();
        QCOMPARE(askedName_, QString());  // a new chart has none to offer
        QVERIFY(window_->windowTitle().startsWith("Anna \u2014 "));
        QCOMPARE(window_->ChartPath(), answer_);
        answer_ = Path("Birth.json");

        Restart();
        QVERIFY(window_->Document() != saved);  // now, not the chart
        QCOMPARE(window_->RecentCharts(), (QStringList{Path("anna.json"), answer_}));
        QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(window_->Document(), saved);
        QCOMPARE(Box("txtDate")->text(), "27/09/1970 11.04");
        QCOMPARE(Box("txtTZ")->text(), "-3.30");
        QVERIFY(Item("mnuFixedZodiak")->isChecked());
        QVERIFY(window_->windowTitle().startsWith("Birth \u2014 "));
        QVERIFY(messages_.isEmpty());
    }

    // A file of several charts: the user picks one, or none; an AAF chart keeps the
    // window's own menu options, as the format has none.
    // Manila on 01/01/1800 kept its own mean time on America's side of the date line,
    // -15:56:04: saved, opened again, and kept in the settings across a restart.
    void aTownsMeanTimeBeyondFourteenHoursIsKept() {
        QVERIFY(Open());
        TypeAndEnter("txtTZ", "Asia/Manila");
        TypeAndEnter("txtOL", "120.59");
        TypeAndEnter("txtNB", "14.36");
        TypeAndEnter("txtDate", "01/01/1800 12.00");
        QCOMPARE(window_->Document().OffsetSeconds, -57364);
        QCOMPARE(Box("txtTZ")->text(), "-15.56");
        QVERIFY2(Box("txtTZ")->toolTip().startsWith(QString::fromUtf8(
                     "Asia/Manila: LMT, -15:56:04, the local mean time of 120°59′00″ E")),
                 qPrintable(Box("txtTZ")->toolTip()));
        QTest::keyClick(Box("txtTZ"), Qt::Key_Return);  // the offset shown keeps the zone
        QCOMPARE(window_->Document().OffsetSeconds, -57364);
        answer_ = Path("Manila 1800.json");
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(answer_));
        const ChartDocument saved = window_->Document();
        messages_.clear();
        QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(window_->Document(), saved);
        QCOMPARE(messages_, QStringList{});

        Restart();
        QCOMPARE(messages_, QStringList{});  // the settings read back whole
        QCOMPARE(window_->Document().ZoneName, "Asia/Manila");
        QCOMPARE(window_->RecentCharts(), QStringList{answer_});
        QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(window_->Document(), saved);
        QCOMPARE(Box("txtTZ")->text(), "-15.56");
        QCOMPARE(Box("txtDate")->text(), "01/01/1800 12.00");
    }

    void aFileOfSeveralChartsLetsTheUserPick() {
        const QString path = Path("family.aaf");
        QVERIFY(WriteChartFile(path.toStdString(),
                               {Entry("One", {2001, 1, 1, 1, 0}), Entry("Two", {2002, 2, 2, 2, 0}),
                                Entry("Three", {2003, 3, 3, 3, 0})}));
        QVERIFY(Open());
        Item("mnuHouses")->trigger();
        pick_ = 2;
        QVERIFY(window_->OpenChartFile(path));
        QCOMPARE(Box("txtDate")->text(), "03/03/2003 03.00");
        QVERIFY(window_->Document().Options.Houses);
        pick_ = -1;
        QVERIFY(!window_->OpenChartFile(path));
        QCOMPARE(Box("txtDate")->text(), "03/03/2003 03.00");
        // Saving over it would drop two charts: refused, the file as it was.
        answer_ = path;
        Item("mnuSaveChart")->trigger();
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains("holds 3 charts"), qPrintable(messages_[0]));
        QCOMPARE(ReadChartFile(path.toStdString())->Charts.size(), 3u);
    }

    void aBadFileSaysWhyAndChangesNothing() {
        QVERIFY(Open());
        const ChartDocument before = window_->Document();
        QFile bad(Path("bad.aaf"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("#A93:Ferber,Tobias,m,27.9.1970\n");
        bad.close();
        QVERIFY(!window_->OpenChartFile(bad.fileName()));
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains("line 1: #A93 has 4 fields"), qPrintable(messages_[0]));
        QCOMPARE(window_->Document(), before);
    }

    void theRecentListKeepsTheLastTen() {
        QVERIFY(Open());
        for (int i = 0; i < 12; ++i) {
            const QString path = Path(QString("chart%1.json").arg(i));
            QVERIFY(WriteChartFile(path.toStdString(), {Entry("", {2000 + i, 1, 1, 0, 0})}));
            QVERIFY(window_->OpenChartFile(path));
        }
        QCOMPARE(window_->RecentCharts().size(), 10);
        QCOMPARE(window_->RecentCharts().front(), Path("chart11.json"));
        QCOMPARE(window_->RecentCharts().back(), Path("chart2.json"));
        QVERIFY(window_->OpenChartFile(Path("chart5.json")));
        QCOMPARE(window_->RecentCharts().front(), Path("chart5.json"));
        QCOMPARE(window_->RecentCharts().size(), 10);
        Restart();
        const QMenu* recent = window_->findChild<QMenu*>("mnuRecent");
        QCOMPARE(recent->actions().size(), 10);
        // Each by its name and its folder, a long folder cut in the middle.
        const QString caption = Item("mnuRecent(3)")->text();
        QVERIFY2(caption.startsWith("&4 chart9.json \u2014 "), qPrintable(caption));
        const QString folder = QDir::toNativeSeparators(scratch_.path());
        QVERIFY2(folder.size() > 48
                     ? caption.contains(QChar(0x2026)) && caption.endsWith(folder.right(24))
                     : caption.endsWith(folder),
                 qPrintable(caption));
        Item("mnuRecent(3)")->trigger();  // chart9
        QCOMPARE(Box("txtDate")->text(), "01/01/2009 00.00");
        // A file gone is said so and leaves the list.
        QFile::remove(Path("chart8.json"));
        QVERIFY(!window_->OpenChartFile(Path("chart8.json")));
        QVERIFY(!window_->RecentCharts().contains(Path("chart8.json")));
    }

    // Every control shows the chart opened.
    bool OpenInUniversalTime() {
        WindowSeams seams = Seams();
        seams.Now = [] { return LocalClock{{1990, 3, 21, 12, 0}, 0}; };
        seams.StartZone = "Etc/UTC";
        window_ = std::make_unique<MainWindow>(std::move(seams));
        if (!window_->Load()) return false;
        window_->show();
        return QTest::qWaitForWindowExposed(window_.get());
    }

    void anOpenedPreciseChartChecksPrecisePositions() {
        QVERIFY(Open());
        QVERIFY(!Item("mnuPrecise")->isChecked());
        ChartEntry precise = Entry("Precise", {1970, 9, 27, 11, 4});
        precise.Document.Ephemeris = EphemerisChoice::Precise;
        QVERIFY(WriteChartFile(Path("precise.json").toStdString(), {precise}));
        QVERIFY(window_->OpenChartFile(Path("precise.json")));
        QCOMPARE(window_->ShownChart().Ephemeris, EphemerisChoice::Precise);
        QVERIFY(Item("mnuPrecise")->isChecked());
        QVERIFY(WriteChartFile(Path("model.json").toStdString(), {Entry("Model", {})}));
        QVERIFY(window_->OpenChartFile(Path("model.json")));
        QVERIFY(!Item("mnuPrecise")->isChecked());
    }

    // The zone box's tooltip names the chart's zone, and a refusal quotes the box's own
    // label, not the zone it had before.
    void anOpenedChartsZoneIsTheZoneBoxTooltip() {
        QVERIFY(OpenInUniversalTime());
        QVERIFY(Box("txtTZ")->toolTip().startsWith("Etc/UTC: UTC, +0:00"));
        ChartEntry fixed = Entry("Fixed", {1970, 9, 27, 11, 4});
        fixed.Document.OffsetSeconds = -5 * 3600;
        QVERIFY(WriteChartFile(Path("fixed.json").toStdString(), {fixed}));
        QVERIFY(window_->OpenChartFile(Path("fixed.json")));
        QCOMPARE(Box("txtTZ")->text(), "-5");
        QCOMPARE(Box("txtTZ")->toolTip(), "Time zone");
        TypeAndEnter("txtTZ", "15");
        QCOMPARE(Box("txtTZ")->toolTip(), "Time zone: 15 is not a time zone (-14.00 to +14.00)");

        ChartEntry paris = Entry("Paris", {1990, 6, 21, 12, 0});
        paris.Document.ZoneName = "Europe/Paris";
        paris.Document.OffsetSeconds = 7200;
        QVERIFY(WriteChartFile(Path("paris.json").toStdString(), {paris}));
        QVERIFY(window_->OpenChartFile(Path("paris.json")));
        QCOMPARE(Box("txtTZ")->text(), "2");
        QVERIFY(Box("txtTZ")->toolTip().startsWith("Europe/Paris: CEST, +2:00, summer time"));
        QVERIFY(messages_.isEmpty());
    }

    // What a box shows is what is saved: a value typed and not yet applied is applied first.
    void saveTakesWhatTheBoxesShow() {
        QVERIFY(Open());
        Box("txtNB")->setText("40.43");
        Box("txtDate")->setText("27/09/1970 11.04");
        answer_ = Path("typed.json");
        Item("mnuSaveChart")->trigger();
        const Result<ChartFileContents> read = ReadChartFile(answer_.toStdString());
        QVERIFY2(read, read.Reason().c_str());
        const ChartDocument& saved = read->Charts.at(0).Document;
        QCOMPARE(saved.LatitudeDegrees, 40 + 43 / 60.0);
        QCOMPARE(saved.Local, (DateTime{1970, 9, 27, 11, 4}));
        QCOMPARE(window_->Document(), saved);
        // A text that cannot be taken is refused beside its box, and nothing is saved.
        Box("txtOL")->setText("200");
        answer_ = Path("refused.json");
        asked_.clear();
        Item("mnuSaveChart")->trigger();
        QVERIFY(asked_.isEmpty());
        QVERIFY(!QFile::exists(answer_));
        QVERIFY2(Box("txtOL")->toolTip().contains("200 lies beyond 180 degrees"),
                 qPrintable(Box("txtOL")->toolTip()));
    }

    void thePictureIsWhatTheCompanionWrites() {
        QVERIFY(Open());
        answer_ = Path("wheel.png");
        Item("mnuSavePicture")->trigger();
        const Result<Surface> picture = ReadPng(answer_.toStdString());
        QVERIFY2(picture, picture.Reason().c_str());
        // With the line that says which chart it is, unless the dialog said otherwise.
        QVERIFY(*picture == window_->Scene().Compose(CaptionLine(window_->Document(), "")));
        QCOMPARE(window_->findChild<QLabel*>("statusNote")->text(), "Saved wheel.png");
        caption_ = false;
        Item("mnuSavePicture")->trigger();
        QVERIFY(*ReadPng(answer_.toStdString()) == window_->Scene().Compose());
        caption_.reset();  // the choice is kept for the next picture
        Item("mnuSavePicture")->trigger();
        QVERIFY(*ReadPng(answer_.toStdString()) == window_->Scene().Compose());

        // By the name's extension, the picture as vectors, or a page with the tables; the SVG
        // with the caption line as the dialog says, as the PNG.
        const struct {
            const char* Name;
            const char* Start;
            bool Caption;
            const char* Holds;
        } vectors[] = {{"wheel.svg", "<?xml", false, "height=\"330px\""},
                       {"wheel.svg", "<?xml", true, "height=\"348px\""},
                       {"wheel.pdf", "%PDF-", true, ""}};
        for (const auto& v : vectors) {
            answer_ = Path(v.Name);
            caption_ = v.Caption;
            Item("mnuSavePicture")->trigger();
            QFile file(answer_);
            QVERIFY2(file.open(QIODevice::ReadOnly), v.Name);
            const QByteArray bytes = file.readAll();
            QVERIFY2(bytes.startsWith(v.Start), v.Name);
            QVERIFY2(bytes.contains(v.Holds), v.Holds);
        }
        QVERIFY(messages_.isEmpty());
    }

    // ---- What the settings file and its folder can do: a FIFO or a byte-order mark, two
    // windows on one file, no HOME, a folder that cannot be written.

    // A FIFO in the settings file's place: the window starts at once and says what it is.
    void aSettingsFifoIsSaidAtOnce() {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        QCOMPARE(::mkfifo(QFile::encodeName(SettingsFile()).constData(), 0600), 0);
        QVERIFY(Open());
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains("is a FIFO, not a regular file"), qPrintable(messages_[0]));
    }

    // A byte-order mark, as editors on other systems write, is no damage.
    void aByteOrderMarkIsNoDamage() {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        QFile file(SettingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBFversion=1\n[options]\nhouses=true\n");
        file.close();
        QVERIFY(Open());
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        QVERIFY(window_->Document().Options.Houses);
    }

    // Two windows on one settings file: each one's recent charts are kept.
    void twoWindowsKeepEachOthersRecentCharts() {
        const QString first = Path("first.json"), second = Path("second.json");
        QVERIFY(WriteChartFile(first.toStdString(), {Entry("First", {2001, 1, 1, 1, 0})}));
        QVERIFY(WriteChartFile(second.toStdString(), {Entry("Second", {2002, 2, 2, 2, 0})}));
        QVERIFY(Open());
        MainWindow other(Seams());
        QVERIFY(other.Load());
        QVERIFY(window_->OpenChartFile(first));
        QVERIFY(other.OpenChartFile(second));
        Item("mnuHouses")->trigger();  // a later save of the first window
        QCOMPARE(window_->RecentCharts(), (QStringList{second, first}));
        Restart();
        QCOMPARE(window_->RecentCharts(), (QStringList{second, first}));
    }

    // Without HOME and XDG_CONFIG_HOME there is no settings folder: said, once, at the start.
    void noHomeIsSaid() {
        const QByteArray home = qgetenv("HOME"), xdg = qgetenv("XDG_CONFIG_HOME");
        const QFileInfo rootSettings("/.config/zodivex/zodivex.conf");
        const QDateTime before = rootSettings.lastModified();
        qunsetenv("HOME");
        qunsetenv("XDG_CONFIG_HOME");
        WindowSeams seams = Seams();
        seams.SettingsFile.clear();
        window_ = std::make_unique<MainWindow>(std::move(seams));
        const bool loaded = window_->Load();
        Item("mnuHouses")->trigger();
        window_.reset();
        qputenv("HOME", home);
        if (!xdg.isNull()) qputenv("XDG_CONFIG_HOME", xdg);
        QVERIFY(loaded);
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains("Neither HOME nor XDG_CONFIG_HOME names a folder"),
                 qPrintable(messages_[0]));
        // Nothing written where the folder would be without HOME.
        QCOMPARE(QFileInfo("/.config/zodivex/zodivex.conf").lastModified(), before);
    }

    // A settings folder that cannot be written: the message says why, in the system's words.
    void aFolderThatCannotBeWrittenSaysWhy() {
        const QString folder = QFileInfo(SettingsFile()).absolutePath();
        QDir().mkpath(folder);
        const QByteArray local = QFile::encodeName(folder);
        bool mounted = false;
        if (::geteuid() == 0) {
            // Root writes wherever the permissions say no: a read-only file system instead.
            mounted = ::mount("tmpfs", local.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
            if (!mounted) QSKIP("no read-only file system can be mounted here");
        } else {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        QVERIFY(Open());
        Item("mnuHouses")->trigger();
        window_.reset();
        if (mounted) ::umount(local.constData());
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains(mounted ? "Read-only file system" : "Permission denied"),
                 qPrintable(messages_[0]));
    }

    // A message of many lines fits the screen: the box shows its start, the rest is in its
    // scrolling detail.
    void aLongMessageFitsTheScreen() {
        QString aaf;
        for (int i = 0; i < 150; ++i) aaf += "#B93:*,49n05,8e11,1he00,0\n";
        aaf += "#A93:Good,x,m,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,1he00,0\n";
        QFile file(Path("many.aaf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(aaf.toUtf8());
        file.close();
        WindowSeams seams = Seams();
        seams.ShowMessage = nullptr;  // the real box
        window_ = std::make_unique<MainWindow>(std::move(seams));
        QVERIFY(window_->Load());
        window_->show();
        QString shown, detail;
        QTimer::singleShot(200, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = box->text();
            detail = box->detailedText();
            box->button(QMessageBox::Ok)->click();
        });
        QVERIFY(window_->OpenChartFile(Path("many.aaf")));
        QVERIFY2(shown.count('\n') <= 14, qPrintable(shown));
        QVERIFY2(shown.contains("Show Details"), qPrintable(shown));
        QVERIFY(detail.count('\n') >= 100);
        QVERIFY2(detail.endsWith("(and 50 more)"), qPrintable(detail.right(100)));
    }

    void anAnimationCancelledLeavesNoFileAndOneFinishedReadsBack() {
        QVERIFY(Open());
        answer_ = Path("days.gif");
        Item("mnuSaveAnimation")->trigger();  // the dialog cancelled
        QVERIFY(asked_.isEmpty());
        plan_ = AnimationPlan{{1, TimeUnit::Day}, 20, 5};
        cancelAt_ = 5;
        Item("mnuSaveAnimation")->trigger();
        QCOMPARE(framesTold_, 5);
        QVERIFY(!QFile::exists(answer_));
        QVERIFY(messages_.isEmpty());
        cancelAt_ = -1;
        Item("mnuSaveAnimation")->trigger();
        QCOMPARE(framesTold_, 20);
        const testing::ReadAnimation read = testing::ReadGif(answer_.toStdString());
        QVERIFY2(read.Ok, read.Error.c_str());
        QCOMPARE(read.Frames.size(), 20u);
        QCOMPARE(read.Width, 443);
        QCOMPARE(read.DelaysMs, std::vector<int>(20, 200));
        // The first frame is the chart on screen.
        QVERIFY(read.Frames.front() ==
                window_->Scene().Compose(CaptionLine(window_->Document(), "")));
        QCOMPARE(QDir(scratch_.path()).entryList({".zodivex-*"}, QDir::Hidden | QDir::Files).size(),
                 0);
    }
};

}  // namespace zv

QTEST_MAIN(zv::FilesWindowTest)
#include "window_files_test.moc"
