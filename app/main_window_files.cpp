// The window's chart files, pictures, animations and kept settings: the wheel menu's file
// items, thin over files/ (chart files) and output/ (pictures, animations) and app/settings.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

#include "app/main_window.h"
#include "chart/restored_start.h"
#include "chart/texts.h"
#include "files/chart_file.h"
#include "output/vector_picture.h"
#include "places/own_places.h"
#include "platform/png.h"

namespace zv {
namespace {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A recent chart as its menu item shows it: the file's name and its folder, the home folder
// as ~ and a long folder cut in the middle ("family.json — ~/charts/…/2024").
QString RecentChartCaption(const QString& path) {
    const QFileInfo file(path);
    QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (folder == home) {
        folder = "~";
    } else if (folder.startsWith(home + "/")) {
        folder = "~" + folder.mid(home.size());
    }
    constexpr int kLongest = 48;
    if (folder.size() > kLongest) {
        folder = folder.left(kLongest / 2 - 1) + QChar(0x2026) + folder.right(kLongest / 2);
    }
    return file.fileName() + QString::fromUtf8(" \u2014 ") + folder;
}

}  // namespace

void MainWindow::BuildFileMenu() {
    files_ = CompleteFileDialogs(seams_.Files, this);
    settingsPath_ = seams_.SettingsFile.isEmpty() ? DefaultSettingsPath(&settingsProblem_)
                                                  : seams_.SettingsFile;
    placesPath_ = seams_.PlacesFile.empty() ? DefaultOwnPlacesPath() : seams_.PlacesFile;
    wheelMenu_->addSeparator();
    const auto addItem = [this](const char* name, const QString& caption, QKeySequence keys,
                                void (MainWindow::*handler)()) {
        QAction* item = wheelMenu_->addAction(caption);
        item->setObjectName(name);
        item->setShortcut(keys);
        connect(item, &QAction::triggered, this, handler);
        addAction(item);  // so that its keys work while the menu is closed
        return item;
    };
    openChartItem_ =
        addItem("mnuOpenChart", tr("&Open chart..."), QKeySequence::Open, &MainWindow::OpenChart);
    recentMenu_ = wheelMenu_->addMenu(tr("&Recent charts"));
    recentMenu_->setObjectName("mnuRecent");
    saveChartItem_ = addItem("mnuSaveChart", tr("&Save chart..."), {}, &MainWindow::SaveChartAs);
    savePictureItem_ =
        addItem("mnuSavePicture", tr("Save pic&ture..."), {}, &MainWindow::SavePicture);
    saveAnimationItem_ =
        addItem("mnuSaveAnimation", tr("Save a&nimation..."), {}, &MainWindow::SaveAnimation);
    RefreshRecentMenu();
}

// The place and zone kept from the last run (the moment then now on the kept zone's clock).
ChartDocument MainWindow::WithKeptPlace(ChartDocument start) const {
    if (kept_.LongitudeDegrees || kept_.LatitudeDegrees || kept_.OffsetSeconds ||
        !kept_.ZoneName.isEmpty()) {
        // What was kept; a value that was not, as a new chart has it.
        KeptPlace place;
        place.OffsetSeconds = kept_.OffsetSeconds.value_or(start.OffsetSeconds);
        place.ZoneName = kept_.ZoneName.toStdString();
        place.PlaceName = kept_.PlaceName.toStdString();
        place.LongitudeDegrees = kept_.LongitudeDegrees.value_or(start.LongitudeDegrees);
        place.LatitudeDegrees = kept_.LatitudeDegrees.value_or(start.LatitudeDegrees);
        start = RestoredStart(LocalClock{start.Local, start.OffsetSeconds}, place);
    }
    return start;
}

// The start document with what was kept from the last run: the place and zone (the moment
// then now on the kept zone's clock), the menu's options and the ephemeris.
ChartDocument MainWindow::RestoreSettings(ChartDocument start) {
    QString message;
    kept_ = settingsPath_.isEmpty() ? KeptSettings{} : LoadSettings(settingsPath_, message);
    if (settingsPath_.isEmpty()) message = settingsProblem_;
    if (!message.isEmpty()) ShowMessage(message);
    start = WithKeptPlace(std::move(start));
    start.Options = kept_.Options;
    start.Ephemeris = kept_.Ephemeris;
    start.Settings = kept_.Settings;
    RefreshRecentMenu();
    if (QAction* zoom = zoomItems_[static_cast<std::size_t>(kept_.Zoom)]) zoom->setChecked(true);
    ShowEventTicks();
    return start;
}

void MainWindow::KeepSettings() {
    if (!editor_) return;                 // the window never started: nothing of this run to keep
    if (settingsPath_.isEmpty()) return;  // no place for them: said at the start
    const ChartDocument& document = editor_->Document();
    kept_.Options = document.Options;
    kept_.Ephemeris = document.Ephemeris;
    kept_.Settings = document.Settings;
    kept_.LongitudeDegrees = document.LongitudeDegrees;
    kept_.LatitudeDegrees = document.LatitudeDegrees;
    kept_.OffsetSeconds = document.OffsetSeconds;
    kept_.ZoneName = QString::fromStdString(document.ZoneName);
    kept_.PlaceName = QString::fromStdString(document.PlaceName);
    // The birth chart with its ring; in synastry the second person's chart too.
    kept_.Birth.reset();
    kept_.Second.reset();
    kept_.Ring = editor_->Ring();
    if (const std::optional<BirthChart>& birth = editor_->Birth()) {
        kept_.Birth = ChartEntry{birth->Name, birth->Document, {}, true};
        if (editor_->Ring() == OuterRing::Synastry)
            kept_.Second = ChartEntry{editor_->Name(), document, {}, true};
    }
    const QStringList recent = kept_.RecentCharts;
    const Result<void> saved = SaveSettings(settingsPath_, kept_);
    if (!saved && !settingsFaultShown_ && !closing_) {
        settingsFaultShown_ = true;  // said once a run
        ShowMessage(QString::fromStdString(saved.Reason()));
    }
    // Another window's recent charts, merged in.
    if (kept_.RecentCharts != recent && !closing_) RefreshRecentMenu();
}

void MainWindow::RefreshRecentMenu() {
    recentMenu_->clear();
    for (int i = 0; i < kept_.RecentCharts.size(); ++i) {
        const QString path = kept_.RecentCharts[i];
        QString name = RecentChartCaption(path);
        name.replace("&", "&&");  // an ampersand of the name is no shortcut key
        QAction* item = recentMenu_->addAction(QString("&%1 %2").arg((i + 1) % 10).arg(name));
        item->setObjectName(QString("mnuRecent(%1)").arg(i));
        item->setToolTip(path);
        connect(item, &QAction::triggered, this, [this, path] { OpenChartFile(path); });
    }
    recentMenu_->setEnabled(!kept_.RecentCharts.isEmpty());
}

QString MainWindow::ChartName() const {
    return editor_ ? Text(editor_->Name()) : QString();
}

QString MainWindow::SuggestedPath(const QString& extension) const {
    return SuggestedPath(extension, ChartName());
}

// Beside the chart's own file, else the last chart's folder, else home; by the name given, with
// what a file's name may not hold left out.
QString MainWindow::SuggestedPath(const QString& extension, const QString& name) const {
    QString folder = QDir::homePath();
    if (!chartPath_.isEmpty()) {
        folder = QFileInfo(chartPath_).absolutePath();
    } else if (!kept_.RecentCharts.isEmpty()) {
        folder = QFileInfo(kept_.RecentCharts.front()).absolutePath();
    }
    QString file = name;
    file.replace(QRegularExpression("[/\\\\:*?\"<>|\\x00-\\x1f]"), "_");
    file = file.trimmed();
    if (file.isEmpty() || file.startsWith('.')) file = tr("chart");
    return folder + "/" + file + extension;
}

bool MainWindow::OpenChartFile(const QString& path) {
    const Result<ChartFileContents> read = ReadChartFile(LocalPath(path));
    if (!read) {
        ShowMessage(Text(read.Reason()));
        if (!QFileInfo::exists(path) && kept_.RecentCharts.contains(path)) {
            DroppedRecentChart(kept_, path);
            RefreshRecentMenu();
            KeepSettings();
        }
        return false;
    }
    std::size_t index = 0;
    // A birth chart kept with a second chart: the two rings as they were.
    const bool pair = read->Pair && read->Charts.size() == 2;
    if (pair) {
        index = read->Pair->Outer;
    } else if (read->Charts.size() > 1) {
        const std::optional<std::size_t> picked = PickChartOf(*read);
        if (!picked) return false;
        index = *picked;
    }
    // Every control shows the chart opened. An AAF chart keeps the window's own options and
    // ephemeris, as the format has none.
    const ChartEntry& entry = read->Charts[index];
    if (pair) {
        const ChartEntry& birth = read->Charts[read->Pair->Birth];
        if (const EditResult opened = editor_->OpenBirthChart(birth.Document, birth.Name);
            !opened) {
            ShowMessage(Text(opened.Reason()));
            return false;
        }
    }
    const EditResult opened = editor_->Open(entry.Document, entry.Name, entry.HasSettings);
    if (!opened) {
        ShowMessage(Text(opened.Reason()));
        return false;
    }
    if (pair) static_cast<void>(editor_->SetOuterRing(read->Pair->Ring));
    Redraw(opened->Changed);
    // Its file is where Save writes it again, when the chart is the file's only one (or the
    // file's pair).
    chartPath_ = read->Charts.size() == 1 || pair ? QFileInfo(path).absoluteFilePath() : QString();
    modified_ = false;
    ShowTitle();
    openedEntry_ = entry;
    OpenedRecentChart(kept_, QFileInfo(path).absoluteFilePath());
    RefreshRecentMenu();
    KeepSettings();

    // What the file said besides: the records refused, and what was noted of this chart.
    if (const std::string text = RemarksText(RemarksFor(*read, index)); !text.empty()) {
        ShowMessage(tr("%1 is open. Of the file:\n%2").arg(QFileInfo(path).fileName(), Text(text)));
    }
    return true;
}

QString MainWindow::ChooseChartToOpen() {
    const QString folder = kept_.RecentCharts.isEmpty()
                               ? QDir::homePath()
                               : QFileInfo(kept_.RecentCharts.front()).absolutePath();
    return files_.ChooseFile(FileRole::OpenChart, folder);
}

std::optional<std::size_t> MainWindow::PickChartOf(const ChartFileContents& contents) {
    QStringList names;
    for (const ChartEntry& chart : contents.Charts) names << Text(chart.Name);
    const int picked = files_.PickChart(names);
    if (picked < 0 || picked >= names.size()) return std::nullopt;
    return static_cast<std::size_t>(picked);
}

void MainWindow::OpenChart() {
    const QString path = ChooseChartToOpen();
    if (!path.isEmpty()) OpenChartFile(path);
}

// Save: the chart's own file, without a question, where it has one that holds it alone;
// else as Save as.
void MainWindow::SaveChart() {
    if (!ApplyTypedBoxes()) return;  // what is saved is what the boxes show
    if (chartPath_.isEmpty() || !CheckChartSaveTarget(LocalPath(chartPath_))) {
        SaveChartAs();
        return;
    }
    WriteChartTo(chartPath_, editor_->Name());
}

// Save as: the chart's name first (the one it has, to keep or change), then the file.
void MainWindow::SaveChartAs() {
    if (!ApplyTypedBoxes()) return;
    const std::optional<QString> name = files_.AskName(ChartName());
    if (!name) return;
    const QString shown = name->trimmed();
    const QString path = files_.ChooseFile(
        FileRole::SaveChart, SuggestedPath(".json", shown.isEmpty() ? ChartName() : shown));
    if (path.isEmpty()) return;
    WriteChartTo(path, shown.toStdString());
}

// The chart on screen into path under name (the file's own name when none is given); the
// window then names the chart so and knows it as that file's.
bool MainWindow::WriteChartTo(const QString& path, const std::string& given) {
    const std::string target = LocalPath(path);
    if (const Result<void> free = CheckChartSaveTarget(target); !free) {
        ShowMessage(Text(free.Reason()));
        return false;
    }
    const std::string name = ChartNameForFile(given, path.toStdString());
    // With a birth chart inside, the two together: the birth chart first.
    const ChartEntry entry{
        name, editor_->Document(),
        AbbreviationToSave(editor_->Document(), openedEntry_ ? &*openedEntry_ : nullptr), true};
    std::vector<ChartEntry> charts = {entry};
    std::optional<ChartPair> pair;
    if (const std::optional<BirthChart>& birth = editor_->Birth()) {
        charts.insert(charts.begin(), ChartEntry{birth->Name, birth->Document, {}, true});
        pair = ChartPair{0, 1, editor_->Ring()};
    }
    if (const Result<void> written = WriteChartFile(target, charts, pair); !written) {
        ShowMessage(Text(written.Reason()));
        return false;
    }
    chartPath_ = QFileInfo(path).absoluteFilePath();
    modified_ = false;
    openedEntry_ = entry;
    if (const EditResult named = editor_->SetName(name)) Redraw(named->Changed);
    ShowTitle();
    OpenedRecentChart(kept_, chartPath_);
    RefreshRecentMenu();
    KeepSettings();
    ShowStatus(tr("Saved %1").arg(QFileInfo(path).fileName()));
    return true;
}

// A new chart: the moment now, at the place and zone a new start has, without a name or a
// file; the wheel's options and the ephemeris stay as they are.
void MainWindow::NewChart() {
    ChartDocument start = seams_.Now ? StartDocument(seams_.Now(), seams_.StartZone)
                                     : StartDocument(CurrentLocalClock(), SystemZoneName());
    start = WithKeptPlace(std::move(start));
    const EditResult made = editor_->Open(start, "", false);
    if (!made) {
        ShowMessage(Text(made.Reason()));
        return;
    }
    chartPath_.clear();
    modified_ = false;
    openedEntry_.reset();
    Redraw(made->Changed);
    ShowTitle();
}

void MainWindow::SavePicture() {
    if (!ApplyTypedBoxes()) return;  // the picture is what the boxes show
    const QString path = files_.ChoosePicture(SuggestedPath(".png"), pictureCaption_);
    if (path.isEmpty()) return;
    const std::string target = LocalPath(path);
    Result<void> written;
    switch (PictureFormatOf(path.toStdString()).value_or(PictureFormat::Png)) {
        case PictureFormat::Png:
            written = WritePng(
                scene_->Compose(pictureCaption_ ? CaptionLine(editor_->Document(), editor_->Name())
                                                : std::string()),
                target);
            break;
        case PictureFormat::Svg: {
            VectorSetup setup;
            setup.Title = editor_->Name();
            setup.Caption = pictureCaption_;
            written = WriteSvgPicture(target, editor_->Document(), editor_->OuterChart(),
                                      reference_, WithBirthChart(setup, *editor_));
            break;
        }
        case PictureFormat::Pdf: {
            VectorSetup setup;
            setup.Title = editor_->Name();
            setup.Caption = pictureCaption_;
            setup.Paper = LocalePaperSize();
            written = WritePdfChart(target, editor_->Document(), editor_->OuterChart(), reference_,
                                    WithBirthChart(setup, *editor_));
            break;
        }
    }
    if (!written) {
        ShowMessage(Text(written.Reason()));
        return;
    }
    ShowStatus(tr("Saved %1").arg(QFileInfo(path).fileName()));
}

void MainWindow::SaveAnimation() {
    if (!ApplyTypedBoxes()) return;  // it starts where the boxes show
    const std::optional<AnimationPlan> plan = files_.AskAnimation(lastPlan_);
    if (!plan) return;
    lastPlan_ = *plan;
    const QString path = files_.ChooseFile(FileRole::SaveAnimation, SuggestedPath(".gif"));
    if (path.isEmpty()) return;
    // Refusals before any frame is drawn.
    if (const Result<std::vector<DateTime>> moments =
            FrameMoments(editor_->Document().Local, *plan);
        !moments) {
        ShowMessage(Text(moments.Reason()));
        return;
    }
    if (!AnimationFormatOf(path.toStdString())) {
        ShowMessage(tr("%1: an animation's name ends in .gif or .webp").arg(path));
        return;
    }
    if (!files_.AnimationProgress(0, plan->Frames)) return;
    Result<void> written = Fail(kCancelled);
    try {
        written = WriteAnimation(
            LocalPath(path), editor_->Document(), *plan, editor_->Sources(), reference_, seed_,
            [this](int done, int total) {
                return files_.AnimationProgress(done, total) && !closing_;
            },
            editor_->Name(), AnimationRings{editor_->BirthChartShown(), editor_->Ring()});
    } catch (const std::bad_alloc&) {
        // The chart and the file are as they were; only the animation could not be made.
        written = Fail(path.toStdString() +
                       ": there is not enough memory for this animation; take fewer frames");
    }
    if (!written && written.Reason() != kCancelled) {
        files_.AnimationProgress(-1, plan->Frames);
        ShowMessage(Text(written.Reason()));
    } else if (written) {
        ShowStatus(tr("Saved %1").arg(QFileInfo(path).fileName()));
    }
}

}  // namespace zv
