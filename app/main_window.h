#pragma once
// The main window: the chart of one moment and place, the controls that move it through
// time and over the map, the wheel with its menu, the positions table and help.
//
// Everything runs on the one user-interface thread. A held step or nudge button runs its
// whole loop inside its press handler and lets other events in only through its yields;
// the release, Enter in a box and closing the window are handled there.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/file_dialogs.h"
#include "app/held_button.h"
#include "app/pictures.h"
#include "app/settings.h"
#include "app/steady_wait.h"
#include "chart/chart.h"
#include "chart/chart_document.h"
#include "chart/chart_editor.h"
#include "chart/moment.h"
#include "chart/natal.h"
#include "chart/vocabulary.h"
#include "data/reference.h"
#include "files/chart_file.h"
#include "output/chart_scene.h"
#include "platform/datetime.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QLabel;
class QTextBrowser;

namespace zv {

class BoxEdit;
class EventsWindow;
class ClickImage;
class FindPlaceWindow;
class MapBox;
struct City;
class PictureButton;
class SurfaceView;

// What a test may put in place of the machine: the data folder, the clock, the backdrop's
// seed, the calibration, the length of a yield's wait and the message box.
struct WindowSeams {
    std::string Folder;                                // empty: ProgramFolder()
    std::function<LocalClock()> Now;                   // empty: the system's clock and zone
    std::optional<std::uint32_t> Seed;                 // set: the backdrop's specks; else the clock
    std::optional<int> CalibrationCount;               // set: the yields counted in 0.375 s
    int YieldWaitMs = 1;                               // longest wait for the next event in a yield
    std::function<void(const QString&)> ShowMessage;   // empty: a message box with OK only
    std::function<void(long long waitNs)> OnStepWait;  // every step of a held button, with the
                                                       // time to the next
    FileDialogs Files;                                 // empty fields: the dialogs a person sees
    QString SettingsFile;                              // empty: the user's (DefaultSettingsPath)
    std::string PlacesFile;             // empty: the user's own places' file (DefaultOwnPlacesPath)
    std::optional<double> RefreshRate;  // set: pictures a second; else the screen's
    std::optional<long long> LeastStepNs;  // set: the least time from one step of a held button
                                           // to the next instead of a refresh (a benchmark's
                                           // steps back to back)
    std::string StartZone;  // with Now: the name of the zone its clock keeps ("": a fixed offset)
    std::function<Fold(const TwiceReadings&)> ChooseReading;  // empty: the question box;
                                                              // Fold::Ask: neither chosen
    // The Chart settings dialog, from the chart's settings and astro.dat's aspect set: the
    // settings chosen, or none when cancelled. Empty: the dialog a person sees.
    std::function<std::optional<ChartSettings>(const ChartSettings&, const AspectSet&)>
        ChooseSettings;
};

// The window keeps its widgets, the held-button loops and the dialogs; every user action goes
// to the chart editor, and every control is then redrawn from the editor in one place
// (Redraw), so that no control shows a state the document does not hold.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(WindowSeams seams = {});
    ~MainWindow() override;

    // The start-up sequence. False when a data file cannot be read: its message has been
    // shown and answered, and the window is not to be shown.
    bool Load();

    // Counts the yields that fit into 0.375 s into repeatYields. The window runs it once its
    // first paint has reached the screen; until then a held button counts 375.
    void CalibrateRepeatSpeed();

    // Time-step buttons; the index selects day, month, year, hour or minute.
    void StepUpPressed(int index);
    void StepUpReleased(int index);
    void StepDownPressed(int index);
    void StepDownReleased(int index);

    // Enter (key code 13) applies a box; the handler sets the code to 0 to swallow the key.
    // Enter in the zone box or a place box also applies what the place boxes show.
    void DateBoxKey(int& keyCode);
    void ZoneBoxKey(int& keyCode);
    void LongitudeBoxKey(int& keyCode);
    void LatitudeBoxKey(int& keyCode);

    // The map and the nudge buttons.
    void MapPressed(Qt::MouseButton button, Qt::MouseButtons buttons, float x, float y);
    void MapDragged(Qt::MouseButtons buttons, float x, float y);
    void NudgePressed(int index);
    void NudgeReleased(int index);

    // The wheel, its menu and the positions table.
    void WheelPressed(Qt::MouseButton button, float x, float y);
    void TableHovered(Qt::MouseButtons buttons, float x, float y);
    void SetOption(DisplayOption option, bool on);
    void SetPrecise(bool on);
    // The Chart settings dialog (the wheel's menu): the house system, the zodiac, the points,
    // the aspects and their orbs, applied through the editor and kept for the next start.
    void EditChartSettings();
    // "Compare with precise": the model against the Swiss Ephemeris, body by body, in a window
    // of its own that follows the chart while it is open.
    void ComparePrecise();
    // The wheel's tooltip: how the chart is set up (ephemeris, houses, zodiac, node, points,
    // orbs, delta T, zone), and beyond the polar circles with the houses shown, why its houses
    // are what they are. Formed when the tooltip is about to show.
    QString WheelTip() const;

    void OpenHelp();

    // Chart files, pictures and animations, on the wheel's menu (app/main_window_files.cpp).
    void OpenChart();
    // The chart on screen into a file: Save writes the file it was opened from or saved to
    // (asking as Save as does when it has none); Save as asks for its name, then the file.
    void SaveChart();
    void SaveChartAs();
    // A new chart: now, at the place and zone kept, without a name; the options stay.
    void NewChart();
    void ShowShortcuts();
    void ShowAbout();
    // The file the chart was opened from or saved to; empty: none.
    const QString& ChartPath() const { return chartPath_; }
    void SavePicture();
    void SaveAnimation();
    // Opens a chart file (asking which chart when it holds several); false when nothing was
    // opened, and the message said why.
    bool OpenChartFile(const QString& path);
    const QStringList& RecentCharts() const { return kept_.RecentCharts; }
    QString ChartName() const;
    // A birth chart inside the wheel (app/main_window_birth.cpp): the chart shown kept as the
    // birth chart, one opened from a file, none; the outer ring the transits, the
    // progressions or a second person's chart opened from a file.
    void KeepAsBirthChart();
    void OpenBirthChart();
    void NoBirthChart();
    void ChooseOuterRing(OuterRing ring);
    void OpenSecondChart();
    // The birth chart's menu, on the wheel's menu and the Chart menu.
    QMenu* BirthMenu() const { return birthMenu_; }

    // Find place (the wheel's menu, Ctrl+F) and a city picked in it.
    void FindPlace();
    void StartAtlas();
    void PlacePicked(const City& city, const std::string& spelling = {});

    // When things happen (app/main_window_events.cpp): the chart to the next or the previous
    // event of the kinds ticked, the Events window, and the kinds, kept in the settings.
    void NextEvent();
    void PreviousEvent();
    void OpenEvents();
    void SetEventTicks(const EventTicks& ticks);
    const EventTicks& Ticks() const { return kept_.Events; }
    EventsWindow* EventsList() const;

    // Applies every box whose text is not the one for the value in force (typed and not yet
    // applied, or refused); false when one was refused (its note says why). asked tells
    // whether a question about a reading was put meanwhile.
    bool ApplyTypedBoxes(bool* asked = nullptr);

    // The state the window keeps, for tests (the editor's and the scene's only after Load).
    const ChartEditor& Editor() const { return *editor_; }
    const ChartDocument& Document() const { return editor_->Document(); }
    const Chart& ShownChart() const { return editor_->CurrentChart(); }
    const ReferenceData& Reference() const { return reference_; }
    const ChartScene& Scene() const { return *scene_; }
    const RadixOptions& Options() const { return scene_->Options(); }
    bool ButtonHeld() const { return buttonHeld_; }
    std::int32_t RepeatYields() const { return repeatYields_; }
    bool RepeatSpeedCounted() const { return repeatCounted_; }
    QWidget* HelpWindow() const;
    // The client area, 631 x 330 below the menu bar, that holds every control.
    QWidget* ClientArea() const { return client_; }
    QMenuBar* MenuBar() const { return menuBar_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    static QString OptionCaption(DisplayOption option, const QString& english);
    static QString StepTip(int index, int direction);
    static QString NudgeTip(int index);
    void BuildControls();
    void BuildKeyboard();
    void BuildMenuBar();
    void ShowTitle();
    void ChooseZoom(int zoom);
    void PaintClientArea(QPaintEvent* event);
    // A short note at the foot of the window that says what was done ("Saved anna.json").
    void ShowStatus(const QString& text);
    bool WriteChartTo(const QString& path, const std::string& name);
    void DateBoxPartKey(int part, int direction, bool pressed);
    void OpenWheelMenuFromKeyboard();
    BoxEdit* AddTextBox(Box box, const char* name, const QString& text, const QString& tip,
                        int left, int top, int width, int height);
    void RunTimeSteps(int index, int direction);
    void Yield();
    // Handles events until the next step of a held button is due, or it is let go.
    void WaitForNextStep(long long steadyNs);
    long long StepInterval() const;
    void SetRepeatYields(int count);

    // The one redraw: every control that shows a part of the document that changed, from the
    // editor. A box is rewritten when the text for its value changed, or when it is among
    // rewrite (the action set it, whatever it showed).
    void Redraw(Changes changed, std::initializer_list<Box> rewrite = {});
    void ShowBoxText(Box box, bool force);
    void ShowZoneLabel();
    void PaintWheel();
    void PaintTable();
    void DrawCrossHair();
    void MoveOnMap(float x, float y, bool dragging);
    // An action that may meet a local time that came twice: then the question which reading
    // is meant, and the action again with the answer (asked says so). Neither chosen: refused,
    // with the readings, and the reason says so.
    EditResult WithReading(const std::function<EditResult(Fold)>& action, bool* asked = nullptr);
    Fold AskReading(const TwiceReadings& twice);
    // Applies one box's text; false when it was refused, and the box says why.
    bool ApplyBox(Box box, bool* asked = nullptr);
    bool ApplyPlaceBoxes(Box first);
    // Whether a box holds a text typed and not yet applied, and its mark.
    bool IsTyped(Box box) const;
    void MarkTyped(Box box);

    QLineEdit* BoxWidget(Box box) const { return boxes_[static_cast<std::size_t>(box)]; }
    // What a box shows (while a button is held, before its line edit takes it).
    QString BoxText(Box box) const;
    void SettleBoxes();
    void ShowBoxProblem(QLineEdit* box, const std::string& reason, bool fault);
    void ShowBoxNote(QLineEdit* box, const std::string& note);
    void ClearBoxProblem(QLineEdit* box);
    void RefreshBoxTip(QLineEdit* box);
    void ShowMessage(const QString& text);
    void BuildFileMenu();
    void BuildBirthMenu();
    void ShowBirthMenu();
    void RestoreBirthChart();
    bool ChartOfFile(const QString& path, bool birth, ChartEntry& out);
    // A chart file asked for in the file dialog, from the last chart's folder (else home);
    // empty when none was chosen.
    QString ChooseChartToOpen();
    // Which of a file's several charts the user picks, by their names; none when cancelled.
    std::optional<std::size_t> PickChartOf(const ChartFileContents& contents);
    QString RingsNote() const;
    // The event items (Next event, Previous event, Event list..., the kinds), added to a menu and
    // to the window, so that their keys work while the menu is closed.
    void AddEventActions(QMenu* menu);
    void ShowEventTicks();
    void StepToEvent(bool forward);
    // The chart to the local minute nearest an event's moment; what tells the user which.
    void GoToEvent(double jdUT, const std::string& what);
    std::string EventNote(const Event& event) const;
    void FollowEvents();
    ChartDocument RestoreSettings(ChartDocument start);
    void KeepSettings();
    void RefreshRecentMenu();
    QString SuggestedPath(const QString& extension) const;
    QString SuggestedPath(const QString& extension, const QString& name) const;
    ChartDocument WithKeptPlace(ChartDocument start) const;

    WindowSeams seams_;
    std::string folder_;
    Pictures pictures_;

    // The window's own state.
    bool buttonHeld_ = false;                        // while a step or nudge button is held
    std::int32_t repeatYields_ = kMostRepeatYields;  // until the calibration has counted
    bool calibrationDue_ = false;                    // after the first paint
    bool repeatCounted_ = false;
    bool closing_ = false;
    bool placeShown_ = false;
    bool firstPaintReported_ = false;

    // The chart the window works on and what it is drawn with.
    ReferenceData reference_;
    std::unique_ptr<ChartEditor> editor_;
    std::unique_ptr<ChartScene> scene_;  // the backdrop, glyph sheet, fonts and panel pictures
    // Per box: the editor's text it was last given, and the text last applied from it.
    std::array<std::string, kBoxCount> shownTexts_;
    std::array<std::string, kBoxCount> appliedTexts_;

    QTimer yieldTimer_;
    SteadyWait stepWait_;

    ClickImage* helpBadge_ = nullptr;
    std::array<PictureButton*, 5> stepUpButtons_{};
    std::array<PictureButton*, 5> stepDownButtons_{};
    std::array<PictureButton*, 4> nudgeButtons_{};
    std::array<QLineEdit*, kBoxCount> boxes_{};  // by Box
    QLineEdit* dateBox_ = nullptr;
    QLineEdit* longitudeBox_ = nullptr;
    QLineEdit* zoneBox_ = nullptr;
    QLineEdit* latitudeBox_ = nullptr;
    MapBox* map_ = nullptr;
    SurfaceView* tableView_ = nullptr;
    SurfaceView* wheelView_ = nullptr;
    QMenu* wheelMenu_ = nullptr;
    std::array<QAction*, kDisplayOptionNames.size()> optionItems_{};  // as kDisplayOptionNames
    QAction* housesItem_ = nullptr;
    QAction* preciseItem_ = nullptr;
    QAction* settingsItem_ = nullptr;
    QAction* compareItem_ = nullptr;
    QPointer<class CompareDialog> compare_;
    QAction* findPlaceItem_ = nullptr;
    QPointer<FindPlaceWindow> findPlace_;
    QPointer<QTextBrowser> helpWindow_;

    // Files, settings and animations.
    FileDialogs files_;
    QString settingsPath_;
    std::string placesPath_;        // the user's own places (places/own_places.h)
    std::string historyNoteShown_;  // the zone's before-1970 note last shown beside its box
    KeptSettings kept_;
    bool settingsFaultShown_ = false;
    QString settingsProblem_;  // why there is no settings file, when settingsPath_ is empty
    std::optional<ChartEntry> openedEntry_;  // the chart opened or saved, as its file has it
    std::uint32_t seed_ = 0;  // the backdrop's, for animations that look like the window
    AnimationPlan lastPlan_;
    bool pictureCaption_ = true;  // Save picture's caption line, as last chosen
    QMenu* recentMenu_ = nullptr;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* chartMenu_ = nullptr;
    std::array<QAction*, kMaxZoom + 1> zoomItems_{};
    QString chartPath_;      // the file of the chart on screen; empty: none
    bool modified_ = false;  // changed since it was opened or saved
    QLabel* statusNote_ = nullptr;
    QTimer statusTimer_;

    // When things happen.
    QAction* nextEventItem_ = nullptr;
    QAction* previousEventItem_ = nullptr;
    QAction* eventsItem_ = nullptr;
    QMenu* eventKindsMenu_ = nullptr;
    std::array<QAction*, kEventKindCount + 1> eventTickItems_{};  // the kinds, then the angles
    QPointer<EventsWindow> events_;
    QAction* openChartItem_ = nullptr;
    QAction* saveChartItem_ = nullptr;
    QAction* savePictureItem_ = nullptr;
    QAction* saveAnimationItem_ = nullptr;
    QMenu* birthMenu_ = nullptr;
    QAction* keepBirthItem_ = nullptr;
    QAction* openBirthItem_ = nullptr;
    QAction* noBirthItem_ = nullptr;
    std::array<QAction*, 3> ringItems_{};  // by OuterRing
};

}  // namespace zv
