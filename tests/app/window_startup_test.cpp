// The window at its start: the chart of the moment, the fixed layout, the backdrop behind
// the controls, the panels as the scene draws them, and missing fonts said.
#include "tests/app/window_fixture.h"

namespace zv {

// Opens the main window with a set clock and compares its first state with values worked out
// beside it: texts, menus and geometry against literals, the chart against ComputeChart, the
// panels against a scene drawn by the test itself. Qt Test runs the private slots, with init()
// before and cleanup() after each test and each data row. Every test calls Open() before it reads
// window_, and a failed QVERIFY or QCOMPARE returns from the slot, so no later line uses a window
// that did not open.
class WindowStartupTest : public QObject, public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { Reset(); }
    void cleanup() { Close(); }

    void startUpStateIsTheChartOfTheMoment_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("afternoon") << 14 << 35 << "09/05/2024 14.35";
        // Hour and minute below ten: both must be padded to two digits, 9 and 5 giving "09.05".
        QTest::newRow("hours.minutes") << 9 << 5 << "09/05/2024 09.05";
    }
    void startUpStateIsTheChartOfTheMoment() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        // The clock of the seams is the only source of the moment, so the expected text and Julian
        // day do not depend on when the test runs.
        QVERIFY(Open(Seams(0, DateTime{2024, 5, 9, hour, minute})));
        QFETCH(QString, dateText);
        QCOMPARE(Box("txtDate")->text(), dateText);
        // The boxes hold degrees.minutes, not decimals: " 2.4" is 2 degrees 40 minutes and "
        // 51.05" is 51 degrees 5 minutes. The leading blank belongs to the text, so the comparison
        // must include it.
        QCOMPARE(Box("txtOL")->text(), " 2.4");
        QCOMPARE(Box("txtNB")->text(), " 51.05");
        QCOMPARE(Box("txtTZ")->text(), "1");

        const ChartInput& in = window_->ShownChart().Input;
        QVERIFY(window_->Document().Local == (DateTime{2024, 5, 9, hour, minute}));
        QCOMPARE(window_->Document().OffsetSeconds, 3600);
        // Local time less the offset: 14.35 at 3600 seconds is 13.35 UT, and the Julian day is
        // that of the UT moment.
        QCOMPARE(in.JulianDayUT, JulianDayAt({2024, 5, 9, hour, minute}, 3600));
        QCOMPARE(in.LongitudeDegrees, DegMin(2.4f));
        QCOMPARE(in.LatitudeDegrees, DegMin(51.05f));

        // The same elements and the window's own input go through ComputeChart once more, so this
        // checks that the window shows the result of its input, not that the astronomy is right.
        // Bodies and houses are both counted from 1.
        ChartResult expected;
        ComputeChart(window_->Reference().Astro.Elements, in, expected);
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
        // The three arrays run in step with the first five menu entries: index 1 is mnuHouses,
        // "&Houses", unchecked. An item moved in the menu has to move in all three.
        const char* items[] = {"mnuAscMc", "mnuHouses", "mnuAspects", "mnuFixedZodiak",
                               "mnuVariantRadii"};
        const char* captions[] = {"Ascendant/&MC", "&Houses", "&Aspects", "&Fixed zodiac",
                                  "&Variant radii"};
        const bool checks[] = {true, false, true, false, true};
        const QList<QAction*> actions = Find<QMenu>("mnuRadix")->actions();
        // Guards the fixed indices up to 9 below, which would otherwise read past the end of a
        // shorter list.
        QVERIFY(actions.size() >= 10);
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
        QCOMPARE(actions[7]->objectName(), "mnuComparePrecise");
        QCOMPARE(actions[8]->objectName(), "mnuChartSettings");
        QCOMPARE(actions[8]->text(), "Chart s&ettings...");
        QCOMPARE(actions[9]->objectName(), "mnuFindPlace");
        QCOMPARE(actions[9]->text(), "F&ind place...");
        QCOMPARE(actions[9]->shortcut(), QKeySequence("Ctrl+F"));

        // The first showing draws the place: the cross-hair at (91.2, 19.475).
        const auto* map = static_cast<MapCanvas*>(MapCanvasWidget());
        QCOMPARE(map->CrossHairColumn(), 91);
        QCOMPARE(map->CrossHairRow(), 19);
        // Column 91 is tested far from row 19, and row 19 far from column 91, so each pixel
        // belongs to just one of the two lines.
        QCOMPARE(map->Picture().pixel(91, 60), qRgb(255, 0, 0));
        QCOMPARE(map->Picture().pixel(30, 19), qRgb(255, 0, 0));
    }

    void layoutIsTheFixedWindow() {
        QVERIFY(Open());
        // The chart named in the title: its name, town (or place) and moment.
        QCOMPARE(window_->windowTitle(),
                 "New chart \u2014 51\u00B005\u2032N 2\u00B040\u2032E \u2014 21/03/1990 12.00 "
                 "+1:00 \u2014 Zodivex");
        // The menu bar above the client area, which keeps its size.
        QCOMPARE(window_->ClientArea()->size(), QSize(631, 330));
        QCOMPARE(window_->ClientArea()->pos(), QPoint(0, window_->MenuBar()->height()));
        // The height of the menu bar is asked of the widget, as it depends on style and font; only
        // the client area has literal numbers.
        QCOMPARE(window_->size(), QSize(631, 330 + window_->MenuBar()->height()));
        // Equal smallest and largest sizes are what keeps the window from being resized.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QVERIFY(!(window_->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!window_->windowIcon().isNull());

        struct Control {
            const char* name;
            QRect geometry;
            const char* tip;
        };
        const Control controls[] = {
            {"imgHelp", {78, 66, 32, 32}, "Help (F1)"},
            {"cmdTimeUp(0)", {20, 115, 25, 23}, "One day later"},
            {"cmdTimeUp(1)", {47, 115, 25, 23}, "One month later"},
            {"cmdTimeUp(2)", {74, 115, 41, 23}, "One year later"},
            {"cmdTimeUp(3)", {117, 115, 25, 23}, "One hour later"},
            {"cmdTimeUp(4)", {144, 115, 25, 23}, "One minute later"},
            {"txtDate", {19, 140, 150, 28}, "Date and time"},
            {"cmdTimeDown(0)", {20, 170, 25, 23}, "One day earlier"},
            {"cmdTimeDown(2)", {74, 170, 41, 23}, "One year earlier"},
            {"cmdTimeDown(4)", {144, 170, 25, 23}, "One minute earlier"},
            {"picWorld", {4, 204, 182, 92}, "Place"},
            {"cmdPlace(0)", {3, 301, 19, 19}, "2 degrees west"},
            {"txtOL", {24, 301, 35, 19}, "Longitude"},
            {"cmdPlace(1)", {62, 301, 19, 19}, "2 degrees east"},
            {"txtTZ", {84, 301, 21, 19}, "Time zone"},
            {"cmdPlace(2)", {108, 301, 19, 19}, "2 degrees north"},
            {"txtNB", {129, 301, 35, 19}, "Latitude"},
            {"cmdPlace(3)", {167, 301, 19, 19}, "2 degrees south"},
            {"picPos", {191, 0, 110, 330}, ""},
            {"picRadix", {304, 0, 330, 330}, ""},
        };
        for (const Control& c : controls) {
            const QWidget* widget = Find<QWidget>(c.name);
            // The name in the message tells which row of the table has no widget, and the return
            // keeps the next line from a null pointer.
            QVERIFY2(widget, c.name);
            QCOMPARE(widget->geometry(), c.geometry);
            QCOMPARE(widget->toolTip(), c.tip);
        }
        // One pixel of frame all round: 180 by 90 inside picWorld's 182 by 92.
        QCOMPARE(MapCanvasWidget()->geometry(), QRect(1, 1, 180, 90));
        QCOMPARE(Find<QWidget>("picWorld")->cursor().shape(), Qt::CrossCursor);
        QCOMPARE(Box("txtDate")->maxLength(), 32);  // a pasted text arrives whole
        QVERIFY(Box("txtDate")->font().bold());
        QCOMPARE(Box("txtDate")->font().pixelSize(), 16);
    }

    void backdropLiesBehindTheControls() {
        QVERIFY(Open());
        const QImage shown = window_->ClientArea()->grab().toImage();
        const Surface& backdrop = window_->Scene().WindowImage();
        // The points lie clear of the controls: (180, 320), for one, is just below cmdPlace(3),
        // whose last row is 301 + 19 - 1 = 319. The mask drops the alpha byte that QImage::pixel
        // returns with the colour.
        for (const QPoint at : {QPoint(150, 20), QPoint(5, 100), QPoint(180, 320)})
            QCOMPARE(shown.pixel(at) & 0xFFFFFF, backdrop.At(at.x(), at.y()));
    }

    // What the window shows in its panels is what the scene draws for its document: the
    // companion's pictures and the golden tests see the window's own drawing.
    void panelsShowWhatTheSceneDrawsForTheDocument() {
        QVERIFY(Open());
        // A southern latitude, houses on and aspects off all differ from the start state, so a
        // panel still showing the first drawing would not match.
        TypeAndEnter("txtNB", "-33.52");
        Find<QAction>("mnuHouses")->trigger();
        Find<QAction>("mnuAspects")->trigger();
        Chart chart;
        Ephemerides(window_->Reference()).Compute(window_->Document(), chart);
        ChartScene scene(window_->Reference(), 5);  // the seed the window was given
        scene.Draw(chart, window_->Document().Options);
        for (const auto& [name, drawn] :
             {std::pair{"picPos", &scene.Positions()}, std::pair{"picRadix", &scene.Radix()}}) {
            const QImage shown = Find<QWidget>(name)->grab().toImage();
            QCOMPARE(shown.size(), QSize(drawn->Width(), drawn->Height()));
            // Counted to the end and not stopped at the first difference, so that the message
            // tells a stray pixel from a wholly different picture.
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

    // The program's fonts missing from its folder: the window starts and says which faces
    // the chart is drawn without.
    void missingFontsAreSaid() {
        QTemporaryDir folder;
        // Only the two data files are copied. The window needs them to load, while the absent
        // fonts folder is the one thing to be reported.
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
};

}  // namespace zv

// Makes the main() that creates the application and runs the slots. The .moc file is included
// after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(zv::WindowStartupTest)
#include "window_startup_test.moc"
