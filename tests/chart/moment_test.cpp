// The document's moment in its zone: the offsets real clocks kept, times that came twice or
// never, the held hour button across summer time, moves between zones.

#include "chart/moment.h"

#include <gtest/gtest.h>

#include <vector>

#include "chart/restored_start.h"
#include "chart/texts.h"

namespace zv {
namespace {

ChartDocument InZone(const char* zone, DateTime local = {2026, 7, 1, 12, 0}) {
    ChartDocument document;
    document.ZoneName = zone;
    EXPECT_TRUE(SetLocalTime(document, local, Fold::First)) << zone;
    return document;
}

// The measured reference cases: a local time and zone, and the offset its clocks kept.
TEST(Moment, OffsetsTheClocksKept) {
    struct Case {
        DateTime local;
        const char* zone;
        std::int32_t offset;       // seconds; 0 where the time is refused
        const char* abbreviation;  // of the offset; or the start of the refusal
    } const cases[] = {
        {{1943, 7, 1, 12, 0}, "Asia/Kolkata", 6 * 3600 + 30 * 60, "+0630"},  // war time
        {{1944, 6, 6, 12, 0}, "Europe/London", 2 * 3600, "BDST"},            // double summer time
        {{1990, 3, 21, 12, 0}, "Europe/Paris", 1 * 3600, "CET"},
        {{2026, 12, 24, 12, 0}, "Asia/Kathmandu", 5 * 3600 + 45 * 60, "+0545"},
        {{1918, 7, 1, 12, 0}, "America/New_York", -4 * 3600, "EDT"},
        {{2026, 1, 1, 12, 0}, "Pacific/Chatham", 13 * 3600 + 45 * 60, "+1345"},
        {{1880, 1, 1, 12, 0}, "Europe/Paris", 10 * 60 + 40, "LMT"},  // the place's (2°40′ E)
        {{2040, 7, 1, 12, 0}, "Europe/Paris", 2 * 3600, "CEST"},     // after tzdata's last year
        {{2026, 10, 25, 2, 30},
         "Europe/Paris",
         0,
         "25/10/2026 02.30 occurs twice in Europe/Paris: first at +2:00 (CEST), then at +1:00 "
         "(CET)"},
        {{2026, 3, 29, 2, 30},
         "Europe/Paris",
         0,
         "29/03/2026 02.30 does not exist in Europe/Paris: the clocks jumped from 02.00 to 03.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << FormatDateText(c.local) << " " << c.zone);
        ChartDocument document;
        document.ZoneName = c.zone;
        const MomentResult set = SetLocalTime(document, c.local, Fold::Ask);
        if (c.offset == 0) {
            ASSERT_FALSE(set);
            EXPECT_EQ(set.Reason(), c.abbreviation);
            EXPECT_EQ(document.Local, ChartDocument{}.Local);  // unchanged
            continue;
        }
        ASSERT_TRUE(set) << set.Reason();
        EXPECT_EQ(document.OffsetSeconds, c.offset);
        // What the ephemeris takes: the local time less the offset, as a Julian day UT.
        EXPECT_NEAR((InputOf(document).JulianDayUT - JulianDayOf(UniversalOf(c.local, 0))) * 86400,
                    -c.offset, 1e-4);
        const std::optional<ZoneReading> reading = ZoneReadingOf(document);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->Abbreviation, c.abbreviation);
    }
}

TEST(Moment, ATimeThatCameTwiceTakesTheReadingChosen) {
    ChartDocument document;
    document.ZoneName = "Europe/Paris";
    const MomentResult asked = SetLocalTime(document, {2026, 10, 25, 2, 30}, Fold::Ask);
    ASSERT_FALSE(asked);
    ASSERT_TRUE(asked.Error().Twice);
    const TwiceReadings& twice = *asked.Error().Twice;
    EXPECT_EQ(twice.Zone, "Europe/Paris");
    EXPECT_EQ(ReadingLabel(twice.Local, twice.First), "02.30 CEST (+2:00)");
    EXPECT_EQ(ReadingLabel(twice.Local, twice.Second), "02.30 CET (+1:00)");

    ASSERT_TRUE(SetLocalTime(document, {2026, 10, 25, 2, 30}, Fold::First));
    EXPECT_EQ(document.OffsetSeconds, 7200);
    EXPECT_EQ(ZoneDescription(document), "Europe/Paris, CEST, +2:00");
    ASSERT_TRUE(SetLocalTime(document, {2026, 10, 25, 2, 30}, Fold::Second));
    EXPECT_EQ(document.OffsetSeconds, 3600);
    EXPECT_EQ(ZoneDescription(document), "Europe/Paris, CET, +1:00");

    // A fixed offset knows no summer time: every clock time is one moment.
    ChartDocument fixed;
    ASSERT_TRUE(SetLocalTime(fixed, {2026, 3, 29, 2, 30}, Fold::Ask));
    EXPECT_EQ(fixed.OffsetSeconds, 3600);
    EXPECT_EQ(ZoneDescription(fixed), "+1:00");
    EXPECT_FALSE(SetLocalTime(fixed, {2026, 2, 30, 2, 30}, Fold::Ask));
}

// Held across a change of the clocks, the hour button moves the moment one hour a step,
// never jumping or repeating, while the clock shows the jump or the repeated hour.
TEST(Moment, HeldHourButtonAcrossSummerTime) {
    struct Case {
        DateTime start;
        int direction;
        std::vector<const char*> clocks;  // after each step
    } const cases[] = {
        {{2026, 3, 29, 0, 0}, +1, {"01.00", "03.00", "04.00"}},
        {{2026, 10, 25, 0, 0}, +1, {"01.00", "02.00", "02.00", "03.00"}},
        {{2026, 10, 25, 4, 0}, -1, {"03.00", "02.00", "02.00", "01.00"}},
        {{2026, 3, 29, 4, 0}, -1, {"03.00", "01.00", "00.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << FormatDateText(c.start) << " " << c.direction);
        ChartDocument document = InZone("Europe/Paris", c.start);
        for (const char* clock : c.clocks) {
            const UniversalSeconds before = UniversalOf(document);
            ASSERT_TRUE(StepDocument(document, TimeUnit::Hour, c.direction));
            EXPECT_EQ(UniversalOf(document) - before, 3600 * c.direction);
            EXPECT_EQ(FormatDateText(document.Local).substr(11), clock);
            // The offset is always the one in force then.
            EXPECT_EQ(ZoneReadingOf(document)->OffsetSeconds, document.OffsetSeconds);
        }
    }
    // Minutes the same way.
    ChartDocument document = InZone("Europe/Paris", {2026, 3, 29, 1, 59});
    ASSERT_TRUE(StepDocument(document, TimeUnit::Minute, +1));
    EXPECT_EQ(document.Local, (DateTime{2026, 3, 29, 3, 0}));
    EXPECT_EQ(document.OffsetSeconds, 7200);

    // At a fixed offset the clock steps as it always has.
    ChartDocument fixed;
    fixed.Local = {2026, 3, 29, 1, 0};
    ASSERT_TRUE(StepDocument(fixed, TimeUnit::Hour, +1));
    EXPECT_EQ(fixed.Local, (DateTime{2026, 3, 29, 2, 0}));
    EXPECT_EQ(fixed.OffsetSeconds, 3600);
}

TEST(Moment, CalendarStepsKeepTheClockTime) {
    // Onto a time the clocks jumped over: on by the jump.
    ChartDocument document = InZone("Europe/Paris", {2026, 3, 28, 2, 30});
    ASSERT_TRUE(StepDocument(document, TimeUnit::Day, +1));
    EXPECT_EQ(document.Local, (DateTime{2026, 3, 29, 3, 30}));
    EXPECT_EQ(document.OffsetSeconds, 7200);
    // Onto a time that came twice: the offset the document had, where it is one of the two.
    document = InZone("Europe/Paris", {2026, 10, 24, 2, 30});
    ASSERT_TRUE(StepDocument(document, TimeUnit::Day, +1));
    EXPECT_EQ(document.Local, (DateTime{2026, 10, 25, 2, 30}));
    EXPECT_EQ(document.OffsetSeconds, 7200);
    document = InZone("Europe/Paris", {2026, 10, 26, 2, 30});
    ASSERT_TRUE(StepDocument(document, TimeUnit::Day, -1));
    EXPECT_EQ(document.OffsetSeconds, 3600);
    // A month and a year take the offset in force then.
    document = InZone("Europe/Paris", {2026, 1, 31, 12, 0});
    ASSERT_TRUE(StepDocument(document, TimeUnit::Month, +1));
    EXPECT_EQ(document.Local, (DateTime{2026, 2, 28, 12, 0}));
    ASSERT_TRUE(StepDocument(document, TimeUnit::Month, +5));  // any direction > 0 is +1
    EXPECT_EQ(document.Local, (DateTime{2026, 3, 28, 12, 0}));
    EXPECT_EQ(document.OffsetSeconds, 3600);
    ASSERT_TRUE(StepDocument(document, TimeUnit::Day, +1));
    EXPECT_EQ(document.OffsetSeconds, 7200);
    ASSERT_TRUE(StepDocument(document, TimeUnit::Year, -1));
    EXPECT_EQ(document.Local, (DateTime{2025, 3, 29, 12, 0}));
    EXPECT_EQ(document.OffsetSeconds, 3600);
}

TEST(Moment, StepsEndWithTheCalendar) {
    for (const TimeUnit unit :
         {TimeUnit::Minute, TimeUnit::Hour, TimeUnit::Day, TimeUnit::Month, TimeUnit::Year}) {
        ChartDocument last = InZone("Asia/Kathmandu", {9999, 12, 31, 23, 59});
        const ChartDocument before = last;
        const Result<void> step = StepDocument(last, unit, +1);
        ASSERT_FALSE(step);
        EXPECT_EQ(step.Reason(), "the calendar ends with the year 9999");
        EXPECT_EQ(last.Local, before.Local);
        EXPECT_EQ(last.OffsetSeconds, before.OffsetSeconds);

        ChartDocument first = InZone("America/New_York", {1, 1, 1, 0, 0});
        const Result<void> back = StepDocument(first, unit, -1);
        ASSERT_FALSE(back);
        EXPECT_EQ(back.Reason(), "the calendar begins with the year 1");
    }
}

// A place moved on the map keeps the moment: the same instant in the new zone.
TEST(Moment, AnotherZoneAtTheSameInstantOrTheSameClock) {
    ChartDocument document = InZone("Europe/Paris", {1990, 3, 21, 12, 0});
    const UniversalSeconds moment = UniversalOf(document);
    ASSERT_TRUE(SetZoneKeepingInstant(document, "Asia/Kathmandu"));
    EXPECT_EQ(document.ZoneName, "Asia/Kathmandu");
    EXPECT_EQ(document.Local, (DateTime{1990, 3, 21, 16, 45}));
    EXPECT_EQ(UniversalOf(document), moment);
    ASSERT_TRUE(SetZoneKeepingInstant(document, "Europe/London"));
    EXPECT_EQ(document.Local, (DateTime{1990, 3, 21, 11, 0}));
    EXPECT_EQ(UniversalOf(document), moment);
    // Local mean time has seconds: the clock shows the nearest minute.
    document = InZone("Europe/Paris", {1880, 1, 1, 12, 0});  // 11:49:20 UT at 2°40′ E
    document.LongitudeDegrees = 2.3375;                      // Paris: 11:50:39
    ASSERT_TRUE(SettleOffsetAtPlace(document, Fold::Ask));
    EXPECT_EQ(document.OffsetSeconds, 561);
    ASSERT_TRUE(SetZoneKeepingInstant(document, "Europe/London"));  // GMT since 1847
    EXPECT_EQ(document.Local, (DateTime{1880, 1, 1, 11, 51}));
    EXPECT_FALSE(SetZoneKeepingInstant(document, "Nowhere/Atall"));
    EXPECT_EQ(document.ZoneName, "Europe/London");

    // A town picked keeps the clock time, which may then need its reading.
    ChartDocument fixed;
    fixed.Local = {2026, 10, 25, 2, 30};
    const MomentResult asked = SetZoneKeepingClock(fixed, "Europe/Paris", Fold::Ask);
    ASSERT_FALSE(asked);
    EXPECT_TRUE(asked.Error().Twice);
    EXPECT_EQ(fixed.ZoneName, "");
    ASSERT_TRUE(SetZoneKeepingClock(fixed, "europe/paris", Fold::Second));
    EXPECT_EQ(fixed.ZoneName, "Europe/Paris");
    EXPECT_EQ(fixed.OffsetSeconds, 3600);
    EXPECT_EQ(fixed.Local, (DateTime{2026, 10, 25, 2, 30}));

    SetFixedOffset(fixed, 5 * 3600 + 45 * 60);
    EXPECT_EQ(fixed.ZoneName, "");
    EXPECT_EQ(fixed.OffsetSeconds, 20700);
    EXPECT_EQ(fixed.Local, (DateTime{2026, 10, 25, 2, 30}));
}

// A new chart keeps the system's zone by name when its offset then is the clock's.
TEST(Moment, StartsInTheSystemsZone) {
    const LocalClock summer{{2026, 7, 1, 12, 0}, 7200};
    EXPECT_EQ(StartDocument(summer, "Europe/Paris").ZoneName, "Europe/Paris");
    EXPECT_EQ(StartDocument(summer, "Europe/London").ZoneName, "");  // +1 there then
    EXPECT_EQ(StartDocument(summer, "Europe/London").OffsetSeconds, 7200);
    EXPECT_EQ(StartDocument(summer, "").ZoneName, "");
    EXPECT_EQ(StartDocument(summer, "No/Such").ZoneName, "");
}

// A window that kept a named zone starts on that zone's clock as it is now, summer time or
// not; a fixed offset, or a zone this machine does not know, starts on the offset kept.
TEST(Moment, StartsInTheZoneAndPlaceKept) {
    const LocalClock now{{2026, 7, 1, 12, 0}, 0};  // noon universal time in summer
    KeptPlace paris;
    paris.OffsetSeconds = 3600;  // kept in winter
    paris.ZoneName = "Europe/Paris";
    paris.PlaceName = "Paris, Île-de-France Region, France";
    paris.LongitudeDegrees = 2.35;
    paris.LatitudeDegrees = 48.85;
    const ChartDocument named = RestoredStart(now, paris);
    EXPECT_EQ(named.ZoneName, "Europe/Paris");
    EXPECT_EQ(named.OffsetSeconds, 7200);
    EXPECT_EQ(named.Local, (DateTime{2026, 7, 1, 14, 0}));
    EXPECT_EQ(named.PlaceName, paris.PlaceName);
    EXPECT_DOUBLE_EQ(named.LatitudeDegrees, 48.85);

    for (const char* zone : {"", "Atlantis/Capital"}) {
        SCOPED_TRACE(zone);
        KeptPlace fixed = paris;
        fixed.ZoneName = zone;
        const ChartDocument document = RestoredStart(now, fixed);
        EXPECT_EQ(document.ZoneName, "");
        EXPECT_EQ(document.OffsetSeconds, 3600);
        EXPECT_EQ(document.Local, (DateTime{2026, 7, 1, 13, 0}));
    }
}

}  // namespace
}  // namespace zv
