#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include "app/box_edit.h"
#include "app/chart_settings_dialog.h"
#include "app/compare_dialog.h"
#include "app/controls.h"
#include "app/events_window.h"
#include "app/find_place.h"
#include "app/held_button.h"
#include "app/help_browser.h"
#include "app/trace.h"
#include "app/zone_question.h"
#include "chart/chart_setup.h"
#include "chart/ephemeris_choice.h"
#include "chart/house_note.h"
#include "chart/map_point.h"
#include "chart/place.h"
#include "chart/texts.h"
#include "data/load_error.h"
#include "output/licence.h"
#include "places/atlas.h"
#include "places/civil_time.h"
#include "platform/font_face.h"
#include "platform/help_file.h"
#include "platform/printable.h"
#include "platform/program_folder.h"
#include "platform/text_rules.h"
#include "platform/version.h"

namespace zv {
namespace {

constexpr int kClientWidth = 631;
constexpr int kClientHeight = 330;
const QColor kFaultColor(200, 0, 0);
// What the tooltip of a box says of a text typed and not yet applied.
constexpr const char* kTypedNote = QT_TRANSLATE_NOOP(
    "zv::MainWindow", "Typed, not yet applied: Enter or leaving the box applies it");

// The face of the text boxes: the program's own stand-in for the classic dialog face, so
// that their texts fit the boxes alike on every machine.
QFont BoxFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The most of a message a box shows in its own text: more goes to its detail, which scrolls,
// so that a box fits the screen whatever the message holds.
constexpr int kMessageLines = 12;
constexpr int kMessageLineLength = 160;

void ShowMessageBox(QWidget* parent, const QString& text) {
    const QStringList lines = text.split('\n');
    QStringList shown;
    bool cut = lines.size() > kMessageLines;
    for (int i = 0; i < lines.size() && i < kMessageLines; ++i) {
        QString line = lines[i];
        if (line.size() > kMessageLineLength) {
            line = line.left(kMessageLineLength) + "...";
            cut = true;
        }
        shown << line;
    }
    if (cut) {
        shown << ""
              << QCoreApplication::translate(
                     "zv::MainWindow", "(The whole message, %1 lines, is under Show Details.)")
                     .arg(lines.size());
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zodivex"), shown.join('\n'),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (cut) box.setDetailedText(text);
    if (TraceOn()) {
        QTimer::singleShot(0, &box, [&box, text] {
            Trace("message-box", text);
            box.button(QMessageBox::Ok)->click();
        });
    }
    box.exec();
}

}  // namespace

MainWindow::MainWindow(WindowSeams seams)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      seams_(std::move(seams)) {
    folder_ = seams_.Folder.empty() ? ProgramFolder() : seams_.Folder;
    pictures_ = LoadPictures(QFile::decodeName(AppFolderOf(folder_).c_str()));
    yieldTimer_.setSingleShot(true);
    yieldTimer_.setTimerType(Qt::PreciseTimer);

    setObjectName("frmZV");
    setWindowTitle("Zodivex");
    setWindowIcon(pictures_.WindowIcon);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The menu bar above the client area, which keeps its size and every control's place.
    client_ = new QWidget(this);
    client_->setObjectName("clientArea");
    client_->setFixedSize(kClientWidth, kClientHeight);
    client_->setAttribute(Qt::WA_OpaquePaintEvent);
    client_->installEventFilter(this);  // it shows the backdrop
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("menuBar");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    BuildControls();
    BuildMenuBar();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
}

MainWindow::~MainWindow() {
    // Its search may still use the editor's ephemerides, which go before the child windows.
    delete events_;
}

BoxEdit* MainWindow::AddTextBox(Box part, const char* name, const QString& text, const QString& tip,
                                int left, int top, int width, int height) {
    auto* box = new BoxEdit(client_);
    box->setText(text);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setProperty("zvTip", tip);
    boxes_[static_cast<std::size_t>(part)] = box;
    // Whether it holds a text typed and not yet applied, as the user types.
    connect(box, &QLineEdit::textChanged, this, [this, part] { MarkTyped(part); });
    box->setProperty("zvLabel", tip);  // what a note names the box by
    box->setGeometry(left, top, width, height);
    // The place and zone values, down to "-179.59" and "12.45", show whole in their small
    // boxes: at 10 pixels, narrowed only as far as a value needs.
    box->setFont(BoxFont(10, false));
    box->SetLeastStretch(60);
    box->installEventFilter(this);
    return box;
}

// The wheel menu's caption of an option in the window's language; the vocabulary's own
// (English) where it has a caption this list lacks.
QString MainWindow::OptionCaption(DisplayOption, const QString& english) {
    static const char* const kCaptions[] = {QT_TR_NOOP("Ascendant/&MC"), QT_TR_NOOP("&Houses"),
                                            QT_TR_NOOP("&Aspects"), QT_TR_NOOP("&Fixed zodiac"),
                                            QT_TR_NOOP("&Variant radii")};
    for (const char* caption : kCaptions) {
        if (english == QLatin1String(caption)) return tr(caption);
    }
    return english;
}

// What a time-step button does, by index (day, month, year, hour, minute) and direction.
QString MainWindow::StepTip(int index, int direction) {
    static const char* const kLater[5] = {
        QT_TR_NOOP("One day later"), QT_TR_NOOP("One month later"), QT_TR_NOOP("One year later"),
        QT_TR_NOOP("One hour later"), QT_TR_NOOP("One minute later")};
    static const char* const kEarlier[5] = {
        QT_TR_NOOP("One day earlier"), QT_TR_NOOP("One month earlier"),
        QT_TR_NOOP("One year earlier"), QT_TR_NOOP("One hour earlier"),
        QT_TR_NOOP("One minute earlier")};
    if (index < 0 || index > 4) return {};
    return tr(direction > 0 ? kLater[index] : kEarlier[index]);
}

// What a nudge button does, by index (west, east, north, south).
QString MainWindow::NudgeTip(int index) {
    static const char* const kTips[4] = {QT_TR_NOOP("2 degrees west"), QT_TR_NOOP("2 degrees east"),
                                         QT_TR_NOOP("2 degrees north"),
                                         QT_TR_NOOP("2 degrees south")};
    return index >= 0 && index < 4 ? tr(kTips[index]) : QString();
}

void MainWindow::BuildControls() {
    helpBadge_ = new ClickImage(client_);
    helpBadge_->setObjectName("imgHelp");
    helpBadge_->setGeometry(78, 66, 32, 32);
    helpBadge_->setPixmap(pictures_.HelpPicture);
    helpBadge_->setToolTip(tr("Help (F1)"));
    helpBadge_->setCursor(pictures_.HelpCursor);
    connect(helpBadge_, &ClickImage::Click, this, &MainWindow::OpenHelp);

    const int lefts[5] = {20, 47, 74, 117, 144};
    for (int i = 0; i < 5; ++i) {
        const int width = i == 2 ? 41 : 25;
        auto* up = new PictureButton(i, pictures_.ArrowUp, client_);
        up->setObjectName(QString("cmdTimeUp(%1)").arg(i));
        up->setGeometry(lefts[i], 115, width, 23);
        up->setToolTip(StepTip(i, +1));
        connect(up, &PictureButton::MouseDown, this, &MainWindow::StepUpPressed);
        connect(up, &PictureButton::MouseUp, this, &MainWindow::StepUpReleased);
        stepUpButtons_[i] = up;

        auto* down = new PictureButton(i, pictures_.ArrowDown, client_);
        down->setObjectName(QString("cmdTimeDown(%1)").arg(i));
        down->setGeometry(lefts[i], 170, width, 23);
        down->setToolTip(StepTip(i, -1));
        connect(down, &PictureButton::MouseDown, this, &MainWindow::StepDownPressed);
        connect(down, &PictureButton::MouseUp, this, &MainWindow::StepDownReleased);
        stepDownButtons_[i] = down;
    }

    BoxEdit* date =
        AddTextBox(Box::Date, "txtDate", "21/03/1990 12.00", tr("Date and time"), 19, 140, 150, 28);
    date->setFont(BoxFont(16, true));  // 12 points at 96 dpi
    date->setMaxLength(32);            // a text pasted longer than a date arrives whole, to be read
    // Day, month, year, hour and minute each under the buttons that step it.
    std::vector<BoxPart> parts;
    for (int i = 0; i < 5; ++i) {
        const QRect button = stepUpButtons_[i]->geometry();
        parts.push_back({button.left() + button.width() / 2.0 - date->x(),
                         static_cast<double>(button.width())});
    }
    date->SetParts(std::move(parts));
    // Its notes below the buttons under it, which stay in sight.
    date->SetNoteBelow(stepDownButtons_[0]);
    dateBox_ = date;

    map_ = new MapBox(pictures_.WorldMap, client_);
    map_->setObjectName("picWorld");
    map_->move(4, 204);
    map_->setToolTip(tr("Place"));
    map_->setCursor(Qt::CrossCursor);
    map_->Canvas()->setObjectName("picWorldCanvas");
    connect(map_->Canvas(), &MapCanvas::MouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) {
                MapPressed(button, buttons, static_cast<float>(at.x()), static_cast<float>(at.y()));
            });
    connect(map_->Canvas(), &MapCanvas::MouseMove, this,
            [this](Qt::MouseButtons buttons, QPointF at) {
                MapDragged(buttons, static_cast<float>(at.x()), static_cast<float>(at.y()));
            });

    const QPixmap* placeArrows[4] = {&pictures_.ArrowLeft, &pictures_.ArrowRight,
                                     &pictures_.ArrowUp, &pictures_.ArrowDown};
    const int placeLefts[4] = {3, 62, 108, 167};
    for (int i = 0; i < 4; ++i) {
        auto* button = new PictureButton(i, *placeArrows[i], client_);
        button->setObjectName(QString("cmdPlace(%1)").arg(i));
        button->setGeometry(placeLefts[i], 301, 19, 19);
        button->setToolTip(NudgeTip(i));
        connect(button, &PictureButton::MouseDown, this, &MainWindow::NudgePressed);
        connect(button, &PictureButton::MouseUp, this, &MainWindow::NudgeReleased);
        nudgeButtons_[i] = button;
    }
    longitudeBox_ = AddTextBox(Box::Longitude, "txtOL", "02.40", tr("Longitude"), 24, 301, 35, 19);
    zoneBox_ = AddTextBox(Box::Zone, "txtTZ", "1", tr("Time zone"), 84, 301, 21, 19);
    // A zone's name typed shows whole: the box grows over the place row while it is typed in.
    static_cast<BoxEdit*>(zoneBox_)->SetWidestWhileFocused(184, 187);
    latitudeBox_ = AddTextBox(Box::Latitude, "txtNB", "51.05", tr("Latitude"), 129, 301, 35, 19);

    tableView_ = new SurfaceView(client_);
    tableView_->setObjectName("picPos");
    tableView_->setGeometry(191, 0, 110, 330);
    tableView_->setMouseTracking(true);
    connect(tableView_, &SurfaceView::MouseMove, this,
            [this](Qt::MouseButtons buttons, QPointF at) {
                TableHovered(buttons, static_cast<float>(at.x()), static_cast<float>(at.y()));
            });

    // Its right three columns lie beyond the client area.
    wheelView_ = new SurfaceView(client_);
    wheelView_->setObjectName("picRadix");
    wheelView_->setGeometry(304, 0, 330, 330);
    wheelView_->installEventFilter(this);
    connect(wheelView_, &SurfaceView::MouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPointF at) {
                WheelPressed(button, static_cast<float>(at.x()), static_cast<float>(at.y()));
            });

    wheelMenu_ = new QMenu("ASTRO", this);
    wheelMenu_->setObjectName("mnuRadix");
    wheelMenu_->installEventFilter(this);
    wheelMenu_->setToolTipsVisible(true);
    const auto text = [](std::string_view view) {
        return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
    };
    // The wheel's options, as the one table of them names them.
    for (std::size_t i = 0; i < kDisplayOptionNames.size(); ++i) {
        const DisplayOptionName& entry = kDisplayOptionNames[i];
        QAction* item = wheelMenu_->addAction(OptionCaption(entry.Option, text(entry.Caption)));
        item->setObjectName(text(entry.MenuName));
        item->setCheckable(true);
        item->setChecked(IsOn(DisplayOptions{}, entry.Option));
        const DisplayOption option = entry.Option;
        connect(item, &QAction::triggered, this,
                [this, option](bool on) { SetOption(option, on); });
        optionItems_[i] = item;
        if (option == DisplayOption::Houses) housesItem_ = item;
    }
    wheelMenu_->addSeparator();
    preciseItem_ = wheelMenu_->addAction(tr("&Precise positions"));
    preciseItem_->setObjectName("mnuPrecise");
    preciseItem_->setCheckable(true);
    preciseItem_->setToolTip(tr("The Swiss Ephemeris instead of the program's own model"));
    connect(preciseItem_, &QAction::triggered, this, &MainWindow::SetPrecise);
    compareItem_ = wheelMenu_->addAction(tr("&Compare with precise"));
    compareItem_->setObjectName("mnuComparePrecise");
    compareItem_->setToolTip(
        tr("The program's model against the Swiss Ephemeris, body by body, in arcminutes"));
    connect(compareItem_, &QAction::triggered, this, &MainWindow::ComparePrecise);
    settingsItem_ = wheelMenu_->addAction(tr("Chart s&ettings..."));
    settingsItem_->setObjectName("mnuChartSettings");
    settingsItem_->setToolTip(
        tr("The house system, the zodiac, more points, the aspects and orbs"));
    connect(settingsItem_, &QAction::triggered, this, &MainWindow::EditChartSettings);
    findPlaceItem_ = wheelMenu_->addAction(tr("F&ind place..."));
    findPlaceItem_->setObjectName("mnuFindPlace");
    findPlaceItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    findPlaceItem_->setShortcutContext(Qt::WindowShortcut);
    addAction(findPlaceItem_);  // Ctrl+F with the menu closed
    connect(findPlaceItem_, &QAction::triggered, this, &MainWindow::FindPlace);
    BuildBirthMenu();
    wheelMenu_->addMenu(birthMenu_);
    wheelMenu_->addSeparator();
    AddEventActions(wheelMenu_);
    BuildFileMenu();
    BuildKeyboard();
}

bool MainWindow::Load() {
    // 1. The data files, or the message and the end.
    if (const Loaded loaded = LoadReferenceData(folder_, reference_); !loaded) {
        ShowMessage(QString::fromLocal8Bit(LoadErrorMessage(loaded.Error())));
        return false;
    }
    // The program's own faces, for the boxes as for the pictures.
    SetFontFolder(AppFolderOf(folder_) + "/fonts");
    for (const std::string& file : ProgramFontFiles()) {
        QFontDatabase::addApplicationFont(QString::fromStdString(file));
    }
    // 2, 3, 7, 11 to 14. The glyph sheet and its masks, the wheel's and the table's fonts, the
    // backdrop (different every run) and the panels' pictures.
    const auto seed = seams_.Seed ? *seams_.Seed
                                  : static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
    seed_ = seed;
    scene_ = std::make_unique<ChartScene>(reference_, seed);
    if (const std::vector<FontProblem> problems = CheckProgramFonts(); !problems.empty()) {
        QStringList lines;
        for (const FontProblem& problem : problems)
            lines << QString::fromStdString(problem.Message);
        ShowMessage(tr("Some of the program's own fonts are missing.") + "\n\n" + lines.join('\n'));
    }
    wheelView_->SetSurface(&scene_->Radix());
    tableView_->SetSurface(&scene_->Positions());
    // 4, 5, 8. The moment and zone of the system's clock now, the start place and options,
    // with the menu's options, the ephemeris and the last place and zone kept from the last run.
    if (!seams_.Now) {
        // Before the clock is read: a zone file that would make it wait is not read.
        if (const std::string guarded = GuardClockZone(); !guarded.empty())
            ShowMessage(QString::fromStdString(guarded) + ".");
    }
    ChartDocument start = seams_.Now ? StartDocument(seams_.Now(), seams_.StartZone)
                                     : StartDocument(CurrentLocalClock(), SystemZoneName());
    // 6, 9, 10. The chart, the boxes, the menu, the panels.
    editor_ = std::make_unique<ChartEditor>(reference_, RestoreSettings(std::move(start)));
    RestoreBirthChart();
    Redraw(Changes::All());
    // 15. The repeat speed: counted once the window has painted, so that counting holds
    // nothing back; a test's count at once.
    if (seams_.CalibrationCount) {
        SetRepeatYields(*seams_.CalibrationCount);
    } else {
        calibrationDue_ = true;
    }
    update();
    return true;
}

void MainWindow::CalibrateRepeatSpeed() {
    if (seams_.CalibrationCount) {
        SetRepeatYields(*seams_.CalibrationCount);
        return;
    }
    // A steady clock, so that a calibration across midnight still ends. The window works all
    // the while: a yield that took far longer than its wait ran something long in it (a held
    // button, a dialog), and the counting starts again.
    constexpr long long kLongYieldNs = 50'000'000;
    int count = 0;
    long long start = SteadyNanoseconds();
    for (long long now = start; now - start < kRepeatDelayNs && !closing_;) {
        ++count;
        Yield();
        const long long before = now;
        now = SteadyNanoseconds();
        if (now - before > kLongYieldNs) {
            count = 0;
            start = now;
        }
    }
    if (!closing_) SetRepeatYields(count);
}

void MainWindow::SetRepeatYields(int count) {
    repeatYields_ = count;
    repeatCounted_ = true;
    Trace("repeat-yields", QString::number(repeatYields_));
}

// Handles every pending event, then waits for the next one for at most YieldWaitMs.
void MainWindow::Yield() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (seams_.YieldWaitMs <= 0) return;
    yieldTimer_.start(seams_.YieldWaitMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    yieldTimer_.stop();
}

// Handles every pending event (the step's paints, a release), then events as they come until
// the steady clock reaches the time given, or the held button is let go, or the window closes.
void MainWindow::WaitForNextStep(long long steadyNs) {
    stepWait_.Until(steadyNs, [this] { return !buttonHeld_ || closing_; });
}

// The least time between two steps of a held button: a refresh of the window's screen.
long long MainWindow::StepInterval() const {
    if (seams_.LeastStepNs) return *seams_.LeastStepNs;
    if (seams_.RefreshRate) return StepIntervalNs(*seams_.RefreshRate);
    const QScreen* shown = screen();
    return StepIntervalNs(shown ? shown->refreshRate() : 0);
}

// ---- Time stepping

void MainWindow::StepUpPressed(int index) {
    RunTimeSteps(index, +1);
}
void MainWindow::StepUpReleased(int) {
    buttonHeld_ = false;
}
void MainWindow::StepDownPressed(int index) {
    RunTimeSteps(index, -1);
}
void MainWindow::StepDownReleased(int) {
    buttonHeld_ = false;
}

// ---- The one redraw

void MainWindow::Redraw(Changes changed, std::initializer_list<Box> rewrite) {
    const bool all = changed == Changes::All();
    for (int i = 0; i < kBoxCount; ++i) {
        const auto box = static_cast<Box>(i);
        bool force = all;
        for (const Box b : rewrite) force = force || b == box;
        ShowBoxText(box, force);
    }
    // (A zone's local mean time is the place's; a fixed offset's label is the same at every
    // moment, which a held button's steps need not ask again.)
    if (all || changed.HasAny(Change::Zone | Change::Place) ||
        (changed.Has(Change::Moment) && !editor_->Document().ZoneName.empty()))
        ShowZoneLabel();
    if (all || changed.HasAny(Change::Options | Change::Ephemeris)) {
        const ChartDocument& document = editor_->Document();
        for (std::size_t i = 0; i < kDisplayOptionNames.size(); ++i)
            optionItems_[i]->setChecked(IsOn(document.Options, kDisplayOptionNames[i].Option));
        preciseItem_->setChecked(document.Ephemeris == EphemerisChoice::Precise);
    }
    // A change made on the chart since it was opened, saved or made new.
    if (!all && changed.HasAny(Change::Moment | Change::Zone | Change::Place | Change::Options |
                               Change::Settings | Change::Ephemeris))
        modified_ = true;
    if (all || changed.HasAny(Change::Name | Change::Moment | Change::Zone | Change::Place |
                              Change::Ephemeris))
        ShowTitle();
    if (all || changed.Has(Change::Place)) DrawCrossHair();
    if (all || changed.Has(Change::Birth)) ShowBirthMenu();
    if (all || changed.HasAny(Change::Moment | Change::Zone | Change::Place | Change::Settings |
                              Change::Ephemeris | Change::Birth)) {
        PaintWheel();
        PaintTable();
    } else if (changed.Has(Change::Options)) {
        PaintWheel();
    }
    if (all || changed.HasAny(Change::Moment | Change::Zone | Change::Place | Change::Settings |
                              Change::Ephemeris | Change::Birth)) {
        FollowEvents();
    }
}

// A box shows the editor's text for its value whenever that text changed, and when forced
// (the action set the value, whatever the box showed); a text it was given clears what the
// box said of the one before.
void MainWindow::ShowBoxText(Box box, bool force) {
    const auto i = static_cast<std::size_t>(box);
    const std::string& text = editor_->TextOf(box);
    if (!force && text == shownTexts_[i]) return;
    shownTexts_[i] = text;
    appliedTexts_[i] = text;
    QLineEdit* widget = BoxWidget(box);
    const QString shown = QString::fromStdString(text);
    if (BoxText(box) != shown) {
        auto* edit = qobject_cast<BoxEdit*>(widget);
        if (buttonHeld_ && edit && box != Box::Zone) {
            edit->ShowPassingText(shown);  // the line edit takes it when the button is let go
        } else {
            if (edit) edit->SettleText();
            widget->setText(shown);
            if (box == Box::Zone) widget->setCursorPosition(0);  // the narrow box shows the hours
        }
    }
    ClearBoxProblem(widget);
    MarkTyped(box);
}

QString MainWindow::BoxText(Box box) const {
    const QLineEdit* widget = BoxWidget(box);
    if (const auto* edit = qobject_cast<const BoxEdit*>(widget)) return edit->ShownText();
    return widget->text();
}

// The boxes' line edits take the texts they show, once a held button is let go.
void MainWindow::SettleBoxes() {
    for (QLineEdit* box : boxes_) {
        if (auto* edit = qobject_cast<BoxEdit*>(box)) edit->SettleText();
    }
}

// A named zone is described in the zone box's tooltip ("Europe/Paris: CEST, +2:00, summer
// time; tzdata 2025b"); at a fixed offset the box has its own label. What the box says of its
// text stays.
void MainWindow::ShowZoneLabel() {
    const ChartDocument& document = editor_->Document();
    const ZoneFacts facts = ZoneFactsOf(document);
    QString label = zoneBox_->property("zvLabel").toString();
    if (!document.ZoneName.empty()) {
        std::string tip = ZoneFactsLine(facts, document.LongitudeDegrees);
        if (!facts.HistoryNote.empty()) tip += "\n" + facts.HistoryNote;
        label = QString::fromStdString(tip);
    }
    if (zoneBox_->property("zvTip").toString() != label) {
        zoneBox_->setProperty("zvTip", label);
        RefreshBoxTip(zoneBox_);
    }
    // Before 1970 the note shows beside the box at once, the first time for each zone, as
    // well as in its tooltip; not while a button is held.
    if (facts.HistoryNote.empty()) {
        historyNoteShown_.clear();
    } else if (facts.HistoryNote != historyNoteShown_ && !buttonHeld_) {
        historyNoteShown_ = facts.HistoryNote;
        if (auto* edit = qobject_cast<BoxEdit*>(zoneBox_); edit && zoneBox_->isVisible())
            edit->ShowNote(QString::fromStdString(facts.HistoryNote));
    }
}

// ---- Typed, not yet applied

bool MainWindow::IsTyped(Box box) const {
    if (!editor_) return false;
    const auto i = static_cast<std::size_t>(box);
    const std::string text = BoxText(box).toStdString();
    return !editor_->Shows(box, text) && text != appliedTexts_[i];
}

void MainWindow::MarkTyped(Box box) {
    QLineEdit* widget = BoxWidget(box);
    if (!widget) return;  // while the boxes are made
    const bool typed = IsTyped(box);
    auto* edit = qobject_cast<BoxEdit*>(widget);
    if ((edit ? edit->Typed() : widget->property("zvTyped").toBool()) == typed) return;
    widget->setProperty("zvTyped", typed);
    if (edit) edit->SetTyped(typed);
    RefreshBoxTip(widget);
}

EditResult MainWindow::WithReading(const std::function<EditResult(Fold)>& action, bool* asked) {
    EditResult done = action(Fold::Ask);
    if (done || !done.Error().Twice) return done;
    if (asked) *asked = true;
    const Fold fold = AskReading(*done.Error().Twice);
    if (fold != Fold::Ask) return action(fold);
    MomentProblem neither = done.Error();
    neither.Reason += "; neither was chosen";
    return neither;
}

Fold MainWindow::AskReading(const TwiceReadings& twice) {
    if (seams_.ChooseReading) return seams_.ChooseReading(twice);
    return AskWhichReading(isVisible() ? this : nullptr, twice);
}

bool MainWindow::ApplyBox(Box box, bool* asked) {
    QLineEdit* widget = BoxWidget(box);
    const std::string text = BoxText(box).toStdString();
    appliedTexts_[static_cast<std::size_t>(box)] = text;
    const EditResult done = WithReading(
        [&](Fold fold) { return editor_->Type(box, text, Reading::Leading, fold); }, asked);
    if (!done) {
        // A time whose reading was not chosen is no fault of the text.
        ShowBoxProblem(widget, done.Reason(), !done.Error().Twice);
        MarkTyped(box);
        return false;
    }
    Redraw(done->Changed, {box});
    ShowBoxNote(widget, done->Note);
    if (!done->ZoneNote.empty()) ShowBoxProblem(zoneBox_, done->ZoneNote, false);
    return true;
}

// The place boxes are applied together: the one given, and the other where it does not show
// the value in force.
bool MainWindow::ApplyPlaceBoxes(Box first) {
    const Box other = first == Box::Longitude ? Box::Latitude : Box::Longitude;
    bool applied = ApplyBox(first);
    if (!editor_->Shows(other, BoxText(other).toStdString())) applied = ApplyBox(other) && applied;
    return applied;
}

bool MainWindow::ApplyTypedBoxes(bool* asked) {
    // The zone first, so that a date typed beside it is read on that zone's clock.
    bool applied = true;
    for (const Box box : {Box::Zone, Box::Date, Box::Longitude, Box::Latitude}) {
        if (!editor_->Shows(box, BoxText(box).toStdString()))
            applied = ApplyBox(box, asked) && applied;
    }
    return applied;
}

void MainWindow::RunTimeSteps(int index, int direction) {
    // A second mouse button on a held button would start a loop inside the loop.
    if (buttonHeld_ || index < 0 || index > 4) return;
    // The steps start from what the boxes show, typed without Enter or not. A question about
    // a reading takes the press: the button is let go by then.
    bool asked = false;
    if (!ApplyTypedBoxes(&asked) || asked) return;
    const auto unit = static_cast<TimeUnit>(index);
    RepeatSchedule schedule(repeatYields_, kTimeStepShrink, StepInterval());
    buttonHeld_ = true;
    long long due = SteadyNanoseconds();
    while (buttonHeld_) {
        const long long started = SteadyNanoseconds();
        const EditResult next = editor_->Step(unit, direction);
        if (!next) {
            buttonHeld_ = false;
            ShowBoxProblem(dateBox_, next.Reason(), false);
            break;
        }
        Redraw(next->Changed);
        if (seams_.OnStepWait) seams_.OnStepWait(schedule.WaitNs());
        if (TraceOn())
            Trace("step", QString::number(SteadyNanoseconds()) + " " + BoxText(Box::Date));
        due = NextStepDue(due, started, schedule.WaitNs());
        WaitForNextStep(due);
        schedule.Next();
    }
    SettleBoxes();
    if (TraceOn()) Trace("held-end", QString::number(SteadyNanoseconds()));
}

// ---- Date, time and zone entry

void MainWindow::DateBoxKey(int& keyCode) {
    if (keyCode != 13) return;
    keyCode = 0;
    ApplyBox(Box::Date);
}

void MainWindow::ZoneBoxKey(int& keyCode) {
    if (keyCode != 13) return;
    keyCode = 0;
    ApplyBox(Box::Zone);
    for (const Box place : {Box::Longitude, Box::Latitude}) {
        if (!editor_->Shows(place, BoxText(place).toStdString())) ApplyBox(place);
    }
}

void MainWindow::LongitudeBoxKey(int& keyCode) {
    if (keyCode != 13) return;
    keyCode = 0;
    ApplyPlaceBoxes(Box::Longitude);
}

void MainWindow::LatitudeBoxKey(int& keyCode) {
    if (keyCode != 13) return;
    keyCode = 0;
    ApplyPlaceBoxes(Box::Latitude);
}

// ---- Place and map

// The cross-hair at the place the chart has.
void MainWindow::DrawCrossHair() {
    const ChartDocument& document = editor_->Document();
    MapCanvas* map = map_->Canvas();
    map->Clear();
    map->DrawCrossHair(CrossHairColumn(MapXOfLongitude(document.LongitudeDegrees)),
                       CrossHairRow(MapYOfLatitude(document.LatitudeDegrees)));
}

// The place of the map point. In a named zone the clock time stays, as for a town picked, in
// the zone of the nearest town; a click asks which reading of a time that came twice there is
// meant, a drag keeps the zone then.
void MainWindow::MoveOnMap(float x, float y, bool dragging) {
    const Atlas* atlas = nullptr;
    if (!editor_->Document().ZoneName.empty()) {
        const Result<Atlas>& loaded = ProgramAtlas().Wait();
        if (loaded) atlas = &*loaded;
    }
    const EditResult moved = WithReading(
        [&](Fold fold) { return editor_->MoveToMapPoint(x, y, atlas, fold, dragging); });
    if (!moved) {
        ShowBoxProblem(zoneBox_, moved.Reason(), false);
        return;
    }
    Redraw(moved->Changed, {Box::Longitude, Box::Latitude});
    if (!moved->ZoneNote.empty()) ShowBoxProblem(zoneBox_, moved->ZoneNote, false);
}

void MainWindow::MapPressed(Qt::MouseButton, Qt::MouseButtons, float x, float y) {
    MoveOnMap(x, y, false);
}

void MainWindow::MapDragged(Qt::MouseButtons buttons, float x, float y) {
    if (buttons != Qt::LeftButton) return;
    const MapCanvas* map = map_->Canvas();
    if (x > 0 && x < map->width() && y > 0 && y < map->height()) MoveOnMap(x, y, true);
}

void MainWindow::NudgePressed(int index) {
    if (buttonHeld_ || index < 0 || index > 3) return;
    // A nudge starts from what the boxes show: what was typed is applied first.
    bool asked = false;
    if (!ApplyTypedBoxes(&asked) || asked) return;
    MapPoint point = editor_->NudgeStart();
    RepeatSchedule schedule(repeatYields_, kNudgeShrink, StepInterval());
    buttonHeld_ = true;
    long long due = SteadyNanoseconds();
    while (buttonHeld_) {
        const long long started = SteadyNanoseconds();
        const EditResult nudged = editor_->Nudge(index, point);
        if (!nudged) {
            buttonHeld_ = false;  // the map's edge: the loop ends although the button is held
            break;
        }
        Redraw(nudged->Changed, {Box::Longitude, Box::Latitude});
        if (!nudged->ZoneNote.empty()) ShowBoxProblem(zoneBox_, nudged->ZoneNote, false);
        if (seams_.OnStepWait) seams_.OnStepWait(schedule.WaitNs());
        due = NextStepDue(due, started, schedule.WaitNs());
        WaitForNextStep(due);
        schedule.Next();
    }
    SettleBoxes();
    if (TraceOn()) Trace("held-end", QString::number(SteadyNanoseconds()));
}

void MainWindow::NudgeReleased(int) {
    buttonHeld_ = false;
}

// ---- The wheel, its menu and the positions table

// Tab from the help badge down the left column, as the eye reads it, then the wheel; the
// keys that do what the mouse does.
void MainWindow::BuildKeyboard() {
    std::vector<QWidget*> order{helpBadge_};
    for (PictureButton* button : stepUpButtons_) order.push_back(button);
    order.push_back(dateBox_);
    for (PictureButton* button : stepDownButtons_) order.push_back(button);
    order.push_back(map_->Canvas());
    order.insert(order.end(), {nudgeButtons_[0], longitudeBox_, nudgeButtons_[1], zoneBox_,
                               nudgeButtons_[2], latitudeBox_, nudgeButtons_[3], wheelView_});
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    dateBox_->setFocus();  // where the window starts: typing a moment

    // The map's arrow keys are its nudge buttons.
    connect(map_->Canvas(), &MapCanvas::NudgeKey, this, [this](int index, bool pressed) {
        if (pressed) {
            NudgePressed(index);
        } else {
            NudgeReleased(index);
        }
    });
    // Up and Down in the date box step the part under the cursor, held as a button is.
    connect(static_cast<BoxEdit*>(dateBox_), &BoxEdit::PartKey, this, &MainWindow::DateBoxPartKey);
    // The wheel takes the keyboard; Space or Enter there opens its menu.
    wheelView_->setFocusPolicy(Qt::TabFocus);
    connect(wheelView_, &SurfaceView::Activated, this, &MainWindow::OpenWheelMenuFromKeyboard);

    // Shift+F10 and the Menu key, wherever the keyboard is in the window.
    auto* menuKeys = new QAction(this);
    menuKeys->setObjectName("actWheelMenuKeys");
    menuKeys->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    menuKeys->setShortcutContext(Qt::WindowShortcut);
    connect(menuKeys, &QAction::triggered, this, &MainWindow::OpenWheelMenuFromKeyboard);
    addAction(menuKeys);

    // F10 opens the menu bar's first menu, as on other desktops.
    auto* menuBarKey = new QAction(this);
    menuBarKey->setObjectName("actMenuBarKey");
    menuBarKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuBarKey->setShortcutContext(Qt::WindowShortcut);
    connect(menuBarKey, &QAction::triggered, this, [this] {
        if (QAction* first = menuBar_->actions().value(0)) {
            menuBar_->setActiveAction(first);
            if (first->menu()) first->menu()->setActiveAction(first->menu()->actions().value(0));
        }
    });
    addAction(menuBarKey);
}

// The menu bar above the client area: File, Chart and Help. The wheel's menu keeps its items;
// those both show are the same actions, so that each shortcut is there once.
void MainWindow::BuildMenuBar() {
    const auto action = [this](const char* name, const QString& caption, QKeySequence keys,
                               void (MainWindow::*handler)()) {
        auto* item = new QAction(caption, this);
        item->setObjectName(name);
        item->setShortcut(keys);
        item->setShortcutContext(Qt::WindowShortcut);
        if (handler) connect(item, &QAction::triggered, this, handler);
        addAction(item);  // its keys while no menu is open
        return item;
    };

    QMenu* file = menuBar_->addMenu(tr("&File"));
    file->setObjectName("mnuFile");
    file->setToolTipsVisible(true);
    file->addAction(
        action("mnuNewChart", tr("Ne&w chart"), QKeySequence::New, &MainWindow::NewChart));
    file->addAction(openChartItem_);
    file->addMenu(recentMenu_);
    file->addAction(action("mnuSave", tr("&Save"), QKeySequence::Save, &MainWindow::SaveChart));
    file->addAction(action("mnuSaveAs", tr("Save &as..."),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                           &MainWindow::SaveChartAs));
    file->addSeparator();
    file->addAction(savePictureItem_);
    file->addAction(saveAnimationItem_);
    file->addSeparator();
    QAction* quit = action("mnuQuit", tr("&Quit"), QKeySequence::Quit, nullptr);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    file->addAction(quit);

    QMenu* chart = menuBar_->addMenu(tr("&Chart"));
    chart->setObjectName("mnuChart");
    chart->setToolTipsVisible(true);
    for (QAction* option : optionItems_) chart->addAction(option);
    chart->addSeparator();
    chart->addAction(preciseItem_);
    chart->addAction(compareItem_);
    chart->addAction(findPlaceItem_);
    chart->addMenu(birthMenu_);
    // The window's whole-number zoom: the screen's, or 1x, 2x or 3x, from the next start.
    QMenu* zoom = chart->addMenu(tr("&Zoom"));
    zoom->setObjectName("mnuZoom");
    auto* zooms = new QActionGroup(this);
    for (int z = 0; z <= kMaxZoom; ++z) {
        QAction* item = zoom->addAction(z == 0 ? tr("&The screen's") : QString("&%1x").arg(z));
        item->setObjectName(QString("mnuZoom%1").arg(z));
        item->setCheckable(true);
        item->setChecked(z == 0);
        zooms->addAction(item);
        connect(item, &QAction::triggered, this, [this, z] { ChooseZoom(z); });
        zoomItems_[static_cast<std::size_t>(z)] = item;
    }
    // The chart's events (the wheel's own items), then its settings (house system, aspects,
    // zodiac), with letters of their own that no item above has.
    chart->addSeparator();
    chart->addAction(nextEventItem_);
    chart->addAction(previousEventItem_);
    chart->addAction(eventsItem_);
    chart->addMenu(eventKindsMenu_);
    chart->addSeparator();
    chart->addAction(settingsItem_);
    chartMenu_ = chart;

    QMenu* help = menuBar_->addMenu(tr("&Help"));
    help->setObjectName("mnuHelp");
    help->addAction(
        action("mnuHelpContents", tr("&Help"), QKeySequence::HelpContents, &MainWindow::OpenHelp));
    help->addAction(
        action("mnuShortcuts", tr("&Keyboard shortcuts"), {}, &MainWindow::ShowShortcuts));
    help->addSeparator();
    help->addAction(action("mnuAbout", tr("&About Zodivex"), {}, &MainWindow::ShowAbout));

    // What was done, for a few seconds at the menu bar's right end, where it covers nothing.
    statusNote_ = new QLabel(menuBar_);
    statusNote_->setObjectName("statusNote");
    statusNote_->setContentsMargins(0, 0, 8, 0);
    menuBar_->setCornerWidget(statusNote_, Qt::TopRightCorner);
    statusTimer_.setSingleShot(true);
    connect(&statusTimer_, &QTimer::timeout, statusNote_, &QLabel::clear);
}

// The zoom kept for the next start; said so, as the window system takes it only then.
void MainWindow::ChooseZoom(int zoom) {
    if (kept_.Zoom == zoom) return;
    kept_.Zoom = zoom;
    KeepSettings();
    ShowStatus(tr("The new zoom takes effect at the next start"));
}

void MainWindow::ShowStatus(const QString& text) {
    statusNote_->setText(text);
    statusNote_->adjustSize();
    menuBar_->adjustSize();
    statusTimer_.start(6000);
}

// The chart's name (or "New chart", with * when it changed since it was opened or saved), its
// town and moment, and the program; "precise positions" while they are on.
void MainWindow::ShowTitle() {
    if (!editor_) return;
    QString name = ChartName().isEmpty() ? tr("New chart") : ChartName();
    if (modified_) name += "*";
    QString title = QString::fromStdString(TitleLine(editor_->Document(), name.toStdString()));
    if (editor_->Document().Ephemeris == EphemerisChoice::Precise)
        title += QString::fromUtf8(" \u2014 ") + tr("precise positions");
    setWindowTitle(title + QString::fromUtf8(" \u2014 Zodivex"));
}

void MainWindow::ShowShortcuts() {
    OpenHelp();
    if (auto* browser = qobject_cast<QTextBrowser*>(helpWindow_.data())) {
        browser->scrollToAnchor("keys");
    }
}

void MainWindow::ShowAbout() {
    const QString text =
        tr("Zodivex %1\n\nHoroscope charts that move through time.\n\n").arg(ProgramVersion()) +
        QString::fromStdString(LicenceText());
    ShowMessage(text);
}

// A step of the unit the date box's cursor stands in: in "dd/mm/yyyy hh.nn" the runs of
// digits are day, month, year, hour and minute; in a text that starts with the year
// (1990-03-21 12:00) the first three are year, month, day.
void MainWindow::DateBoxPartKey(int part, int direction, bool pressed) {
    if (!pressed) {
        StepUpReleased(0);
        return;
    }
    const QString text = dateBox_->text().trimmed();
    int leading = 0;
    while (leading < text.size() && text[leading].isDigit()) ++leading;
    static const int kYearFirst[5] = {2, 1, 0, 3, 4};
    const int unit = std::clamp(part, 0, 4);
    const int index = leading > 2 ? kYearFirst[unit] : unit;
    if (direction > 0) {
        StepUpPressed(index);
    } else {
        StepDownPressed(index);
    }
    // The cursor back in the same part of the date as the box now writes it.
    static const int kEnds[5] = {2, 5, 10, 13, 16};
    if (dateBox_->text() == QString::fromStdString(FormatDateText(editor_->Document().Local))) {
        dateBox_->setCursorPosition(kEnds[index]);
    }
}

// The wheel's menu from the keyboard (Space or Enter on the wheel, Shift+F10, the Menu key):
// at the wheel's centre.
void MainWindow::OpenWheelMenuFromKeyboard() {
    // The Menu key may come both as a key and as the window system's menu request.
    if (wheelMenu_->isVisible()) return;
    const QPoint at = wheelView_->mapToGlobal(wheelView_->rect().center());
    wheelMenu_->popup(at - QPoint(wheelMenu_->sizeHint().width() / 2, 0));
    if (QAction* first = wheelMenu_->actions().value(0)) wheelMenu_->setActiveAction(first);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        OpenWheelMenuFromKeyboard();
        return;
    }
    QWidget::contextMenuEvent(event);
}

void MainWindow::WheelPressed(Qt::MouseButton, float x, float y) {
    // Any button; the menu is centred horizontally on the pointer, its top at the pointer.
    const QPoint at = wheelView_->mapToGlobal(QPointF(x, y)).toPoint();
    wheelMenu_->popup(at - QPoint(wheelMenu_->sizeHint().width() / 2, 0));
}

void MainWindow::PaintWheel() {
    // The moving chart, and inside it the birth chart with the contacts between them.
    const Chart& chart = editor_->OuterChart();
    const DisplayOptions& options = editor_->Document().Options;
    const Chart* const rings[] = {&chart, editor_->BirthChartShown()};
    scene_->DrawRadix(std::span<const Chart* const>(rings, rings[1] ? 2 : 1), options,
                      editor_->Contacts(false));
    wheelView_->SurfaceChanged();
    // Why the houses are not of the system chosen, where they are chosen (the birth chart's,
    // where it is inside); the wheel's own tooltip is formed when it shows (WheelTip).
    housesItem_->setToolTip(QString::fromStdString(HouseNote(rings[1] ? *rings[1] : chart)));
    if (compare_ && compare_->isVisible()) ComparePrecise();
}

QString MainWindow::WheelTip() const {
    const Chart& chart = editor_->CurrentChart();
    const ChartDocument& document = editor_->Document();
    std::string tip = ChartSetupText(ChartSetup(document, chart, editor_->Sources()));
    tip.pop_back();  // the last line's break
    const Chart* birth = editor_->BirthChartShown();
    if (document.Options.Houses) {
        if (const std::string note = HouseNote(birth ? *birth : chart); !note.empty())
            tip += "\n\n" + note;
    }
    // What the two rings are, first.
    if (const QString rings = RingsNote(); !rings.isEmpty())
        return rings + "\n\n" + QString::fromStdString(tip);
    return QString::fromStdString(tip);
}

void MainWindow::EditChartSettings() {
    if (!ApplyTypedBoxes()) return;
    const ChartSettings& settings = editor_->Document().Settings;
    const AspectSet defaults = DefaultAspectSet(reference_.Astro);
    std::optional<ChartSettings> chosen;
    if (seams_.ChooseSettings) {
        chosen = seams_.ChooseSettings(settings, defaults);
    } else {
        ChartSettingsDialog dialog(settings, defaults, this);
        if (dialog.exec() == QDialog::Accepted) chosen = dialog.Chosen();
    }
    if (!chosen) return;
    const EditResult set = editor_->SetSettings(*chosen);
    if (set) Redraw(set->Changed);
    KeepSettings();
}

void MainWindow::ComparePrecise() {
    if (!compare_) compare_ = new CompareDialog(this);
    ChartDocument document = editor_->Document();
    Chart model, precise;
    document.Ephemeris = EphemerisChoice::Model;
    editor_->Sources().Compute(document, model);
    document.Ephemeris = EphemerisChoice::Precise;
    editor_->Sources().Compute(document, precise);
    compare_->Fill(model, precise, reference_.Astro);
    if (!compare_->isVisible()) compare_->show();
}

void MainWindow::PaintTable() {
    const ChartScene::RowSpan changed = scene_->DrawPositions(editor_->OuterChart().Result);
    tableView_->SurfaceChanged(changed.Top, changed.Bottom);
}

void MainWindow::TableHovered(Qt::MouseButtons, float, float y) {
    const Chart& chart = editor_->OuterChart();
    const int row = HoverRow(y, chart.Result.Points);
    if (row == 0) return;
    QString sentence = QString::fromLatin1(HoverSentence(chart.Result, reference_.Astro, row));
    // Where the precise positions fell back, and why; the zodiac where it is a sidereal one.
    for (const std::string& note :
         {SourceNote(chart, editor_->Sources(), row), HouseSystemNote(chart)}) {
        if (!note.empty()) sentence += "\n" + QString::fromStdString(note);
    }
    if (IsSidereal(chart.Positions.ZodiacKind)) {
        sentence +=
            "\n" + tr("In the sidereal zodiac, %1 ayanamsa %2")
                       .arg(QString::fromUtf8(ZodiacLabel(chart.Positions.ZodiacKind).data()),
                            QString::fromStdString(
                                DegreesMinutesSeconds(chart.Positions.AyanamsaDegrees)));
    }
    // The body's tightest contacts with the birth chart.
    if (editor_->Birth() && row >= 1 && row <= kLastPoint) {
        const std::vector<Contact> contacts = ContactsOf(editor_->Contacts(), row);
        QStringList tightest;
        for (std::size_t k = 0; k < contacts.size() && k < 3; ++k) {
            tightest << QString::fromStdString(
                ContactText(contacts[k], reference_.Astro, chart.AspectKinds));
        }
        // One a line, so that the tooltip stays narrow.
        sentence += "\n" + (tightest.isEmpty() ? tr("No contact with the birth chart")
                                               : tr("With the birth chart:") + "\n  " +
                                                     tightest.join(QStringLiteral("\n  ")));
    }
    if (sentence == tableView_->toolTip()) return;
    tableView_->setToolTip(sentence);
    if (QToolTip::isVisible()) QToolTip::showText(QCursor::pos(), sentence, tableView_);
}

void MainWindow::SetOption(DisplayOption option, bool on) {
    const EditResult set = editor_->SetOption(option, on);
    if (set) Redraw(set->Changed);
    KeepSettings();
}

void MainWindow::SetPrecise(bool on) {
    const EditResult set =
        editor_->SetEphemeris(on ? EphemerisChoice::Precise : EphemerisChoice::Model);
    if (set) Redraw(set->Changed);
    KeepSettings();
}

// ---- Help

QWidget* MainWindow::HelpWindow() const {
    return helpWindow_;
}

void MainWindow::OpenHelp() {
    if (helpWindow_) {
        helpWindow_->show();
        helpWindow_->raise();
        helpWindow_->activateWindow();
        return;
    }
    // The help folder is the program's folder; the document and every link it has open
    // only that folder's regular files of bounded size.
    const std::string folder = AppFolderOf(folder_);
    const QString path = QFile::decodeName(folder.c_str()) + "/help.html";
    if (const Result<std::string> document = ReadHelpFile(folder, folder + "/help.html");
        !document) {
        ShowMessage(tr("The help document %1 cannot be opened: %2.")
                        .arg(path, QString::fromLocal8Bit(document.Reason())));
        return;
    }
    auto* browser = new HelpBrowser(
        folder,
        [this](const QString& text) {  // over the help window
            if (seams_.ShowMessage) {
                seams_.ShowMessage(text);
            } else {
                ShowMessageBox(helpWindow_, text);
            }
        },
        this);
    browser->setWindowFlags(Qt::Window);
    browser->setObjectName("helpWindow");
    browser->setWindowTitle(tr("Zodivex Help"));
    browser->setWindowIcon(pictures_.WindowIcon);
    browser->resize(640, 560);
    browser->setSource(QUrl::fromLocalFile(path));
    browser->PlaceBeside(*this);
    helpWindow_ = browser;
    browser->show();
    browser->raise();
    browser->activateWindow();
}

// ---- Find place

void MainWindow::FindPlace() {
    if (!findPlace_) {
        findPlace_ = new FindPlaceWindow(ProgramAtlas(), placesPath_, this);
        findPlace_->setWindowIcon(pictures_.WindowIcon);
        connect(findPlace_, &FindPlaceWindow::Picked, this,
                [this](std::size_t index, const QString& spelling) {
                    const Result<Atlas>& atlas = ProgramAtlas().Wait();
                    if (atlas && index < atlas->Size())
                        PlacePicked((*atlas)[index], spelling.toStdString());
                });
    }
    StartAtlas();
    findPlace_->Open({editor_->Document().LatitudeDegrees, editor_->Document().LongitudeDegrees});
}

// The boxes, the cross-hair and the zone of the city; the clock time stays, the town's.
void MainWindow::PlacePicked(const City& city, const std::string& spelling) {
    const EditResult picked =
        WithReading([&](Fold fold) { return editor_->PickTown(city, fold, spelling); });
    if (!picked) {
        ShowBoxProblem(zoneBox_, picked.Reason(), false);
        return;
    }
    Redraw(picked->Changed, {Box::Longitude, Box::Latitude});
    if (!picked->ZoneNote.empty()) ShowBoxProblem(zoneBox_, picked->ZoneNote, false);
}

// The atlas loads once, on a thread of its own, with the user's own places.
void MainWindow::StartAtlas() {
    StartProgramAtlas(placesPath_, [this](const QString& message) { ShowMessage(message); });
}

// ---- The window itself

// What a box says of its text, in its tooltip after its label and at once in a note beside it;
// a fault also turns the text red.
void MainWindow::ShowBoxProblem(QLineEdit* box, const std::string& reason, bool fault) {
    box->setProperty("zvReason", QString::fromStdString(reason));
    box->setProperty("zvProblem", fault);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, fault ? kFaultColor : QApplication::palette().text().color());
    box->setPalette(palette);
    RefreshBoxTip(box);
    // At once beside the box, whatever the pointer does; kept in the box's tooltip.
    if (auto* edit = qobject_cast<BoxEdit*>(box); edit && box->isVisible())
        edit->ShowNote(box->property("zvLabel").toString() + ": " + QString::fromStdString(reason));
}

// What a box was read as, when its text was not wholly a number; nothing to say clears it.
void MainWindow::ShowBoxNote(QLineEdit* box, const std::string& note) {
    if (note.empty()) {
        ClearBoxProblem(box);
    } else {
        ShowBoxProblem(box, note, false);
    }
}

void MainWindow::ClearBoxProblem(QLineEdit* box) {
    if (box->property("zvReason").toString().isEmpty() && !box->property("zvProblem").toBool())
        return;
    box->setProperty("zvReason", QString());
    box->setProperty("zvProblem", false);
    box->setPalette(QPalette());
    RefreshBoxTip(box);
    if (auto* edit = qobject_cast<BoxEdit*>(box)) edit->HideNote();
}

// The tooltip: the box's label, what it says of its text, and whether that text is typed and
// not yet applied.
void MainWindow::RefreshBoxTip(QLineEdit* box) {
    QString tip = box->property("zvTip").toString();
    const QString reason = box->property("zvReason").toString();
    if (!reason.isEmpty()) tip += ": " + reason;
    if (box->property("zvTyped").toBool()) tip += "\n" + tr(kTypedNote);
    if (box->toolTip() != tip) box->setToolTip(tip);
}

void MainWindow::ShowMessage(const QString& message) {
    // Texts from outside (file names, a file's fields) stand in messages by the one rule of
    // the terminal's too: nothing in them can turn the text around or hide a part of it.
    const QString text = QString::fromStdString(PrintableLines(message.toStdString()));
    if (seams_.ShowMessage) {
        seams_.ShowMessage(text);
    } else {
        ShowMessageBox(isVisible() ? this : nullptr, text);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Shift+F10 and the Menu key in a box open the wheel's menu, as everywhere in the window;
    // the right mouse button keeps the box's own menu.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard &&
        (watched == dateBox_ || watched == zoneBox_ || watched == longitudeBox_ ||
         watched == latitudeBox_)) {
        OpenWheelMenuFromKeyboard();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            int keyCode = 13;
            if (watched == dateBox_) DateBoxKey(keyCode);
            if (watched == zoneBox_) ZoneBoxKey(keyCode);
            if (watched == longitudeBox_) LongitudeBoxKey(keyCode);
            if (watched == latitudeBox_) LatitudeBoxKey(keyCode);
            if (keyCode == 0) return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A text typed into a box is applied when the focus leaves it for another control of
        // the window (not for a menu or another window, from which it comes back).
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        for (int i = 0; i < kBoxCount; ++i) {
            const auto box = static_cast<Box>(i);
            if (watched != BoxWidget(box) || reason == Qt::PopupFocusReason ||
                reason == Qt::ActiveWindowFocusReason)
                continue;
            // After the focus has moved, so that a question asked meanwhile finds it settled.
            QTimer::singleShot(0, this, [this, box] {
                if (IsTyped(box) && !buttonHeld_ && !closing_) ApplyBox(box);
            });
        }
    } else if (event->type() == QEvent::ToolTip && watched == wheelView_ && editor_) {
        // Formed now rather than at every step of a held button.
        wheelView_->setToolTip(WheelTip());
    } else if (event->type() == QEvent::MouseButtonRelease && watched == wheelMenu_) {
        // The menu's items are chosen with the left button.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
    } else if (event->type() == QEvent::Paint && watched == client_) {
        PaintClientArea(static_cast<QPaintEvent*>(event));
        return true;
    } else if (event->type() == QEvent::Paint && watched == wheelView_ && placeShown_ &&
               !firstPaintReported_) {
        firstPaintReported_ = true;
        // Once the paint has reached the screen, after this event: the report, then the
        // calibration of the repeat speed.
        QTimer::singleShot(0, this, [this] {
            if (TraceOn()) Trace("first-paint", QString::number(SteadyNanoseconds()));
            if (calibrationDue_) {
                calibrationDue_ = false;
                CalibrateRepeatSpeed();
            }
        });
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    // Only what the menu bar and the client area leave, which is nothing while they show.
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
}

// The client area's backdrop: the window's kept image.
void MainWindow::PaintClientArea(QPaintEvent* event) {
    QPainter painter(client_);
    if (scene_) {
        painter.drawImage(event->rect().topLeft(), ImageOf(scene_->WindowImage()), event->rect());
    } else {
        painter.fillRect(event->rect(), QColor(192, 192, 192));
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placeShown_) {
        placeShown_ = true;
        Trace("shown");
        if (TraceOn()) Trace("least-step-gap-ns", QString::number(StepInterval()));
        // The atlas loads once the window is up, on a thread of its own.
        QTimer::singleShot(0, this, [this] { StartAtlas(); });
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (TraceOn()) Trace("close", QString::number(SteadyNanoseconds()));
    // A held button's loop ends with the window.
    buttonHeld_ = false;
    closing_ = true;
    if (helpWindow_) helpWindow_->close();
    KeepSettings();
    for (QLineEdit* box : {dateBox_, longitudeBox_, zoneBox_, latitudeBox_}) {
        if (auto* edit = qobject_cast<BoxEdit*>(box)) edit->HideNote();
    }
    if (findPlace_) findPlace_->close();
    event->accept();
}

}  // namespace zv
