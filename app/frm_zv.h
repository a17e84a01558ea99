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
#include <optional>
#include <string>

#include "app/pictures.h"
#include "data/reference.h"
#include "ephemeris/chart.h"
#include "platform/datetime.h"
#include "platform/font_record.h"
#include "platform/surface.h"
#include "render/glyph_sheet.h"
#include "render/panels.h"

class QAction;
class QLineEdit;
class QMenu;
class QTextBrowser;

namespace zv {

class ClickImage;
class MapBox;
class PictureButton;
class SurfaceView;

// What a test may put in place of the machine: the data folder, the clock, the
// calibration, the length of a yield's wait and the message box.
struct WindowSeams {
    std::string Folder;                               // empty: ProgramFolder()
    std::function<DateTime()> Now;                    // empty: the local date and time
    std::optional<int> CalibrationCount;              // set: the yields counted in 0.375 s
    int YieldWaitMs = 1;                              // longest wait for the next event in a yield
    std::function<void(const QString&)> ShowMessage;  // empty: a message box with OK only
    std::function<void(int wait)> OnStepWait;         // every step of a held button, with its wait
};

class frmZV : public QWidget {
    Q_OBJECT
  public:
    explicit frmZV(WindowSeams seams = {});
    ~frmZV() override;

    // The start-up sequence. False when a data file cannot be read: its message has been
    // shown and answered, and the window is not to be shown.
    bool Load();

    // Every change of the moment or the place ends here: compute, then redraw both panels.
    void RefreshChart();
    // Counts the yields that fit into 0.375 s into repeatYields and minRepeatYields.
    void CalibrateRepeatSpeed();

    // Time-step buttons; the index selects day, month, year, hour or minute.
    void cmdTimeUp_MouseDown(int index);
    void cmdTimeUp_MouseUp(int index);
    void cmdTimeDown_MouseDown(int index);
    void cmdTimeDown_MouseUp(int index);

    // Enter (key code 13) applies a box; the handler sets the code to 0 to swallow the key.
    void txtDate_KeyPress(int& keyAscii);
    void txtTZ_KeyPress(int& keyAscii);
    void txtOL_KeyPress(int& keyAscii);
    void txtNB_KeyPress(int& keyAscii);

    // The place: the boxes are its record; every path ends in UpdatePlace.
    void UpdatePlace();
    void MapPointToPlaceText(float x, float y);
    void picWorld_MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, float x, float y);
    void picWorld_MouseMove(Qt::MouseButtons buttons, float x, float y);
    void picWorld_Paint();
    void cmdPlace_MouseDown(int index);
    void cmdPlace_MouseUp(int index);

    // The wheel, its menu and the positions table.
    void picRadix_MouseDown(Qt::MouseButton button, float x, float y);
    void picRadix_Paint();
    void picPos_Paint();
    void picPos_MouseMove(Qt::MouseButtons buttons, float x, float y);
    void mnuAscMc_Click();
    void mnuHouses_Click();
    void mnuAspects_Click();
    void mnuFixedZodiak_Click();
    void mnuVariantRadii_Click();

    void imgHelp_Click();

    // The state the window keeps, for tests.
    const ChartInput& Input() const { return chartInput_; }
    const ChartResult& Result() const { return chartResult_; }
    const RadixOptions& Options() const { return radixOptions_; }
    const ReferenceData& Reference() const { return reference_; }
    const Surface& WindowImage() const { return windowImage_; }
    const GlyphSheet& Sheet() const { return sheet_; }
    const Surface& RadixPicture() const { return radixPicture_; }
    const Surface& PositionsPicture() const { return posPicture_; }
    std::int16_t ButtonHeld() const { return buttonHeld_; }
    std::int32_t RepeatYields() const { return repeatYields_; }
    std::int32_t MinRepeatYields() const { return minRepeatYields_; }
    QWidget* HelpWindow() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    QLineEdit* AddTextBox(const char* name, const QString& text, const QString& tip, int left,
                          int top, int width, int height);
    void RunTimeSteps(int index, int direction);
    void StoreMomentOf(const DateTime& moment);
    bool ReadDateBox();
    void Yield();
    void YieldTimes(int count);
    void ShowBoxProblem(QLineEdit* box, const std::string& reason, bool fault);
    void ClearBoxProblem(QLineEdit* box);
    void ShowMessage(const QString& text);
    PanelSources Sources() const;

    WindowSeams seams_;
    std::string folder_;
    Pictures pictures_;

    // The window's own state.
    std::int16_t buttonHeld_ = 0;  // -1 while a step or nudge button is held
    std::int32_t repeatYields_ = 0;
    std::int32_t minRepeatYields_ = 0;
    RadixOptions radixOptions_;
    bool closing_ = false;
    bool placeShown_ = false;
    bool firstPaintReported_ = false;

    // The chart and what it is drawn from.
    ReferenceData reference_;
    ChartInput chartInput_;
    float placeLongitude_ = 0;  // the place boxes' values, degrees.minutes
    float placeLatitude_ = 0;
    ChartResult chartResult_;
    GlyphSheet sheet_;
    FontSpec posFont_;
    std::int32_t posWidth_ = 0;
    std::int32_t posHeight_ = 0;

    // The window's kept image, the speck tile and the panels' pictures.
    Surface windowImage_;
    Surface backdropTile_;
    Surface radixPicture_;
    Surface posPicture_;

    QTimer yieldTimer_;

    ClickImage* imgHelp_ = nullptr;
    std::array<PictureButton*, 5> cmdTimeUp_{};
    std::array<PictureButton*, 5> cmdTimeDown_{};
    std::array<PictureButton*, 4> cmdPlace_{};
    QLineEdit* txtDate_ = nullptr;
    QLineEdit* txtOL_ = nullptr;
    QLineEdit* txtTZ_ = nullptr;
    QLineEdit* txtNB_ = nullptr;
    MapBox* picWorld_ = nullptr;
    SurfaceView* picPos_ = nullptr;
    SurfaceView* picRadix_ = nullptr;
    QMenu* mnuRadix_ = nullptr;
    QAction* mnuAscMc_ = nullptr;
    QAction* mnuHouses_ = nullptr;
    QAction* mnuAspects_ = nullptr;
    QAction* mnuFixedZodiak_ = nullptr;
    QAction* mnuVariantRadii_ = nullptr;
    QPointer<QTextBrowser> helpWindow_;
};

}  // namespace zv
