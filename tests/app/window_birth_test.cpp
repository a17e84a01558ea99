// A birth chart inside the wheel: its menu on the wheel's menu and the Chart menu, the bi-wheel
// as the window draws it, held steps that move the outer ring only, the outer ring's kinds, the
// table's hover with the contacts, and what is kept in the settings and in a chart file.
#include "files/chart_file.h"
#include "render/glyph_sheet.h"
#include "render/wheel_layout.h"
#include "tests/app/window_fixture.h"

namespace zv {

class WindowBirthTest : public QObject, public WindowFixture {
    Q_OBJECT

    QString file_;  // what the file dialogs answer

    WindowSeams BirthSeams() {
        WindowSeams seams = Seams(0);
        seams.Files.ChooseFile = [this](FileRole, const QString&) { return file_; };
        seams.Files.AskName = [](const QString& current) -> std::optional<QString> {
            return current.isEmpty() ? QString("pair") : current;
        };
        seams.Files.PickChart = [](const QStringList&) { return 0; };
        return seams;
    }

    void Trigger(const char* item) {
        QAction* action = Find<QAction>(item);
        QVERIFY2(action, item);
        QVERIFY2(action->isEnabled(), item);
        action->trigger();
    }

    // The wheel and the table as drawn outside the window from the editor's charts.
    void ExpectPanelsOfTheEditor() {
        const ChartEditor& editor = window_->Editor();
        const Chart* birth = editor.BirthChartShown();
        QVERIFY(birth);
        const Chart& outer = editor.OuterChart();
        std::vector<AspectLine> lines;
        ContactLinesOf(outer.Result, birth->Result, outer.AspectKinds, editor.Contacts(false),
                       window_->Document().Options, lines);
        QVERIFY(!lines.empty());
        Surface wheel(330, 330);
        DrawBiWheel(wheel, 304, 0, window_->Options(), birth->Result, outer.Result, lines,
                    window_->Scene().Sources());
        QVERIFY(wheel == window_->Scene().Radix());
        // A table with points takes the glyphs of its rows' size.
        PanelSources sources = window_->Scene().Sources();
        GlyphSheet rowSheet;
        const int rowCell = TableRowsOf(outer.Result.Points).CellSize;
        if (rowCell != sources.Sheet->CellSize) {
            SetupGlyphSheet(rowSheet, window_->Reference().Glyphs, rowCell);
            sources.Sheet = &rowSheet;
        }
        Surface table(kPositionsWidth, kPositionsHeight);
        DrawPositions(table, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight,
                      window_->Scene().PosFont(), outer.Result, sources);
        QVERIFY(table == window_->Scene().Positions());
    }

  private slots:
    void init() { Reset(); }
    void cleanup() { Close(); }

    void theBirthChartStaysInsideWhileTheSkyMoves() {
        QVERIFY(Open(BirthSeams()));
        // On both menus, one submenu; without a birth chart only the sky is offered.
        QMenu* birthMenu = Find<QMenu>("mnuBirth");
        QVERIFY(birthMenu);
        QVERIFY(Find<QMenu>("mnuRadix")->actions().contains(birthMenu->menuAction()));
        QVERIFY(Find<QMenu>("mnuChart")->actions().contains(birthMenu->menuAction()));
        QVERIFY(!Find<QAction>("mnuNoBirth")->isEnabled());
        QVERIFY(!Find<QAction>("mnuRingProgressed")->isEnabled());
        QVERIFY(Find<QAction>("mnuRingTransits")->isChecked());

        Trigger("mnuKeepBirth");
        QVERIFY(window_->Editor().Birth());
        QCOMPARE(window_->Editor().Birth()->Document.Local, (DateTime{1990, 3, 21, 12, 0}));
        QVERIFY(Find<QAction>("mnuNoBirth")->isEnabled());
        QVERIFY(window_->WheelTip().startsWith("Inside: the birth chart"));

        // A held year button: the birth chart stays, the outer ring and the table move.
        bool cutOff = false;
        QWidget* year = Find<QWidget>("cmdTimeUp(2)");
        ReleaseAfter(year, 3, &cutOff);
        QTest::mousePress(year, Qt::LeftButton);
        QVERIFY(!cutOff);
        QCOMPARE(window_->Document().Local.Year, 1993);
        QCOMPARE(window_->Editor().BirthChartShown()->Input.JulianDayUT,
                 JulianDayAt({1990, 3, 21, 12, 0}, 3600));
        ExpectPanelsOfTheEditor();

        // The table's hover adds the body's tightest contacts with the birth chart.
        QWidget* table = Find<QWidget>("picPos");
        const std::vector<Contact> sun = ContactsOf(window_->Editor().Contacts(), kSun);
        QVERIFY(!sun.empty());  // three years on, the Sun is back near its birth place
        Hover(table, {50, 12});
        QVERIFY2(table->toolTip().contains(
                     "With the birth chart:\n  " +
                     QString::fromStdString(ContactText(sun.front(), window_->Reference().Astro,
                                                        window_->ShownChart().AspectKinds))),
                 qPrintable(table->toolTip()));

        // Progressions: the outer ring and the table are the progression.
        Trigger("mnuRingProgressed");
        QCOMPARE(window_->Editor().Ring(), OuterRing::Progressed);
        QVERIFY(Find<QAction>("mnuRingProgressed")->isChecked());
        QVERIFY(&window_->Editor().OuterChart() != &window_->Editor().CurrentChart());
        ExpectPanelsOfTheEditor();

        // No birth chart: the single wheel again, the sky outside.
        Trigger("mnuNoBirth");
        QVERIFY(!window_->Editor().Birth());
        QCOMPARE(window_->Editor().Ring(), OuterRing::Transits);
        Surface wheel(330, 330);
        DrawRadix(wheel, 304, 0, window_->Options(), window_->ShownChart().Result,
                  AspectLinesOf(window_->ShownChart()), window_->Scene().Sources());
        QVERIFY(wheel == window_->Scene().Radix());
        QVERIFY(messages_.isEmpty());
    }

    // Next event with a birth chart: the Moon's return to its birth longitude, the chart at
    // its minute.
    // With the true node and Chiron turned on, the panels are the editor's (the points on both
    // rings) and Chiron's row of the table gives its contacts with the birth chart: the chart
    // kept as it is, Chiron meets the birth Chiron at 0 degrees.
    void thePointsRowsGiveTheirContacts() {
        WindowSeams seams = BirthSeams();
        seams.ChooseSettings = [](const ChartSettings& shown,
                                  const AspectSet&) -> std::optional<ChartSettings> {
            ChartSettings chosen = shown;
            chosen.Points = PointBit(ChartPoint::TrueNode) | PointBit(ChartPoint::Chiron);
            return chosen;
        };
        QVERIFY(Open(seams));
        Trigger("mnuChartSettings");
        Trigger("mnuKeepBirth");
        QCOMPARE(window_->Editor().BirthChartShown()->Result.Points,
                 window_->Document().Settings.Points);
        ExpectPanelsOfTheEditor();
        const std::vector<Contact> chiron =
            ContactsOf(window_->Editor().Contacts(), BodyOfPoint(ChartPoint::Chiron));
        QVERIFY(!chiron.empty());
        const std::string tightest = ContactText(chiron.front(), window_->Reference().Astro,
                                                 window_->ShownChart().AspectKinds);
        QVERIFY2(tightest.find("conjunction natal Chiron 0\u00b000\u2032") == 0, tightest.c_str());
        QWidget* table = Find<QWidget>("picPos");
        Hover(table, {50, 19 * 14 + 9});  // row 15 of 19 pixels: Chiron after the true node
        QVERIFY2(table->toolTip().contains("With the birth chart:\n  " +
                                           QString::fromStdString(tightest)),
                 qPrintable(table->toolTip()));
        QVERIFY(messages_.isEmpty());
    }

    void nextEventFindsTheBirthChartsReturns() {
        QVERIFY(Open(BirthSeams()));
        Trigger("mnuKeepBirth");
        EventTicks ticks;
        ticks.Kinds = EventKinds().Set(EventKind::Return);
        window_->SetEventTicks(ticks);
        const double birthMoon =
            window_->Editor().BirthChartShown()->Result.Bodies[kMoon].Longitude;
        Trigger("mnuNextEvent");
        const double moon = window_->ShownChart().Result.Bodies[kMoon].Longitude;
        // Within the half minute the chart's minute leaves: the Moon moves 0.25' in it.
        QVERIFY2(std::fabs(std::remainder(moon - birthMoon, 360.0)) < 0.5 / 60,
                 qPrintable(QString::number(moon - birthMoon)));
        const double days = window_->ShownChart().Input.JulianDayUT -
                            window_->Editor().BirthChartShown()->Input.JulianDayUT;
        QVERIFY(days > 27 && days < 28);  // a sidereal month on
        QVERIFY2(NoteOf(Box("txtDate")).contains("Lunar return, exact at "),
                 qPrintable(NoteOf(Box("txtDate"))));
    }

    // The birth chart and the ring come back at the next start; in synastry with the second
    // person's chart on screen. Saved, the two are one file that opens as they were.
    void theBirthChartIsKeptAndSavedWithTheChart() {
        const QString birthFile = scratch_.path() + "/birth.json";
        ChartEntry birth;
        birth.Name = "Ferber";
        birth.Document.Local = {1970, 9, 27, 11, 4};
        birth.Document.LongitudeDegrees = 8.18;
        birth.Document.LatitudeDegrees = 49.08;
        ChartEntry second = birth;
        second.Name = "Other";
        second.Document.Local = {1975, 2, 3, 4, 5};
        QVERIFY(WriteChartFile(birthFile.toStdString(), {birth}));
        const QString secondFile = scratch_.path() + "/second.json";
        QVERIFY(WriteChartFile(secondFile.toStdString(), {second}));

        QVERIFY(Open(BirthSeams()));
        file_ = birthFile;
        Trigger("mnuOpenBirth");
        QCOMPARE(QString::fromStdString(window_->Editor().Birth()->Name), QString("Ferber"));
        file_ = secondFile;
        Trigger("mnuRingSynastry");
        QCOMPARE(window_->Editor().Ring(), OuterRing::Synastry);
        QCOMPARE(window_->Document().Local, second.Document.Local);
        QCOMPARE(window_->ChartName(), QString("Other"));
        ExpectPanelsOfTheEditor();
        Close();

        QVERIFY(Open(BirthSeams()));
        QVERIFY(window_->Editor().Birth());
        QCOMPARE(QString::fromStdString(window_->Editor().Birth()->Name), QString("Ferber"));
        QCOMPARE(window_->Editor().Ring(), OuterRing::Synastry);
        QCOMPARE(window_->Document().Local, second.Document.Local);
        QVERIFY(Find<QAction>("mnuRingSynastry")->isChecked());

        // Saved together, opened again together.
        file_ = scratch_.path() + "/pair.json";
        window_->SaveChartAs();
        const Result<ChartFileContents> pair = ReadChartFile(file_.toStdString());
        QVERIFY(pair);
        QCOMPARE(pair->Charts.size(), std::size_t{2});
        QVERIFY(pair->Pair);
        QCOMPARE(pair->Charts[pair->Pair->Birth].Name, std::string("Ferber"));
        QCOMPARE(pair->Pair->Ring, OuterRing::Synastry);
        Trigger("mnuNoBirth");
        QVERIFY(window_->OpenChartFile(file_));
        QVERIFY(window_->Editor().Birth());
        QCOMPARE(window_->Editor().Ring(), OuterRing::Synastry);
        QCOMPARE(window_->Document().Local, second.Document.Local);

        // A settings file whose birth chart cannot be read loses only it.
        Close();
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        settings.setValue("birth/chart", "{not a chart");
        settings.sync();
        QVERIFY(Open(BirthSeams()));
        QVERIFY(!window_->Editor().Birth());
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.front().contains("birth/chart"), qPrintable(messages_.front()));
    }
};

}  // namespace zv

QTEST_MAIN(zv::WindowBirthTest)
#include "window_birth_test.moc"
