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
#include "chart/moment.h"
#include "data/reference.h"
#include "output/chart_scene.h"
#include "platform/datetime.h"

class QAction;
class QLineEdit;
class QMenu;
class QTextBrowser;

namespace zv {

class BoxEdit;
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
    std::string StartZone;  // with Now: the name of the zone its clock keeps ("": a fixed offset)
    std::function<Fold(const TwiceReadings&)> ChooseReading;  // empty: the question box;
                                                              // Fold::Ask: neither chosen
};

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(WindowSeams seams = {});
    ~MainWindow() override;

    // The start-up sequence. False when a data file cannot be read: its message has been
    // shown and answered, and the window is not to be shown.
    bool Load();

    // Every change of the moment or the place ends here: compute, then redraw both panels.
    void RefreshChart();
    // Counts the yields that fit into 0.375 s into repeatYields. The window runs it once its
    // first paint has reached the screen; until then a held button counts 375.
    void CalibrateRepeatSpeed();

    // Time-step buttons; the index selects day, month, year, hour or minute.
    void StepUpPressed(int index);
    void StepUpReleased(int index);
    void StepDownPressed(int index);
    void StepDownReleased(int index);

    // Enter (key code 13) applies a box; the handler sets the code to 0 to swallow the key.
    void DateBoxKey(int& keyAscii);
    void ZoneBoxKey(int& keyAscii);
    void LongitudeBoxKey(int& keyAscii);
    void LatitudeBoxKey(int& keyAscii);

    // The place: the boxes are its record; every path ends in UpdatePlace.
    void UpdatePlace();
    void MapPointToPlaceText(float x, float y);
    void MapPressed(Qt::MouseButton button, Qt::MouseButtons buttons, float x, float y);
    void MapDragged(Qt::MouseButtons buttons, float x, float y);
    void PaintMap();
    void NudgePressed(int index);
    void NudgeReleased(int index);

    // The wheel, its menu and the positions table.
    void WheelPressed(Qt::MouseButton button, float x, float y);
    void PaintWheel();
    void PaintTable();
    void TableHovered(Qt::MouseButtons buttons, float x, float y);
    void ToggleAscMc();
    void ToggleHouses();
    void ToggleAspects();
    void ToggleFixedZodiac();
    void ToggleVariantRadii();
    void TogglePrecise();

    void OpenHelp();

    // Chart files, pictures and animations, on the wheel's menu (app/main_window_files.cpp).
    void OpenChart();
    void SaveChart();
    void SavePicture();
    void SaveAnimation();
    // Opens a chart file (asking which chart when it holds several); false when nothing was
    // opened, and the message said why.
    bool OpenChartFile(const QString& path);
    const QStringList& RecentCharts() const { return kept_.RecentCharts; }
    const QString& ChartName() const { return chartName_; }
    // Find place (the wheel's menu, Ctrl+F) and a city picked in it.
    void FindPlace();
    void StartAtlas();
    void PlacePicked(const City& city, const std::string& spelling = {});

    // The state the window keeps, for tests (the scene's only after Load).
    const ChartDocument& Document() const { return document_; }
    const Chart& ShownChart() const { return chart_; }
    const ReferenceData& Reference() const { return reference_; }
    const ChartScene& Scene() const { return *scene_; }
    const RadixOptions& Options() const { return scene_->Options(); }
    bool ButtonHeld() const { return buttonHeld_; }
    std::int32_t RepeatYields() const { return repeatYields_; }
    bool RepeatSpeedCounted() const { return repeatCounted_; }
    QWidget* HelpWindow() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    BoxEdit* AddTextBox(const char* name, const QString& text, const QString& tip, int left,
                        int top, int width, int height);
    void RunTimeSteps(int index, int direction);
    bool ReadDateBox();
    void DrawCrossHair();
    void Yield();
    // Handles events until the next step of a held button is due, or it is let go.
    void WaitForNextStep(long long steadyNs);
    long long StepInterval() const;
    void SetRepeatYields(int count);
    void ShowBoxProblem(QLineEdit* box, const std::string& reason, bool fault);
    void ShowBoxNote(QLineEdit* box, const std::string& note);
    void ClearBoxProblem(QLineEdit* box);
    void ShowMessage(const QString& text);
    void BuildFileMenu();
    void RestoreSettings();
    void KeepSettings();
    void RefreshRecentMenu();
    void ShowDocument();
    QString SuggestedPath(const QString& extension) const;
    bool SetMoment(const DateTime& local, bool* asked = nullptr);
    Fold AskReading(const TwiceReadings& twice);
    void ShowZone();
    void FollowZoneOfMap(bool ask);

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

    // The chart the window works on, how it is computed and what it is drawn with.
    ReferenceData reference_;
    ChartDocument document_;
    std::unique_ptr<Ephemerides> ephemerides_;
    std::unique_ptr<ChartScene> scene_;  // the backdrop, glyph sheet, fonts and panel pictures
    Chart chart_;

    QTimer yieldTimer_;
    SteadyWait stepWait_;

    ClickImage* helpBadge_ = nullptr;
    std::array<PictureButton*, 5> stepUpButtons_{};
    std::array<PictureButton*, 5> stepDownButtons_{};
    std::array<PictureButton*, 4> nudgeButtons_{};
    QLineEdit* dateBox_ = nullptr;
    QLineEdit* longitudeBox_ = nullptr;
    QLineEdit* zoneBox_ = nullptr;
    QLineEdit* latitudeBox_ = nullptr;
    MapBox* map_ = nullptr;
    SurfaceView* tableView_ = nullptr;
    SurfaceView* wheelView_ = nullptr;
    QMenu* wheelMenu_ = nullptr;
    QAction* ascMcItem_ = nullptr;
    QAction* housesItem_ = nullptr;
    QAction* aspectsItem_ = nullptr;
    QAction* fixedZodiacItem_ = nullptr;
    QAction* variantRadiiItem_ = nullptr;
    QAction* preciseItem_ = nullptr;
    QAction* findPlaceItem_ = nullptr;
    QPointer<FindPlaceWindow> findPlace_;
    QPointer<QTextBrowser> helpWindow_;

    // Files, settings and animations.
    FileDialogs files_;
    QString settingsPath_;
    std::string placesPath_;
    std::string historyNoteShown_;  // the zone's before-1970 note last shown beside its box  // the
                                    // user's own places (places/own_places.h)
    KeptSettings kept_;
    bool settingsFaultShown_ = false;
    std::uint32_t seed_ = 0;  // the backdrop's, for animations that look like the window
    QString chartName_;       // of the chart opened or saved last; empty: none
    AnimationPlan lastPlan_;
    QMenu* recentMenu_ = nullptr;
    QAction* openChartItem_ = nullptr;
    QAction* saveChartItem_ = nullptr;
    QAction* savePictureItem_ = nullptr;
    QAction* saveAnimationItem_ = nullptr;
};

}  // namespace zv
