// The world map and the nudge buttons: clicks, drags, even degrees, the map's edge, and the
// nearest town's zone.
#include "tests/app/window_fixture.h"

namespace zv {

// Clicks and drags on the map canvas and holds the cmdPlace buttons, then compares the txtOL and
// txtNB boxes with the chart and the document behind them. The map's scale is two degrees a pixel,
// with 0 E at column 90 and 0 N at row 45, and every expected place follows from it. The nudge
// tests work through onStep_, called at each step of a held button, and waits_, which records the
// steps. The last test follows the clock time, the zone and the universal time through several
// clicks.
class WindowMapTest : public QObject, public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { Reset(); }
    void cleanup() { Close(); }

    void clickOnTheMapSetsThePlace_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
    }
    // Either button sets the place. Column 100 is (100 - 90) * 2 = 20 east and row 20 is (45 - 20)
    // * 2 = 50 north; the cross hair stands on the very pixel clicked.
    void clickOnTheMapSetsThePlace() {
        QFETCH(Qt::MouseButton, button);
        QVERIFY(Open());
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
        QTest::mouseMove(map, QPoint(120, 30));
        QCOMPARE(Box("txtOL")->text(), "60");
        QCOMPARE(Box("txtNB")->text(), "30");
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(60.0f));
        // The outermost column and beyond: nothing changes.
        for (const QPoint outside :
             {QPoint(0, 30), QPoint(-5, 30), QPoint(120, 90), QPoint(200, 95)}) {
            // By the scale column 0 would be 180 W and row 90 would be 90 S; the boxes must keep
            // the last place inside the map.
            QTest::mouseMove(map, outside);
            QCOMPARE(Box("txtOL")->text(), "60");
            QCOMPARE(Box("txtNB")->text(), "30");
        }
        QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(120, 30));

        // Dragging with the right button does not move the place.
        QTest::mousePress(map, Qt::RightButton, {}, QPoint(50, 40));
        // The press alone sets the place: (50 - 90) * 2 = -80. Had the move to column 60 counted
        // as a drag, the box would show -60.
        QCOMPARE(Box("txtOL")->text(), "-80");
        QTest::mouseMove(map, QPoint(60, 50));
        QCOMPARE(Box("txtOL")->text(), "-80");
        QCOMPARE(Box("txtNB")->text(), "10");
        // Nor does the left button together with the right.
        QTest::mousePress(map, Qt::LeftButton, {}, QPoint(60, 50));
        QTest::mouseMove(map, QPoint(70, 50));
        // Column 60 gives -60; a drag to column 70 would have made it -40.
        QCOMPARE(Box("txtOL")->text(), "-60");  // set by the press itself
        QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(70, 50));
        QTest::mouseRelease(map, Qt::RightButton, {}, QPoint(70, 50));
    }

    // texts holds what the box shows after each step, and its length also says after how many
    // steps the button is let go.
    void nudgeWritesEvenDegrees_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("east from 2.4") << "cmdPlace(1)"
                                       << "txtOL"
                                       << " 2.4" << QStringList{"4", "6", "8"};
        // The place moves on by 2 unrounded while the box shows the nearest even degree: 5, 7, 9
        // and 11 are halved to 2.5, 3.5, 4.5 and 5.5, rounded half to even to 2, 4, 4 and 6, and
        // shown as 4, 8, 8 and 12.
        QTest::newRow("east from 3, halves to even")
            << "cmdPlace(1)"
            << "txtOL"
            << "3" << QStringList{"4", "8", "8", "12", "12", "16"};
        // 51.05 is 51 degrees 5 minutes, so the first step reaches 53.08, whose nearest even
        // degree is 54.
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
        ReleaseAfter(Find<QWidget>(button), texts.size(), &cutOff);
        // The order matters: ReleaseAfter() has put its hook in onStep_, which is copied here
        // before being replaced. The new hook notes the box's text and then calls the copy;
        // without that call the button would not be let go.
        const auto release = onStep_;
        onStep_ = [&](long long wait) {
            written << Shown(box.toLatin1());
            release(wait);
        };
        // The steps run inside this call, so written is complete when it returns.
        QTest::mousePress(Find<QWidget>(button), Qt::LeftButton);
        QVERIFY(!cutOff);
        QCOMPARE(written, texts);
        QCOMPARE(Box(box.toLatin1())->text(), texts.last());
        // The chart is computed from the rounded text in the box. In the rows that move north or
        // south this shows the longitude unchanged.
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees,
                 DegMin(Box("txtOL")->text().toFloat()));
    }

    void nudgeStopsAtTheMapEdgeWhileHeld() {
        QVERIFY(Open());
        Box("txtOL")->setText("4");
        QTest::mousePress(Find<QWidget>("cmdPlace(1)"), Qt::LeftButton);  // not released
        QCOMPARE(Box("txtOL")->text(), "178");
        // One wait for each step: (178 - 6) / 2 + 1 = 87. The nudge ends by itself before 180, so
        // the press returns although no release was sent.
        QCOMPARE(waits_.size(), 87u);  // 6, 8, ... 178
        QVERIFY(!window_->ButtonHeld());
        QTest::mouseRelease(Find<QWidget>("cmdPlace(1)"), Qt::LeftButton);
    }

    // A latitude off the map stops all four directions, east and west included, before a first
    // step is taken.
    void nudgeFromLatitude95DoesNothing() {
        QVERIFY(Open());
        Box("txtNB")->setText("95");
        for (int i = 0; i < 4; ++i) {
            PressAndRelease(Find<QWidget>(QString("cmdPlace(%1)").arg(i)));
            QCOMPARE(Box("txtNB")->text(), "95");
            QCOMPARE(Box("txtOL")->text(), " 2.4");
        }
        QVERIFY(waits_.empty());
        // setText() alone does not reach the chart, and neither do the presses: it keeps the
        // latitude it opened with.
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, DegMin(51.05f));
    }

    // A click on the map keeps the moment, in the zone of the nearest town when it is named.
    // As a town picked in Find place does, a click on the map keeps the clock time typed,
    // in the zone of the nearest town.
    void mapClickKeepsTheClockTimeInTheNearestTownsZone() {
        QVERIFY(Open(InParis({1990, 3, 21, 12, 0}, 3600)));
        // Noon at an offset of 3600 seconds is 11 hours universal time.
        QCOMPARE(UniversalHours(), 11.0);
        QTest::mouseClick(MapCanvasWidget(), Qt::LeftButton, {}, QPoint(90, 19));  // 0 E, 52 N
        // Polled, because the atlas loads on a thread of its own and may not be ready at the first
        // click; the later checks can compare at once.
        QTRY_COMPARE(window_->Document().ZoneName, std::string("Europe/London"));
        QCOMPARE(Box("txtDate")->text(), "21/03/1990 12.00");
        QCOMPARE(Box("txtTZ")->text(), "0");
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/London: GMT, +0:00, standard time"));
        // The clock still says 12.00 but the offset is now 0, so the moment itself has moved by an
        // hour.
        QCOMPARE(UniversalHours(), 12.0);
        // Far from any town the zone stays.
        QTest::mouseClick(MapCanvasWidget(), Qt::LeftButton, {}, QPoint(75, 25));  // 30 W, 40 N
        QCOMPARE(window_->Document().ZoneName, "Europe/London");
        // Shows that the click did move the place, so the unchanged zone is not that of a click
        // ignored.
        QCOMPARE(Box("txtOL")->text(), "-30");
        QCOMPARE(Box("txtDate")->text(), "21/03/1990 12.00");
        // A fixed offset stays whatever the place.
        TypeAndEnter("txtTZ", "3");
        QTest::mouseClick(MapCanvasWidget(), Qt::LeftButton, {}, QPoint(91, 23));  // Paris
        QCOMPARE(window_->Document().ZoneName, "");
        QCOMPARE(Box("txtDate")->text(), "21/03/1990 12.00");
        QCOMPARE(window_->Document().OffsetSeconds, 3 * 3600);
    }
};

}  // namespace zv

QTEST_MAIN(zv::WindowMapTest)
#include "window_map_test.moc"
