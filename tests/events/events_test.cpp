// The names of the events read both ways, the lists the companion takes, and the clock of a
// chart's zone that shows an event's moment and moves the chart to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_time.h"
#include "events/events.h"

namespace zv {
namespace {

TEST(EventNames, EveryNameReadsBackAsItsCode) {
    for (int k = 0; k < kEventKindCount; ++k) {
        const auto kind = static_cast<EventKind>(k);
        EXPECT_EQ(EventKindOfName(EventKindName(kind)), kind) << k;
    }
    for (int b = 1; b <= kBodyCount; ++b) EXPECT_EQ(EventBodyOfName(EventBodyName(b)), b) << b;
    EXPECT_EQ(EventKindsText(EventKinds::All()), "aspect,ingress,station,lunation,eclipse,return");
}

TEST(EventNames, KindListsAndTheirRefusals) {
    struct Case {
        const char* text;
        const char* kinds;  // EventKindsText of the set read, or the refusal
    };
    const std::vector<Case> cases = {
        {"all", "aspect,ingress,station,lunation,eclipse,return"},
        {"station,aspect", "aspect,station"},
        {"eclipse, lunation", "lunation,eclipse"},
        {"aspects",
         "\"aspects\" is no kind of event (aspect, ingress, station, lunation, "
         "eclipse, return or all)"},
        {"", "no kind given"},
        {"aspect,,station", "an empty kind in the list"},
        {"aspect,\nmoon",
         "\"\\x0amoon\" is no kind of event (aspect, ingress, station, "
         "lunation, eclipse, return or all)"},  // one line, whatever the bytes
    };
    for (const Case& c : cases) {
        const Result<EventKinds> read = ReadEventKinds(c.text);
        EXPECT_EQ(read ? EventKindsText(*read) : read.Reason(), c.kinds) << c.text;
    }
}

TEST(EventNames, BodyListsTakeAnyCaseAndRefuseOthers) {
    const Result<BodySet> read = ReadEventBodies("Sun,MOON, mc");
    ASSERT_TRUE(read) << read.Reason();
    BodySet expected;
    expected.set(kSun).set(kMoon).set(kMC);
    EXPECT_EQ(*read, expected);
    const Result<BodySet> refused = ReadEventBodies("pluto,earth");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Reason().rfind("\"earth\" is no body (sun, moon,", 0), 0u)
        << refused.Reason();
    EXPECT_EQ(DefaultEventBodies().count(), 11u);
    EXPECT_FALSE(DefaultEventBodies().test(kAscendant));
}

double Utc(int year, int month, int day, int hour, int minute, int second) {
    return JulianDayOf(UniversalOf(DateTime{year, month, day, hour, minute}, 0) + second);
}

// Paris across the two changes of 2024, and a fixed offset: the local time to the second,
// the clock's minute, and the chart moved to the first whole minute at or after the moment,
// with the offset in force then.
TEST(EventClock, ShowsAMomentInTheChartsZoneAndMovesTheChartThere) {
    ChartDocument paris;
    paris.ZoneName = "Europe/Paris";
    ChartDocument fixed;
    fixed.OffsetSeconds = -(3 * 3600 + 1800);
    struct Case {
        const ChartDocument* document;
        double jd;
        const char* local;  // to the second
        const char* clock;  // the clock's minute
        const char* moved;  // the date box's text of the chart moved there
        int offsetMinutes;  // in force then
    };
    const std::vector<Case> cases = {
        {&paris, Utc(2024, 3, 31, 0, 58, 29), "31/03/2024 01.58.29", "31/03/2024 01.58",
         "31/03/2024 01.59", 60},
        {&paris, Utc(2024, 3, 31, 0, 59, 30), "31/03/2024 01.59.30", "31/03/2024 01.59",
         "31/03/2024 03.00", 120},
        {&paris, Utc(2024, 10, 27, 0, 30, 0), "27/10/2024 02.30.00", "27/10/2024 02.30",
         "27/10/2024 02.30", 120},
        {&paris, Utc(2024, 10, 27, 1, 30, 0), "27/10/2024 02.30.00", "27/10/2024 02.30",
         "27/10/2024 02.30", 60},
        {&fixed, Utc(2024, 1, 1, 1, 59, 59) + 0.6 / 86400, "31/12/2023 22.30.00",
         "31/12/2023 22.30", "31/12/2023 22.30", -210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        const EventClock clock(*c.document);
        EXPECT_EQ(clock.LocalText(c.jd), c.local);
        EXPECT_EQ(FormatDateText(clock.LocalMinuteAt(c.jd)), c.clock);
        const Result<ChartDocument> moved = DocumentAt(*c.document, c.jd);
        ASSERT_TRUE(moved) << moved.Reason();
        EXPECT_EQ(FormatDateText(moved->Local), c.moved);
        EXPECT_EQ(moved->OffsetSeconds, c.offsetMinutes * 60);
        EXPECT_EQ(moved->ZoneName, c.document->ZoneName);
        // The chart moved there shows the event: it lies in the minute before the chart's.
        EXPECT_LT(c.jd, NextEventsAfter(*moved));
        EXPECT_GT(c.jd, EarlierEventsBefore(*moved));
    }
    EXPECT_EQ(EventClock::UtcText(Utc(2024, 3, 20, 3, 6, 24) + 0.4 / 86400),
              "2024-03-20T03:06:24Z");
    EXPECT_EQ(EventClock::UtcText(kFirstEventDay), "0001-01-01T00:00:00Z");
    const Result<ChartDocument> beyond = DocumentAt(fixed, kLastEventDay + 1);
    EXPECT_FALSE(beyond);
}

}  // namespace
}  // namespace zv
