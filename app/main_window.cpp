#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QToolTip>
#include <QUrl>

#include "app/box_edit.h"
#include "app/controls.h"
#include "app/find_place.h"
#include "app/held_button.h"
#include "app/help_browser.h"
#include "app/trace.h"
#include "app/zone_question.h"
#include "chart/ephemeris_choice.h"
#include "chart/house_note.h"
#include "chart/map_point.h"
#include "chart/place.h"
#include "chart/texts.h"
#include "data/load_error.h"
#include "places/atlas.h"
#include "places/civil_time.h"
#include "platform/font_face.h"
#include "platform/help_file.h"
#include "platform/program_folder.h"
#include "platform/text_rules.h"

namespace zv {
namespace {

constexpr int kClientWidth = 631;
constexpr int kClientHeight = 330;
const QColor kFaultColor(200, 0, 0);

// The face of the text boxes: the program's own stand-in for the classic dialog face, so
// that their texts fit the boxes alike on every machine.
QFont BoxFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void ShowMessageBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, "Zodivex", text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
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
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    BuildControls();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
}

MainWindow::~MainWindow() = default;

BoxEdit* MainWindow::AddTextBox(const char* name, const QString& text, const QString& tip, int left,
                                int top, int width, int height) {
    auto* box = new BoxEdit(this);
    box->setText(text);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setProperty("zvTip", tip);
    box->setGeometry(left, top, width, height);
    // The place and zone values, down to "-179.59" and "12.45", show whole in their small
    // boxes: at 10 pixels, narrowed only as far as a value needs.
    box->setFont(BoxFont(10, false));
    box->SetLeastStretch(60);
    box->installEventFilter(this);
    return box;
}

void MainWindow::BuildControls() {
    helpBadge_ = new ClickImage(this);
    helpBadge_->setObjectName("imgHelp");
    helpBadge_->setGeometry(78, 66, 32, 32);
    helpBadge_->setPixmap(pictures_.HelpPicture);
    helpBadge_->setToolTip("Help");
    helpBadge_->setCursor(pictures_.HelpCursor);
    connect(helpBadge_, &ClickImage::Click, this, &MainWindow::OpenHelp);

    const int lefts[5] = {20, 47, 74, 117, 144};
    for (int i = 0; i < 5; ++i) {
        const int width = i == 2 ? 41 : 25;
        auto* up = new PictureButton(i, pictures_.ArrowUp, this);
        up->setObjectName(QString("cmdTimeUp(%1)").arg(i));
        up->setGeometry(lefts[i], 115, width, 23);
        connect(up, &PictureButton::MouseDown, this, &MainWindow::StepUpPressed);
        connect(up, &PictureButton::MouseUp, this, &MainWindow::StepUpReleased);
        stepUpButtons_[i] = up;

        auto* down = new PictureButton(i, pictures_.ArrowDown, this);
        down->setObjectName(QString("cmdTimeDown(%1)").arg(i));
        down->setGeometry(lefts[i], 170, width, 23);
        connect(down, &PictureButton::MouseDown, this, &MainWindow::StepDownPressed);
        connect(down, &PictureButton::MouseUp, this, &MainWindow::StepDownReleased);
        stepDownButtons_[i] = down;
    }

    BoxEdit* date = AddTextBox("txtDate", "21/03/1990 12.00", "Datum/Tijd", 19, 140, 150, 28);
    date->setFont(BoxFont(16, true));  // 12 points at 96 dpi
    date->setMaxLength(16);
    // Day, month, year, hour and minute each under the buttons that step it.
    std::vector<BoxPart> parts;
    for (int i = 0; i < 5; ++i) {
        const QRect button = stepUpButtons_[i]->geometry();
        parts.push_back({button.left() + button.width() / 2.0 - date->x(),
                         static_cast<double>(button.width())});
    }
    date->SetParts(std::move(parts));
    dateBox_ = date;

    map_ = new MapBox(pictures_.WorldMap, this);
    map_->setObjectName("picWorld");
    map_->move(4, 204);
    map_->setToolTip("Positie");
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
        auto* button = new PictureButton(i, *placeArrows[i], this);
        button->setObjectName(QString("cmdPlace(%1)").arg(i));
        button->setGeometry(placeLefts[i], 301, 19, 19);
        connect(button, &PictureButton::MouseDown, this, &MainWindow::NudgePressed);
        connect(button, &PictureButton::MouseUp, this, &MainWindow::NudgeReleased);
        nudgeButtons_[i] = button;
    }
    longitudeBox_ = AddTextBox("txtOL", "02.40", "Lengte", 24, 301, 35, 19);
    zoneBox_ = AddTextBox("txtTZ", "1", "Time Zone", 84, 301, 21, 19);
    latitudeBox_ = AddTextBox("txtNB", "51.05", "Breedte", 129, 301, 35, 19);

    tableView_ = new SurfaceView(this);
    tableView_->setObjectName("picPos");
    tableView_->setGeometry(191, 0, 110, 330);
    tableView_->setMouseTracking(true);
    connect(tableView_, &SurfaceView::MouseMove, this,
            [this](Qt::MouseButtons buttons, QPointF at) {
                TableHovered(buttons, static_cast<float>(at.x()), static_cast<float>(at.y()));
            });

    // Its right three columns lie beyond the client area.
    wheelView_ = new SurfaceView(this);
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
    const auto addItem = [this](const char* name, const char* caption, bool checked,
                                void (MainWindow::*handler)()) {
        QAction* item = wheelMenu_->addAction(caption);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(checked);
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    ascMcItem_ = addItem("mnuAscMc", "Ascendant/&MC", true, &MainWindow::ToggleAscMc);
    housesItem_ = addItem("mnuHouses", "&Houses", false, &MainWindow::ToggleHouses);
    aspectsItem_ = addItem("mnuAspects", "&Aspects", true, &MainWindow::ToggleAspects);
    fixedZodiacItem_ =
        addItem("mnuFixedZodiak", "&Fixed Zodiak", false, &MainWindow::ToggleFixedZodiac);
    variantRadiiItem_ =
        addItem("mnuVariantRadii", "&Variant radii", true, &MainWindow::ToggleVariantRadii);
    wheelMenu_->addSeparator();
    preciseItem_ = addItem("mnuPrecise", "&Precise positions", false, &MainWindow::TogglePrecise);
    preciseItem_->setToolTip("The Swiss Ephemeris instead of the program's own model");
    findPlaceItem_ = wheelMenu_->addAction("Find &place...");
    findPlaceItem_->setObjectName("mnuFindPlace");
    findPlaceItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    findPlaceItem_->setShortcutContext(Qt::WindowShortcut);
    addAction(findPlaceItem_);  // Ctrl+F with the menu closed
    connect(findPlaceItem_, &QAction::triggered, this, &MainWindow::FindPlace);
    BuildFileMenu();
}

bool MainWindow::Load() {
    // 1. The data files, or the message and the end.
    if (const Loaded loaded = LoadReferenceData(folder_, reference_); !loaded) {
        ShowMessage(QString::fromLocal8Bit(LoadErrorMessage(loaded.Error())));
        return false;
    }
    ephemerides_ = std::make_unique<Ephemerides>(reference_);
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
        ShowMessage("Some of the program's own fonts are missing.\n\n" + lines.join('\n'));
    }
    wheelView_->SetSurface(&scene_->Radix());
    tableView_->SetSurface(&scene_->Positions());
    // 4, 5, 8. The moment and zone of the system's clock now, the start place and options.
    document_ = seams_.Now ? StartDocument(seams_.Now(), seams_.StartZone)
                           : StartDocument(CurrentLocalClock(), SystemZoneName());
    RestoreSettings();  // the menu's options, the ephemeris, the last place and zone
    // 6.
    ephemerides_->Compute(document_, chart_);
    // 9, 10. The boxes.
    latitudeBox_->setText(QString::fromStdString(PlaceText(document_.LatitudeDegrees)));
    longitudeBox_->setText(QString::fromStdString(PlaceText(document_.LongitudeDegrees)));
    zoneBox_->setText(QString::fromStdString(ZoneText(document_.OffsetSeconds)));
    dateBox_->setText(QString::fromStdString(FormatDateText(document_.Local)));
    ShowZone();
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

void MainWindow::RefreshChart() {
    ephemerides_->Compute(document_, chart_);
    PaintWheel();
    PaintTable();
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

// The moment of the date box into the document; false (and the box says why) when the
// text is not a date and time.
bool MainWindow::ReadDateBox() {
    const Result<DateTime> read = ReadDateTimeText(dateBox_->text().toStdString());
    if (!read) {
        ShowBoxProblem(dateBox_, read.Reason(), true);
        return false;
    }
    return SetMoment(*read);
}

// A local time into the document, in its zone: a time that came twice asks which reading
// is meant (asked tells whether it did), one that never came is refused, and the date box
// says why.
bool MainWindow::SetMoment(const DateTime& local, bool* asked) {
    MomentResult set = SetLocalTime(document_, local, Fold::Ask);
    if (asked) *asked = !set && set.Error().Twice;
    if (!set && set.Error().Twice) {
        const Fold fold = AskReading(*set.Error().Twice);
        if (fold == Fold::Ask) {
            ShowBoxProblem(dateBox_, set.Reason() + "; neither was chosen", false);
            return false;
        }
        set = SetLocalTime(document_, local, fold);
    }
    if (!set) {
        ShowBoxProblem(dateBox_, set.Reason(), true);
        return false;
    }
    ClearBoxProblem(dateBox_);
    ShowZone();
    return true;
}

Fold MainWindow::AskReading(const TwiceReadings& twice) {
    if (seams_.ChooseReading) return seams_.ChooseReading(twice);
    return AskWhichReading(isVisible() ? this : nullptr, twice);
}

// A named zone shows the offset in force as hours.minutes, its tooltip the zone; a fixed
// offset keeps the box's text as typed.
void MainWindow::ShowZone() {
    const QString shown = zoneBox_->property("zvTip").toString();
    if (document_.ZoneName.empty()) {
        // Back at a fixed offset, the box's own label replaces the zone's description; what
        // the box says of its text stays.
        zoneBox_->setProperty("zvTip", "Time Zone");
        if (zoneBox_->toolTip() == shown && shown != "Time Zone") ClearBoxProblem(zoneBox_);
        return;
    }
    const ZoneFacts facts = ZoneFactsOf(document_);
    std::string tip = ZoneFactsLine(facts, document_.LongitudeDegrees);
    if (!facts.HistoryNote.empty()) tip += "\n" + facts.HistoryNote;
    zoneBox_->setProperty("zvTip", QString::fromStdString(tip));
    zoneBox_->setText(QString::fromStdString(ZoneText(document_.OffsetSeconds)));
    zoneBox_->setCursorPosition(0);  // the narrow box shows the hours first
    ClearBoxProblem(zoneBox_);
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

void MainWindow::RunTimeSteps(int index, int direction) {
    // A second mouse button on a held button would start a loop inside the loop.
    if (buttonHeld_ || index < 0 || index > 4) return;
    // The steps start from the box's text, typed without Enter or not.
    const Result<DateTime> start = ReadDateTimeText(dateBox_->text().toStdString());
    if (!start) {
        ShowBoxProblem(dateBox_, start.Reason(), true);
        return;
    }
    if (*start != document_.Local) {
        // A question about the reading takes the press: the button is let go by then.
        bool asked = false;
        if (!SetMoment(*start, &asked) || asked) return;
    }
    const auto unit = static_cast<TimeUnit>(index);
    RepeatSchedule schedule(repeatYields_, kTimeStepShrink, StepInterval());
    buttonHeld_ = true;
    long long due = SteadyNanoseconds();
    while (buttonHeld_) {
        const long long started = SteadyNanoseconds();
        const Result<void> next = StepDocument(document_, unit, direction);
        if (!next) {
            buttonHeld_ = false;
            ShowBoxProblem(dateBox_, next.Reason(), false);
            break;
        }
        dateBox_->setText(QString::fromStdString(FormatDateText(document_.Local)));
        ClearBoxProblem(dateBox_);
        if (!document_.ZoneName.empty()) ShowZone();
        RefreshChart();
        if (seams_.OnStepWait) seams_.OnStepWait(schedule.WaitNs());
        if (TraceOn()) Trace("step", QString::number(SteadyNanoseconds()) + " " + dateBox_->text());
        due = NextStepDue(due, started, schedule.WaitNs());
        WaitForNextStep(due);
        schedule.Next();
    }
    if (TraceOn()) Trace("held-end", QString::number(SteadyNanoseconds()));
}

// ---- Date, time and zone entry

void MainWindow::DateBoxKey(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    if (ReadDateBox()) RefreshChart();
}

void MainWindow::ZoneBoxKey(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    const std::string text = zoneBox_->text().toStdString();
    // The offset the box was given for a named zone keeps the zone.
    if (ZoneBoxShows(text, document_.ZoneName, document_.OffsetSeconds)) {
        UpdatePlace();
        return;
    }
    const auto zone = ReadZoneEntry(text, Reading::Leading);
    if (!zone) {
        ShowBoxProblem(zoneBox_, zone.Reason(), true);
    } else if (zone->Name.empty()) {
        SetFixedOffset(document_, zone->OffsetSeconds);
        ShowZone();
        ShowBoxNote(zoneBox_, zone->Note);
    } else {
        MomentResult set = SetZoneKeepingClock(document_, zone->Name, Fold::Ask);
        if (!set && set.Error().Twice) {
            const Fold fold = AskReading(*set.Error().Twice);
            if (fold != Fold::Ask) set = SetZoneKeepingClock(document_, zone->Name, fold);
        }
        if (set) {
            ShowZone();
        } else {
            ShowBoxProblem(zoneBox_, set.Reason(), true);
        }
    }
    UpdatePlace();
}

void MainWindow::LongitudeBoxKey(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    UpdatePlace();
}

void MainWindow::LatitudeBoxKey(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    UpdatePlace();
}

// ---- Place and map

void MainWindow::UpdatePlace() {
    const std::string longitudeText = longitudeBox_->text().toStdString();
    const std::string latitudeText = latitudeBox_->text().toStdString();
    // A box that still shows the document's value keeps it to more than the minute shown.
    const bool keepLongitude = PlaceBoxShows(longitudeText, document_.LongitudeDegrees);
    const bool keepLatitude = PlaceBoxShows(latitudeText, document_.LatitudeDegrees);
    const auto longitude = ReadLongitudeText(longitudeText, Reading::Leading);
    const auto latitude = ReadLatitudeText(latitudeText, Reading::Leading);
    if (longitude) {
        if (!keepLongitude) {
            document_.LongitudeDegrees = longitude->Value;
            document_.PlaceName.clear();  // no longer the town's place
        }
        ShowBoxNote(longitudeBox_, longitude->Note);
    } else {
        ShowBoxProblem(longitudeBox_, longitude.Reason(), true);
    }
    if (latitude) {
        if (!keepLatitude) {
            document_.LatitudeDegrees = latitude->Value;
            document_.PlaceName.clear();
        }
        ShowBoxNote(latitudeBox_, latitude->Note);
    } else {
        ShowBoxProblem(latitudeBox_, latitude.Reason(), true);
    }
    // In a named zone the clock's offset is the place's where the zone kept local mean time.
    if (!document_.ZoneName.empty()) {
        const std::int32_t before = document_.OffsetSeconds;
        if (const MomentResult settled = SettleOffsetAtPlace(document_, Fold::Ask); !settled) {
            ShowBoxProblem(zoneBox_, settled.Reason() + "; the offset stays", false);
        } else if (document_.OffsetSeconds != before) {
            ShowZone();
        }
    }
    DrawCrossHair();
    RefreshChart();
}

// The cross-hair at the place the chart has.
void MainWindow::DrawCrossHair() {
    MapCanvas* map = map_->Canvas();
    map->Clear();
    map->DrawCrossHair(CrossHairColumn(MapXOfLongitude(document_.LongitudeDegrees)),
                       CrossHairRow(MapYOfLatitude(document_.LatitudeDegrees)));
}

void MainWindow::MapPointToPlaceText(float x, float y) {
    const PlaceTexts texts = MapPointToPlace(x, y);
    longitudeBox_->setText(QString::fromStdString(texts.Longitude));
    latitudeBox_->setText(QString::fromStdString(texts.Latitude));
}

void MainWindow::MapPressed(Qt::MouseButton, Qt::MouseButtons, float x, float y) {
    MapPointToPlaceText(x, y);
    FollowZoneOfMap(true);
    UpdatePlace();
}

// The clock time stays where the map moves the place, as it does for a town picked: in a
// named zone it is the nearest town's zone's, at the new place's offset. A click asks which
// reading of a time that came twice is meant; a drag keeps the zone then.
void MainWindow::FollowZoneOfMap(bool ask) {
    if (document_.ZoneName.empty()) return;
    const auto longitude = ReadLongitudeText(longitudeBox_->text().toStdString(), Reading::Leading);
    const auto latitude = ReadLatitudeText(latitudeBox_->text().toStdString(), Reading::Leading);
    if (!longitude || !latitude) return;
    const Result<Atlas>& atlas = ProgramAtlas().Wait();
    ChartDocument moved = document_;
    moved.LongitudeDegrees = longitude->Value;
    moved.LatitudeDegrees = latitude->Value;
    const Atlas* towns = atlas ? &*atlas : nullptr;
    MomentResult set = FollowPlace(moved, towns, Fold::Ask);
    if (!set && set.Error().Twice && ask) {
        const Fold fold = AskReading(*set.Error().Twice);
        if (fold != Fold::Ask) set = FollowPlace(moved, towns, fold);
    }
    if (!set) {
        ShowBoxProblem(zoneBox_, set.Reason() + "; the zone stays", false);
        return;
    }
    document_.ZoneName = moved.ZoneName;
    document_.OffsetSeconds = moved.OffsetSeconds;
    ShowZone();
}

void MainWindow::MapDragged(Qt::MouseButtons buttons, float x, float y) {
    if (buttons != Qt::LeftButton) return;
    const MapCanvas* map = map_->Canvas();
    if (x > 0 && x < map->width() && y > 0 && y < map->height()) {
        MapPointToPlaceText(x, y);
        FollowZoneOfMap(false);
        UpdatePlace();
    }
}

// The map keeps its picture and cross-hair, so a repaint shows them as they are; the
// place is drawn onto it once the window first shows, and by every UpdatePlace after.
void MainWindow::PaintMap() {
    if (placeShown_) return;
    placeShown_ = true;
    UpdatePlace();
}

void MainWindow::NudgePressed(int index) {
    if (buttonHeld_ || index < 0 || index > 3) return;
    const std::optional<MapPoint> start =
        NudgeStart(longitudeBox_->text().toStdString(), latitudeBox_->text().toStdString());
    if (!start) return;  // a box's text is refused, and says why
    float a = start->X;
    float b = start->Y;
    RepeatSchedule schedule(repeatYields_, kNudgeShrink, StepInterval());
    buttonHeld_ = true;
    long long due = SteadyNanoseconds();
    while (buttonHeld_) {
        const long long started = SteadyNanoseconds();
        NudgeMapPoint(index, a, b);
        if (!InsideNudgeBounds(a, b)) {
            buttonHeld_ = false;  // the map's edge: the loop ends although the button is held
            break;
        }
        MapPointToPlaceText(a, b);
        UpdatePlace();
        if (seams_.OnStepWait) seams_.OnStepWait(schedule.WaitNs());
        due = NextStepDue(due, started, schedule.WaitNs());
        WaitForNextStep(due);
        schedule.Next();
    }
    if (TraceOn()) Trace("held-end", QString::number(SteadyNanoseconds()));
}

void MainWindow::NudgeReleased(int) {
    buttonHeld_ = false;
}

// ---- The wheel, its menu and the positions table

void MainWindow::WheelPressed(Qt::MouseButton, float x, float y) {
    // Any button; the menu is centred horizontally on the pointer, its top at the pointer.
    const QPoint at = wheelView_->mapToGlobal(QPointF(x, y)).toPoint();
    wheelMenu_->popup(at - QPoint(wheelMenu_->sizeHint().width() / 2, 0));
}

void MainWindow::PaintWheel() {
    scene_->DrawRadix(chart_, document_.Options);
    wheelView_->SurfaceChanged();
    // Why the house lines may cross, where the houses are shown and where they are chosen.
    const QString note = QString::fromStdString(HouseNote(chart_));
    wheelView_->setToolTip(document_.Options.Houses ? note : QString());
    housesItem_->setToolTip(note);
}

void MainWindow::PaintTable() {
    const ChartScene::RowSpan changed = scene_->DrawPositions(chart_.Result);
    tableView_->SurfaceChanged(changed.Top, changed.Bottom);
}

void MainWindow::TableHovered(Qt::MouseButtons, float, float y) {
    const int row = HoverRow(y);
    if (row < 1 || row > kBodyCount) return;
    QString sentence = QString::fromLatin1(HoverSentence(chart_.Result, reference_.Astro, row));
    // Where the precise positions fell back, and why.
    for (const std::string& note :
         {SourceNote(chart_, *ephemerides_, row), HouseSystemNote(chart_)}) {
        if (!note.empty()) sentence += "\n" + QString::fromStdString(note);
    }
    if (sentence == tableView_->toolTip()) return;
    tableView_->setToolTip(sentence);
    if (QToolTip::isVisible()) QToolTip::showText(QCursor::pos(), sentence, tableView_);
}

void MainWindow::ToggleAscMc() {
    document_.Options.AscMc = ascMcItem_->isChecked();
    PaintWheel();
}

void MainWindow::ToggleHouses() {
    document_.Options.Houses = housesItem_->isChecked();
    ephemerides_->Compute(document_, chart_);
    PaintWheel();
}

void MainWindow::ToggleAspects() {
    document_.Options.Aspects = aspectsItem_->isChecked();
    PaintWheel();
}

void MainWindow::ToggleFixedZodiac() {
    document_.Options.FixedZodiac = fixedZodiacItem_->isChecked();
    PaintWheel();
}

void MainWindow::ToggleVariantRadii() {
    document_.Options.VariantRadii = variantRadiiItem_->isChecked();
    PaintWheel();
}

void MainWindow::TogglePrecise() {
    document_.Ephemeris =
        preciseItem_->isChecked() ? EphemerisChoice::Precise : EphemerisChoice::Model;
    KeepSettings();
    RefreshChart();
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
        ShowMessage(QString("The help document %1 cannot be opened: %2.")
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
    browser->setWindowTitle("Zodivex Help");
    browser->setWindowIcon(pictures_.WindowIcon);
    browser->resize(640, 560);
    browser->setSource(QUrl::fromLocalFile(path));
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
    findPlace_->Open({document_.LatitudeDegrees, document_.LongitudeDegrees});
}

// The boxes, the cross-hair and the zone of the city; the clock time stays, the town's.
void MainWindow::PlacePicked(const City& city, const std::string& spelling) {
    MomentResult set = MoveToCity(document_, city, Fold::Ask, spelling);
    if (!set && set.Error().Twice) {
        const Fold fold = AskReading(*set.Error().Twice);
        if (fold != Fold::Ask) set = MoveToCity(document_, city, fold, spelling);
    }
    longitudeBox_->setText(QString::fromStdString(PlaceText(document_.LongitudeDegrees)));
    latitudeBox_->setText(QString::fromStdString(PlaceText(document_.LatitudeDegrees)));
    if (set) {
        ShowZone();
    } else {
        ShowBoxProblem(zoneBox_, set.Reason() + "; the zone stays", false);
    }
    UpdatePlace();
}

// The atlas loads once, on a thread of its own, with the user's own places.
void MainWindow::StartAtlas() {
    StartProgramAtlas(placesPath_, [this](const QString& message) { ShowMessage(message); });
}

// ---- The window itself

void MainWindow::ShowBoxProblem(QLineEdit* box, const std::string& reason, bool fault) {
    const QString tip = box->property("zvTip").toString() + ": " + QString::fromStdString(reason);
    box->setToolTip(tip);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, fault ? kFaultColor : QApplication::palette().text().color());
    box->setPalette(palette);
    box->setProperty("zvProblem", fault);
    // At once beside the box, whatever the pointer does; kept in the box's tooltip.
    if (auto* edit = qobject_cast<BoxEdit*>(box); edit && box->isVisible()) edit->ShowNote(tip);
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
    const QString tip = box->property("zvTip").toString();
    if (box->toolTip() == tip) return;
    box->setToolTip(tip);
    box->setPalette(QPalette());
    box->setProperty("zvProblem", false);
    if (auto* edit = qobject_cast<BoxEdit*>(box)) edit->HideNote();
}

void MainWindow::ShowMessage(const QString& text) {
    if (seams_.ShowMessage) {
        seams_.ShowMessage(text);
    } else {
        ShowMessageBox(isVisible() ? this : nullptr, text);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            int keyAscii = 13;
            if (watched == dateBox_) DateBoxKey(keyAscii);
            if (watched == zoneBox_) ZoneBoxKey(keyAscii);
            if (watched == longitudeBox_) LongitudeBoxKey(keyAscii);
            if (watched == latitudeBox_) LatitudeBoxKey(keyAscii);
            if (keyAscii == 0) return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == wheelMenu_) {
        // The menu's items are chosen with the left button.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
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
    QPainter painter(this);
    if (scene_) {
        painter.drawImage(event->rect().topLeft(), ImageOf(scene_->WindowImage()), event->rect());
    } else {
        painter.fillRect(event->rect(), QColor(192, 192, 192));
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placeShown_) {
        Trace("shown");
        if (TraceOn()) Trace("least-step-gap-ns", QString::number(StepInterval()));
        PaintMap();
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
