/*
 * Checks, writes, reads and steps calendar moments, and reads the system's local clock.
 * ParseDateText first settles the shape of the text and then leaves the question whether the
 * moment exists to CheckDateTime. StepDateTime counts days, hours and minutes as minutes from the
 * calendar's start, while months and years change the date's own numbers and then shorten the day
 * where needed.
 */
#include "platform/datetime.h"

#include <cstdio>
#include <ctime>

namespace zv {
namespace {

// Reads 1 to maxDigits digits at text[i]; returns -1 when there is no digit there.
int ReadDigits(std::string_view text, std::size_t& i, int maxDigits) {
    // The index moves past the digits read. Digits beyond maxDigits stay unread, so callers test
    // IsDigit afterwards to refuse a number that is too long.
    int value = 0;
    int count = 0;
    while (i < text.size() && count < maxDigits && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        ++i;
        ++count;
    }
    return count == 0 ? -1 : value;
}

void SkipBlanks(std::string_view text, std::size_t& i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
}

bool IsDigit(std::string_view text, std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

}  // namespace

Result<void> CheckDateTime(const DateTime& m) {
    char reason[160];
    // The year is tested first so that its message names the limits; DaysFromCivil then judges
    // month and day.
    if (m.Year < kFirstYear || m.Year > kLastYear) {
        std::snprintf(reason, sizeof reason, "year %d is outside %d to %d", m.Year, kFirstYear,
                      kLastYear);
    } else if (const Result<std::int64_t> day = DaysFromCivil({m.Year, m.Month, m.Day}); !day) {
        return day.Error();
    } else if (m.Hour < 0 || m.Hour > 23) {
        std::snprintf(reason, sizeof reason, "hour %d does not exist (0 to 23)", m.Hour);
    } else if (m.Minute < 0 || m.Minute > 59) {
        std::snprintf(reason, sizeof reason, "minute %d does not exist (0 to 59)", m.Minute);
    } else {
        return {};
    }
    return Fail(reason);
}

namespace {

// The step's sign tells which end of the calendar was passed.
Problem CalendarEnd(int step) {
    return Fail(step > 0 ? "the calendar ends with the year 9999"
                         : "the calendar begins with the year 1");
}

}  // namespace

// A moment that CheckDateTime accepts gives 16 characters, such as "21/03/1990 14.35".
std::string FormatDateText(const DateTime& m) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d.%02d", m.Day, m.Month, m.Year, m.Hour,
                  m.Minute);
    return text;
}

Result<DateTime> ParseDateText(std::string_view text) {
    const auto fail = [] {
        return Fail("not a date and time of the form dd/mm/yyyy hh.nn or yyyy-mm-dd hh:mm");
    };
    const auto isDateSeparator = [](char c) { return c == '/' || c == '-' || c == '.'; };

    DateTime m;
    std::size_t i = 0;
    SkipBlanks(text, i);
    // The count of digits tells a year from a day, not the value: "0090-03-21" begins with the
    // year 90. In "21-03-90" the 90 is the year 90 too, as no century is added.
    const std::size_t firstStart = i;
    const int first = ReadDigits(text, i, 4);
    if (first < 0 || IsDigit(text, i) || i >= text.size() || !isDateSeparator(text[i])) {
        return fail();
    }
    // Three or four digits first can only be a year: yyyy-mm-dd. Otherwise the day comes
    // first, then the month.
    const bool yearFirst = i - firstStart > 2;
    const char separator = text[i++];
    const int second = ReadDigits(text, i, 2);
    // Both separators must be the same: "21/03-1990" is refused.
    if (second < 0 || IsDigit(text, i) || i >= text.size() || text[i] != separator) return fail();
    ++i;
    const int third = ReadDigits(text, i, yearFirst ? 2 : 4);
    if (third < 0 || IsDigit(text, i)) return fail();
    m.Year = yearFirst ? first : third;
    m.Month = second;
    m.Day = yearFirst ? third : first;

    const std::size_t afterDate = i;
    // ISO's "T" between the date and the time stands for the blank.
    const bool isoT = i < text.size() && (text[i] == 'T' || text[i] == 't') && IsDigit(text, i + 1);
    // Stepping over the T also moves i past afterDate, which satisfies the test for a gap between
    // date and time.
    if (isoT) ++i;
    SkipBlanks(text, i);
    m.Hour = 0;
    m.Minute = 0;
    if (i < text.size()) {
        if (i == afterDate) return fail();  // the time is set off by a blank
        m.Hour = ReadDigits(text, i, 2);
        if (m.Hour < 0 || IsDigit(text, i)) return fail();
        // Minutes may be left out: "21/03/1990 14" is 14.00.
        if (i < text.size() && (text[i] == '.' || text[i] == ':')) {
            const char mark = text[i++];
            const std::size_t minuteStart = i;
            m.Minute = ReadDigits(text, i, 2);
            // Minutes need two digits, since "14.5" could mean 14.05 or 14.50.
            if (m.Minute < 0 || i - minuteStart != 2 || IsDigit(text, i)) return fail();
            // Seconds after hh:mm: whole minutes only, so that none is dropped unsaid.
            if (mark == ':' && i < text.size() && text[i] == ':') {
                ++i;
                const std::size_t secondStart = i;
                const int seconds = ReadDigits(text, i, 2);
                if (seconds < 0 || i - secondStart != 2 || IsDigit(text, i)) return fail();
                if (seconds != 0) {
                    char reason[120];
                    std::snprintf(reason, sizeof reason,
                                  "the moment is set to the minute: leave out the seconds (:%02d)",
                                  seconds);
                    return Fail(reason);
                }
            }
        }
        SkipBlanks(text, i);
        if (i < text.size()) return fail();
    }
    // Until here only the shape is known to be right; "31/02/1990" gets this far and is refused
    // with the calendar's reason.
    if (const Result<void> exists = CheckDateTime(m); !exists) return exists.Error();
    return m;
}

Result<DateTime> StepDateTime(const DateTime& m, TimeUnit unit, int direction) {
    // Only the sign of direction counts, and 0 steps forward.
    const int step = direction < 0 ? -1 : 1;
    DateTime next = m;
    switch (unit) {
        case TimeUnit::Day:
        case TimeUnit::Hour:
        case TimeUnit::Minute: {
            const Result<std::int64_t> day = DaysFromCivil({m.Year, m.Month, m.Day});
            if (!day) return day.Error();
            // Minutes from the calendar's first minute, 0001-01-01 00.00.
            static const std::int64_t first = *DaysFromCivil({kFirstYear, 1, 1});
            static const std::int64_t lastMinute =
                (*DaysFromCivil({kLastYear, 12, 31}) - first) * 1440 + 1439;
            // One number carries across every boundary: 31/12/1999 23.59 plus a minute lands on a
            // multiple of 1440, which divides back into 01/01/2000 00.00.
            std::int64_t minutes = (*day - first) * 1440 + m.Hour * 60 + m.Minute;
            minutes +=
                unit == TimeUnit::Day ? 1440 * step : (unit == TimeUnit::Hour ? 60 : 1) * step;
            if (minutes < 0 || minutes > lastMinute) return CalendarEnd(step);
            const CivilDate date = CivilFromDays(first + minutes / 1440);
            next = DateTime{date.Year, date.Month, date.Day, static_cast<int>(minutes % 1440 / 60),
                            static_cast<int>(minutes % 60)};
            break;
        }
        case TimeUnit::Month: {
            // Months counted from 0 make the year carry by division: January 2000 less one is
            // 24000 - 1 = 23999, which is year 1999 and month 11 + 1 = 12. January of year 1 goes
            // to year 0 and is refused below.
            int month0 = m.Year * 12 + (m.Month - 1) + step;
            next.Year = month0 / 12;
            next.Month = month0 % 12 + 1;
            break;
        }
        case TimeUnit::Year:
            next.Year = m.Year + step;
            break;
    }
    if (next.Year < kFirstYear || next.Year > kLastYear) return CalendarEnd(step);
    // A day the month lacks becomes its last: 29 February 2000 plus a year is 28 February 2001.
    const int length = DaysInMonth(next.Year, next.Month);
    if (next.Day > length) next.Day = length;
    return next;
}

LocalClock LocalClockAt(std::int64_t secondsSinceEpoch) {
    const auto when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    LocalClock clock;
    // On failure the clock keeps its defaults, 01/01/2000 00.00 with offset 0.
    if (!localtime_r(&when, &local)) return clock;
    // The C library counts years from 1900 and months from 0.
    clock.Local.Year = local.tm_year + 1900;
    clock.Local.Month = local.tm_mon + 1;
    clock.Local.Day = local.tm_mday;
    clock.Local.Hour = local.tm_hour;
    clock.Local.Minute = local.tm_min;
    clock.OffsetSeconds = static_cast<std::int32_t>(local.tm_gmtoff);
    return clock;
}

LocalClock CurrentLocalClock() {
    return LocalClockAt(static_cast<std::int64_t>(std::time(nullptr)));
}

// The digits after the point are minutes, not a fraction of an hour, so these values do not
// subtract: 15.00 less 14.35 is not 25 minutes.
double ClockTimeOf(const DateTime& m) {
    return m.Hour + m.Minute / 100.0;
}

}  // namespace zv
