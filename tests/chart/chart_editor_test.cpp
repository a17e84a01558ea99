// The chart editor: every user action on a document, what it changes, what it refuses, and
// the texts of the boxes that show it.
#include "chart/chart_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/load_error.h"
#include "tests/support/reference_data.h"

namespace zv {
namespace {

const ReferenceData& Data() {
    return testing::AssetsData();
}

ChartDocument InParis(DateTime local) {
    ChartDocument document;
    document.ZoneName = "Europe/Paris";
    if (!SetLocalTime(document, local, Fold::First)) std::abort();
    return document;
}

CityRecord Town(const char* name, const char* zone, double latitude, double longitude) {
    CityRecord record;
    record.Shown.Name = name;
    record.Shown.Country = "Testland";
    record.Shown.Zone = zone;
    record.Shown.Latitude = latitude;
    record.Shown.Longitude = longitude;
    return record;
}

// A typed text stays as typed; another box's text changes only with its own value.
TEST(ChartEditor, BoxTextsFollowTheValuesInForce) {
    ChartEditor editor(Data());
    EXPECT_EQ(editor.TextOf(Box::Date), "21/03/1990 12.00");
    EXPECT_EQ(editor.TextOf(Box::Zone), "1");
    EXPECT_EQ(editor.TextOf(Box::Longitude), " 2.4");
    EXPECT_EQ(editor.TextOf(Box::Latitude), " 51.05");

    const EditResult lat = editor.Type(Box::Latitude, "51,30", Reading::Leading);  // a comma
    ASSERT_TRUE(lat) << lat.Reason();
    EXPECT_EQ(lat->Changed, Changes(Change::Place));
    EXPECT_DOUBLE_EQ(editor.Document().LatitudeDegrees, 51.5);
    EXPECT_EQ(editor.TextOf(Box::Latitude), "51,30");
    EXPECT_TRUE(editor.Shows(Box::Latitude, "51,30"));
    EXPECT_FALSE(editor.Shows(Box::Latitude, " 51.30"));

    ASSERT_TRUE(editor.Type(Box::Longitude, "-73.58", Reading::Leading));
    EXPECT_EQ(editor.TextOf(Box::Latitude), "51,30");  // untouched by the longitude
    EXPECT_DOUBLE_EQ(editor.Document().LongitudeDegrees, -(73 + 58 / 60.0));

    ASSERT_TRUE(editor.Type(Box::Date, "1/4/1991 9.05", Reading::Leading));
    EXPECT_EQ(editor.TextOf(Box::Date), "1/4/1991 9.05");
    EXPECT_EQ(editor.Document().Local, (DateTime{1991, 4, 1, 9, 5}));
    // A step writes the date as the date box writes it.
    ASSERT_TRUE(editor.Step(TimeUnit::Day, +1));
    EXPECT_EQ(editor.TextOf(Box::Date), "02/04/1991 09.05");

    // A named zone's box shows the offset in force; a fixed offset keeps its text as typed.
    ASSERT_TRUE(editor.Type(Box::Zone, "europe/paris", Reading::Leading));
    EXPECT_EQ(editor.Document().ZoneName, "Europe/Paris");
    EXPECT_EQ(editor.TextOf(Box::Zone), "2");
    EXPECT_EQ(editor.ZoneDescription().rfind("Europe/Paris: CEST, +2:00, summer time", 0), 0u)
        << editor.ZoneDescription();
    const EditResult same = editor.Type(Box::Zone, "2", Reading::Leading);  // keeps the zone
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->Changed.Empty());
    EXPECT_EQ(editor.Document().ZoneName, "Europe/Paris");
    ASSERT_TRUE(editor.Type(Box::Zone, "5.30", Reading::Leading));
    EXPECT_EQ(editor.TextOf(Box::Zone), "5.30");
    EXPECT_EQ(editor.Document().ZoneName, "");
    EXPECT_EQ(editor.ZoneDescription(), "+5:30, a fixed offset");
}

// A refused action changes nothing: not the document, not a box's text, not the chart.
TEST(ChartEditor, ARefusalChangesNothing) {
    struct Case {
        const char* name;
        std::function<EditResult(ChartEditor&)> act;
        const char* reason;
        DateTime start{1990, 3, 21, 12, 0};
    };
    MapPoint edge{179.5f, 45};
    const Case cases[] = {
        {"a date that does not exist",
         [](ChartEditor& e) { return e.Type(Box::Date, "31/02/1990 12.00", Reading::Leading); },
         "day 31 does not exist in February 1990"},
        {"a latitude beyond the pole",
         [](ChartEditor& e) { return e.Type(Box::Latitude, "95", Reading::Leading); },
         "95 lies beyond 90 degrees north or south"},
        {"a zone beyond 14 hours",
         [](ChartEditor& e) { return e.Type(Box::Zone, "15", Reading::Leading); },
         "15 is not a time zone (-14.00 to +14.00)"},
        {"a zone tzdata lacks",
         [](ChartEditor& e) { return e.Type(Box::Zone, "Europe/Pari", Reading::Leading); },
         "no time zone is called Europe/Pari"},
        {"a longitude that is none",
         [](ChartEditor& e) { return e.Type(Box::Longitude, "2.4x", Reading::Leading); },
         "not a longitude"},
        {"a companion's value with a blank around it, though a box would show it so",
         [](ChartEditor& e) { return e.Type(Box::Longitude, " 2.4", Reading::Whole); },
         "a blank before or after the value does not belong in it"},
        {"a step beyond the calendar", [](ChartEditor& e) { return e.Step(TimeUnit::Day, +1); },
         "the calendar ends with the year 9999", DateTime{9999, 12, 31, 12, 0}},
        {"a nudge beyond the map's edge", [&edge](ChartEditor& e) { return e.Nudge(1, edge); },
         "the place is at the map's edge"},
        {"an offset beyond 14 hours", [](ChartEditor& e) { return e.SetFixedOffset(15 * 3600); },
         "+15:00 is not a time zone (-14:00 to +14:00)"},
        {"a document with a place beyond the pole",
         [](ChartEditor& e) {
             ChartDocument bad;
             bad.LatitudeDegrees = 91;
             return e.Open(bad, "Bad", true);
         },
         "the latitude lies beyond 90 degrees north or south"},
    };
    for (const Case& c : cases) {
        ChartDocument start;
        start.Local = c.start;
        ChartEditor editor(Data(), start);
        const std::string texts[] = {editor.TextOf(Box::Date), editor.TextOf(Box::Zone),
                                     editor.TextOf(Box::Longitude), editor.TextOf(Box::Latitude)};
        const EditResult done = c.act(editor);
        ASSERT_FALSE(done) << c.name;
        EXPECT_NE(done.Reason().find(c.reason), std::string::npos)
            << c.name << ": " << done.Reason();
        EXPECT_EQ(editor.Document(), start) << c.name;
        EXPECT_EQ(editor.TextOf(Box::Date), texts[0]) << c.name;
        EXPECT_EQ(editor.TextOf(Box::Zone), texts[1]) << c.name;
        EXPECT_EQ(editor.TextOf(Box::Longitude), texts[2]) << c.name;
        EXPECT_EQ(editor.TextOf(Box::Latitude), texts[3]) << c.name;
        EXPECT_EQ(editor.Name(), "") << c.name;
        EXPECT_EQ(editor.CurrentChart().Input.JulianDayUT, InputOf(start).JulianDayUT) << c.name;
    }
}

// A time that came twice is refused with both readings until a reading is chosen; the
// instant steps evenly across the change, and each step says when the offset changed.
TEST(ChartEditor, ATimeThatCameTwiceAndStepsAcrossSummerTime) {
    ChartEditor editor(Data(), InParis({2026, 10, 24, 12, 0}));
    const EditResult asked = editor.Type(Box::Date, "25/10/2026 02.30", Reading::Leading);
    ASSERT_FALSE(asked);
    ASSERT_TRUE(asked.Error().Twice);
    EXPECT_EQ(asked.Error().Twice->First.OffsetSeconds, 7200);
    EXPECT_EQ(editor.Document().Local, (DateTime{2026, 10, 24, 12, 0}));
    const EditResult chosen =
        editor.Type(Box::Date, "25/10/2026 02.30", Reading::Leading, Fold::First);
    ASSERT_TRUE(chosen) << chosen.Reason();
    EXPECT_EQ(chosen->Changed, Changes(Change::Moment));

    const double before = editor.CurrentChart().Input.JulianDayUT;
    const EditResult next = editor.Step(TimeUnit::Hour, +1);  // 02.30 CEST to 02.30 CET
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Changed, Change::Moment | Change::Zone);
    EXPECT_EQ(editor.TextOf(Box::Date), "25/10/2026 02.30");
    EXPECT_EQ(editor.TextOf(Box::Zone), "1");
    EXPECT_NEAR(editor.CurrentChart().Input.JulianDayUT - before, 1 / 24.0, 1e-9);
    const EditResult after = editor.Step(TimeUnit::Hour, +1);
    EXPECT_EQ(after->Changed, Changes(Change::Moment));

    // A local time in another zone at once, as the companion's --tz and --date give it.
    const EditResult there = editor.SetLocalTimeIn({2026, 3, 29, 2, 30}, "Europe/Paris");
    ASSERT_FALSE(there);
    EXPECT_EQ(there.Reason(),
              "29/03/2026 02.30 does not exist in Europe/Paris: the clocks jumped from 02.00 to "
              "03.00");
    ASSERT_TRUE(editor.SetLocalTimeIn({2026, 7, 1, 9, 0}, "Asia/Kathmandu"));
    EXPECT_EQ(editor.TextOf(Box::Zone), "5.45");
}

// The map writes even degrees as the map writes them and, with the atlas, keeps the clock
// time in the nearest town's zone; a nudge starts from what the boxes show; a town brings its
// coordinates, name and zone.
TEST(ChartEditor, MapNudgesAndTowns) {
    const Atlas atlas({Town("Zurich", "Europe/Zurich", 47.36667, 8.55),
                       Town("Kathmandu", "Asia/Kathmandu", 27.70169, 85.3206)});
    ChartEditor editor(Data(), InParis({2026, 7, 1, 12, 0}));

    const EditResult click = editor.MoveToMapPoint(90 + 43, 45 - 14, &atlas);  // 86 E, 28 N
    ASSERT_TRUE(click);
    EXPECT_EQ(editor.TextOf(Box::Longitude), "86");
    EXPECT_EQ(editor.TextOf(Box::Latitude), "28");
    EXPECT_EQ(editor.Document().ZoneName, "Asia/Kathmandu");
    EXPECT_EQ(editor.Document().Local, (DateTime{2026, 7, 1, 12, 0}));  // the clock stays
    EXPECT_EQ(editor.Document().OffsetSeconds, 5 * 3600 + 45 * 60);
    EXPECT_EQ(click->Changed, Change::Zone | Change::Place);

    ASSERT_TRUE(editor.Type(Box::Longitude, "2.4", Reading::Leading));
    MapPoint point = editor.NudgeStart();
    EXPECT_FLOAT_EQ(point.X, 91.2f);
    ASSERT_TRUE(editor.Nudge(1, point));
    EXPECT_EQ(editor.TextOf(Box::Longitude), "4");
    EXPECT_DOUBLE_EQ(editor.Document().LongitudeDegrees, 4);

    const City& zurich = atlas[0];
    const EditResult picked = editor.PickTown(zurich);
    ASSERT_TRUE(picked);
    EXPECT_EQ(editor.Document().ZoneName, "Europe/Zurich");
    EXPECT_EQ(editor.Document().Local, (DateTime{2026, 7, 1, 12, 0}));  // the clock stays
    EXPECT_DOUBLE_EQ(editor.Document().LongitudeDegrees, 8.55);
    EXPECT_EQ(editor.TextOf(Box::Longitude), " 8.33");
    EXPECT_EQ(editor.Document().PlaceName, "Zurich, Testland");
    // A box that still shows the town's minutes keeps its place.
    ASSERT_TRUE(editor.Type(Box::Longitude, "8.33", Reading::Leading));
    EXPECT_DOUBLE_EQ(editor.Document().LongitudeDegrees, 8.55);
    EXPECT_EQ(editor.Document().PlaceName, "Zurich, Testland");

    // A clock time that came twice in the town's zone asks first; one that never came there
    // takes the place and keeps the zone.
    ASSERT_TRUE(editor.SetLocalTimeIn({2026, 10, 25, 2, 30}, "Asia/Kathmandu"));
    const EditResult twice = editor.PickTown(zurich);
    ASSERT_FALSE(twice);
    ASSERT_TRUE(twice.Error().Twice);
    EXPECT_EQ(editor.Document().ZoneName, "Asia/Kathmandu");
    ASSERT_TRUE(editor.PickTown(zurich, Fold::Second));
    EXPECT_EQ(editor.Document().OffsetSeconds, 3600);
    ASSERT_TRUE(editor.SetLocalTimeIn({2026, 3, 29, 2, 30}, "Asia/Kathmandu"));
    const EditResult never = editor.PickTown(zurich);
    ASSERT_TRUE(never);
    EXPECT_EQ(editor.Document().ZoneName, "Asia/Kathmandu");
    EXPECT_NE(never->ZoneNote.find("does not exist in Europe/Zurich"), std::string::npos);
    EXPECT_NE(never->ZoneNote.find("; the zone stays"), std::string::npos);
}

// An opened chart replaces everything; one without settings keeps the editor's own.
TEST(ChartEditor, OpenReplacesTheDocument) {
    ChartEditor editor(Data());
    ASSERT_TRUE(editor.SetOption(DisplayOption::Houses, true));
    ASSERT_TRUE(editor.SetEphemeris(EphemerisChoice::Precise));
    ASSERT_TRUE(editor.Type(Box::Latitude, "40N43", Reading::Leading));
    ChartDocument file = InParis({1970, 9, 27, 11, 4});
    file.LatitudeDegrees = 48.85;

    const EditResult aaf = editor.Open(file, "Birth", false);
    ASSERT_TRUE(aaf);
    EXPECT_EQ(aaf->Changed, Changes::All());
    EXPECT_EQ(editor.Name(), "Birth");
    EXPECT_TRUE(editor.Document().Options.Houses);
    EXPECT_EQ(editor.Document().Ephemeris, EphemerisChoice::Precise);
    EXPECT_EQ(editor.TextOf(Box::Latitude), " 48.51");
    EXPECT_EQ(editor.TextOf(Box::Date), "27/09/1970 11.04");
    EXPECT_EQ(editor.CurrentChart().Ephemeris, EphemerisChoice::Precise);

    ASSERT_TRUE(editor.Open(file, "Birth", true));
    EXPECT_EQ(editor.Document(), file);
    EXPECT_EQ(editor.CurrentChart().Ephemeris, EphemerisChoice::Model);
    EXPECT_EQ(editor.SetName("Birth")->Changed, Changes());
    EXPECT_EQ(editor.SetName("Saved")->Changed, Changes(Change::Name));
}

// The chart is the document's as it is now, however many changes came before it was asked for.
TEST(ChartEditor, TheChartFollowsTheDocument) {
    ChartEditor editor(Data());
    ASSERT_TRUE(editor.Step(TimeUnit::Hour, +1));
    ASSERT_TRUE(editor.Type(Box::Longitude, "-73.58", Reading::Leading));
    ASSERT_TRUE(editor.SetEphemeris(EphemerisChoice::Precise));
    Chart expected;
    editor.Sources().Compute(editor.Document(), expected);
    const Chart& chart = editor.CurrentChart();
    EXPECT_EQ(chart.Input.JulianDayUT, expected.Input.JulianDayUT);
    EXPECT_EQ(chart.Input.LongitudeDegrees, expected.Input.LongitudeDegrees);
    EXPECT_EQ(chart.Ephemeris, EphemerisChoice::Precise);
    for (int i = 1; i <= kBodyCount; ++i)
        EXPECT_EQ(chart.Result.Bodies[i].Longitude, expected.Result.Bodies[i].Longitude) << i;
}

// Each vocabulary reads both ways, and a name that is not one is refused with the names.
TEST(Vocabulary, EveryNameReadsBackToItsCode) {
    for (const DisplayOptionName& entry : kDisplayOptionNames) {
        EXPECT_EQ(DisplayOptionOfKey(entry.Key), entry.Option);
        EXPECT_EQ(DisplayOptionOfSwitch(entry.Switch), entry.Option);
        EXPECT_EQ(&NameOf(entry.Option), &entry);
        DisplayOptions options;
        SetOn(options, entry.Option, !(options.*entry.Member));
        EXPECT_NE(options, DisplayOptions{}) << entry.Key;
        EXPECT_EQ(IsOn(options, entry.Option), options.*entry.Member);
    }
    for (const auto& entry : kEphemerisNames)
        EXPECT_EQ(ReadEphemerisName(EphemerisName(entry.Value)), entry.Value);
    for (const auto& entry : HouseSystemTerms())
        EXPECT_EQ(ReadHouseSystemKey(HouseSystemKey(entry.Value)), entry.Value);
    for (const auto& entry : ZodiacTerms())
        EXPECT_EQ(ReadZodiacName(ZodiacName(entry.Value)), entry.Value);
    for (const auto& entry : PointTerms())
        EXPECT_EQ(ReadPointList(PointListText(PointBit(entry.Value))), PointBit(entry.Value));
    for (const auto& entry : kFoldNames) EXPECT_EQ(ReadFold(NameOfFold(entry.Value)), entry.Value);
    for (const auto& entry : kTimeUnitNames) {
        EXPECT_EQ(TimeUnitOfShort(entry.Short), entry.Unit);
        EXPECT_EQ(&NamesOf(entry.Unit), &entry);
    }
    EXPECT_EQ(ReadEphemerisName("Precise").Reason(), "not model or precise");
    EXPECT_EQ(ReadFold("third").Reason(), "not first or second");
    EXPECT_EQ(ReadHouseSystemKey("Koch").Reason(),
              "no house system is called Koch; the house systems are koch, placidus, "
              "regiomontanus, campanus, equal, whole-sign, porphyry, alcabitius, topocentric, "
              "morinus or meridian");
    EXPECT_FALSE(DisplayOptionOfKey("ascmc"));
}

}  // namespace
}  // namespace zv
