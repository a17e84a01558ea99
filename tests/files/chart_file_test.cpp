// Chart files: round trips through the program's JSON file and AAF, the AAF definition's own
// records, and hostile files, each refused with its line and reason in bounded memory.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "files/chart_file.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

ChartEntry Entry(std::string name, DateTime local, int offset, double lon, double lat) {
    ChartEntry entry;
    entry.Name = std::move(name);
    entry.Document.Local = local;
    entry.Document.OffsetSeconds = offset;
    entry.Document.LongitudeDegrees = lon;
    entry.Document.LatitudeDegrees = lat;
    return entry;
}

// Charts across the ranges: offsets with minutes and seconds, both hemispheres on both
// axes, the first and the last minute of the calendar, the edges of zones and places.
std::vector<ChartEntry> TableOfCharts() {
    std::vector<ChartEntry> charts;
    charts.push_back(
        Entry("Ferber, Tobias", {1970, 9, 27, 11, 4}, 3600, 8 + 11 / 60.0, 49 + 5 / 60.0));
    charts.push_back(
        Entry("Kathmandu", {2026, 12, 24, 12, 0}, 5 * 3600 + 45 * 60, 85.3167, 27.7167));
    charts.push_back(Entry("São Paulo", {1990, 3, 21, 12, 0}, -3 * 3600, -46.6333, -23.55));
    charts.push_back(
        Entry("Newfoundland", {1961, 7, 1, 0, 30}, -(3 * 3600 + 30 * 60), -52.7, 47.5667));
    charts.push_back(Entry("Chatham", {2026, 1, 1, 23, 59}, 12 * 3600 + 45 * 60, -176.55, -43.95));
    charts.push_back(Entry("Paris mean time", {1880, 1, 1, 8, 0}, 9 * 60 + 21,
                           2 + 20 / 60.0 + 15 / 3600.0, 48.85));
    charts.push_back(Entry("", {1, 1, 1, 0, 0}, 14 * 3600, 180, -90));
    charts.push_back(Entry("The last minute", {9999, 12, 31, 23, 59}, -14 * 3600, -180, 90));
    charts[1].Document.Options.Houses = true;
    charts[1].Document.Ephemeris = EphemerisChoice::Precise;
    charts[2].Document.Options = {false, true, false, true, false};
    charts[3].ZoneAbbreviation = "NDT";
    // Named zones and places: the file keeps the name beside the offset, which picks the
    // reading of a clock time that came twice (the second 02.30 of 25 October 2026 in Paris)
    // and holds a town's local mean time to the second.
    charts[1].Document.ZoneName = "Asia/Kathmandu";
    charts[1].Document.PlaceName = "Kathmandu, Bagmati Province, Nepal";
    charts[5].Document.ZoneName = "Europe/Paris";
    charts.push_back(
        Entry("The second 02.30", {2026, 10, 25, 2, 30}, 3600, 2 + 21 / 60.0, 48 + 51 / 60.0));
    charts.back().Document.ZoneName = "Europe/Paris";
    charts.back().Document.PlaceName = "Paris, Île-de-France Region, France";
    // A town's own mean time in its zone, beyond ±14 h where the zone's was: Ulm in 1879,
    // Manila in 1800, on America's side of the date line.
    charts.push_back(Entry("Ulm 1879", {1879, 3, 14, 11, 30}, 2398, 9.99155, 48.39841));
    charts.back().Document.ZoneName = "Europe/Berlin";
    charts.push_back(Entry("Manila 1800", {1800, 1, 1, 12, 0}, -57364, 120.9822, 14.6042));
    charts.back().Document.ZoneName = "Asia/Manila";
    charts.back().Document.PlaceName = "Manila, National Capital Region, Philippines";
    // Every setting: a house system, a sidereal zodiac, every point, and an aspect set with
    // minor aspects, orbs of any fraction and the luminaries' own; an empty set too.
    ChartSettings& placidus = charts[1].Document.Settings;
    placidus.Houses = HouseSystem::Placidus;
    placidus.ZodiacKind = Zodiac::Lahiri;
    placidus.Points = 0xF;
    AspectSet set;
    set.Kinds = {KindOf(Aspect::Conjunction, 8), KindOf(Aspect::Quincunx, 2.75),
                 KindOf(Aspect::Semisextile, 0.1), KindOf(Aspect::Biquintile, 1.0 / 3)};
    set.SunOrb = 10;
    set.MoonOrb = 0;
    placidus.Aspects = set;
    ChartSettings& wholeSign = charts[2].Document.Settings;
    wholeSign.Houses = HouseSystem::WholeSign;
    wholeSign.ZodiacKind = Zodiac::TrueCitra;
    wholeSign.Points = PointBit(ChartPoint::Chiron);
    wholeSign.Aspects = AspectSet{{}, 0, 0};
    return charts;
}

TEST(ChartFileRoundTrip, JsonKeepsEveryFieldExactly) {
    const std::vector<ChartEntry> charts = TableOfCharts();
    const Result<ChartFileContents> read = ParseJsonChartFile(JsonChartFileText(charts));
    ASSERT_TRUE(read) << read.Reason();
    EXPECT_TRUE(read->Refused.empty()) << RemarksText(*read);
    ASSERT_EQ(read->Charts.size(), charts.size());
    for (std::size_t i = 0; i < charts.size(); ++i) {
        SCOPED_TRACE(charts[i].Name);
        EXPECT_EQ(read->Charts[i], charts[i]);
    }
}

// AAF keeps the name, the moment, the offset to the second and the place to the second of
// arc; it has no place for the menu's options or the ephemeris.
TEST(ChartFileRoundTrip, AafKeepsMomentZoneAndPlace) {
    const std::vector<ChartEntry> charts = TableOfCharts();
    const Result<std::string> text = AafChartFileText(charts);
    ASSERT_TRUE(text) << text.Reason();
    const Result<ChartFileContents> read = ParseAafChartFile(*text);
    ASSERT_TRUE(read) << read.Reason();
    EXPECT_TRUE(read->Refused.empty()) << RemarksText(*read) << "\n" << *text;
    EXPECT_TRUE(read->Notes.empty()) << RemarksText(*read);
    ASSERT_EQ(read->Charts.size(), charts.size());
    for (std::size_t i = 0; i < charts.size(); ++i) {
        SCOPED_TRACE(charts[i].Name);
        const ChartEntry& back = read->Charts[i];
        EXPECT_EQ(back.Name, charts[i].Name);
        EXPECT_EQ(back.Document.Local, charts[i].Document.Local);
        EXPECT_EQ(back.Document.OffsetSeconds, charts[i].Document.OffsetSeconds);
        EXPECT_NEAR(back.Document.LongitudeDegrees, charts[i].Document.LongitudeDegrees,
                    0.5 / 3600);
        EXPECT_NEAR(back.Document.LatitudeDegrees, charts[i].Document.LatitudeDegrees, 0.5 / 3600);
        EXPECT_EQ(back.ZoneAbbreviation, charts[i].ZoneAbbreviation);
        EXPECT_FALSE(back.HasSettings);
        EXPECT_EQ(back.Document.Options, DisplayOptions{});
    }
}

// A zone name the machine does not know, or one whose offset at that time is not the one
// written beside it, leaves the chart at the file's fixed offset, and says so.
TEST(ChartFileRoundTrip, AZoneThatCannotBeKeptLeavesItsOffset) {
    std::vector<ChartEntry> charts = {Entry("A", {1990, 3, 21, 12, 0}, 3600, 2.4, 51.0),
                                      Entry("B", {1990, 3, 21, 12, 0}, 7200, 2.4, 51.0)};
    charts[0].Document.ZoneName = "Atlantis/Capital";
    charts[1].Document.ZoneName = "Europe/Paris";  // +1:00 in March 1990, not +2:00
    const Result<ChartFileContents> read = ParseJsonChartFile(JsonChartFileText(charts));
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 2u);
    for (const ChartEntry& back : read->Charts) {
        EXPECT_EQ(back.Document.ZoneName, "");
        EXPECT_EQ(back.Document.OffsetSeconds, back.Name == "A" ? 3600 : 7200);
    }
    const std::string notes = RemarksText(*read);
    EXPECT_NE(notes.find("Atlantis/Capital is not known here"), std::string::npos) << notes;
    EXPECT_NE(notes.find("Europe/Paris does not give the file's offset"), std::string::npos)
        << notes;
}

TEST(ChartFileRoundTrip, AafWritesTheJulianDateOfTheMoment) {
    const Result<std::string> text = AafChartFileText(
        {Entry("Ferber, Tobias", {1970, 9, 27, 11, 4}, 3600, 8 + 11 / 60.0, 49 + 5 / 60.0)});
    ASSERT_TRUE(text) << text.Reason();
    // 10:04 UT on 27 September 1970 is JD 2440856.91944.
    EXPECT_EQ(*text,
              "#A93:Ferber,Tobias,*,27.9.1970,11:04,*,*\n"
              "#B93:2440856.91944,49n05,8e11,1he00,0\n");
}

// The records of the format's own description ("AAF Format Definition", 2 and 2.1; the
// German pages "Die Grundstruktur von AAF-Daten", "Basisdaten AAF-A", "Exakte Daten AAF-B").
TEST(AafDefinitionExamples, TheExampleRecord) {
    const Result<ChartFileContents> read = ParseAafChartFile(
        "#A93:Ferber,Tobias,m,27.9.1970,11:04,Kandel/Pfalz,D\n"
        "#B93:*,49n05,8e11,1he,0\n"
        "#ZNAM:CET\n");
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 1u) << RemarksText(*read);
    const ChartEntry& chart = read->Charts[0];
    EXPECT_EQ(chart.Name, "Ferber, Tobias");
    EXPECT_EQ(chart.Document.Local, (DateTime{1970, 9, 27, 11, 4}));
    EXPECT_EQ(chart.Document.OffsetSeconds, 3600);
    EXPECT_DOUBLE_EQ(chart.Document.LatitudeDegrees, 49 + 5 / 60.0);
    EXPECT_DOUBLE_EQ(chart.Document.LongitudeDegrees, 8 + 11 / 60.0);
    EXPECT_EQ(chart.ZoneAbbreviation, "CET");
}

// The example file of two records: the second has only six #A93 fields (no type), so it is
// refused with its line and the first is read.
TEST(AafDefinitionExamples, TheExampleFileOfTwoRecords) {
    const Result<ChartFileContents> read = ParseAafChartFile(
        "#:========= AAF-Beispieldatei: ============\n"
        "#:1. Datensatz....\n"
        "#A93:Ferber,Tobias,m,27.9.1970,11:04,Kandel/Pfalz,D\n"
        "#B93:*,49n05,8e11,1he,0\n"
        "#ZNAM:CET\n"
        "#COM:Programmierer der n\xC3\xBCtzlichen AAF-DLL\n"
        "#:2. Datensatz....\n"
        "#A93:Garms,Martin,11.10.1958,1.10,Brilon-Wald, D\n"
        "#B93: *,51n21,9e35,1,0\n"
        "#ZNAM:MEZ\n"
        "#COM:AAF-Format-Initiator\n");
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 1u);
    EXPECT_EQ(read->Lines, std::vector<int>{3});
    ASSERT_EQ(read->Refused.size(), 1u);
    EXPECT_EQ(read->Refused[0].Line, 8);
    EXPECT_NE(read->Refused[0].Text.find("#A93 has 6 fields; it has 7"), std::string::npos)
        << read->Refused[0].Text;
}

// Cezanne's birth in local mean time: the zone is "*", the Julian date gives the offset,
// 5 deg 27 min east is 21 min 48 s ahead of Greenwich.
TEST(AafDefinitionExamples, LocalMeanTimeFromTheJulianDate) {
    const Result<ChartFileContents> read = ParseAafChartFile(
        "#A93:Cezanne,Paul,m,19.1.1839,1:00,Aix-En-Provence,F\n"
        "#B93:2392758.526528,43n31,5e27,*,L\n");
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 1u) << RemarksText(*read);
    EXPECT_EQ(read->Charts[0].Document.Local, (DateTime{1839, 1, 19, 1, 0}));
    EXPECT_EQ(read->Charts[0].Document.OffsetSeconds, 21 * 60 + 48);
    EXPECT_DOUBLE_EQ(read->Charts[0].Document.LatitudeDegrees, 43 + 31 / 60.0);
    ASSERT_EQ(read->Notes.size(), 1u);
    EXPECT_NE(read->Notes[0].Text.find("+0:21:48"), std::string::npos) << read->Notes[0].Text;
}

// "A birth in 1983 in zone time MEZ with 1 h summer time": the definition gives the #B93;
// JD 2445445.131907 is 20 April 1983, 15:09:57 UT, so 17:10 on the local clock.
TEST(AafDefinitionExamples, SummerTimeAddsToTheZone) {
    const Result<ChartFileContents> read = ParseAafChartFile(
        "#A93:Geburt,*,*,20.4.1983,17:10,*,D\n"
        "#B93:2445445.131907,48n24,11e45,1he00,1\n");
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 1u) << RemarksText(*read);
    EXPECT_EQ(read->Charts[0].Document.Local, (DateTime{1983, 4, 20, 17, 10}));
    EXPECT_EQ(read->Charts[0].Document.OffsetSeconds, 7200);
    EXPECT_DOUBLE_EQ(read->Charts[0].Document.LongitudeDegrees, 11.75);
    EXPECT_TRUE(read->Notes.empty()) << RemarksText(*read);
}

// Where the local time and the Julian date disagree, the Julian date is taken, and said so.
TEST(AafReading, TheJulianDateWins) {
    const Result<ChartFileContents> read = ParseAafChartFile(
        "#A93:Geburt,*,*,20.4.1983,18:10,*,D\n"
        "#B93:2445445.131907,48n24,11e45,1he00,1\n");
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 1u);
    EXPECT_EQ(read->Charts[0].Document.Local, (DateTime{1983, 4, 20, 17, 10}));
    ASSERT_EQ(read->Notes.size(), 1u);
    EXPECT_NE(read->Notes[0].Text.find("Julian date is taken"), std::string::npos);
}

// Each bad record refused with its own line and reason; the good ones around it read.
TEST(AafReading, BadRecordsAreRefusedOneByOne) {
    struct Case {
        const char* Record;
        const char* Reason;
    };
    const Case cases[] = {
        {"#A93:Ferber,Tob", "#A93 has 2 fields"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,1he", "#B93 has 4 fields"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*", "no #B93"},
        {"#A93:A,*,*,31.2.1970,11:04,*,*\n#B93:*,49n05,8e11,1he,0", "does not exist"},
        {"#A93:A,*,*,27.9.1970,*,*,*\n#B93:*,49n05,8e11,1he,0", "time of day is not known"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49x05,8e11,1he,0", "latitude"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,91n00,8e11,1he,0", "beyond 90"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e61,1he,0", "does not exist"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,1,0",
         "the zone \"1\" is not of the form"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,24he,0", "not a time zone"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,*,0", "zone is not known"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,1he,L", "summer time \"L\""},
        {"#A93:A,*,*,1.1.1500,11:04,*,*\n#B93:*,49n05,8e11,1he,0", "before 15 October 1582"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,1he,0\n#B93:*,49n05,8e11,1he,0",
         "second #B93"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:2440000.5,49n05,8e11,*,0", "no zone is that far"},
        {"#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,1he,0\n#oops", "is not a chunk"},
    };
    // A place longer than a chart file may hold (a fuzz finding: the chart read back from
    // the JSON file it was written to was refused there).
    const std::string longPlace =
        "#A93:A,*,*,27.9.1970,11:04," + std::string(201, 'x') + ",*\n#B93:*,49n05,8e11,1he,0";
    const Result<ChartFileContents> orphan = ParseAafChartFile(
        "#B93:*,49n05,8e11,1he,0\n#A93:Good,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,1he,0\n");
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->Charts.size(), 1u);
    ASSERT_EQ(orphan->Refused.size(), 1u);
    EXPECT_EQ(orphan->Refused[0].Line, 1);
    EXPECT_NE(orphan->Refused[0].Text.find("a #B93 chunk without its record"), std::string::npos);

    const std::string good = "#A93:Good,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,1he,0\n";
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({longPlace.c_str(), "the place is longer than 200 bytes"});
    for (const Case& c : all) {
        SCOPED_TRACE(c.Record);
        const std::string text = good + c.Record + "\n" + good;
        const Result<ChartFileContents> read = ParseAafChartFile(text);
        ASSERT_TRUE(read) << read.Reason();
        ASSERT_EQ(read->Charts.size(), 2u) << RemarksText(*read);
        EXPECT_EQ(read->Lines[0], 1);
        ASSERT_EQ(read->Refused.size(), 1u) << RemarksText(*read);
        EXPECT_EQ(read->Refused[0].Line, 3);
        EXPECT_NE(read->Refused[0].Text.find(c.Reason), std::string::npos) << read->Refused[0].Text;
    }
}

TEST(AafReading, FormsTheDefinitionAllows) {
    // White space around fields, CRLF line ends, continuation lines, seconds in the time and
    // the coordinates, west and south, unknown chunks passed over.
    const Result<ChartFileContents> read = ParseAafChartFile(
        "#A93: Doe , Jane , f , 1.7.1961 , 0:30:00 , St. John's , CDN\r\n"
        "#B93: * , 47s34:30 , 52w42 ,\r\n"
        " 3hw30 , 1\r\n"
        "#COM: a comment, with commas,\r\n"
        "and a second line\r\n"
        "#LPOS:SO08CN55\r\n");
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 1u) << RemarksText(*read);
    const ChartDocument& d = read->Charts[0].Document;
    EXPECT_EQ(read->Charts[0].Name, "Doe, Jane");
    EXPECT_EQ(d.Local, (DateTime{1961, 7, 1, 0, 30}));
    EXPECT_EQ(d.OffsetSeconds, -(3 * 3600 + 30 * 60) + 3600);
    EXPECT_DOUBLE_EQ(d.LatitudeDegrees, -(47 + 34 / 60.0 + 30 / 3600.0));
    EXPECT_DOUBLE_EQ(d.LongitudeDegrees, -(52 + 42 / 60.0));
}

// What AAF would give back as something else is refused: a second comma, a line break, a
// comma with nothing on one side, AAF's "*" for a name not known.
TEST(AafWriting, RefusesWhatAafCannotHold) {
    for (const char* name : {"a, b, c", "two\nlines", ",", "Smith,", ", John", "*", "Smith, *"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AafChartFileText({Entry(name, {2000, 1, 1, 0, 0}, 0, 0, 0)}));
    }
}

// A place's commas in AAF's own slash form; every name and place that can be written reads
// back as it was.
TEST(AafWriting, PlacesAndNamesReadBack) {
    ChartEntry entry = Entry("Ferber, Tobias", {1970, 9, 27, 11, 4}, 16 * 3600, 8.2, 49.1);
    entry.Document.PlaceName = "Paris, Texas, United States";
    entry.ZoneAbbreviation = "XST";
    const Result<std::string> text = AafChartFileText({entry});
    ASSERT_TRUE(text) << text.Reason();
    EXPECT_NE(text->find(",Paris/Texas/United States,"), std::string::npos) << *text;
    const Result<ChartFileContents> read = ParseAafChartFile(*text);
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 1u);
    EXPECT_EQ(read->Charts[0].Name, "Ferber, Tobias");
    EXPECT_EQ(read->Charts[0].Document.PlaceName, "Paris/Texas/United States");
    EXPECT_EQ(read->Charts[0].Document.OffsetSeconds, 16 * 3600);  // kept, as it was read
    EXPECT_EQ(read->Charts[0].ZoneAbbreviation, "XST");
}

// ---- Hostile files

TEST(HostileChartFiles, EachRefusedWithItsReason) {
    struct Case {
        const char* What;
        ChartFileFormat Format;
        std::string Text;
        const char* Reason;
    };
    const std::string json = JsonChartFileText(TableOfCharts());
    const Case cases[] = {
        {"truncated JSON", ChartFileFormat::Json, json.substr(0, json.size() / 2), "not JSON"},
        {"binary", ChartFileFormat::Aaf, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "not a text file"},
        {"binary as JSON", ChartFileFormat::Json, std::string("\x1f\x8b\x08\x08", 4), "not JSON"},
        {"a number beyond any double", ChartFileFormat::Json,
         "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[{\"Longitude\":1e999}]}",
         "number overflow"},
        {"nested", ChartFileFormat::Json, std::string(100000, '['), "nested deeper than 16"},
        {"another program's JSON", ChartFileFormat::Json, "{\"input\":{\"Day\":21}}",
         "not a Zodivex chart file"},
        {"a later version", ChartFileFormat::Json,
         "{\"Format\":\"zodivex-chart-file\",\"Version\":4,\"Charts\":[]}", "later version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Result<ChartFileContents> read = c.Format == ChartFileFormat::Json
                                                   ? ParseJsonChartFile(c.Text)
                                                   : ParseAafChartFile(c.Text);
        ASSERT_FALSE(read);
        EXPECT_NE(read.Reason().find(c.Reason), std::string::npos) << read.Reason();
    }
}

TEST(HostileChartFiles, BadJsonChartsAreRefusedWithTheirLines) {
    std::string text = JsonChartFileText(TableOfCharts());
    struct Case {
        const char* From;
        const char* To;
        const char* Reason;
    };
    const Case cases[] = {
        {"\"Longitude\": 85.3167", "\"Longitude\": -1e300", "lies beyond 180 degrees"},
        {"\"Longitude\": 85.3167", "\"Longitude\": \"85\"", "is a number of degrees"},
        {"\"Date\": \"2026-12-24\"", "\"Date\": \"2026-02-30\"", "does not exist"},
        {"\"Time\": \"12:00\"", "\"Time\": \"12.00\"", "HH:MM"},
        {"\"OffsetSeconds\": 20700", "\"OffsetSeconds\": 99999", "is not an offset"},
        {"\"Ephemeris\": \"precise\"", "\"Ephemeris\": \"exact\"", "\"model\" or \"precise\""},
        {"\"Houses\": true", "\"Houses\": 1", "true or false"},
        {"\"Name\": \"Kathmandu\"", "\"Nmae\": \"Kathmandu\"", "unknown field \"Nmae\""},
        {"\"HouseSystem\": \"placidus\"", "\"HouseSystem\": \"vedic\"",
         "the house systems are koch, placidus, regiomontanus"},
        {"\"Zodiac\": \"sidereal:lahiri\"", "\"Zodiac\": \"lahiri\"", "sidereal:lahiri"},
        {"\"true-node\"", "\"north-node\"", "no point is called north-node"},
        {"\"Orb\": 8.0", "\"Orb\": 12", "is not 0 to 10"},
        {"\"Aspect\": \"quincunx\"", "\"Aspect\": \"conjunction\"", "given twice"},
        {"\"SunOrb\": 10.0,", "", "no \"SunOrb\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.To);
        std::string bad = text;
        const std::size_t at = bad.find(c.From);
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, std::string(c.From).size(), c.To);
        const Result<ChartFileContents> read = ParseJsonChartFile(bad);
        ASSERT_TRUE(read) << read.Reason();
        EXPECT_EQ(read->Charts.size(), TableOfCharts().size() - 1);
        ASSERT_EQ(read->Refused.size(), 1u);
        EXPECT_NE(read->Refused[0].Text.find("chart 2: "), std::string::npos)
            << read->Refused[0].Text;
        EXPECT_NE(read->Refused[0].Text.find(c.Reason), std::string::npos) << read->Refused[0].Text;
        // The line where the second chart's object opens.
        const std::size_t second = bad.find("\n    {", bad.find("\n    {") + 1);
        const int line =
            static_cast<int>(std::count(bad.begin(), bad.begin() + second + 1, '\n')) + 1;
        EXPECT_EQ(read->Refused[0].Line, line);
    }
}

// A file of version 1 has no settings: its charts take the default ones.
TEST(ChartFileRoundTrip, VersionOneChartsTakeTheDefaultSettings) {
    std::vector<ChartEntry> charts = TableOfCharts();
    std::string text = JsonChartFileText({charts[1]});
    const std::size_t settings = text.find(",\n      \"Settings\"");
    ASSERT_NE(settings, std::string::npos);
    text.erase(settings, text.find("\n    }", settings) - settings);
    text.replace(text.find("\"Version\": 2"), 12, "\"Version\": 1");
    const Result<ChartFileContents> read = ParseJsonChartFile(text);
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 1u) << RemarksText(*read) << text;
    charts[1].Document.Settings = ChartSettings{};
    EXPECT_EQ(read->Charts[0], charts[1]);
    // A chart of version 2 without them is refused.
    text.replace(text.find("\"Version\": 1"), 12, "\"Version\": 2");
    const Result<ChartFileContents> refused = ParseJsonChartFile(text);
    ASSERT_TRUE(refused);
    ASSERT_EQ(refused->Refused.size(), 1u);
    EXPECT_NE(refused->Refused[0].Text.find("\"Settings\" is missing"), std::string::npos);
}

// A note belongs to its chart, wherever the charts stand (three on one line here): the
// first chart refused, the second noted, the third plain.
TEST(HostileChartFiles, NotesBelongToTheirChart) {
    const std::string json = JsonChartFileText({Entry("One", {2000, 1, 1, 0, 0}, 0, 0, 0),
                                                Entry("Two", {2000, 1, 1, 0, 0}, 0, 0, 0),
                                                Entry("Three", {2000, 1, 1, 0, 0}, 0, 0, 0)});
    std::string line;
    for (const char c : json) {
        if (c != '\n') line += c;
    }
    line.replace(line.find("\"Time\": \"00:00\""), 15, "\"Time\": \"00.00\"");
    const std::size_t second = line.find("\"TimeZone\": null", line.find("\"Two\""));
    line.replace(second, 16, "\"TimeZone\": \"Nowhere/At_All\"");
    const Result<ChartFileContents> read = ParseJsonChartFile(line);
    ASSERT_TRUE(read) << read.Reason();
    ASSERT_EQ(read->Charts.size(), 2u);
    ASSERT_EQ(read->Notes.size(), 1u);
    EXPECT_EQ(read->Notes[0].Chart, 0);
    EXPECT_TRUE(RemarksFor(*read, 1).Notes.empty());
    EXPECT_EQ(RemarksFor(*read, 1).Refused.size(), 1u);
    EXPECT_EQ(RemarkLine(read->Refused[0]).rfind("line 1: chart 1: ", 0), 0u);
}

// Saving over a chart file that cannot be read whole would lose what was not seen.
TEST(HostileChartFiles, SavingOverAFileReadOnlyInPartIsRefused) {
    testing::TempFolder folder;
    const std::string json = JsonChartFileText({Entry("One", {2000, 1, 1, 0, 0}, 0, 0, 0)});
    const auto path = folder.Write("zero.json", json + std::string(1, '\0') + "more charts");
    const Result<void> target = CheckChartSaveTarget(path.string());
    ASSERT_FALSE(target);
    EXPECT_NE(target.Reason().find("cannot be read whole (line "), std::string::npos)
        << target.Reason();
    // Another program's file loses no chart.
    EXPECT_TRUE(CheckChartSaveTarget(folder.Write("other.json", "{\"x\":1}\0").string()));
}

// Counts and remarks are capped, whatever the file holds.
TEST(HostileChartFiles, CountsAreCapped) {
    std::string many;
    for (std::size_t i = 0; i < kMaxChartsPerFile + 5; ++i)
        many += "#A93:A,*,*,27.9.1970,11:04,*,*\n#B93:*,49n05,8e11,1he,0\n";
    const Result<ChartFileContents> read = ParseAafChartFile(many);
    ASSERT_TRUE(read) << read.Reason();
    EXPECT_EQ(read->Charts.size(), kMaxChartsPerFile);
    ASSERT_EQ(read->Refused.size(), 1u);
    EXPECT_NE(read->Refused[0].Text.find("at most 10000 charts"), std::string::npos);

    std::string bad;
    for (int i = 0; i < 5000; ++i) bad += "#B93:*,49n05,8e11,1he,0\n";
    const Result<ChartFileContents> remarks = ParseAafChartFile(bad);
    ASSERT_TRUE(remarks);
    EXPECT_EQ(remarks->Refused.size(), kMaxRemarks);
    EXPECT_EQ(remarks->RemarksLeftOut, 5000 - kMaxRemarks);
}

long MaxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A 100 MB file is refused by its size before a byte of it is read.
TEST(HostileChartFiles, AHundredMegabytesAreNotRead) {
    testing::TempFolder folder;
    for (const char* name : {"big.json", "big.aaf"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Str() + "/" + name;
        {
            std::ofstream out(path);
            out << "#A93:";
        }
        ASSERT_EQ(::truncate(path.c_str(), 100'000'000), 0);
        const long before = MaxResidentKiB();
        const Result<ChartFileContents> read = ReadChartFile(path);
        ASSERT_FALSE(read);
        EXPECT_NE(read.Reason().find("the file is 95 MiB; at most 16 MiB are read"),
                  std::string::npos)
            << read.Reason();
        EXPECT_LT(MaxResidentKiB() - before, 20 * 1024);
    }
}

TEST(ChartFiles, ReadAndWriteByTheExtension) {
    testing::TempFolder folder;
    const std::vector<ChartEntry> charts = TableOfCharts();
    for (const char* name : {"charts.json", "charts.AAF"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Str() + "/" + name;
        ASSERT_TRUE(WriteChartFile(path, charts));
        const Result<ChartFileContents> read = ReadChartFile(path);
        ASSERT_TRUE(read) << read.Reason();
        EXPECT_EQ(read->Charts.size(), charts.size());
    }
    EXPECT_FALSE(WriteChartFile(folder.Str() + "/chart.txt", charts));
    const Result<ChartFileContents> none =
        ReadChartFile(folder.Write("empty.aaf", "\n\n").string());
    ASSERT_FALSE(none);
    EXPECT_NE(none.Reason().find("no chart in it can be read"), std::string::npos);
}

// Saving one chart over a file of several would lose the others: refused.
TEST(ChartFiles, SavingOverOtherChartsIsRefused) {
    testing::TempFolder folder;
    const std::string several = folder.Str() + "/several.json";
    ASSERT_TRUE(WriteChartFile(several, TableOfCharts()));
    const Result<void> refused = CheckChartSaveTarget(several);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("holds " + std::to_string(TableOfCharts().size()) + " charts"),
              std::string::npos)
        << refused.Reason();

    const std::string one = folder.Str() + "/one.aaf";
    ASSERT_TRUE(WriteChartFile(one, {TableOfCharts()[0]}));
    EXPECT_TRUE(CheckChartSaveTarget(one));
    EXPECT_TRUE(CheckChartSaveTarget(folder.Str() + "/new.json"));
    const std::string unreadable = folder.Write("mixed.aaf", "#B93:*,49n05,8e11,1he,0\n").string();
    EXPECT_FALSE(CheckChartSaveTarget(unreadable));
    EXPECT_EQ(ChartNameForFile("", "/a/b/Birth of Jane.json"), "Birth of Jane");
    EXPECT_EQ(ChartNameForFile("Own", "/a/b/x.aaf"), "Own");
}

// A birth chart and a second chart kept together: written as version 3 with the pair, read
// back the same; a file without a pair stays version 2; a pair is refused where it cannot
// be, and one of whose charts could not be read is not made of the other.
TEST(ChartFilePairs, ABirthChartAndASecondChartReadBackTogether) {
    const std::vector<ChartEntry> charts = {Entry("Birth", {1970, 9, 27, 11, 4}, 3600, 8.2, 49.1),
                                            Entry("Now", {2024, 4, 8, 18, 17}, 0, 2.4, 51.1)};
    for (const OuterRing ring : {OuterRing::Transits, OuterRing::Progressed, OuterRing::Synastry}) {
        const std::string text = JsonChartFileText(charts, ChartPair{1, 0, ring});
        EXPECT_NE(text.find("\"Version\": 3"), std::string::npos);
        const Result<ChartFileContents> read = ParseJsonChartFile(text);
        ASSERT_TRUE(read) << read.Reason();
        EXPECT_EQ(read->Charts, charts);
        ASSERT_TRUE(read->Pair);
        EXPECT_EQ(*read->Pair, (ChartPair{1, 0, ring}));
    }
    EXPECT_NE(JsonChartFileText(charts).find("\"Version\": 2"), std::string::npos);
    EXPECT_FALSE(ParseJsonChartFile(JsonChartFileText(charts))->Pair);

    std::string twoWithPair = JsonChartFileText(charts, ChartPair{0, 1, OuterRing::Transits});
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = twoWithPair;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string text;
        const char* reason;
    } refused[] = {
        {replaced("\"Version\": 3", "\"Version\": 2"), "unknown field \"BiWheel\""},
        {replaced("\"Outer\": 2", "\"Outer\": 3"), "\"Outer\" 3 is not a chart of the file"},
        {replaced("\"Outer\": 2", "\"Outer\": 1"), "not one twice"},
        {replaced("\"transits\"", "\"sky\""), "not transits, progressed or synastry"},
        {replaced("\"Ring\"", "\"Mode\""), "unknown field \"Mode\" in \"BiWheel\""},
    };
    for (const auto& c : refused) {
        const Result<ChartFileContents> read = ParseJsonChartFile(c.text);
        ASSERT_FALSE(read) << c.reason;
        EXPECT_NE(read.Reason().find(c.reason), std::string::npos) << read.Reason();
    }
    // A chart of the pair that cannot be read: the other is read alone, and the file says so.
    const Result<ChartFileContents> half =
        ParseJsonChartFile(replaced("\"Date\": \"2024-04-08\"", "\"Date\": \"2024-02-30\""));
    ASSERT_TRUE(half) << half.Reason();
    EXPECT_EQ(half->Charts.size(), 1u);
    EXPECT_FALSE(half->Pair);
    EXPECT_NE(RemarksText(*half).find("not kept together"), std::string::npos);

    // A pair's file may be saved over with a pair again; AAF keeps the charts alone.
    testing::TempFolder folder;
    const std::string pair = folder.Str() + "/pair.json";
    ASSERT_TRUE(WriteChartFile(pair, charts, ChartPair{0, 1, OuterRing::Synastry}));
    EXPECT_TRUE(CheckChartSaveTarget(pair));
    const std::string aaf = folder.Str() + "/pair.aaf";
    ASSERT_TRUE(WriteChartFile(aaf, charts, ChartPair{0, 1, OuterRing::Synastry}));
    const Result<ChartFileContents> exchanged = ReadChartFile(aaf);
    ASSERT_TRUE(exchanged);
    EXPECT_EQ(exchanged->Charts.size(), 2u);
    EXPECT_FALSE(exchanged->Pair);
}

}  // namespace
}  // namespace zv
