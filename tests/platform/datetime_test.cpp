/*
 * Checks the path from typed text to a moment and back, the steps that move a moment by one unit,
 * and the day count and Julian day beneath them. Most tests run a table of cases through one
 * function, and two walk long spans day by day so that each date is also checked against its
 * neighbour. Failures are compared by their full wording, so a changed message in the calendar
 * code has to be changed here too. No state is shared between the tests.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Takes day, month, year, the order of the written date, while DateTime is filled year first.
// Tests that leave out the time get noon.
DateTime At(int d, int m, int y, int h = 12, int n = 0) {
    return DateTime{y, m, d, h, n};
}

TEST(DateText, EveryDayOfASpanRoundTripsAndFollowsTheOneBefore) {
    // Every day from 1582 to 2101, and the calendar's first and last years.
    for (const auto& [first, last] :
         {std::pair{1582, 2101}, std::pair{1, 3}, std::pair{9997, 9999}}) {
        // One minute before midnight: a day step that disturbed the clock time would show at once,
        // as a wrong time or a skipped date.
        DateTime day = At(1, 1, first, 23, 59);
        DateTime previous{};
        bool hasPrevious = false;
        while (day.Year <= last) {
            const std::string text = FormatDateText(day);
            // Ten characters of date, a space and five of time. Years below 1000 are padded with
            // zeros, so the length holds from year 1 on.
            ASSERT_EQ(text.size(), 16u);
            const Result<DateTime> back = ParseDateText(text);
            ASSERT_TRUE(back) << text << ": " << back.Reason();
            ASSERT_EQ(*back, day) << text;
            // The first day of a span has nothing before it to compare with.
            if (hasPrevious) {
                ASSERT_EQ(StepDateTime(previous, TimeUnit::Day, 1), day) << text;
                ASSERT_EQ(StepDateTime(day, TimeUnit::Day, -1), previous) << text;
            }
            previous = day;
            hasPrevious = true;
            const auto next = StepDateTime(day, TimeUnit::Day, 1);
            // Only the span that ends with 9999 leaves here, because no day follows 31/12/9999.
            // The others end when the year passes last.
            if (!next) break;
            day = *next;
        }
    }
}

TEST(DateText, Format) {
    EXPECT_EQ(FormatDateText(At(21, 3, 1990, 12, 0)), "21/03/1990 12.00");
    EXPECT_EQ(FormatDateText(At(1, 2, 3, 4, 5)), "01/02/0003 04.05");
}

TEST(DateText, ReaderAcceptsTheUsualForms) {
    // Either order of day and year is read, with "/" or "-" between the parts. A missing time
    // means 00.00 and a missing minute 0, so "21/03/1990 18" is 18.00. Seconds are taken in the
    // year-first form when they are zero.
    struct Case {
        const char* text;
        DateTime value;
    } const cases[] = {
        {"21/03/1990 12.00", At(21, 3, 1990, 12, 0)},
        {"1/3/1990 9.05", At(1, 3, 1990, 9, 5)},
        {"  21/03/1990   12.00  ", At(21, 3, 1990, 12, 0)},
        {"21-03-1990 12:30", At(21, 3, 1990, 12, 30)},
        {"21.03.1990 07.15", At(21, 3, 1990, 7, 15)},
        {"21/03/1990", At(21, 3, 1990, 0, 0)},
        {"21/03/1990 18", At(21, 3, 1990, 18, 0)},
        {"29/02/2000 23.59", At(29, 2, 2000, 23, 59)},
        {"01/01/1 00.00", At(1, 1, 1, 0, 0)},
        {"31/12/9999 23.59", At(31, 12, 9999, 23, 59)},
        {"21.03.1990", At(21, 3, 1990, 0, 0)},
        {"1990-03-21 12:00", At(21, 3, 1990, 12, 0)},
        {"1990-03-21T12:00", At(21, 3, 1990, 12, 0)},
        {"1990-3-21 9:05", At(21, 3, 1990, 9, 5)},
        {"1990/03/21", At(21, 3, 1990, 0, 0)},
        {"0990-03-21", At(21, 3, 990, 0, 0)},
        {"1990-03-21 12:00:00", At(21, 3, 1990, 12, 0)},
    };
    for (const Case& c : cases) {
        const Result<DateTime> r = ParseDateText(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.Reason();
        EXPECT_EQ(*r, c.value) << c.text;
    }
}

TEST(DateText, ReaderRefusesWithAReason) {
    // The reason for a text whose shape is wrong, such as mixed separators, a five-digit year or a
    // one-digit minute. A text of the right shape with an impossible value gets a reason that
    // names the value.
    const char* const kForm =
        "not a date and time of the form dd/mm/yyyy hh.nn or yyyy-mm-dd hh:mm";
    struct Case {
        const char* text;
        const char* reason;
    } const cases[] = {
        {"31/04/1990 12.00", "day 31 does not exist in April 1990"},
        {"29/02/1900 12.00", "day 29 does not exist in February 1900"},
        {"21/13/1990 12.00", "month 13 does not exist"},
        {"21/03/1990 25.00", "hour 25 does not exist (0 to 23)"},
        {"21/03/1990 12.60", "minute 60 does not exist (0 to 59)"},
        {"1990-02-30", "day 30 does not exist in February 1990"},
        {"21/03/1990 12:00:30", "the moment is set to the minute: leave out the seconds (:30)"},
        {"21/03/1990 12.00:00", kForm},
        {"1990-03-21 12:00 x", kForm},
        {"19900-03-21", kForm},
        {"1990-03/21", kForm},
        {"21/03/1990T12:00x", kForm},
        {"21/03/0000 12.00", "year 0 is outside 1 to 9999"},
        {"00/03/1990 12.00", "day 0 does not exist in March 1990"},
        {"21/03/19901 12.00", kForm},
        {"21/03-1990 12.00", kForm},
        {"21/03/1990 12.5", kForm},
        {"21/03/199012.00", kForm},
        {"%$#garbage!!xyz1", kForm},
        {"", kForm},
    };
    for (const Case& c : cases) {
        const Result<DateTime> r = ParseDateText(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.Reason(), c.reason) << c.text;
    }
}

TEST(CalendarSteps, UnitsCarryAndClamp) {
    // Minutes, hours and days carry into the larger units. Months and years keep the day where
    // they can and otherwise take the month's last: 31 January plus a month is 28 February in 1990
    // and 29 February in 1992. An hour back from 1 March 1900 lands on the 28th, since 1900 is no
    // leap year.
    struct Case {
        DateTime from;
        TimeUnit unit;
        int direction;
        DateTime to;
    } const cases[] = {
        {At(21, 3, 1990, 12, 0), TimeUnit::Minute, 1, At(21, 3, 1990, 12, 1)},
        {At(31, 12, 1999, 23, 30), TimeUnit::Hour, 1, At(1, 1, 2000, 0, 30)},
        {At(1, 3, 2000, 0, 0), TimeUnit::Minute, -1, At(29, 2, 2000, 23, 59)},
        {At(1, 3, 1900, 0, 30), TimeUnit::Hour, -1, At(28, 2, 1900, 23, 30)},
        {At(31, 1, 1990), TimeUnit::Month, 1, At(28, 2, 1990)},
        {At(31, 1, 1992), TimeUnit::Month, 1, At(29, 2, 1992)},
        {At(28, 2, 1990), TimeUnit::Month, 1, At(28, 3, 1990)},  // a clamped day stays
        {At(31, 3, 1990), TimeUnit::Month, -1, At(28, 2, 1990)},
        {At(15, 12, 1990), TimeUnit::Month, 1, At(15, 1, 1991)},
        {At(15, 1, 1991), TimeUnit::Month, -1, At(15, 12, 1990)},
        {At(29, 2, 1996), TimeUnit::Year, 1, At(28, 2, 1997)},
        {At(29, 2, 2000), TimeUnit::Year, -1, At(28, 2, 1999)},
        {At(31, 12, 1990, 23, 59), TimeUnit::Day, 1, At(1, 1, 1991, 23, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatDateText(c.from));
        EXPECT_EQ(StepDateTime(c.from, c.unit, c.direction), c.to);
    }
}

TEST(CalendarSteps, StopAtTheEndsOfTheCalendar) {
    for (const TimeUnit unit :
         {TimeUnit::Day, TimeUnit::Month, TimeUnit::Year, TimeUnit::Hour, TimeUnit::Minute}) {
        // From the very last minute a step of any unit leaves the calendar, and likewise backwards
        // from the very first. The step fails and is not clamped to the end.
        const Result<DateTime> after = StepDateTime(At(31, 12, 9999, 23, 59), unit, 1);
        ASSERT_FALSE(after) << static_cast<int>(unit);
        EXPECT_EQ(after.Reason(), "the calendar ends with the year 9999");
        const Result<DateTime> before = StepDateTime(At(1, 1, 1, 0, 0), unit, -1);
        ASSERT_FALSE(before) << static_cast<int>(unit);
        EXPECT_EQ(before.Reason(), "the calendar begins with the year 1");
    }
    // The last minute and the last year can themselves be reached; only going past them fails.
    EXPECT_EQ(StepDateTime(At(31, 12, 9999, 23, 58), TimeUnit::Minute, 1),
              At(31, 12, 9999, 23, 59));
    EXPECT_EQ(StepDateTime(At(15, 12, 9998), TimeUnit::Year, 1), At(15, 12, 9999));
}

// The one calendar: fixed points, every day of a span and its neighbours, the refusals.
TEST(Calendar, DaysFromCivilAndBack) {
    // Days count from 1970-01-01 as 0 and are negative before it: 1950 lies 20 years of 365 days
    // and 5 leap days earlier, so -7305. Year 0 is the year before year 1, hence -719163 next to
    // -719162.
    struct Case {
        CivilDate date;
        std::int64_t days;
    } const cases[] = {
        {{1970, 1, 1}, 0},      {{1969, 12, 31}, -1},      {{2000, 3, 1}, 11017},
        {{1950, 1, 1}, -7305},  {{1, 1, 1}, -719162},      {{9999, 12, 31}, 2932896},
        {{0, 12, 31}, -719163}, {{1582, 10, 15}, -141427},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.date.Year << "-" << c.date.Month << "-" << c.date.Day);
        EXPECT_EQ(DaysFromCivil(c.date), c.days);
        EXPECT_EQ(CivilFromDays(c.days), c.date);
    }
    // Every day from 1 BC to AD 2401 follows the one before, and reads back.
    CivilDate previous = CivilFromDays(*DaysFromCivil({-1, 12, 31}));
    for (std::int64_t day = *DaysFromCivil({0, 1, 1}); day <= *DaysFromCivil({2401, 12, 31});
         ++day) {
        const CivilDate date = CivilFromDays(day);
        ASSERT_EQ(DaysFromCivil(date), day);
        // Either the day goes up by one within a month, or a new month starts on day 1 after the
        // last day of the old one. The walk thus checks DaysInMonth against the day count as well,
        // and leaves no gap in 1582.
        const bool nextDay = date.Day == previous.Day + 1 && date.Month == previous.Month &&
                             date.Year == previous.Year;
        const bool nextMonth =
            date.Day == 1 && previous.Day == DaysInMonth(previous.Year, previous.Month) &&
            (date.Month == previous.Month + 1 ||
             (date.Month == 1 && previous.Month == 12 && date.Year == previous.Year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << day;
        previous = date;
    }
    for (const auto& [date, reason] :
         {std::pair{CivilDate{1990, 2, 29}, "day 29 does not exist in February 1990"},
          std::pair{CivilDate{1900, 2, 29}, "day 29 does not exist in February 1900"},
          std::pair{CivilDate{1990, 13, 1}, "month 13 does not exist"},
          std::pair{CivilDate{1990, 0, 1}, "month 0 does not exist"},
          std::pair{CivilDate{1990, 4, 0}, "day 0 does not exist in April 1990"}}) {
        const Result<std::int64_t> days = DaysFromCivil(date);
        ASSERT_FALSE(days) << reason;
        EXPECT_EQ(days.Reason(), reason);
    }
    // Divisible by 400, so a leap year, unlike 1900 above.
    EXPECT_TRUE(DaysFromCivil({2000, 2, 29}));
}

TEST(Calendar, JulianDayOfAMoment) {
    // The Julian day is 2440587.5 plus the seconds over 86400. For 946728000 that is 10957.5 days,
    // which gives 2451545.0.
    struct Case {
        std::int64_t seconds;  // since 1970-01-01 00:00
        double julianDay;
    } const cases[] = {
        {0, 2440587.5},
        {946728000, 2451545.0},              // 2000 January 1, 12:00 (J2000)
        {-631152000, 2433282.5},             // 1950 January 1, 0h
        {-62135596800, 1721425.5},           // AD 1 January 1, 0h
        {-1, 2440587.5 - 1 / 86400.0},       // a second before 1970
        {638017200, 2447971.5 + 11 / 24.0},  // 1990 March 21, 11:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // To the nearest double where the Julian day is a whole number of half days, and
        // within 20 microseconds otherwise.
        EXPECT_NEAR(JulianDayOf(c.seconds), c.julianDay, 2e-5 / 86400);
    }
    EXPECT_EQ(JulianDayOf(946728000), 2451545.0);
}

// The minutes stand as hundredths and not as a fraction of an hour: 14:35 is 14.35, not 14.58. The
// comparison allows for the rounding of such decimals.
TEST(ClockTime, HoursDotMinutes) {
    EXPECT_DOUBLE_EQ(ClockTimeOf(At(1, 1, 2000, 9, 5)), 9.05);
    EXPECT_DOUBLE_EQ(ClockTimeOf(At(1, 1, 2000, 14, 35)), 14.35);
}

}  // namespace
}  // namespace zv
