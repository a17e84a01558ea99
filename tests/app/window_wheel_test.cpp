// The wheel, its menu and the positions table: the options, the houses' note, the menu at
// the pointer, the hover text, and precise positions with their fallbacks.
#include "tests/app/window_fixture.h"

namespace zv {

// Drives the window's wheel, its menu and the positions table with triggered actions and mouse and
// help events, then checks what they store, show and draw. Expected values are worked out in the
// test from the same document and reference data: charts are computed again, and panels are drawn
// on separate surfaces and compared whole with the window's own. Each test opens its window
// itself, because the saved ephemeris choice is taken up at the start and has to be in the
// settings file before Open. A restart is played by destroying window_ and opening again.
class WindowWheelTest : public QObject, public WindowFixture {
    Q_OBJECT

  private:
    // The chart the window shows against the same document computed outside it.
    void ExpectChartOf(EphemerisChoice choice) {
        // Works on a copy, so the computation below leaves the window's own document alone.
        ChartDocument document = window_->Document();
        QCOMPARE(document.Ephemeris, choice);
        Chart expected;
        Ephemerides(window_->Reference()).Compute(document, expected);
        // Bodies and houses are counted from 1. QCOMPARE allows floating-point values a tiny
        // relative difference, while the surfaces further down must match exactly.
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
        // The aspect lines are derived from the expected chart, not taken from the window, so a
        // stale set of lines in the window would show up here.
        DrawRadix(wheel, 304, 0, window_->Options(), expected.Result, AspectLinesOf(expected),
                  window_->Scene().Sources());
        QVERIFY(wheel == window_->Scene().Radix());
    }

  private slots:
    // Qt Test calls init and cleanup around each data row as well as each plain test, and cleanup
    // is reached even when a failed check has returned early.
    void init() { Reset(); }
    void cleanup() { Close(); }

    void menuItemsStoreTheirSettingAndRedraw_data() {
        QTest::addColumn<QString>("item");
        // The values the option must have after the first and the second trigger. They also tell
        // the starting state: 0 then 1 means the option is on when the window opens, 1 then 0 that
        // it is off.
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
        // Reads the option that belongs to the row's menu item. The last return serves
        // mnuVariantRadii, and a new row without its own line here would wrongly read that option
        // too.
        const auto field = [this, &item]() -> int {
            const RadixOptions& o = window_->Options();
            if (item == "mnuAscMc") return o.ShowAscMc;
            if (item == "mnuHouses") return o.ShowHouses;
            if (item == "mnuAspects") return o.ShowAspects;
            if (item == "mnuFixedZodiak") return o.FixedZodiac;
            return o.VariantRadii;
        };
        for (const int expected : {first, second}) {
            // The check mark only has to flip at each trigger; the option's value is what is held
            // against the row.
            const bool wasChecked = action->isChecked();
            action->trigger();
            QCOMPARE(action->isChecked(), !wasChecked);
            QCOMPARE(field(), expected);
            // The wheel was drawn again with the new setting.
            Surface redrawn(330, 330);
            DrawRadix(redrawn, 304, 0, window_->Options(), window_->ShownChart().Result,
                      AspectLinesOf(window_->ShownChart()), window_->Scene().Sources());
            QVERIFY(redrawn == window_->Scene().Radix());
        }
    }

    // The wheel's tooltip, as it is about to show.
    QString WheelTipShown() {
        // Returns a value, so Qt Test does not run it as a test although it stands among the
        // slots. sendEvent delivers the help event before it returns, so a tip set by the event's
        // handler is already in place when it is read.
        QWidget* wheel = Find<QWidget>("picRadix");
        QHelpEvent event(QEvent::ToolTip, QPoint(100, 100), wheel->mapToGlobal(QPoint(100, 100)));
        QApplication::sendEvent(wheel, &event);
        return wheel->toolTip();
    }

    // Beyond the polar circles the wheel's houses and the menu's Houses item say why they
    // are not Koch houses; elsewhere they say nothing.
    void housesBeyondThePolarCirclesSayWhy() {
        QVERIFY(Open());
        QAction* houses = Find<QAction>("mnuHouses");
        // A QMenu does not show the tooltips of its actions unless this property is set, and the
        // note on the Houses item would stay unseen.
        QVERIFY(Find<QMenu>("mnuRadix")->toolTipsVisible());
        const QString note =
            "Koch houses are undefined beyond the polar circles: these are Porphyry houses";
        houses->trigger();  // on
        TypeAndEnter("txtNB", "69.39");
        QVERIFY2(WheelTipShown().endsWith("\n\n" + note), qPrintable(WheelTipShown()));
        QCOMPARE(houses->toolTip(), note);
        houses->trigger();  // off: no house lines, nothing to explain on the wheel
        QVERIFY(!WheelTipShown().contains(note));
        QCOMPARE(houses->toolTip(), note);
        // Houses are switched on again first, so that a missing note at 60 south is due to the
        // latitude and not to hidden houses.
        houses->trigger();
        TypeAndEnter("txtNB", "-60");
        QVERIFY(!WheelTipShown().contains("undefined"));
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
        QTest::mousePress(wheel, button, {}, at);
        // Waits with the event loop running, as the menu need not be visible the moment the press
        // returns.
        QTRY_VERIFY(menu->isVisible());
        const QPoint pointer = wheel->mapToGlobal(at);
        // One pixel of play, since the centre of an even width falls between two pixels. Only the
        // horizontal place is centred; the menu's top edge lies at the pointer.
        QVERIFY(qAbs(menu->geometry().center().x() - pointer.x()) <= 1);
        QCOMPARE(menu->geometry().top(), pointer.y());
        menu->close();
    }

    void hoverOverARowShowsItsSentence() {
        QVERIFY(Open());
        QWidget* table = Find<QWidget>("picPos");
        QCOMPARE(table->toolTip(), "");
        // Rows are 25 pixels high and counted from 1, so y = 60 falls in 50 to 74, the third row.
        Hover(table, QPoint(50, 60));  // row 3
        const QString sentence = QString::fromLatin1(
            HoverSentence(window_->ShownChart().Result, window_->Reference().Astro, 3));
        QVERIFY(!sentence.isEmpty());
        QCOMPARE(table->toolTip(), sentence);
        QVERIFY(table->toolTip().startsWith(
            " " + QString::fromStdString(window_->Reference().Astro.BodyNames[3])));
        // Thirteen rows of 25 pixels end at 325, so 327 is just past them.
        Hover(table, QPoint(50, 327));  // below the last row: the text stays
        QCOMPARE(table->toolTip(), sentence);
    }

    void precisePositionsAreComputedDrawnAndRemembered() {
        QVERIFY(Open());
        ExpectChartOf(EphemerisChoice::Model);
        const double modelSun = window_->ShownChart().Result.Bodies[kSun].Longitude;
        QAction* item = Find<QAction>("mnuPrecise");
        item->trigger();
        QVERIFY(item->isChecked());
        ExpectChartOf(EphemerisChoice::Precise);
        // Shows that the choice reaches the computation: if both choices gave the same Sun, the
        // comparison with the expected chart alone would not notice.
        QVERIFY(window_->ShownChart().Result.Bodies[kSun].Longitude != modelSun);
        // Read while the window is still open, so the choice must be saved when the item is
        // triggered, not at closing.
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
        // The stored word counts with its case: "Precise" is not "precise", so the new window
        // falls back to the model.
        window_.reset();
        QVERIFY(Open());
        QVERIFY(!Find<QAction>("mnuPrecise")->isChecked());
        QCOMPARE(window_->Document().Ephemeris, EphemerisChoice::Model);
    }

    void fallbacksOfThePrecisePositionsAreNamedInTheTableTip_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("latitude");
        // The table row to hover over, counted from 1; the note expected there depends on the row
        // as well as on the year and latitude.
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
        // Written before Open, so the window starts with precise positions and the trigger further
        // down switches to the model.
        QSettings(SettingsFile(), QSettings::IniFormat).setValue("ephemeris", "precise");
        // 21 March at noon: at 70 north the MC's declination rules Koch cusps out.
        QVERIFY(Open(Seams(0, DateTime{year, 3, 21, 12, 0})));
        TypeAndEnter("txtNB", latitude);
        QWidget* table = Find<QWidget>("picPos");
        // Ten pixels below the row's top edge: row 2 gives y = 35, row 12 gives y = 285.
        Hover(table, QPoint(50, (row - 1) * 25 + 10));
        const QString sentence = QString::fromLatin1(
            HoverSentence(window_->ShownChart().Result, window_->Reference().Astro, row));
        // Only the start is compared, as the tip may go on after the words given in the data row.
        QVERIFY2(table->toolTip().startsWith(sentence + "\n" + note), qPrintable(table->toolTip()));

        // The model itself has no fallback of its positions to name; its houses come from the
        // same house code, and fall back alike.
        Find<QAction>("mnuPrecise")->trigger();
        // Visits the next row and comes back, so that the tip read below is set after the switch.
        // For row 2 this is y = 60, in row 3; the remainder would take row 13 round to row 1.
        Hover(table, QPoint(50, (row % 13) * 25 + 10));
        Hover(table, QPoint(50, (row - 1) * 25 + 10));
        // Built again because the switch to the model has changed the chart the sentence is made
        // from.
        const QString own = QString::fromLatin1(
            HoverSentence(window_->ShownChart().Result, window_->Reference().Astro, row));
        // Here the whole tip is compared, so a leftover note fails: the 1750 and 3500 rows must
        // show the sentence alone, the 70 north row the sentence and the full houses note.
        QCOMPARE(table->toolTip(), note.startsWith("Porphyry") ? own + "\n" + note +
                                                                     ": Koch houses are undefined "
                                                                     "beyond the polar circles"
                                                               : own);
    }
};

}  // namespace zv

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(zv::WindowWheelTest)
#include "window_wheel_test.moc"
