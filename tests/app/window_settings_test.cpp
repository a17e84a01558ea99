// How the chart is set up, in the window: the Chart settings dialog and what it gives back,
// the settings applied, drawn and kept for the next start, the wheel's tooltip that says how
// the chart is set up, the sidereal zodiac in the table's hover text, and Compare with precise.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QTableWidget>
#include <optional>

#include "app/chart_settings_dialog.h"
#include "tests/app/window_fixture.h"

namespace zv {

class WindowSettingsTest : public QObject, public WindowFixture {
    Q_OBJECT

  private:
    // Placidus houses, the Lahiri zodiac, every point, and a set of three aspects.
    static ChartSettings AstrologersSettings() {
        ChartSettings settings;
        settings.Houses = HouseSystem::Placidus;
        settings.ZodiacKind = Zodiac::Lahiri;
        settings.Points = 0xF;
        AspectSet set;
        set.Kinds = {KindOf(Aspect::Conjunction, 8), KindOf(Aspect::Square, 6),
                     KindOf(Aspect::Quintile, 1.5)};
        set.SunOrb = 10;
        set.MoonOrb = 0;
        settings.Aspects = set;
        return settings;
    }

    // The window whose Chart settings dialog answers with chosen (none: cancelled), and
    // records what it was shown.
    WindowSeams Answering(std::optional<ChartSettings> chosen) {
        WindowSeams seams = Seams(0);
        seams.ChooseSettings = [this, chosen](const ChartSettings& shown,
                                              const AspectSet& defaults) {
            shownSettings_ = shown;
            shownDefaults_ = defaults;
            return chosen;
        };
        return seams;
    }

    QString WheelTipShown() {
        QWidget* wheel = Find<QWidget>("picRadix");
        QHelpEvent event(QEvent::ToolTip, QPoint(100, 100), wheel->mapToGlobal(QPoint(100, 100)));
        QApplication::sendEvent(wheel, &event);
        return wheel->toolTip();
    }

    std::optional<ChartSettings> shownSettings_;
    std::optional<AspectSet> shownDefaults_;

  private slots:
    void init() {
        Reset();
        shownSettings_.reset();
        shownDefaults_.reset();
    }
    void cleanup() { Close(); }

    // The settings chosen are the document's, computed and drawn (17 rows, Placidus cusps
    // counted in the Lahiri zodiac), said in the wheel's tooltip and the table's hover text,
    // and the window starts with them next time.
    void settingsChosenAreAppliedDrawnAndKept() {
        const ChartSettings chosen = AstrologersSettings();
        QVERIFY(Open(Answering(chosen)));
        const Surface tableBefore = window_->Scene().Positions();
        Find<QAction>("mnuChartSettings")->trigger();
        QVERIFY(shownSettings_ && *shownSettings_ == ChartSettings{});
        QVERIFY(shownDefaults_ && *shownDefaults_ == DefaultAspectSet(window_->Reference().Astro));
        QVERIFY(window_->Document().Settings == chosen);

        const Chart& chart = window_->ShownChart();
        QCOMPARE(chart.Positions.Houses, HouseSystem::Placidus);
        QCOMPARE(chart.Positions.ZodiacKind, Zodiac::Lahiri);
        QCOMPARE(chart.Result.Points, PointSet{0xF});
        Chart expected;
        Ephemerides(window_->Reference()).Compute(window_->Document(), expected);
        for (int h = 1; h <= kHouseCount; ++h) {
            QCOMPARE(chart.Result.Houses[h].OppositeLongitude,
                     expected.Result.Houses[h].OppositeLongitude);
        }
        QVERIFY(!(window_->Scene().Positions() == tableBefore));
        Surface wheel(330, 330);
        DrawRadix(wheel, 304, 0, window_->Options(), expected.Result, AspectLinesOf(expected),
                  window_->Scene().Sources());
        QVERIFY(wheel == window_->Scene().Radix());

        const QString tip = WheelTipShown();
        for (const char* line :
             {"Houses: Placidus", "Zodiac: sidereal, Lahiri ayanamsa",
              "Points: True node, Mean Lilith, True Lilith, Chiron",
              "Orbs: conjunction 8\u00B0, square 6\u00B0, quintile 1.5\u00B0; "
              "every aspect with the Sun 10\u00B0",
              "Ephemeris: the program's orbital-element model", "Delta T: none"}) {
            QVERIFY2(tip.contains(QString::fromUtf8(line)), qPrintable(tip));
        }
        // Row 17, Chiron, 19 pixels a row.
        QWidget* table = Find<QWidget>("picPos");
        Hover(table, QPoint(50, 16 * 19 + 8));
        QVERIFY2(table->toolTip().startsWith(" Chiron is on degree"), qPrintable(table->toolTip()));
        QVERIFY2(table->toolTip().contains("In the sidereal zodiac, Lahiri ayanamsa 23\u00B0"),
                 qPrintable(table->toolTip()));

        // Kept: the next start has them.
        Close();
        QVERIFY(Open(Answering(std::nullopt)));
        QVERIFY(window_->Document().Settings == chosen);
        Find<QAction>("mnuChartSettings")->trigger();
        QVERIFY(shownSettings_ && *shownSettings_ == chosen);
        QVERIFY(window_->Document().Settings == chosen);  // cancelled: as it was
    }

    // A settings file written by hand: its list of points unquoted, as a person writes it.
    void pointsWrittenByHandAreRead() {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        QFile file(SettingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "[General]\nversion=1\nchart\\points=true-node,chiron\n"
            "chart\\housesystem=whole-sign\n");
        file.close();
        QVERIFY(Open());
        QVERIFY(messages_.isEmpty());
        QCOMPARE(window_->Document().Settings.Points,
                 PointSet(PointBit(ChartPoint::TrueNode) | PointBit(ChartPoint::Chiron)));
        QCOMPARE(window_->Document().Settings.Houses, HouseSystem::WholeSign);
    }

    // The dialog shows the settings it is given and gives them back; astro.dat's set reads
    // back as the default (none), and Defaults shows the first settings.
    void theDialogGivesBackWhatItShows() {
        QVERIFY(Open());
        const AspectSet defaults = DefaultAspectSet(window_->Reference().Astro);
        const ChartSettings chosen = AstrologersSettings();
        ChartSettingsDialog dialog(chosen, defaults);
        QVERIFY(dialog.Chosen() == chosen);
        ChartSettingsDialog plain(ChartSettings{}, defaults);
        QVERIFY(plain.Chosen() == ChartSettings{});
        QVERIFY(!plain.Chosen().Aspects);

        // As a person sets it: Whole Sign, no Chiron, the semisextile at 1.5, the Moon's 6.
        auto* houses = dialog.findChild<QComboBox*>("chartSettingsHouses");
        houses->setCurrentIndex(houses->findText("Whole Sign"));
        dialog.findChild<QCheckBox*>("chartSettingsPoint_chiron")->setChecked(false);
        dialog.findChild<QCheckBox*>("chartSettingsAspect_semisextile")->setChecked(true);
        dialog.findChild<QDoubleSpinBox*>("chartSettingsOrb_semisextile")->setValue(1.5);
        dialog.findChild<QDoubleSpinBox*>("chartSettingsMoonOrb")->setValue(6);
        const ChartSettings read = dialog.Chosen();
        QCOMPARE(read.Houses, HouseSystem::WholeSign);
        QCOMPARE(read.ZodiacKind, Zodiac::Lahiri);
        QCOMPARE(read.Points, PointSet{0x7});
        QVERIFY(read.Aspects);
        QCOMPARE(read.Aspects->Kinds.size(), std::size_t{4});
        QVERIFY(read.Aspects->Kinds[2] == KindOf(Aspect::Quintile, 1.5));  // the order shown
        QVERIFY(read.Aspects->Kinds[3] == KindOf(Aspect::Semisextile, 1.5));
        QCOMPARE(read.Aspects->MoonOrb, 6.0);
        QVERIFY(CheckAspectSet(*read.Aspects));

        dialog.findChild<QPushButton*>("chartSettingsDefaults")->click();
        QVERIFY(dialog.Chosen() == ChartSettings{});
        // A default aspect's orb changed is a set of its own.
        dialog.findChild<QDoubleSpinBox*>("chartSettingsOrb_trine")->setValue(6);
        QVERIFY(dialog.Chosen().Aspects);
        QCOMPARE(dialog.Chosen().Aspects->Kinds[5].Orb, 6.0);
    }

    // Compare with precise: each body's model less precise position, within the model's
    // accuracy, in a window of its own that follows the chart.
    void compareWithPreciseFollowsTheChart() {
        QVERIFY(Open());
        Find<QAction>("mnuComparePrecise")->trigger();
        auto* compare = Find<QDialog>("comparePrecise");
        QVERIFY(compare && compare->isVisible());
        auto* table = compare->findChild<QTableWidget*>("comparePreciseTable");
        QCOMPARE(table->rowCount(), kBodyCount);
        const auto moonDifference = [table] {
            QString text = table->item(1, 3)->text();
            text.chop(1);  // the minute sign
            bool ok = false;
            const double value = text.toDouble(&ok);
            return ok ? value : 1e9;
        };
        QCOMPARE(table->item(1, 0)->text(), "Moon");
        const double before = moonDifference();
        QVERIFY2(std::fabs(before) < 15, qPrintable(table->item(1, 3)->text()));
        for (int row = 0; row < table->rowCount(); ++row) {
            QString text = table->item(row, 3)->text();
            text.chop(1);
            QVERIFY2(std::fabs(text.toDouble()) < 15, qPrintable(table->item(row, 0)->text()));
        }
        PressAndRelease(Find<QWidget>("cmdTimeUp(2)"));  // a year on
        QVERIFY(moonDifference() != before);
    }
};

}  // namespace zv

QTEST_MAIN(zv::WindowSettingsTest)
#include "window_settings_test.moc"
