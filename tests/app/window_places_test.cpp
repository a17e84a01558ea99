// Find place: the atlas's towns by every spelling, a town picked, and places of one's own.
#include "tests/app/window_fixture.h"

namespace zv {

// The atlas loads on a thread of its own while the window starts: a few seconds under the
// sanitizers on a busy machine. A wait ends as soon as the list fills.
constexpr int kAtlasLoadMs = 60000;

class WindowPlacesTest : public QObject, public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { Reset(); }
    void cleanup() { Close(); }

    void findPlaceShowsZurichFirstAndEnterSetsTheBoxesCrossHairAndZone() {
        QVERIFY(Open());
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        auto* find = Find<FindPlaceWindow>("findPlace");
        QVERIFY(find && find->isVisible());
        auto* query = find->findChild<QLineEdit*>("findPlaceQuery");
        auto* list = find->findChild<QTreeWidget*>("findPlaceList");
        const auto currentRow = [list] { return list->indexOfTopLevelItem(list->currentItem()); };
        QTest::keyClicks(query, "zur");
        QTRY_VERIFY_WITH_TIMEOUT(list->topLevelItemCount() > 0, kAtlasLoadMs);
        const QTreeWidgetItem* first = list->topLevelItem(0);
        QVERIFY2(FoldName(first->text(0).toStdString()).rfind("zurich", 0) == 0,
                 qPrintable(first->text(0)));
        QCOMPARE(first->text(2), "Switzerland");
        QCOMPARE(first->text(3), "341,730");
        QCOMPARE(first->text(4), "Europe/Zurich");
        QCOMPARE(currentRow(), 0);
        QTest::keyClick(query, Qt::Key_Down);
        QCOMPARE(currentRow(), 1);
        QTest::keyClick(query, Qt::Key_Up);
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
        window_->FindPlace();
        query->setText("kathmandu");
        QTRY_VERIFY_WITH_TIMEOUT(list->topLevelItemCount() > 0, kAtlasLoadMs);
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(!find->isVisible());
        QCOMPARE(window_->Document().ZoneName, "Asia/Kathmandu");
        QCOMPARE(Box("txtTZ")->text(), "5.45");
        QCOMPARE(window_->Document().OffsetSeconds, 20700);

        query->setText("Kathmandoo");
        QCOMPARE(list->topLevelItemCount(), 0);
        auto* status = find->findChild<QLabel*>("findPlaceStatus");
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("nearest: Kathmandu"), kAtlasLoadMs);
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
        QTRY_VERIFY_WITH_TIMEOUT(list->topLevelItemCount() > 0, kAtlasLoadMs);
        QCOMPARE(list->topLevelItem(0)->text(0), QString::fromUtf8("Köln (Cologne)"));
        QCOMPARE(list->topLevelItem(0)->text(1), "North Rhine-Westphalia");
        QCOMPARE(list->topLevelItem(0)->text(3), "963,395");
        QTest::keyClick(query, Qt::Key_Return);
        QCOMPARE(window_->Document().PlaceName,
                 std::string("Köln (Cologne), North Rhine-Westphalia, Germany"));
        QCOMPARE(window_->Document().ZoneName, "Europe/Berlin");

        window_->FindPlace();
        query->setText("Springfield");
        QTRY_VERIFY_WITH_TIMEOUT(list->topLevelItemCount() >= 8, kAtlasLoadMs);
        QStringList regions;
        for (int i = 0; i < 3; ++i) regions << list->topLevelItem(i)->text(1);
        QCOMPARE(regions, (QStringList{"Missouri", "Massachusetts", "Illinois"}));
        QCOMPARE(list->topLevelItem(2)->text(3), "116,565");

        query->setText("Braunau am Inn");
        QCOMPARE(list->topLevelItemCount(), 0);
        QTest::mouseClick(find->findChild<QPushButton*>("findPlaceAdd"), Qt::LeftButton);
        QVERIFY(find->findChild<QGroupBox*>("findPlaceForm")->isVisible());
        QCOMPARE(find->findChild<QLineEdit*>("ownName")->text(), "Braunau am Inn");
        find->findChild<QLineEdit*>("ownLatitude")->setText("48.15");
        find->findChild<QLineEdit*>("ownLongitude")->setText("13.02");
        QVERIFY2(find->findChild<QLabel*>("ownNearby")->text().contains("Burghausen, Bavaria"),
                 qPrintable(find->findChild<QLabel*>("ownNearby")->text()));
        QCOMPARE(find->findChild<QLineEdit*>("ownZone")->text(), "Europe/Berlin");  // the nearest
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
        QCOMPARE(window_->Document().LatitudeDegrees, 48.25);
        QFile places(PlacesFile());
        QVERIFY(places.open(QIODevice::ReadOnly));
        QVERIFY(places.readAll().contains(
            "Braunau am Inn\tUpper Austria\tAustria\t48.250000\t13.033333\tEurope/Vienna\n"));
        window_->FindPlace();
        query->setText("braunau");
        QTRY_VERIFY_WITH_TIMEOUT(list->topLevelItemCount() > 0, kAtlasLoadMs);
        QCOMPARE(list->topLevelItem(0)->text(0), "Braunau am Inn");
        QCOMPARE(list->topLevelItem(0)->text(3), "your own");
    }

    // 8,000 characters typed (or pasted) into Find place: the box keeps the first 100, the
    // most a town's name with its region and country needs, and the search looks no further.
    void findPlaceCutsAQueryAtItsStatedLength() {
        QVERIFY(Open());
        window_->FindPlace();
        auto* find = Find<FindPlaceWindow>("findPlace");
        QVERIFY(find);
        auto* query = find->findChild<QLineEdit*>("findPlaceQuery");
        query->setText(QString(8000, 'a'));
        QCOMPARE(query->text().size(), 100);
    }
};

}  // namespace zv

QTEST_MAIN(zv::WindowPlacesTest)
#include "window_places_test.moc"
