// The main window on Qt's offscreen platform: start-up state, the step and nudge loops,
// the boxes, the map, the wheel's menu, the hover text and help.
#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/box_edit.h"
#include "app/controls.h"
#include "app/find_place.h"
#include "app/held_button.h"
#include "app/main_window.h"
#include "chart/chart.h"
#include "chart/map_point.h"
#include "chart/texts.h"
#include "ephemeris/angles.h"
#include "ephemeris/chart.h"
#include "output/chart_scene.h"
#include "places/civil_time.h"
#include "places/fold.h"
#include "platform/datetime.h"
#include "render/panels.h"

namespace zv {

// The steady clock, as the held buttons' loop reads it.
long long SteadyNow() {
    // A steady clock is not moved when the system time is set, so the schedule tests can subtract
    // a press from a step. Its zero is arbitrary: only differences between two readings mean
    // anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Decimal degrees of a degrees.minutes value as the boxes hold it.
double DegMin(float value) {
    // The digits after the point are minutes: 2.4 becomes 2 + 40/60 = 2.6667 and -73.58 becomes
    // -(73 + 58/60) = -73.9667. The parameter is a float, so an expected value has a float's
    // rounding before it is converted.
    return SignedDegMinToDecimal(value);
}

// The zone box's tooltip for a zone's facts, with the tzdata they come from.
QString ZoneTip(const char* facts) {
    // The version is asked for at run time, so the expected tooltips hold with whichever release
    // of the zone data is installed.
    return QString::fromUtf8(facts) + "; tzdata " + QString::fromStdString(TzdataVersion());
}

// The Julian day UT the ephemeris takes for a local time at an offset.
double JulianDayAt(const DateTime& local, int offsetSeconds) {
    // The offset is taken off the local time first: 12.00 at 3600 seconds is 11.00 UT, and the day
    // is counted from there.
    return JulianDayOf(UniversalOf(local, offsetSeconds));
}

// Drives one MainWindow through real Qt events and reads back its boxes, document, chart and
// pictures. Seams() replaces clock, random seed, message box, files and step timing, and its
// callbacks write into the members here, so a test can see what the window said and how long each
// step was to wait. Open() builds, loads and shows the window. A press on a step or nudge button
// does not return until its repeat loop ends, so the release must be queued beforehand or from
// onStep_.
class WindowTest : public QObject {
    Q_OBJECT

  private:
    // Owned here. Open() sets it and cleanup() destroys it while the members its callbacks write
    // to still exist.
    std::unique_ptr<MainWindow> window_;
    // Texts the window would have put in a message box, in order. Empty means that nothing modal
    // would have come up.
    QStringList messages_;
    std::vector<long long> waits_;           // of the held buttons' steps, nanoseconds
    std::function<void(long long)> onStep_;  // per test: what to do at each step of a held button
    QTemporaryDir scratch_;                  // settings and files of the tests, emptied before each

    // Both paths lie under scratch_, which init() empties, so the user's own settings and places
    // are not touched and a test starts with nothing remembered. A window opened twice within one
    // test does find what the first one saved.
    QString SettingsFile() const { return scratch_.path() + "/config/zodivex/zodivex.conf"; }
    QString PlacesFile() const { return scratch_.path() + "/data/zodivex/places.tsv"; }
    QStringList questions_;      // the readings each twice-occurring time offered
    // Fold::Ask stands for choosing neither reading. init() leaves this member as it is, so a test
    // that expects a question sets it first.
    Fold answer_ = Fold::First;  // the answer to them

    // By default it is noon on 21/03/1990 at an offset of one hour, so 11.00 UT. A test changes
    // single fields of the result before it hands it to Open().
    WindowSeams Seams(int repeatYields, DateTime now = {1990, 3, 21, 12, 0}) {
        WindowSeams seams;
        seams.Folder = ZV_BIN_DIR;
        // The moment is copied into the lambda, so the clock stands still: however often the
        // window asks, it gets the same answer.
        seams.Now = [now] { return LocalClock{now, 3600}; };
        // The panels test draws its comparison scene with this same number; change one and the
        // other has to follow.
        seams.Seed = 5;
        // Setting a count spares the window its own measurement and makes the waits repeatable.
        // repeatSpeedIsCountedAfterTheFirstPaint() clears it to have the speed measured.
        seams.CalibrationCount = repeatYields;
        seams.YieldWaitMs = 0;
        seams.ShowMessage = [this](const QString& text) { messages_ << text; };
        seams.SettingsFile = SettingsFile();
        seams.PlacesFile = PlacesFile().toStdString();
        seams.OnStepWait = [this](long long wait) {
            // The wait is recorded before the test's hook runs, so inside onStep_ waits_.size()
            // already counts the current step. The step's new text is in the box by then too,
            // which the tests with held buttons rely on.
            waits_.push_back(wait);
            // Most tests set no hook, and calling an empty std::function would throw.
            if (onStep_) onStep_(wait);
        };
        seams.RefreshRate = 1000;  // held buttons may step every millisecond here
        return seams;
    }

    // A loaded, shown window; false when it could not start.
    bool Open(WindowSeams seams) {
        // The new window is built before the assignment destroys an old one. A test that restarts
        // the program therefore calls window_.reset() first, so that the first window is gone
        // before the second reads the settings.
        window_ = std::make_unique<MainWindow>(std::move(seams));
        // A window that failed to load is not shown, but it stays in window_ until the next Open()
        // or cleanup().
        if (!window_->Load()) return false;
        window_->show();
        // Waits until the window system has exposed the window; on a timeout it gives false, and
        // the QVERIFY round Open() ends the test there.
        return QTest::qWaitForWindowExposed(window_.get());
    }
    // The count is what the repeat schedule starts from: 0 gives the least waits from the first
    // step, 300 leaves time for a queued release to arrive within the first wait.
    bool Open(int repeatYields = 0) { return Open(Seams(repeatYields)); }

    template <typename T>
    T* Find(const QString& name) const {
        // Searches all descendants by object name and gives null when none has both that name and
        // that type. Most callers use the pointer unchecked, so a renamed widget shows up as a
        // crash of the test rather than as a failed comparison.
        return window_->findChild<T*>(name);
    }
    QLineEdit* Box(const char* name) const { return Find<QLineEdit>(name); }
    QWidget* MapCanvasWidget() const { return Find<QWidget>("picWorldCanvas"); }

    // A click whose release is queued before the press, so that it arrives inside the
    // yields of the loop the press runs.
    static void PressAndRelease(QWidget* button, Qt::MouseButton which = Qt::LeftButton) {
        // The zero timer can fire only when events are processed, and that first happens inside
        // the loop which the press runs. The button is the timer's context, so a release for a
        // destroyed button is dropped.
        QTimer::singleShot(0, button, [button, which] { QTest::mouseRelease(button, which); });
        QTest::mousePress(button, which);
    }

    // Releases the button after `steps` steps (queued, so it comes through the yields).
    // A loop that never sees it is cut off after 200 steps and fails the test.
    void ReleaseAfter(QWidget* button, std::size_t steps, bool* cutOff) {
        *cutOff = false;
        // The hook counts through waits_, so it must start from an empty list, as init() leaves
        // it. It keeps the caller's cutOff pointer, which has to stay valid while the hook is set.
        // Tests that want to record something as well copy this hook from onStep_ afterwards and
        // install their own, which calls the copy.
        onStep_ = [this, button, steps, cutOff](long long) {
            // Equality, not "at least", so the release is queued once, at the chosen step. It is
            // delivered during that step's wait, and the step is therefore the last one.
            if (waits_.size() == steps) {
                QTimer::singleShot(0, button,
                                   [button] { QTest::mouseRelease(button, Qt::LeftButton); });
            } else if (waits_.size() > 200) {
                *cutOff = true;
                // Tells the window of a release directly, without a mouse event, so that a test
                // whose release got lost still ends and can report it.
                window_->StepUpReleased(0);
            }
        };
    }

    // A pointer movement with no button down, as the window system sends it.
    static void Hover(QWidget* widget, QPoint at) {
        // The event carries no button, neither as its cause nor as held down, which sets a hover
        // apart from a drag.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent returns after the widget has handled the event, so the tooltip can be read on
        // the next line.
        QApplication::sendEvent(widget, &move);
    }

    void TypeAndEnter(const char* box, const QString& text) {
        // Replaces the whole text at once. Return then goes to the box as a key event, so the
        // window takes it by the same path as a user's Enter.
        Box(box)->setText(text);
        QTest::keyClick(Box(box), Qt::Key_Return);
    }

    static bool Shows(QLineEdit* box, const QString& reason) {
        // Both are needed for a refusal: the reason in the tooltip and the zvProblem property. A
        // box may have a note without the property, as the zone box has for old dates.
        return box->toolTip().contains(reason) && box->property("zvProblem").toBool();
    }
    // The note shown at once beside a box; empty when none shows.
    static QString NoteOf(QLineEdit* box) {
        // The cast relies on the window's boxes being BoxEdit objects. Note() is null while no
        // note shows, hence the test before its text is read.
        const QLabel* note = static_cast<BoxEdit*>(box)->Note();
        return note ? note->text() : QString();
    }

    // The columns of a box where its selected characters leave ink: light pixels on the
    // selection's colour. In window coordinates; {0, -1} when none.
    static std::pair<int, int> SelectionInk(QLineEdit* box, int from, int length) {
        // The box takes the focus and the characters are selected, so that they are drawn on the
        // highlight colour. The selection's extent is found from that colour first; then the
        // pixels inside it that are clearly lighter are taken as ink.
        box->setFocus();
        box->setSelection(from, length);
        const QImage shown = box->grab().toImage();
        const QRgb back = box->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
        // Starts as a null rectangle, so the first matching pixel sets it and each later one
        // widens it. If nothing matches, its bottom lies above its top and the second search does
        // not run at all.
        QRect selection;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if ((shown.pixel(x, y) & 0xFFFFFF) == back) selection |= QRect(x, y, 1, 1);
            }
        }
        const int backGrey = qGray(back);
        // Start values beyond any column in the box: the first ink pixel replaces both, and a last
        // that is still -1 means there was none.
        int first = 1 << 20, last = -1;
        for (int y = selection.top(); y <= selection.bottom(); ++y) {
            for (int x = selection.left(); x <= selection.right(); ++x) {
                // The margin of 48 grey levels leaves out faint edge pixels that hardly differ
                // from the highlight, which would otherwise make the text seem wider than it
                // looks.
                if (qGray(shown.pixel(x, y)) > backGrey + 48) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        box->deselect();
        if (last < 0) return {0, -1};
        // The columns in the picture count from the box's own left edge. Adding the box's x makes
        // them comparable with the geometry of the buttons.
        return {box->x() + first, box->x() + last};
    }

    // The date box's parts, as positions in "dd/mm/yyyy hh.nn", with the button index of each.
    struct DatePart {
        // The text positions from and from + length enclose the digits. The button number is the
        // one in cmdTimeUp(n) and cmdTimeDown(n).
        int from, length, button;
    };
    // In "21/03/1990 12.00" the day is at 0, the month at 3, the year at 6 with four digits, the
    // hour at 11 and the minute at 14. The gaps between the parts are the separators.
    static constexpr DatePart kDateParts[] = {
        {0, 2, 0}, {3, 2, 1}, {6, 4, 2}, {11, 2, 3}, {14, 2, 4}};

    QRect Button(int index) const {
        // The upper button stands for the column, as in the layout table the lower ones have the
        // same x and width as those above them.
        return Find<QWidget>(QString("cmdTimeUp(%1)").arg(index))->geometry();
    }
    // A point of the date box under the middle of a step button.
    QPoint UnderButton(int index) const {
        // From the buttons' coordinates to the box's own. For the day: the button spans 20 to 44,
        // its middle is 32, the box starts at 19, so x is 13; y is half of 28.
        return {Button(index).center().x() - Box("txtDate")->x(), Box("txtDate")->height() / 2};
    }

  private slots:
    // Runs before each test and each data row, not once for the class. cleanup() has already
    // destroyed the previous window, so no callback can write to the lists once they are cleared.
    void init() {
        // Removes the folder itself along with its content, so it has to be made again on the next
        // line.
        QDir(scratch_.path()).removeRecursively();
        QDir().mkpath(scratch_.path());
        messages_.clear();
        waits_.clear();
        questions_.clear();
        onStep_ = nullptr;
    }
    // Runs after a failed test as well, so a window left open by an early return does not live on
    // into the next test.
    void cleanup() { window_.reset(); }

    // Two moments on one day: one in the afternoon for the 24-hour form, one with hour and minute
    // below ten for the padding, 9 and 5 giving "09.05".
    void startUpStateIsTheChartOfTheMoment_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("afternoon") << 14 << 35 << "09/05/2024 14.35";
        QTest::newRow("hours.minutes") << 9 << 5 << "09/05/2024 09.05";
    }
    void startUpStateIsTheChartOfTheMoment() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QVERIFY(Open(Seams(0, DateTime{2024, 5, 9, hour, minute})));
        QFETCH(QString, dateText);
        QCOMPARE(Box("txtDate")->text(), dateText);
        // Degrees.minutes with a blank in front of a positive value: " 2.4" is 2 degrees 40
        // minutes east. Texts written by a map click or a nudge, such as "20" in the tests below,
        // have no such blank.
        QCOMPARE(Box("txtOL")->text(), " 2.4");
        QCOMPARE(Box("txtNB")->text(), " 51.05");
        QCOMPARE(Box("txtTZ")->text(), "1");

        const ChartInput& in = window_->ShownChart().Input;
        QVERIFY(window_->Document().Local == (DateTime{2024, 5, 9, hour, minute}));
        QCOMPARE(window_->Document().OffsetSeconds, 3600);
        // Takes the Julian day from the moment given to the seams, not from the document, so an
        // error in either the document's time or its offset would show.
        QCOMPARE(in.JulianDayUT, JulianDayAt({2024, 5, 9, hour, minute}, 3600));
        QCOMPARE(in.LongitudeDegrees, DegMin(2.4f));
        QCOMPARE(in.LatitudeDegrees, DegMin(51.05f));

        // Recomputed from the window's own input, which was checked above. The comparison covers
        // the way from input to shown result; it says nothing of the model's accuracy.
        ChartResult expected;
        ComputeChart(window_->Reference().Astro.Elements, in, expected);
        // Bodies are counted from 1 to kBodyCount inclusive, and the houses below likewise from 1.
        for (int b = 1; b <= kBodyCount; ++b)
            QCOMPARE(window_->ShownChart().Result.Bodies[b].Longitude,
                     expected.Bodies[b].Longitude);
        for (int h = 1; h <= kHouseCount; ++h) {
            QCOMPARE(window_->ShownChart().Result.Houses[h].OppositeLongitude,
                     expected.Houses[h].OppositeLongitude);
        }

        // Ascendant/MC and aspects on, houses and fixed zodiac off, variant radii on.
        const RadixOptions& options = window_->Options();
        QVERIFY(options.ShowAscMc);
        QVERIFY(options.ShowAspects);
        QVERIFY(!options.ShowHouses);
        QVERIFY(!options.FixedZodiac);
        QVERIFY(options.VariantRadii);
        QCOMPARE(options.Width, 330);
        QCOMPARE(options.Height, 330);
        // Three parallel arrays over the first five entries of the menu: index 3 is
        // mnuFixedZodiak, with its caption and an unchecked state. They must be changed together.
        const char* items[] = {"mnuAscMc", "mnuHouses", "mnuAspects", "mnuFixedZodiak",
                               "mnuVariantRadii"};
        const char* captions[] = {"Ascendant/&MC", "&Houses", "&Aspects", "&Fixed Zodiak",
                                  "&Variant radii"};
        const bool checks[] = {true, false, true, false, true};
        const QList<QAction*> actions = Find<QMenu>("mnuRadix")->actions();
        // The highest index used below is 7, so eight entries are the least for which the lookups
        // stay in range.
        QVERIFY(actions.size() >= 8);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(actions[i]->objectName(), items[i]);
            QCOMPARE(actions[i]->text(), captions[i]);
            QCOMPARE(actions[i]->isChecked(), checks[i]);
        }
        // Below a separator, the ephemeris: the model, as nothing was remembered.
        QVERIFY(actions[5]->isSeparator());
        QCOMPARE(actions[6]->objectName(), "mnuPrecise");
        QCOMPARE(actions[6]->text(), "&Precise positions");
        QVERIFY(actions[6]->isCheckable());
        QVERIFY(!actions[6]->isChecked());
        QCOMPARE(window_->Document().Ephemeris, EphemerisChoice::Model);
        QCOMPARE(actions[7]->objectName(), "mnuFindPlace");
        QCOMPARE(actions[7]->text(), "Find &place...");
        QCOMPARE(actions[7]->shortcut(), QKeySequence("Ctrl+F"));

        // The first showing draws the place: the cross-hair at (91.2, 19.475).
        const auto* map = static_cast<MapCanvas*>(MapCanvasWidget());
        // Two degrees a pixel with 0 degrees at column 90 and row 45: 90 + 2.4 / 2 = 91.2 and 45 -
        // 51.05 / 2 = 19.475, which fall to column 91 and row 19.
        QCOMPARE(map->CrossHairColumn(), 91);
        QCOMPARE(map->CrossHairRow(), 19);
        // One pixel on the vertical line far from the crossing and one on the horizontal line, so
        // that each line is seen on its own.
        QCOMPARE(map->Picture().pixel(91, 60), qRgb(255, 0, 0));
        QCOMPARE(map->Picture().pixel(30, 19), qRgb(255, 0, 0));
    }

    void layoutIsTheFixedWindow() {
        QVERIFY(Open());
        QCOMPARE(window_->windowTitle(), "Zodivex");
        QCOMPARE(window_->size(), QSize(631, 330));
        // A smallest size equal to the largest is what makes the window fixed; the cleared
        // minimise and maximise flags only concern the title bar.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QVERIFY(!(window_->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!window_->windowIcon().isNull());

        // A row is checked for existence, place and tooltip. An empty tip is a check too: the
        // widget must have none.
        struct Control {
            const char* name;
            QRect geometry;
            const char* tip;
        };
        const Control controls[] = {
            {"imgHelp", {78, 66, 32, 32}, "Help"},
            {"cmdTimeUp(0)", {20, 115, 25, 23}, ""},
            {"cmdTimeUp(1)", {47, 115, 25, 23}, ""},
            {"cmdTimeUp(2)", {74, 115, 41, 23}, ""},
            {"cmdTimeUp(3)", {117, 115, 25, 23}, ""},
            {"cmdTimeUp(4)", {144, 115, 25, 23}, ""},
            {"txtDate", {19, 140, 150, 28}, "Datum/Tijd"},
            {"cmdTimeDown(0)", {20, 170, 25, 23}, ""},
            {"cmdTimeDown(2)", {74, 170, 41, 23}, ""},
            {"cmdTimeDown(4)", {144, 170, 25, 23}, ""},
            {"picWorld", {4, 204, 182, 92}, "Positie"},
            {"cmdPlace(0)", {3, 301, 19, 19}, ""},
            {"txtOL", {24, 301, 35, 19}, "Lengte"},
            {"cmdPlace(1)", {62, 301, 19, 19}, ""},
            {"txtTZ", {84, 301, 21, 19}, "Time Zone"},
            {"cmdPlace(2)", {108, 301, 19, 19}, ""},
            {"txtNB", {129, 301, 35, 19}, "Breedte"},
            {"cmdPlace(3)", {167, 301, 19, 19}, ""},
            {"picPos", {191, 0, 110, 330}, ""},
            {"picRadix", {304, 0, 330, 330}, ""},
        };
        for (const Control& c : controls) {
            const QWidget* widget = Find<QWidget>(c.name);
            // Names the row that has no widget and returns before the null pointer is used.
            QVERIFY2(widget, c.name);
            QCOMPARE(widget->geometry(), c.geometry);
            QCOMPARE(widget->toolTip(), c.tip);
        }
        // The canvas of 180 by 90 pixels sits inside picWorld's 182 by 92 with a frame one pixel
        // wide, and covers 360 by 180 degrees at two degrees a pixel.
        QCOMPARE(MapCanvasWidget()->geometry(), QRect(1, 1, 180, 90));
        QCOMPARE(Find<QWidget>("picWorld")->cursor().shape(), Qt::CrossCursor);
        // Exactly the length of "dd/mm/yyyy hh.nn": ten characters of date, a blank and five of
        // time.
        QCOMPARE(Box("txtDate")->maxLength(), 16);
        QVERIFY(Box("txtDate")->font().bold());
        QCOMPARE(Box("txtDate")->font().pixelSize(), 16);
    }

    void backdropLiesBehindTheControls() {
        QVERIFY(Open());
        const QImage shown = window_->grab().toImage();
        const Surface& backdrop = window_->Scene().WindowImage();
        // Points that no control covers: (180, 320), for example, is one row below cmdPlace(3),
        // which ends at 301 + 19 - 1 = 319. The mask removes the alpha byte of QImage::pixel
        // before the colours are compared.
        for (const QPoint at : {QPoint(150, 20), QPoint(5, 100), QPoint(180, 320)})
            QCOMPARE(shown.pixel(at) & 0xFFFFFF, backdrop.At(at.x(), at.y()));
    }

    // What the window shows in its panels is what the scene draws for its document: the
    // companion's pictures and the golden tests see the window's own drawing.
    void panelsShowWhatTheSceneDrawsForTheDocument() {
        QVERIFY(Open());
        // The latitude and both options are changed from their start values, houses on and aspects
        // off, so a panel that was not redrawn would differ from the scene below.
        TypeAndEnter("txtNB", "-33.52");
        Find<QAction>("mnuHouses")->trigger();
        Find<QAction>("mnuAspects")->trigger();
        Chart chart;
        // Computes the chart anew from the document alone, so the comparison also fails when the
        // window shows a chart that no longer belongs to its document.
        Ephemerides(window_->Reference()).Compute(window_->Document(), chart);
        ChartScene scene(window_->Reference(), 5);  // the seed the window was given
        scene.Draw(chart, window_->Document().Options);
        for (const auto& [name, drawn] :
             {std::pair{"picPos", &scene.Positions()}, std::pair{"picRadix", &scene.Radix()}}) {
            const QImage shown = Find<QWidget>(name)->grab().toImage();
            QCOMPARE(shown.size(), QSize(drawn->Width(), drawn->Height()));
            // All differing pixels are counted, so the message tells a single stray pixel from
            // another picture.
            int differing = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    differing += (shown.pixel(x, y) & 0xFFFFFF) != (drawn->At(x, y) & 0xFFFFFF);
                }
            }
            QVERIFY2(differing == 0,
                     qPrintable(QString("%1: %2 pixels differ").arg(name).arg(differing)));
        }
    }

    // Each part of the date text stands under the buttons that step it, with a pixel to
    // spare; also a short form typed by hand, whose runs of digits take the same places.
    void datePartsStandUnderTheirButtons_data() {
        QTest::addColumn<QString>("text");
        // The five starts are character positions in the text of the row. The lengths are not
        // listed: the test counts digits from each start.
        QTest::addColumn<std::vector<int>>("starts");  // where each part's digits start
        const std::vector<int> written{0, 3, 6, 11, 14};
        QTest::newRow("wide digits") << "28/08/2088 08.08" << written;
        QTest::newRow("narrow digits") << "11/11/1111 11.11" << written;
        QTest::newRow("a late minute") << "31/12/9999 23.59" << written;
        // In "1/4/1990 9.05" the parts start at 0, 2, 4, 9 and 11, because day, month and hour
        // have one digit each.
        QTest::newRow("typed short") << "1/4/1990 9.05" << std::vector<int>{0, 2, 4, 9, 11};
    }
    void datePartsStandUnderTheirButtons() {
        QFETCH(QString, text);
        QFETCH(std::vector<int>, starts);
        QVERIFY(Open());
        QLineEdit* date = Box("txtDate");
        date->setText(text);
        // For each part the ink of its digits must lie strictly between the left and right edges
        // of its button, which leaves at least one pixel free on either side.
        for (int part = 0; part < 5; ++part) {
            const int from = starts[static_cast<std::size_t>(part)];
            int length = 0;
            while (from + length < text.size() && text[from + length].isDigit()) ++length;
            const QRect button = Button(part);
            const auto [first, last] = SelectionInk(date, from, length);
            // SelectionInk() gives {0, -1} when it finds nothing. Without this check an empty
            // result would be reported as a wrong position.
            QVERIFY2(last >= first, qPrintable(text.mid(from, length) + ": no ink"));
            QVERIFY2(first > button.left() && last < button.right(),
                     qPrintable(QString("%1 inked %2..%3, its buttons %4..%5")
                                    .arg(text.mid(from, length))
                                    .arg(first)
                                    .arg(last)
                                    .arg(button.left())
                                    .arg(button.right())));
        }
        // Selecting and grabbing must not have rewritten the text, above all the short form.
        QCOMPARE(date->text(), text);
    }

    // The mouse finds the characters where they are drawn: a click under a part's buttons
    // puts the cursor in that part, a double click selects the part, a drag selects what it
    // passes over; the keyboard then edits as in any box.
    void mouseInTheDateBoxFollowsTheParts() {
        QVERIFY(Open());
        QLineEdit* date = Box("txtDate");
        date->setText("21/03/1990 12.00");
        for (const DatePart& part : kDateParts) {
            // The click falls in the middle of the part, so the cursor must be inside it and not
            // at an end: for a two-digit part only from + 1 will do, for the year 7, 8 or 9.
            QTest::mouseClick(date, Qt::LeftButton, {}, UnderButton(part.button));
            QVERIFY2(date->cursorPosition() > part.from &&
                         date->cursorPosition() < part.from + part.length,
                     qPrintable(QString("button %1: cursor at %2")
                                    .arg(part.button)
                                    .arg(date->cursorPosition())));
            QTest::mouseDClick(date, Qt::LeftButton, {}, UnderButton(part.button));
            QCOMPARE(date->selectedText(), date->text().mid(part.from, part.length));
        }
        // From under the day's buttons to under the year's.
        QTest::mousePress(date, Qt::LeftButton, {}, UnderButton(0));
        // The press is at position 1, between the day's digits, and the release at position 8, in
        // the middle of the year. The characters from 1 up to 8 are "1/03/19".
        QTest::mouseMove(date, UnderButton(2));
        QTest::mouseRelease(date, Qt::LeftButton, {}, UnderButton(2));
        QCOMPARE(date->selectedText(), "1/03/19");
        // The cursor is drawn where the layout puts it: in the gap after the year, with
        // nothing else drawn in that column; without the focus, no cursor.
        date->setFocus();
        date->setCursorPosition(10);
        // Edges[10] is the x of the boundary after the tenth character, the last digit of the
        // year. It is a fraction of a pixel, so it is rounded to the column where the cursor is
        // drawn.
        const int gap =
            static_cast<int>(std::round(static_cast<BoxEdit*>(date)->CurrentLayout().Edges[10]));
        const auto darkInColumn = [date](int x) {
            const QImage shown = date->grab().toImage();
            int dark = 0;
            // The first and last rows are left out so that the box's frame is not counted. A grey
            // below 96 counts as dark, as the cursor is.
            for (int y = 1; y < shown.height() - 1; ++y) dark += qGray(shown.pixel(x, y)) < 96;
            return dark;
        };
        QVERIFY2(darkInColumn(gap) > 10, qPrintable(QString::number(darkInColumn(gap))));
        Box("txtOL")->setFocus();
        // With the focus gone the same column has no dark pixel, which shows that the dark ones
        // above were the cursor's and not part of a digit.
        QCOMPARE(darkInColumn(gap), 0);
        // The year selected and typed over.
        QTest::mouseDClick(date, Qt::LeftButton, {}, UnderButton(2));
        // The first key replaces the selected year and the others follow it, so the remaining
        // parts keep their places. The document changes only with the Return below.
        QTest::keyClicks(date, "2001");
        QCOMPARE(date->text(), "21/03/2001 12.00");
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(window_->Document().Local.Year, 2001);
    }

    // Every value the place and zone boxes may hold shows whole, from its first character
    // to its last, wherever the cursor is.
    void placeAndZoneValuesShowWhole_data() {
        // Signs, leading blanks and the longest forms of each box. Width is what matters here, not
        // the value: "-179.59" is the longest text for a longitude, "-13.59" for a zone.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("longitude, blank-led") << "txtOL"
                                              << " 151.13";
        QTest::newRow("longitude, widest west") << "txtOL"
                                                << "-179.59";
        QTest::newRow("longitude 120.30") << "txtOL"
                                          << "120.30";
        QTest::newRow("longitude, start") << "txtOL"
                                          << " 2.4";
        QTest::newRow("latitude, widest south") << "txtNB"
                                                << "-89.59";
        QTest::newRow("latitude -33.52") << "txtNB"
                                         << "-33.52";
        QTest::newRow("latitude, blank-led") << "txtNB"
                                             << " 51.05";
        QTest::newRow("zone -14") << "txtTZ"
                                  << "-14";
        QTest::newRow("zone 5.45") << "txtTZ"
                                   << "5.45";
        QTest::newRow("zone -3.30") << "txtTZ"
                                    << "-3.30";
        QTest::newRow("zone 12.45") << "txtTZ"
                                    << "12.45";
        QTest::newRow("zone -13.59") << "txtTZ"
                                     << "-13.59";
    }
    void placeAndZoneValuesShowWhole() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QVERIFY(Open());
        QLineEdit* edit = Box(box.toLatin1().constData());
        edit->setText(text);
        edit->setCursorPosition(0);
        // The ink of the whole text, of its first and of its last character, inside the box.
        const int firstInked = static_cast<int>(text.indexOf(QRegularExpression("\\S")));
        const auto [left, right] = SelectionInk(edit, 0, static_cast<int>(text.size()));
        QVERIFY2(right >= left, "no ink");
        // The ink has to keep clear of the frame on both sides. Text that was cut off or scrolled
        // would run up to the edge.
        QVERIFY2(left > edit->x() + 1 && right < edit->x() + edit->width() - 2,
                 qPrintable(QString("ink %1..%2 in a box %3..%4")
                                .arg(left)
                                .arg(right)
                                .arg(edit->x())
                                .arg(edit->x() + edit->width() - 1)));
        const auto first = SelectionInk(edit, firstInked, 1);
        const auto last = SelectionInk(edit, static_cast<int>(text.size()) - 1, 1);
        QVERIFY(first.second >= first.first && last.second >= last.first);
        // The outermost ink of the whole text must be that of its first and its last character. If
        // either were clipped away, the whole would still have ink, but at other columns.
        QCOMPARE(first.first, left);
        QCOMPARE(last.second, right);
        edit->setCursorPosition(static_cast<int>(text.size()));
        // The same columns after the cursor has been put at the other end, so the text was not
        // scrolled to follow it.
        QCOMPARE(SelectionInk(edit, 0, static_cast<int>(text.size())), std::make_pair(left, right));
    }

    // Each of the ten buttons appears at least once. The rows choose starts at which a carry or
    // the length of a month matters: 2000 and 1996 are leap years, 1990, 1995 and 1997 are not, so
    // the 29th or 31st is cut to 28 there.
    void stepButtonMakesOneStepForAClick_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stepped");
        QTest::newRow("minute up") << "cmdTimeUp(4)"
                                   << "21/03/1990 12.00"
                                   << "21/03/1990 12.01";
        QTest::newRow("hour up across the year") << "cmdTimeUp(3)"
                                                 << "31/12/1999 23.30"
                                                 << "01/01/2000 00.30";
        QTest::newRow("minute down into a leap day") << "cmdTimeDown(4)"
                                                     << "01/03/2000 00.00"
                                                     << "29/02/2000 23.59";
        QTest::newRow("month up clamps the day") << "cmdTimeUp(1)"
                                                 << "31/01/1990 12.00"
                                                 << "28/02/1990 12.00";
        QTest::newRow("year up from a leap day") << "cmdTimeUp(2)"
                                                 << "29/02/1996 12.00"
                                                 << "28/02/1997 12.00";
        QTest::newRow("day up") << "cmdTimeUp(0)"
                                << "31/12/1999 12.00"
                                << "01/01/2000 12.00";
        QTest::newRow("day down") << "cmdTimeDown(0)"
                                  << "01/03/1996 08.15"
                                  << "29/02/1996 08.15";
        QTest::newRow("month down") << "cmdTimeDown(1)"
                                    << "31/03/1990 12.00"
                                    << "28/02/1990 12.00";
        QTest::newRow("year down") << "cmdTimeDown(2)"
                                   << "29/02/1996 12.00"
                                   << "28/02/1995 12.00";
        QTest::newRow("hour down") << "cmdTimeDown(3)"
                                   << "01/01/2000 00.30"
                                   << "31/12/1999 23.30";
        // A typed text without Enter is the starting point, in any form the reader takes.
        QTest::newRow("typed short form") << "cmdTimeUp(4)"
                                          << "1/4/1990 9:05"
                                          << "01/04/1990 09.06";
    }
    void stepButtonMakesOneStepForAClick() {
        QFETCH(QString, button);
        QFETCH(QString, start);
        QFETCH(QString, stepped);
        QVERIFY(Open(300));  // the release comes long before the first wait is over
        // The start is put in the box without Enter. The step has to read it from there first, so
        // this also covers a pending text.
        Box("txtDate")->setText(start);
        PressAndRelease(Find<QWidget>(button));
        QCOMPARE(Box("txtDate")->text(), stepped);
        // One entry for one step: OnStepWait is called once the step is made, before its wait, and
        // the release ended the loop in that wait.
        QCOMPARE(waits_.size(), 1u);
        QVERIFY(!window_->ButtonHeld());

        // The optional is dereferenced unchecked, which holds because each expected text in the
        // table is a complete date that the reader accepts.
        const DateTime moment = *ParseDateText(stepped.toStdString());
        const ChartInput& in = window_->ShownChart().Input;
        QVERIFY(window_->Document().Local == moment);
        QCOMPARE(in.JulianDayUT, JulianDayAt(moment, window_->Document().OffsetSeconds));
        ChartResult expected;
        ComputeChart(window_->Reference().Astro.Elements, in, expected);
        // The Moon is the body to look at, as it moves fastest, about 13 degrees a day: even a
        // step of one minute changes its longitude noticeably.
        QCOMPARE(window_->ShownChart().Result.Bodies[kMoon].Longitude,
                 expected.Bodies[kMoon].Longitude);
    }

    void heldMonthButtonKeepsTheClampedDay() {
        QVERIFY(Open());
        Box("txtDate")->setText("31/01/1990 12.00");
        QStringList texts;
        // Each step starts from the result of the step before, not from the text at the press.
        // Once January 31 has become February 28, the day stays 28 in March and April although
        // those months are longer.
        onStep_ = [this, &texts](long long) {
            texts << Box("txtDate")->text();
            if (texts.size() == 3) {
                QTimer::singleShot(0, [this] {
                    QTest::mouseRelease(Find<QWidget>("cmdTimeUp(1)"), Qt::LeftButton);
                });
            }
        };
        // Blocks until the loop has ended, so all three texts are there for the comparison that
        // follows.
        QTest::mousePress(Find<QWidget>("cmdTimeUp(1)"), Qt::LeftButton);
        QCOMPARE(texts, QStringList({"28/02/1990 12.00", "28/03/1990 12.00", "28/04/1990 12.00"}));
    }

    // The loop takes the waits of its press from the repeat schedule, with the window's count
    // and the shrink of its kind of button, keeps to them and sees the release.
    void heldButtonKeepsToItsScheduleAndSeesTheRelease_data() {
        // The columns are the inputs of a RepeatSchedule, a count and a shrink, and the number of
        // steps after which to release. Time buttons and nudge buttons use different shrinks, so
        // each kind has a row.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("repeatYields");
        QTest::addColumn<int>("shrink");
        QTest::addColumn<int>("steps");
        QTest::newRow("time, R 300") << "cmdTimeUp(4)" << 300 << kTimeStepShrink << 3;
        QTest::newRow("time, R 0") << "cmdTimeDown(3)" << 0 << kTimeStepShrink << 8;
        QTest::newRow("nudge, R 300") << "cmdPlace(1)" << 300 << kNudgeShrink << 3;
    }
    void heldButtonKeepsToItsScheduleAndSeesTheRelease() {
        QFETCH(QString, button);
        QFETCH(int, repeatYields);
        QFETCH(int, shrink);
        QFETCH(int, steps);
        QVERIFY(Open(repeatYields));
        QCOMPARE(window_->RepeatYields(), repeatYields);
        bool cutOff = false;
        QWidget* pressed = Find<QWidget>(button);
        // Must come before onStep_ is copied below: it installs the hook that queues the release,
        // and the recording hook then calls that copy.
        ReleaseAfter(pressed, static_cast<std::size_t>(steps), &cutOff);
        std::vector<long long> times;
        const auto release = onStep_;
        onStep_ = [&](long long wait) {
            // The time is taken first, so that queueing the release does not add to the step's
            // reading.
            times.push_back(SteadyNow());
            release(wait);
        };
        const long long pressedAt = SteadyNow();
        QTest::mousePress(pressed, Qt::LeftButton);
        QVERIFY2(!cutOff, "the loop did not see the release");
        QVERIFY(!window_->ButtonHeld());
        // A second schedule made from the same three values. The interval for 1000 refreshes a
        // second belongs to the RefreshRate that Seams() sets; with another rate the expected
        // waits would differ.
        RepeatSchedule schedule(repeatYields, shrink, StepIntervalNs(1000));
        std::vector<long long> expected;
        // The wait is read before Next() moves on, so the first entry is the wait after the first
        // step.
        for (int i = 0; i < steps; ++i, schedule.Next()) expected.push_back(schedule.WaitNs());
        QCOMPARE(waits_, expected);
        // No step came before its time: the waits of the steps before it after the press (and
        // the release, queued at the last step, ended the loop in that step's wait).
        long long due = pressedAt;
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Only a lower bound: step i is due at the press plus the waits of steps 0 to i - 1. A
            // busy machine can make steps late but not early, so the test does not fail from load.
            QVERIFY2(times[i] >= due, qPrintable(QString::number(i)));
            due += expected[i];
        }
    }

    // At the top speed a held button steps once a refresh of the screen, not as fast as the
    // machine can compute, and no slower either: the steps keep to a clock.
    void heldButtonStepsOnceARefresh_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("hour") << "cmdTimeUp(3)";
        QTest::newRow("nudge") << "cmdPlace(3)";
    }
    void heldButtonStepsOnceARefresh() {
        QFETCH(QString, button);
        WindowSeams seams = Seams(0);  // every wait the least from the first
        seams.RefreshRate = 50;
        QVERIFY(Open(std::move(seams)));
        Box("txtNB")->setText("0");  // room for the nudges south
        std::vector<long long> times;
        bool cutOff = false;
        ReleaseAfter(Find<QWidget>(button), 8, &cutOff);
        const auto release = onStep_;
        onStep_ = [&](long long wait) {
            times.push_back(SteadyNow());
            release(wait);
        };
        const long long pressedAt = SteadyNow();
        QTest::mousePress(Find<QWidget>(button), Qt::LeftButton);
        QVERIFY(!cutOff);
        // A fiftieth of a second is 20 ms or 20,000,000 ns. With a count of 0 each of the eight
        // waits is already at that least value.
        QCOMPARE(waits_, std::vector<long long>(8, 20'000'000));
        // The eighth step no sooner than seven fiftieths of a second after the press.
        const double seconds = static_cast<double>(times.back() - pressedAt) * 1e-9;
        // Between the press and the eighth step lie seven waits, 0.14 s in all. No upper limit is
        // tested, as it would depend on the machine.
        QVERIFY2(seconds >= 7 * 0.020, qPrintable(QString::number(seconds)));
    }

    // The repeat speed is counted once the window has painted, not before it shows; until
    // then a held button counts the most yields.
    void repeatSpeedIsCountedAfterTheFirstPaint() {
        // Does by hand what Open() does, because the state between Load() and show() is what has
        // to be looked at.
        WindowSeams seams = Seams(0);
        seams.CalibrationCount.reset();
        seams.YieldWaitMs = 1;
        window_ = std::make_unique<MainWindow>(std::move(seams));
        QVERIFY(window_->Load());
        QVERIFY(!window_->RepeatSpeedCounted());
        QCOMPARE(window_->RepeatYields(), kMostRepeatYields);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // The count is made from the event loop, at a time the test does not control, so it is
        // polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(window_->RepeatSpeedCounted(), 10000);
        QVERIFY(window_->RepeatYields() > 0);
    }

    void closingTheWindowEndsAHeldLoop() {
        QVERIFY(Open());
        onStep_ = [this](long long) {
            // The close is queued and so comes during the third wait, while the loop is still on
            // the stack of the press. The loop has to notice that and end without a release.
            if (waits_.size() == 3) QTimer::singleShot(0, window_.get(), &QWidget::close);
            // Only a way out if closing does not end the loop; the size check below then fails in
            // place of a test that hangs.
            if (waits_.size() > 200) window_->StepUpReleased(0);
        };
        QTest::mousePress(Find<QWidget>("cmdTimeUp(3)"), Qt::LeftButton);  // never released
        QCOMPARE(waits_.size(), 3u);
        QVERIFY(!window_->isVisible());
        QVERIFY(!window_->ButtonHeld());
    }

    void unreadableDateAtAPressDoesNothing() {
        QVERIFY(Open());
        // A copy, not a reference, as the chart in the window could change under it.
        const ChartInput before = window_->ShownChart().Input;
        Box("txtDate")->setText("31/02/1990 12.00");
        PressAndRelease(Find<QWidget>("cmdTimeUp(3)"));
        QCOMPARE(Box("txtDate")->text(), "31/02/1990 12.00");
        // No wait recorded means no step made: the press was refused before the loop's first step.
        QVERIFY(waits_.empty());
        QCOMPARE(window_->ShownChart().Input.JulianDayUT, before.JulianDayUT);
        QVERIFY(Shows(Box("txtDate"), "day 31 does not exist in February 1990"));
        QVERIFY(messages_.isEmpty());  // no modal box
        // Said at once beside the box, and still there after the button's release.
        QCOMPARE(NoteOf(Box("txtDate")), Box("txtDate")->toolTip());
        // The next good value clears the reason.
        TypeAndEnter("txtDate", "28/02/1990 12.00");
        QCOMPARE(Box("txtDate")->toolTip(), "Datum/Tijd");
        QVERIFY(!Box("txtDate")->property("zvProblem").toBool());
        QCOMPARE(NoteOf(Box("txtDate")), QString());
    }

    // A text typed and not yet applied is marked so, in the box and its tooltip, until it is
    // applied: by Enter, by the focus leaving the box, or before a step; one refused then
    // stops the step and says why.
    void aTypedTextIsMarkedUntilItIsApplied() {
        QVERIFY(Open());
        // Focus changes reach a widget only in an active window, and this test depends on the
        // event that the box gets when the focus leaves it.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        auto* latitude = static_cast<BoxEdit*>(Box("txtNB"));
        // A picture of the unmarked box. Comparing with it shows that the mark is visible without
        // fixing how it looks.
        const QImage plain = latitude->grab().toImage();
        latitude->setText("40.43");
        QVERIFY(latitude->Typed());
        QVERIFY2(latitude->toolTip().startsWith("Breedte\nTyped, not yet applied"),
                 qPrintable(latitude->toolTip()));
        QVERIFY(latitude->grab().toImage() != plain);
        QCOMPARE(window_->Document().LatitudeDegrees, DegMin(51.05f));
        // Whether a text counts as typed is judged against the value in force, not by whether the
        // box was touched: writing the old text back removes the mark from tooltip and drawing.
        latitude->setText(" 51.05");  // back to the value in force
        QVERIFY(!latitude->Typed());
        QCOMPARE(latitude->toolTip(), "Breedte");
        QVERIFY(latitude->grab().toImage() == plain);

        // Leaving the box applies it.
        latitude->setFocus(Qt::MouseFocusReason);
        latitude->setText("40.43");
        Box("txtOL")->setFocus(Qt::TabFocusReason);
        // Polled, since the text may be applied only when the event loop runs after the focus has
        // moved.
        QTRY_VERIFY(!latitude->Typed());
        QCOMPARE(window_->Document().LatitudeDegrees, DegMin(40.43f));
        QCOMPARE(latitude->toolTip(), "Breedte");

        // A step applies what was typed first; a text refused then stops it, and says why.
        Box("txtOL")->setText("-73.58");
        PressAndRelease(Find<QWidget>("cmdTimeUp(3)"));
        QCOMPARE(waits_.size(), 1u);
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(-73.58f));
        latitude->setText("95");
        PressAndRelease(Find<QWidget>("cmdTimeUp(3)"));
        // Still the one wait of the press before: the refused latitude stopped this press before
        // it made a step.
        QCOMPARE(waits_.size(), 1u);
        QVERIFY(Shows(latitude, "95 lies beyond 90 degrees"));
        QVERIFY(!latitude->Typed());  // refused, not waiting to be applied
        QCOMPARE(NoteOf(latitude), "Breedte: 95 lies beyond 90 degrees north or south");
        // Mending it marks it typed again, the reason kept until it is applied.
        latitude->setFocus();
        QTest::keyClick(latitude, Qt::Key_End);
        // Takes the 5 off "95". The 9 left would be a good latitude, but it is only typed so far,
        // so the tooltip holds the old reason and the mark together.
        QTest::keyClick(latitude, Qt::Key_Backspace);
        QVERIFY(latitude->Typed());
        QVERIFY(latitude->toolTip().contains("95 lies beyond 90 degrees"));
        QVERIFY(latitude->toolTip().contains("Typed, not yet applied"));
    }

    // One step is possible from each start and the next is not: 23.30 on 31/12/9999 would go on
    // into year 10000, and year 1 back into year 0.
    void stepBeyondTheCalendarEndsTheLoop_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("last");
        QTest::newRow("after 9999") << "cmdTimeUp(3)"
                                    << "31/12/9999 22.30"
                                    << "31/12/9999 23.30";
        QTest::newRow("before year 1") << "cmdTimeDown(2)"
                                       << "15/06/0002 12.00"
                                       << "15/06/0001 12.00";
    }
    void stepBeyondTheCalendarEndsTheLoop() {
        QFETCH(QString, button);
        QFETCH(QString, start);
        QFETCH(QString, last);
        QVERIFY(Open());
        Box("txtDate")->setText(start);
        QTest::mousePress(Find<QWidget>(button), Qt::LeftButton);  // held: the end stops it
        // The second step fails before its wait, so just the first is recorded, and the loop ends
        // although the button is still down.
        QCOMPARE(waits_.size(), 1u);
        QCOMPARE(Box("txtDate")->text(), last);
        QVERIFY(!window_->ButtonHeld());
        QVERIFY(Box("txtDate")->toolTip().contains("the calendar"));
        // The late release of a loop that is already over. It also leaves Qt Test's mouse with no
        // button held for the next test.
        QTest::mouseRelease(Find<QWidget>(button), Qt::LeftButton);
    }

    void zoneEnterTakesHoursAndMinutes_data() {
        // The text is hours.minutes or hours:minutes, with or without a sign or UTC in front; the
        // expected value is in minutes. "5.45" is 5 * 60 + 45 = 345, and in "-3.30" the sign
        // covers both parts: -210.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("note");
        QTest::newRow("2") << "2" << 120 << "";
        QTest::newRow("-5") << "-5" << -300 << "";
        QTest::newRow("5.30") << "5.30" << 330 << "";
        QTest::newRow("5.45") << "5.45" << 345 << "";
        QTest::newRow("-3.30") << "-3.30" << -210 << "";
        QTest::newRow("5:30") << "5:30" << 330 << "";
        QTest::newRow("+10:30") << "+10:30" << 630 << "";
        QTest::newRow("UTC+5:30") << "UTC+5:30" << 330 << "";
    }
    void zoneEnterTakesHoursAndMinutes() {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QFETCH(QString, note);
        QVERIFY(Open());
        TypeAndEnter("txtTZ", text);
        // The document holds seconds: 345 minutes are 20700.
        QCOMPARE(window_->Document().OffsetSeconds, minutes * 60);
        QCOMPARE(Box("txtTZ")->text(), text);  // left as typed
        // What a text that is not wholly a number was taken as shows, without a fault.
        QCOMPARE(Box("txtTZ")->toolTip(),
                 note.isEmpty() ? QString("Time Zone") : "Time Zone: " + note);
        QCOMPARE(NoteOf(Box("txtTZ")), note.isEmpty() ? QString() : "Time Zone: " + note);
        QVERIFY(!Box("txtTZ")->property("zvProblem").toBool());
    }

    void zoneOutsideFourteenHoursIsRefused() {
        QVERIFY(Open());
        TypeAndEnter("txtTZ", "-15");
        // The refused text leaves the offset from the start, one hour, in force. The good value
        // after it must replace that offset and clear the reason as well.
        QCOMPARE(window_->Document().OffsetSeconds, 1 * 3600);
        QVERIFY(Shows(Box("txtTZ"), "-15 is not a time zone (-14.00 to +14.00)"));
        TypeAndEnter("txtTZ", "3");
        QCOMPARE(window_->Document().OffsetSeconds, 3 * 3600);
        QCOMPARE(Box("txtTZ")->toolTip(), "Time Zone");
    }

    // Hostile texts in every box: what cannot be a moment, place or zone is refused with
    // its reason, and the chart never holds anything but finite values in range.
    void extremeTextsNeverReachTheChart_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");  // empty: accepted
        // Far longer than any number the readers take, so length itself has to be refused, with a
        // message other than the one for 20 digits.
        const QString nines(400, '9');
        QTest::newRow("zone of 20 digits") << "txtTZ"
                                           << "99999999999999999999"
                                           << "the number is too large";
        QTest::newRow("zone of 400 digits") << "txtTZ" << nines << "too long for a time zone";
        QTest::newRow("zone -1e308") << "txtTZ"
                                     << "-1e308"
                                     << "not a time zone";
        QTest::newRow("blank zone") << "txtTZ"
                                    << ""
                                    << "no time zone given";
        QTest::newRow("zone of a sign") << "txtTZ"
                                        << "+x"
                                        << "not a time zone";
        // Sixteen characters, which is the most the date box holds, so the text arrives uncut.
        QTest::newRow("16 characters of garbage") << "txtDate"
                                                  << "%$#garbage!!xyz1"
                                                  << "not a date and time";
        QTest::newRow("year 0") << "txtDate"
                                << "01/01/0000 00.00"
                                << "year 0 is outside";
        // The first and last years of the calendar are accepted, in contrast to the year 0 above.
        QTest::newRow("year 1") << "txtDate"
                                << "01/01/0001 00.00"
                                << "";
        QTest::newRow("year 9999") << "txtDate"
                                   << "31/12/9999 23.59"
                                   << "";
        // Not read as a power of ten: the e is taken as east, with 1 degree before it and 308
        // minutes after it. In the latitude box the same letter is refused as a direction of
        // longitude.
        QTest::newRow("longitude 1e308") << "txtOL"
                                         << "1e308"
                                         << "minute 308 does not exist";
        QTest::newRow("longitude of 400 digits") << "txtOL" << nines << "too long for a longitude";
        QTest::newRow("latitude -1e308") << "txtNB"
                                         << "-1e308"
                                         << "E is a longitude's direction";
        QTest::newRow("latitude of 400 digits") << "txtNB"
                                                << "-" + nines << "too long for a latitude";
        QTest::newRow("latitude of 20 digits")
            << "txtNB" << QString(20, '9') << "the number is too large";
    }
    void extremeTextsNeverReachTheChart() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QVERIFY(Open());
        TypeAndEnter(box.toLatin1().constData(), text);
        // A row without a reason must leave the box free of the problem flag; the checks after
        // this apply to both kinds of row.
        if (reason.isEmpty()) {
            QVERIFY(!Box(box.toLatin1().constData())->property("zvProblem").toBool());
        } else {
            QVERIFY2(Shows(Box(box.toLatin1().constData()), reason),
                     qPrintable(Box(box.toLatin1().constData())->toolTip()));
        }
        // Holds whether the text was taken or refused: a refused one must leave the former good
        // values, an accepted one must give values in range.
        const ChartInput& in = window_->ShownChart().Input;
        QVERIFY(std::isfinite(in.LongitudeDegrees) && std::fabs(in.LongitudeDegrees) <= 180);
        QVERIFY(std::isfinite(in.LatitudeDegrees) && std::fabs(in.LatitudeDegrees) <= 90);
        const ChartDocument& document = window_->Document();
        QVERIFY(document.OffsetSeconds >= -14 * 3600 && document.OffsetSeconds <= 14 * 3600);
        QVERIFY(document.Local.Year >= 1 && document.Local.Year <= 9999);
        // Moment, offset and chart must agree, so a refusal cannot have changed just one of them.
        QCOMPARE(in.JulianDayUT, JulianDayAt(document.Local, document.OffsetSeconds));
        const ChartResult& r = window_->ShownChart().Result;
        for (int i = 1; i <= kBodyCount; ++i) {
            QVERIFY(r.Bodies[i].Longitude >= 0 && r.Bodies[i].Longitude < 360);
            QVERIFY(std::isfinite(r.Bodies[i].Latitude));
            QVERIFY(r.Bodies[i].Sign >= 1 && r.Bodies[i].Sign <= 12);
        }
        for (int k = 1; k <= kHouseCount; ++k) {
            QVERIFY(r.Houses[k].OppositeLongitude >= 0 && r.Houses[k].OppositeLongitude < 360);
        }
    }

    void enterInTheDateBoxAppliesOnlyTheMoment() {
        QVERIFY(Open());
        // Enter in the date box applies the moment alone, whereas Enter in the zone box and a
        // press on a step button also take up pending place texts. The last comparison of the
        // first part checks that 2.4 is still in force.
        Box("txtOL")->setText("100");  // pending, not applied by the date box
        TypeAndEnter("txtDate", "1/4/1991 9.05");
        const ChartInput& in = window_->ShownChart().Input;
        QVERIFY(window_->Document().Local == (DateTime{1991, 4, 1, 9, 5}));
        QCOMPARE(in.JulianDayUT, JulianDayAt({1991, 4, 1, 9, 5}, 3600));
        QCOMPARE(Box("txtDate")->text(), "1/4/1991 9.05");  // not rewritten
        QCOMPARE(in.LongitudeDegrees, DegMin(2.4f));

        TypeAndEnter("txtDate", "40/4/1991 9.05");
        // The day of the last good date, 1 April 1991, is still there.
        QCOMPARE(window_->Document().Local.Day, 1);
        QVERIFY(Shows(Box("txtDate"), "day 40 does not exist"));
        QVERIFY(messages_.isEmpty());
    }

    void enterInTheZoneBoxAppliesPendingPlaceText() {
        QVERIFY(Open());
        Box("txtOL")->setText("-73.58");
        Box("txtNB")->setText("40.45");
        // One Enter applies three boxes, so the chart moves to the new place and zone together.
        TypeAndEnter("txtTZ", "-5");
        QCOMPARE(window_->Document().OffsetSeconds, -5 * 3600);
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(-73.58f));
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, DegMin(40.45f));
    }

    void enterInAPlaceBox() {
        QVERIFY(Open());
        TypeAndEnter("txtOL", "120.30");
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(120.3f));
        QCOMPARE(Box("txtOL")->text(), "120.30");
        // 90 + 120.3 / 2 = 150.15, which falls to column 150.
        QCOMPARE(static_cast<MapCanvas*>(MapCanvasWidget())->CrossHairColumn(), 150);  // 150.15

        TypeAndEnter("txtNB", "-33.55");
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, DegMin(-33.55f));
        // South of the equator the row grows: 45 + 33.55 / 2 = 61.775, rounded to 62 and not cut
        // to 61.
        QCOMPARE(static_cast<MapCanvas*>(MapCanvasWidget())->CrossHairRow(), 62);  // 61.775

        // Beyond the pole: the chart keeps its latitude and the box says why.
        TypeAndEnter("txtNB", "95");
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, DegMin(-33.55f));
        QVERIFY(Shows(Box("txtNB"), "95 lies beyond 90 degrees"));
        QCOMPARE(NoteOf(Box("txtNB")), "Breedte: 95 lies beyond 90 degrees north or south");
        // The refusal concerns the latitude only; the longitude entered before it stays as it was.
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(120.3f));
        // Mending the text puts the note away; the reason stays in the tooltip until Enter.
        QTest::keyClick(Box("txtNB"), Qt::Key_Backspace);
        QCOMPARE(NoteOf(Box("txtNB")), QString());
        QVERIFY(Shows(Box("txtNB"), "95 lies beyond 90 degrees"));
    }

    void clickOnTheMapSetsThePlace_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
    }
    void clickOnTheMapSetsThePlace() {
        QFETCH(Qt::MouseButton, button);
        QVERIFY(Open());
        // Column 100 is (100 - 90) * 2 = 20 degrees east and row 20 is (45 - 20) * 2 = 50 degrees
        // north. Either button sets the place with a click; they differ only in dragging, as the
        // next test shows.
        QTest::mouseClick(MapCanvasWidget(), button, {}, QPoint(100, 20));
        QCOMPARE(Box("txtOL")->text(), "20");
        QCOMPARE(Box("txtNB")->text(), "50");
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(20.0f));
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, DegMin(50.0f));
        const auto* map = static_cast<MapCanvas*>(MapCanvasWidget());
        QCOMPARE(map->CrossHairColumn(), 100);
        QCOMPARE(map->CrossHairRow(), 20);
    }

    void dragMovesThePlaceWithTheLeftButtonOnly() {
        QVERIFY(Open());
        QWidget* map = MapCanvasWidget();
        QTest::mousePress(map, Qt::LeftButton, {}, QPoint(100, 20));
        // 30 columns right of the middle and 15 rows above it: 60 east, 30 north. The place
        // follows during the movement, before the release.
        QTest::mouseMove(map, QPoint(120, 30));
        QCOMPARE(Box("txtOL")->text(), "60");
        QCOMPARE(Box("txtNB")->text(), "30");
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(60.0f));
        // The outermost column and beyond: nothing changes.
        for (const QPoint outside :
             {QPoint(0, 30), QPoint(-5, 30), QPoint(120, 90), QPoint(200, 95)}) {
            QTest::mouseMove(map, outside);
            QCOMPARE(Box("txtOL")->text(), "60");
            QCOMPARE(Box("txtNB")->text(), "30");
        }
        QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(120, 30));

        // Dragging with the right button does not move the place.
        QTest::mousePress(map, Qt::RightButton, {}, QPoint(50, 40));
        // The press itself sets the place, (50 - 90) * 2 = -80; only the movement after it is
        // without effect.
        QCOMPARE(Box("txtOL")->text(), "-80");
        QTest::mouseMove(map, QPoint(60, 50));
        QCOMPARE(Box("txtOL")->text(), "-80");
        QCOMPARE(Box("txtNB")->text(), "10");
        // Nor does the left button together with the right.
        QTest::mousePress(map, Qt::LeftButton, {}, QPoint(60, 50));
        QTest::mouseMove(map, QPoint(70, 50));
        // The left press at column 60 gives -60. Column 70 would be -40, so an unchanged text
        // shows that the movement was ignored while both buttons were down.
        QCOMPARE(Box("txtOL")->text(), "-60");  // set by the press itself
        QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(70, 50));
        QTest::mouseRelease(map, Qt::RightButton, {}, QPoint(70, 50));
    }

    void nudgeWritesEvenDegrees_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("texts");
        // The texts fit a position that moves 2 degrees a step unrounded, while the box shows
        // twice its rounded half: 4.4 gives 4, then 6.4 gives 6.
        QTest::newRow("east from 2.4") << "cmdPlace(1)"
                                       << "txtOL"
                                       << " 2.4" << QStringList{"4", "6", "8"};
        // From 3 the position runs 5, 7, 9, 11, 13, 15. The halves 2.5, 3.5, 4.5 and so on go to
        // the even neighbour, 2, 4, 4, 6, 6, 8, so the box shows 4, 8, 8, 12, 12, 16.
        QTest::newRow("east from 3, halves to even")
            << "cmdPlace(1)"
            << "txtOL"
            << "3" << QStringList{"4", "8", "8", "12", "12", "16"};
        QTest::newRow("north from 51.05") << "cmdPlace(2)"
                                          << "txtNB"
                                          << " 51.05" << QStringList{"54", "56"};
        QTest::newRow("west") << "cmdPlace(0)"
                              << "txtOL"
                              << "-170" << QStringList{"-172", "-174"};
        QTest::newRow("south") << "cmdPlace(3)"
                               << "txtNB"
                               << "0" << QStringList{"-2", "-4"};
    }
    void nudgeWritesEvenDegrees() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, start);
        QFETCH(QStringList, texts);
        QVERIFY(Open());
        Box(box.toLatin1())->setText(start);
        QStringList written;
        bool cutOff = false;
        // As many steps as the row lists texts, so the two lists can be compared as wholes.
        ReleaseAfter(Find<QWidget>(button), texts.size(), &cutOff);
        const auto release = onStep_;
        onStep_ = [&](long long wait) {
            written << Box(box.toLatin1())->text();
            release(wait);
        };
        QTest::mousePress(Find<QWidget>(button), Qt::LeftButton);
        QVERIFY(!cutOff);
        QCOMPARE(written, texts);
        QCOMPARE(Box(box.toLatin1())->text(), texts.last());
        // In the rows for north and south the longitude was not nudged, and this then checks that
        // it stayed what its box says.
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees,
                 DegMin(Box("txtOL")->text().toFloat()));
    }

    void nudgeStopsAtTheMapEdgeWhileHeld() {
        QVERIFY(Open());
        Box("txtOL")->setText("4");
        QTest::mousePress(Find<QWidget>("cmdPlace(1)"), Qt::LeftButton);  // not released
        // 178 east is column 179, the last of the map's 180. One more step would lie at column
        // 180, outside it, and that ends the loop while the button is down.
        QCOMPARE(Box("txtOL")->text(), "178");
        // From 4 to 178 in steps of 2: 174 / 2 = 87.
        QCOMPARE(waits_.size(), 87u);  // 6, 8, ... 178
        QVERIFY(!window_->ButtonHeld());
        QTest::mouseRelease(Find<QWidget>("cmdPlace(1)"), Qt::LeftButton);
    }

    void nudgeFromLatitude95DoesNothing() {
        QVERIFY(Open());
        // Not applied yet. Each nudge, also one to the east or west, has to take up pending place
        // texts first and is stopped by this one.
        Box("txtNB")->setText("95");
        for (int i = 0; i < 4; ++i) {
            PressAndRelease(Find<QWidget>(QString("cmdPlace(%1)").arg(i)));
            QCOMPARE(Box("txtNB")->text(), "95");
            QCOMPARE(Box("txtOL")->text(), " 2.4");
        }
        QVERIFY(waits_.empty());
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, DegMin(51.05f));
    }

    void menuItemsStoreTheirSettingAndRedraw_data() {
        // The two numbers are the option's values after the first and after the second trigger. An
        // item that starts checked, like mnuAscMc, goes to 0 and back to 1; one that starts
        // unchecked the other way round.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("Ascendant/MC") << "mnuAscMc" << 0 << 1;
        QTest::newRow("Houses") << "mnuHouses" << 1 << 0;
        QTest::newRow("Aspects") << "mnuAspects" << 0 << 1;
        QTest::newRow("Fixed zodiac") << "mnuFixedZodiak" << 1 << 0;
        QTest::newRow("Variant radii") << "mnuVariantRadii" << 0 << 1;
    }
    void menuItemsStoreTheirSettingAndRedraw() {
        QFETCH(QString, item);
        QFETCH(int, first);
        QFETCH(int, second);
        QVERIFY(Open());
        QAction* action = Find<QAction>(item);
        // Maps the item's name to the option it should set. The last return serves
        // mnuVariantRadii, so a new row in the table needs its own line here.
        const auto field = [this, &item]() -> int {
            const RadixOptions& o = window_->Options();
            if (item == "mnuAscMc") return o.ShowAscMc;
            if (item == "mnuHouses") return o.ShowHouses;
            if (item == "mnuAspects") return o.ShowAspects;
            if (item == "mnuFixedZodiak") return o.FixedZodiac;
            return o.VariantRadii;
        };
        for (const int expected : {first, second}) {
            const bool wasChecked = action->isChecked();
            action->trigger();
            QCOMPARE(action->isChecked(), !wasChecked);
            QCOMPARE(field(), expected);
            // The wheel was drawn again with the new setting.
            Surface redrawn(330, 330);
            // The wheel is drawn again with the window's options at the offset 304, where picRadix
            // stands. Equal surfaces show that the trigger redrew the scene and did not only store
            // the setting.
            DrawRadix(redrawn, 304, 0, window_->Options(), window_->ShownChart().Result,
                      AspectLinesOf(window_->ShownChart()), window_->Scene().Sources());
            QVERIFY(redrawn == window_->Scene().Radix());
        }
    }

    // Beyond the polar circles the wheel's houses and the menu's Houses item say why their
    // lines fold back; elsewhere they say nothing.
    void housesBeyondThePolarCirclesSayWhy() {
        QVERIFY(Open());
        QWidget* wheel = Find<QWidget>("picRadix");
        QAction* houses = Find<QAction>("mnuHouses");
        QVERIFY(Find<QMenu>("mnuRadix")->toolTipsVisible());
        houses->trigger();  // on
        // 69 degrees 39 minutes north, beyond the polar circle at about 66.6 degrees.
        TypeAndEnter("txtNB", "69.39");
        QCOMPARE(wheel->toolTip(), "Koch houses are undefined beyond the polar circles");
        QCOMPARE(houses->toolTip(), wheel->toolTip());
        houses->trigger();  // off: no house lines, nothing to explain on the wheel
        QCOMPARE(wheel->toolTip(), QString());
        // The menu item keeps its reason with the houses off, so it can be read before they are
        // switched on again; only the wheel falls silent.
        QCOMPARE(houses->toolTip(), "Koch houses are undefined beyond the polar circles");
        houses->trigger();
        TypeAndEnter("txtNB", "-60");
        QCOMPARE(wheel->toolTip(), QString());
        QCOMPARE(houses->toolTip(), "Houses");  // its own text: no tip of its own
    }

    void anyButtonOnTheWheelOpensTheMenuCentredOnThePointer_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void anyButtonOnTheWheelOpensTheMenuCentredOnThePointer() {
        QFETCH(Qt::MouseButton, button);
        QVERIFY(Open());
        QWidget* wheel = Find<QWidget>("picRadix");
        auto* menu = Find<QMenu>("mnuRadix");
        const QPoint at(150, 120);
        // A press without a release is enough to open the menu, and it returns with the menu open,
        // so the test can go on to inspect it.
        QTest::mousePress(wheel, button, {}, at);
        QTRY_VERIFY(menu->isVisible());
        const QPoint pointer = wheel->mapToGlobal(at);
        // One pixel of tolerance, because a menu whose width is even has no middle column.
        QVERIFY(qAbs(menu->geometry().center().x() - pointer.x()) <= 1);
        QCOMPARE(menu->geometry().top(), pointer.y());
        // An open popup would keep catching the mouse in the rows that follow.
        menu->close();
    }

    void hoverOverARowShowsItsSentence() {
        QVERIFY(Open());
        QWidget* table = Find<QWidget>("picPos");
        QCOMPARE(table->toolTip(), "");
        // The rows are 25 pixels high and counted from 1: y = 60 is (3 - 1) * 25 + 10, ten pixels
        // into row 3. Thirteen rows end at 325, so 327 further down lies below them all.
        Hover(table, QPoint(50, 60));  // row 3
        const QString sentence = QString::fromLatin1(
            HoverSentence(window_->ShownChart().Result, window_->Reference().Astro, 3));
        QVERIFY(!sentence.isEmpty());
        QCOMPARE(table->toolTip(), sentence);
        // The sentence begins with a blank and the name of the body in that row, which ties the
        // row number to the body's index.
        QVERIFY(table->toolTip().startsWith(
            " " + QString::fromStdString(window_->Reference().Astro.BodyNames[3])));
        Hover(table, QPoint(50, 327));  // below the last row: the text stays
        QCOMPARE(table->toolTip(), sentence);
    }

    // The chart the window shows against the same document computed outside it.
    void ExpectChartOf(EphemerisChoice choice) {
        // A helper among the slots: Qt Test runs only slots without parameters, so it is not taken
        // for a test. A comparison that fails in here marks the test as failed but returns only
        // from the helper, and the caller goes on.
        ChartDocument document = window_->Document();
        QCOMPARE(document.Ephemeris, choice);
        Chart expected;
        Ephemerides(window_->Reference()).Compute(document, expected);
        for (int b = 1; b <= kBodyCount; ++b)
            QCOMPARE(window_->ShownChart().Result.Bodies[b].Longitude,
                     expected.Result.Bodies[b].Longitude);
        for (int h = 1; h <= kHouseCount; ++h) {
            QCOMPARE(window_->ShownChart().Result.Houses[h].OppositeLongitude,
                     expected.Result.Houses[h].OppositeLongitude);
        }
        // Both panels show it.
        Surface table(kPositionsWidth, kPositionsHeight);
        DrawPositions(table, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight,
                      window_->Scene().PosFont(), expected.Result, window_->Scene().Sources());
        QVERIFY(table == window_->Scene().Positions());
        Surface wheel(330, 330);
        DrawRadix(wheel, 304, 0, window_->Options(), expected.Result, AspectLinesOf(expected),
                  window_->Scene().Sources());
        QVERIFY(wheel == window_->Scene().Radix());
    }

    void precisePositionsAreComputedDrawnAndRemembered() {
        QVERIFY(Open());
        ExpectChartOf(EphemerisChoice::Model);
        // Kept to show that switching really changes the numbers. Without it the test would also
        // pass if both choices computed the same chart.
        const double modelSun = window_->ShownChart().Result.Bodies[kSun].Longitude;
        QAction* item = Find<QAction>("mnuPrecise");
        item->trigger();
        QVERIFY(item->isChecked());
        ExpectChartOf(EphemerisChoice::Precise);
        QVERIFY(window_->ShownChart().Result.Bodies[kSun].Longitude != modelSun);
        // A fresh QSettings object on the file: the choice must have been saved when it was made,
        // not when the window closes.
        QCOMPARE(QSettings(SettingsFile(), QSettings::IniFormat).value("ephemeris").toString(),
                 "precise");

        // The next start takes the choice up again, checked, and computes with it.
        window_.reset();
        QVERIFY(Open());
        QVERIFY(Find<QAction>("mnuPrecise")->isChecked());
        ExpectChartOf(EphemerisChoice::Precise);
        Find<QAction>("mnuPrecise")->trigger();
        ExpectChartOf(EphemerisChoice::Model);
        QCOMPARE(QSettings(SettingsFile(), QSettings::IniFormat).value("ephemeris").toString(),
                 "model");

        // A value the window never writes starts the model.
        QSettings(SettingsFile(), QSettings::IniFormat).setValue("ephemeris", "Precise");
        window_.reset();
        QVERIFY(Open());
        QVERIFY(!Find<QAction>("mnuPrecise")->isChecked());
        QCOMPARE(window_->Document().Ephemeris, EphemerisChoice::Model);
    }

    void fallbacksOfThePrecisePositionsAreNamedInTheTableTip_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("note");
        QTest::newRow("1750: Moshier")
            << 1750 << "51.05" << 2 << "From Moshier's analytic ephemeris";
        QTest::newRow("3500: the model") << 3500 << "51.05" << 5 << "From the program's own model";
        QTest::newRow("70 north: Porphyry") << 1990 << "70" << 12 << "Porphyry houses";
    }
    void fallbacksOfThePrecisePositionsAreNamedInTheTableTip() {
        QFETCH(int, year);
        QFETCH(QString, latitude);
        QFETCH(int, row);
        QFETCH(QString, note);
        // Written before the window exists, so it starts with precise positions and no menu item
        // has to be triggered.
        QSettings(SettingsFile(), QSettings::IniFormat).setValue("ephemeris", "precise");
        // 21 March at noon: at 70 north the MC's declination rules Koch cusps out.
        QVERIFY(Open(Seams(0, DateTime{year, 3, 21, 12, 0})));
        TypeAndEnter("txtNB", latitude);
        QWidget* table = Find<QWidget>("picPos");
        Hover(table, QPoint(50, (row - 1) * 25 + 10));
        const QString sentence = QString::fromLatin1(
            HoverSentence(window_->ShownChart().Result, window_->Reference().Astro, row));
        // The sentence comes first and the note on a new line after it; more text may follow,
        // hence startsWith and not equality.
        QVERIFY2(table->toolTip().startsWith(sentence + "\n" + note), qPrintable(table->toolTip()));

        // The model itself has no fallback to name.
        Find<QAction>("mnuPrecise")->trigger();
        // First to the next row, then back, so that the tip read afterwards comes from entering
        // the row anew under the model. For row 2 that is y = 60, row 3; the remainder sends row
        // 13 to the first one.
        Hover(table, QPoint(50, (row % 13) * 25 + 10));
        Hover(table, QPoint(50, (row - 1) * 25 + 10));
        QCOMPARE(table->toolTip(),
                 QString::fromLatin1(
                     HoverSentence(window_->ShownChart().Result, window_->Reference().Astro, row)));
    }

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
        // The same object as before: closing only hides the help window, and the second click
        // shows it again.
        QCOMPARE(window_->HelpWindow(), first);
        QVERIFY(first->isVisible());
        QCOMPARE(window_->findChildren<QTextBrowser*>().size(), 1);
        QVERIFY(messages_.isEmpty());
    }

    // The program's fonts missing from its folder: the window starts and says which faces
    // the chart is drawn without.
    void missingFontsAreSaid() {
        QTemporaryDir folder;
        // The two data files let the window load. The fonts folder is missing on purpose, so the
        // font message is the only one.
        for (const char* name : {"astro.dat", "symbols.dat"})
            QVERIFY(QFile::copy(QString(ZV_BIN_DIR) + "/" + name, folder.filePath(name)));
        WindowSeams seams = Seams(0);
        seams.Folder = folder.path().toStdString();
        QVERIFY(Open(std::move(seams)));
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_[0].startsWith("Some of the program's own fonts are missing."));
        QVERIFY(messages_[0].contains(folder.filePath("fonts")));
        QVERIFY(window_->isVisible());
    }

    // The help's links open its own pages only: no file elsewhere, no special file, nothing
    // too large; each refusal says why, and a FIFO among them does not make the window wait.
    void helpLinksOpenOnlyTheHelpsOwnPages_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");  // empty: the page opens
        // The rows cover the ways out of the help folder, by relative path, absolute address,
        // symbolic link and web address, and two files inside it that may not be read.
        QTest::newRow("its own page") << "inner.html"
                                      << "";
        QTest::newRow("its own anchor") << "#top"
                                        << "";
        QTest::newRow("up and out") << "../../../../etc/passwd"
                                    << "The help link ../../../../etc/passwd is not opened: it "
                                       "lies outside the help folder.";
        QTest::newRow("zeros") << "file:///dev/zero"
                               << "The help link file:///dev/zero is not opened: it lies "
                                  "outside the help folder.";
        QTest::newRow("a link out") << "out.html"
                                    << "The help link out.html is not opened: it lies outside "
                                       "the help folder.";
        QTest::newRow("a FIFO") << "pipe.html"
                                << "The help link pipe.html is not opened: it is a FIFO.";
        QTest::newRow("too large") << "large.html"
                                   << "The help link large.html is not opened: it is larger "
                                      "than 1 MiB, the most a help page may be.";
        QTest::newRow("the web") << "https://example.org/"
                                 << "The help link https://example.org/ is not opened: the help "
                                    "opens only its own pages.";
    }
    void helpLinksOpenOnlyTheHelpsOwnPages() {
        QFETCH(QString, link);
        QFETCH(QString, message);
        QTemporaryDir folder;
        for (const char* name : {"astro.dat", "symbols.dat"})
            QVERIFY(QFile::copy(QString(ZV_BIN_DIR) + "/" + name, folder.filePath(name)));
        // With the fonts in place the window has nothing to say at its start, so messages_ can be
        // compared with the one message of the link.
        QVERIFY(QDir().mkdir(folder.filePath("fonts")));
        for (const QString& font : QDir(QString(ZV_BIN_DIR) + "/fonts").entryList({"*.ttf"}))
            QVERIFY(QFile::copy(QString(ZV_BIN_DIR) + "/fonts/" + font,
                                folder.filePath("fonts/" + font)));
        // True only when the whole content was written; the file is closed as the lambda returns.
        const auto write = [&folder](const char* name, const QByteArray& content) {
            QFile file(folder.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        QVERIFY(
            write("help.html", "<html><body><a name=\"top\"></a><p>The help</p></body></html>"));
        QVERIFY(write("inner.html", "<html><body><p>Inner page</p></body></html>"));
        // One byte more than 1 MiB, the smallest size that must be refused.
        QVERIFY(write("large.html", QByteArray(1024 * 1024 + 1, 'x')));
        // The name lies in the help folder but its target does not, so the check has to follow the
        // link and cannot go by the name alone.
        QVERIFY(QFile::link("/etc/passwd", folder.filePath("out.html")));
        // Opening a FIFO for reading blocks until somebody writes to it. Nobody does here, so a
        // window that tried it would hang the test.
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath("pipe.html")).constData(), 0600) == 0);
        WindowSeams seams = Seams(0);
        seams.Folder = folder.path().toStdString();
        QVERIFY(Open(std::move(seams)));
        QTest::mouseClick(Find<QWidget>("imgHelp"), Qt::LeftButton);
        auto* help = qobject_cast<QTextBrowser*>(window_->HelpWindow());
        QVERIFY(help);
        QVERIFY(help->toPlainText().contains("The help"));
        // The signal is emitted directly, so a link can be tried without being present in the
        // page; its handlers have run when this line is done.
        emit help->anchorClicked(QUrl(link));
        if (message.isEmpty()) {
            QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join("\n")));
            QVERIFY(help->toPlainText().contains(link == "#top" ? "The help" : "Inner page"));
        } else {
            QCOMPARE(messages_, QStringList{message});
            QVERIFY(help->toPlainText().contains("The help"));  // still the page it was
        }
        QVERIFY(window_->isVisible());
    }

    // ---- Real places and clocks

    WindowSeams InParis(DateTime now, std::int32_t offset) {
        // The clock is set again because Seams() fixes the offset at one hour, while Paris in
        // summer has two. The caller passes the offset that belongs to the date.
        WindowSeams seams = Seams(0, now);
        seams.Now = [now, offset] { return LocalClock{now, offset}; };
        seams.StartZone = "Europe/Paris";
        // Takes the place of the question to the user: it notes both readings as they would be
        // offered and gives the answer the test has set.
        seams.ChooseReading = [this](const TwiceReadings& twice) {
            questions_ << QString::fromStdString(ReadingLabel(twice.Local, twice.First) + " | " +
                                                 ReadingLabel(twice.Local, twice.Second));
            return answer_;
        };
        return seams;
    }
    // Universal time of the window's chart, in hours since its day began.
    double UniversalHours() const {
        const ChartDocument& document = window_->Document();
        // Counted from midnight of the local date, so the value may fall below 0 or beyond 24 when
        // the offset crosses a day. Two values can be compared only while the local date stays the
        // same.
        return document.Local.Hour + document.Local.Minute / 60.0 - document.OffsetSeconds / 3600.0;
    }

    void findPlaceShowsZurichFirstAndEnterSetsTheBoxesCrossHairAndZone() {
        QVERIFY(Open());
        // The shortcut below works only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        auto* find = Find<FindPlaceWindow>("findPlace");
        QVERIFY(find && find->isVisible());
        auto* query = find->findChild<QLineEdit*>("findPlaceQuery");
        auto* list = find->findChild<QTreeWidget*>("findPlaceList");
        // Gives -1 when no row is current, which no comparison here would accept.
        const auto currentRow = [list] { return list->indexOfTopLevelItem(list->currentItem()); };
        QTest::keyClicks(query, "zur");
        QTRY_VERIFY(list->topLevelItemCount() > 0);
        const QTreeWidgetItem* first = list->topLevelItem(0);
        // rfind with position 0 is a test for a prefix. Folding makes the comparison independent
        // of accents and case in the atlas's spelling.
        QVERIFY2(FoldName(first->text(0).toStdString()).rfind("zurich", 0) == 0,
                 qPrintable(first->text(0)));
        QCOMPARE(first->text(2), "Switzerland");
        QCOMPARE(first->text(3), "341,730");
        QCOMPARE(first->text(4), "Europe/Zurich");
        QCOMPARE(currentRow(), 0);
        QTest::keyClick(query, Qt::Key_Down);
        QCOMPARE(currentRow(), 1);
        QTest::keyClick(query, Qt::Key_Up);
        // Pressed once more than there are rows to climb: the selection stops at the first row and
        // does not wrap round to the last.
        QTest::keyClick(query, Qt::Key_Up);
        QCOMPARE(currentRow(), 0);
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(!find->isVisible());

        // Zurich: 8 deg 33 min east, 47 deg 22 min north; 21/03/1990 12.00 there is CET.
        QCOMPARE(Box("txtOL")->text(), " 8.33");
        QCOMPARE(Box("txtNB")->text(), " 47.22");
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees,
                 8.55);  // the atlas's, not the box's minutes
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, 47.36667);
        const auto* map = static_cast<MapCanvas*>(MapCanvasWidget());
        // The expected column goes through the map's own functions from the atlas's longitude, not
        // from the box's text.
        QCOMPARE(map->CrossHairColumn(), CrossHairColumn(MapXOfLongitude(8.55)));
        QCOMPARE(map->CrossHairRow(), CrossHairRow(MapYOfLatitude(47.36667)));
        QCOMPARE(window_->Document().ZoneName, "Europe/Zurich");
        QCOMPARE(Box("txtTZ")->text(), "1");
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/Zurich: CET, +1:00, standard time"));
        QCOMPARE(Box("txtDate")->text(), "21/03/1990 12.00");  // the town's clock time stays
        QVERIFY(QString::fromStdString(window_->Document().PlaceName).endsWith("Switzerland"));
        // Enter in a place box that still shows the town keeps it as it was.
        QTest::keyClick(Box("txtOL"), Qt::Key_Return);
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, 8.55);
        QVERIFY(!window_->Document().PlaceName.empty());

        // Escape closes; a click picks.
        window_->FindPlace();
        QVERIFY(find->isVisible());
        QTest::keyClick(query, Qt::Key_Escape);
        QVERIFY(!find->isVisible());
        // The same FindPlaceWindow as before, only shown again, so the pointers found above are
        // still good.
        window_->FindPlace();
        query->setText("kathmandu");
        QTRY_VERIFY(list->topLevelItemCount() > 0);
        // The item's rectangle is in the coordinates of the viewport, so the click has to go to
        // the viewport and not to the list.
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(!find->isVisible());
        QCOMPARE(window_->Document().ZoneName, "Asia/Kathmandu");
        QCOMPARE(Box("txtTZ")->text(), "5.45");
        // 5 hours 45 minutes: 18000 + 2700 seconds.
        QCOMPARE(window_->Document().OffsetSeconds, 20700);

        query->setText("Kathmandoo");
        QCOMPARE(list->topLevelItemCount(), 0);
        auto* status = find->findChild<QLabel*>("findPlaceStatus");
        QTRY_VERIFY(status->text().contains("nearest: Kathmandu"));
    }

    // A name in another language finds its town, shown under that name and the atlas's own;
    // towns of one name are told apart by region, country and people; a town the atlas
    // lacks is added as a place of one's own, kept in the places file and found again.
    void findPlaceFindsEverySpellingAndAddsAPlaceOfOnesOwn() {
        QVERIFY(Open());
        window_->FindPlace();
        auto* find = Find<FindPlaceWindow>("findPlace");
        auto* query = find->findChild<QLineEdit*>("findPlaceQuery");
        auto* list = find->findChild<QTreeWidget*>("findPlaceList");
        query->setText(QString::fromUtf8("Köln"));
        QTRY_VERIFY(list->topLevelItemCount() > 0);
        QCOMPARE(list->topLevelItem(0)->text(0), QString::fromUtf8("Köln (Cologne)"));
        QCOMPARE(list->topLevelItem(0)->text(1), "North Rhine-Westphalia");
        QCOMPARE(list->topLevelItem(0)->text(3), "963,395");
        QTest::keyClick(query, Qt::Key_Return);
        // The name the search found, the region and the country are joined into the place's name,
        // with the atlas's own spelling in brackets.
        QCOMPARE(window_->Document().PlaceName,
                 std::string("Köln (Cologne), North Rhine-Westphalia, Germany"));
        QCOMPARE(window_->Document().ZoneName, "Europe/Berlin");

        window_->FindPlace();
        query->setText("Springfield");
        // Waits for a full list, so that the first three rows read below are those of the finished
        // search.
        QTRY_VERIFY(list->topLevelItemCount() >= 8);
        QStringList regions;
        for (int i = 0; i < 3; ++i) regions << list->topLevelItem(i)->text(1);
        QCOMPARE(regions, (QStringList{"Missouri", "Massachusetts", "Illinois"}));
        QCOMPARE(list->topLevelItem(2)->text(3), "116,565");

        query->setText("Braunau am Inn");
        QCOMPARE(list->topLevelItemCount(), 0);
        QTest::mouseClick(find->findChild<QPushButton*>("findPlaceAdd"), Qt::LeftButton);
        QVERIFY(find->findChild<QGroupBox*>("findPlaceForm")->isVisible());
        // The text that found nothing is carried over as the name of the new place.
        QCOMPARE(find->findChild<QLineEdit*>("ownName")->text(), "Braunau am Inn");
        find->findChild<QLineEdit*>("ownLatitude")->setText("48.15");
        find->findChild<QLineEdit*>("ownLongitude")->setText("13.02");
        QVERIFY2(find->findChild<QLabel*>("ownNearby")->text().contains("Burghausen, Bavaria"),
                 qPrintable(find->findChild<QLabel*>("ownNearby")->text()));
        QCOMPARE(find->findChild<QLineEdit*>("ownZone")->text(), "Europe/Berlin");  // the nearest
        // An unknown zone must be refused with the window still open, so that the other fields do
        // not have to be typed again.
        find->findChild<QLineEdit*>("ownZone")->setText("Nowhere/Atall");
        QTest::mouseClick(find->findChild<QPushButton*>("ownAdd"), Qt::LeftButton);
        QVERIFY(find->isVisible());
        QVERIFY(find->findChild<QLabel*>("findPlaceStatus")->text().contains("no time zone"));
        find->findChild<QLineEdit*>("ownZone")->setText("Europe/Vienna");
        find->findChild<QLineEdit*>("ownRegion")->setText("Upper Austria");
        find->findChild<QLineEdit*>("ownCountry")->setText("Austria");
        QTest::mouseClick(find->findChild<QPushButton*>("ownAdd"), Qt::LeftButton);
        QVERIFY(!find->isVisible());
        QCOMPARE(window_->Document().PlaceName,
                 std::string("Braunau am Inn, Upper Austria, Austria"));
        QCOMPARE(window_->Document().ZoneName, "Europe/Vienna");
        // 48.15 in the form is 48 degrees 15 minutes, so 48.25 in decimals; 13.02 likewise becomes
        // 13.033333 in the file.
        QCOMPARE(window_->Document().LatitudeDegrees, 48.25);
        QFile places(PlacesFile());
        QVERIFY(places.open(QIODevice::ReadOnly));
        // One line a place, six fields with tabs between them, the coordinates as decimal degrees
        // with six places.
        QVERIFY(places.readAll().contains(
            "Braunau am Inn\tUpper Austria\tAustria\t48.250000\t13.033333\tEurope/Vienna\n"));
        window_->FindPlace();
        query->setText("braunau");
        QTRY_VERIFY(list->topLevelItemCount() > 0);
        QCOMPARE(list->topLevelItem(0)->text(0), "Braunau am Inn");
        QCOMPARE(list->topLevelItem(0)->text(3), "your own");
    }

    // Before 1970 the zone box says at once that the zone's history is one city's; the
    // tooltip keeps it, and the town's own mean time is named.
    void beforeNineteenSeventyTheZoneSaysItsHistoryIsOneCitys() {
        QVERIFY(Open());
        TypeAndEnter("txtTZ", "Europe/Berlin");
        TypeAndEnter("txtOL", "9.59");
        // Entered last, when zone and longitude are in force: the local mean time is worked out
        // from both.
        TypeAndEnter("txtDate", "14/03/1879 11.30");
        // The sun takes 240 seconds for a degree: 9.98333 * 240 = 2396, or 39 minutes 56 seconds.
        QCOMPARE(window_->Document().OffsetSeconds, 2396);  // 9°59′ E: +0:39:56
        const QString note = QString::fromUtf8(
            "Before 1970 the time-zone database keeps one history for Europe/Berlin, Berlin's, "
            "and this place's clocks may have been set otherwise then.");
        QCOMPARE(NoteOf(Box("txtTZ")), note);
        QCOMPARE(Box("txtTZ")->toolTip(),
                 ZoneTip("Europe/Berlin: LMT, +0:39:56, the local mean time of 9°59′00″ E")
                         .replace("; tzdata", "; tzdata") +
                     "\n" + note);
        // A century later the same zone and place have an ordinary offset, and the remark on the
        // one history is gone from the tooltip.
        TypeAndEnter("txtDate", "14/03/1979 11.30");
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/Berlin: CET, +1:00, standard time"));
    }

    void zoneBoxTakesANameAndANumberAgain() {
        QVERIFY(Open());
        TypeAndEnter("txtTZ", "europe/paris");
        // The name is matched without regard to case and kept in the database's spelling.
        QCOMPARE(window_->Document().ZoneName, "Europe/Paris");
        QCOMPARE(Box("txtTZ")->text(), "1");  // the offset in force, 21/03/1990
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/Paris: CET, +1:00, standard time"));
        TypeAndEnter("txtDate", "21/06/1990 12.00");
        // The box shows the offset in force at the moment, so it changes with the date although
        // nobody typed in it.
        QCOMPARE(Box("txtTZ")->text(), "2");
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/Paris: CEST, +2:00, summer time"));
        QCOMPARE(window_->Document().OffsetSeconds, 7200);
        // Enter on the offset shown keeps the zone.
        QTest::keyClick(Box("txtTZ"), Qt::Key_Return);
        QCOMPARE(window_->Document().ZoneName, "Europe/Paris");
        // An unknown name is refused and the zone stays.
        TypeAndEnter("txtTZ", "Europe/Pari");
        QVERIFY2(Shows(Box("txtTZ"), "no time zone is called Europe/Pari (nearest: Europe/Paris"),
                 qPrintable(Box("txtTZ")->toolTip()));
        QCOMPARE(window_->Document().OffsetSeconds, 7200);
        TypeAndEnter("txtTZ", "x3");
        QVERIFY(Shows(Box("txtTZ"), "no time zone is called x3"));
        // A number is a fixed offset again.
        TypeAndEnter("txtTZ", "5.45");
        // An empty name is how the document marks a fixed offset.
        QCOMPARE(window_->Document().ZoneName, "");
        QCOMPARE(window_->Document().OffsetSeconds, 20700);
        QCOMPARE(Box("txtTZ")->text(), "5.45");
        QCOMPARE(Box("txtTZ")->toolTip(), "Time Zone");
    }

    void aTimeThatCameTwiceAsksWhichAndOneThatNeverCameIsRefused() {
        QVERIFY(Open(InParis({2026, 10, 24, 12, 0}, 7200)));
        QCOMPARE(window_->Document().ZoneName, "Europe/Paris");
        answer_ = Fold::Second;
        // The clocks went back from 03.00 to 02.00 that night, so 02.30 came first at +2:00 and an
        // hour later at +1:00. The second reading gives 3600 seconds.
        TypeAndEnter("txtDate", "25/10/2026 02.30");
        QCOMPARE(questions_, QStringList{"02.30 CEST (+2:00) | 02.30 CET (+1:00)"});
        QCOMPARE(window_->Document().OffsetSeconds, 3600);
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/Paris: CET, +1:00, standard time"));

        // Neither chosen: the chart stays.
        answer_ = Fold::Ask;
        TypeAndEnter("txtDate", "25/10/2026 02.45");
        QCOMPARE(questions_.size(), 2);
        // Moment and offset stay those of the answer before, 02.30, and the box says why 02.45 was
        // not taken.
        QVERIFY(window_->Document().Local == (DateTime{2026, 10, 25, 2, 30}));
        QVERIFY(Box("txtDate")->toolTip().contains("neither was chosen"));

        TypeAndEnter("txtDate", "29/03/2026 02.30");
        QCOMPARE(questions_.size(), 2);  // nothing to ask
        QVERIFY2(Shows(Box("txtDate"),
                       "29/03/2026 02.30 does not exist in Europe/Paris: the clocks "
                       "jumped from 02.00 to 03.00"),
                 qPrintable(Box("txtDate")->toolTip()));
        // Still October: the refused date in March has not reached the document.
        QCOMPARE(window_->Document().Local.Month, 10);
        QVERIFY(messages_.isEmpty());
    }

    // The clock jumps from 01.00 to 03.00 while the chart moves one hour a step.
    void heldHourButtonAcrossSummerTimeMovesEvenly() {
        QVERIFY(Open(InParis({2026, 3, 29, 0, 0}, 3600)));
        QStringList clocks, zones;
        std::vector<double> hours;
        bool cutOff = false;
        QWidget* button = Find<QWidget>("cmdTimeUp(3)");
        ReleaseAfter(button, 4, &cutOff);
        const auto release = onStep_;
        onStep_ = [&](long long wait) {
            clocks << Box("txtDate")->text();
            zones << Box("txtTZ")->text();
            hours.push_back(UniversalHours());
            release(wait);
        };
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(!cutOff);
        // From 00.00 at +1:00 the steps reach 0, 1, 2 and 3 hours UT. The second would be 02.00,
        // which that night does not have, so the clock reads 03.00 at +2:00.
        QCOMPARE(clocks, (QStringList{"29/03/2026 01.00", "29/03/2026 03.00", "29/03/2026 04.00",
                                      "29/03/2026 05.00"}));
        QCOMPARE(zones, (QStringList{"1", "2", "2", "2"}));
        for (std::size_t i = 1; i < hours.size(); ++i) QCOMPARE(hours[i] - hours[i - 1], 1.0);
    }

    // A click on the map keeps the moment, in the zone of the nearest town when it is named.
    // As a town picked in Find place does, a click on the map keeps the clock time typed,
    // in the zone of the nearest town.
    void mapClickKeepsTheClockTimeInTheNearestTownsZone() {
        QVERIFY(Open(InParis({1990, 3, 21, 12, 0}, 3600)));
        QCOMPARE(UniversalHours(), 11.0);
        QTest::mouseClick(MapCanvasWidget(), Qt::LeftButton, {}, QPoint(90, 19));  // 0 E, 52 N
        // Polled, as the nearest town's zone may arrive only after the click has been handled.
        QTRY_COMPARE(window_->Document().ZoneName, std::string("Europe/London"));
        QCOMPARE(Box("txtDate")->text(), "21/03/1990 12.00");
        QCOMPARE(Box("txtTZ")->text(), "0");
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/London: GMT, +0:00, standard time"));
        // The clock time stays at 12.00 while the offset falls from one hour to none, so the
        // moment itself moves from 11 to 12 hours UT.
        QCOMPARE(UniversalHours(), 12.0);
        // Far from any town the zone stays.
        QTest::mouseClick(MapCanvasWidget(), Qt::LeftButton, {}, QPoint(75, 25));  // 30 W, 40 N
        QCOMPARE(window_->Document().ZoneName, "Europe/London");
        QCOMPARE(Box("txtOL")->text(), "-30");
        QCOMPARE(Box("txtDate")->text(), "21/03/1990 12.00");
        // A fixed offset stays whatever the place.
        TypeAndEnter("txtTZ", "3");
        QTest::mouseClick(MapCanvasWidget(), Qt::LeftButton, {}, QPoint(91, 23));  // Paris
        // The name stays empty near a town too: a number typed by the user is not replaced by a
        // zone.
        QCOMPARE(window_->Document().ZoneName, "");
        QCOMPARE(Box("txtDate")->text(), "21/03/1990 12.00");
        QCOMPARE(window_->Document().OffsetSeconds, 3 * 3600);
    }

    void helpThatCannotBeOpenedIsReported() {
        QTemporaryDir folder;
        for (const char* name : {"astro.dat", "symbols.dat"})
            QVERIFY(QFile::copy(QString(ZV_BIN_DIR) + "/" + name, folder.filePath(name)));
        // The fonts are copied so that help.html is the only thing missing and exactly one message
        // is expected.
        QVERIFY(QDir().mkdir(folder.filePath("fonts")));
        for (const QString& font : QDir(QString(ZV_BIN_DIR) + "/fonts").entryList({"*.ttf"}))
            QVERIFY(QFile::copy(QString(ZV_BIN_DIR) + "/fonts/" + font,
                                folder.filePath("fonts/" + font)));
        WindowSeams seams = Seams(0);
        seams.Folder = folder.path().toStdString();
        QVERIFY(Open(std::move(seams)));
        QTest::mouseClick(Find<QWidget>("imgHelp"), Qt::LeftButton);
        QVERIFY2(messages_.size() == 1, qPrintable(messages_.join("\n--\n")));
        QVERIFY(messages_[0].contains(folder.filePath("help.html")));
        QVERIFY(messages_[0].contains("cannot be opened"));
        // No empty help window is left behind after the failure, so a null pointer is the right
        // answer here.
        QVERIFY(!window_->HelpWindow());
        QVERIFY(window_->isVisible());
    }
};

}  // namespace zv

// Makes the main() with the application object and runs the slots of the class. The .moc file
// follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(zv::WindowTest)
#include "window_test.moc"
