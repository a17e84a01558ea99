#pragma once
// Calendar moments to the minute, the date text "dd/mm/yyyy hh.nn" and the calendar
// steps of the time buttons. Proleptic Gregorian calendar (base/calendar.h), years 1 to 9999.

#include "base/calendar.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

struct DateTime {
    int Year = 2000;
    int Month = 1;   // 1..12
    int Day = 1;     // 1..days in the month
    int Hour = 0;    // 0..23
    int Minute = 0;  // 0..59

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Whether the moment exists, and if not why ("month 13 does not exist").
Result<void> CheckDateTime(const DateTime& moment);

// "dd/mm/yyyy hh.nn": two-digit day and month, four-digit year, two-digit hour and minute.
std::string FormatDateText(const DateTime& moment);

// Reads every text FormatDateText writes, and also: one-digit day, month and hour, a
// year of fewer digits, "-" or "." between the date's parts, ":" in the time, blanks
// around, and no time at all (midnight). The day comes before the month, unless the date
// starts with a year of three or four digits: "1990-03-21 12:00" and "1990-03-21T12:00"
// are ISO's order. Seconds ("12:00:00") are taken only when they are 0.
Result<DateTime> ParseDateText(std::string_view text);

// The unit of a time-step button, by button index.
enum class TimeUnit { Day = 0, Month = 1, Year = 2, Hour = 3, Minute = 4 };

// One step of +1 or -1 unit. A month or year step keeps the day number when the target
// month has it and takes the month's last day otherwise (31 January + 1 month is 28 or
// 29 February); hours and minutes carry across days, months and years. Refused when the
// result would lie outside years 1 to 9999.
Result<DateTime> StepDateTime(const DateTime& moment, TimeUnit unit, int direction);

// What the system's clock shows in its own time zone: the date and time, seconds dropped,
// and the zone's offset from universal time in force then (summer time included).
struct LocalClock {
    DateTime Local;
    std::int32_t OffsetSeconds = 0;  // local time minus universal time
};
LocalClock LocalClockAt(std::int64_t secondsSinceEpoch);
LocalClock CurrentLocalClock();

// Hours.minutes notation of a moment's time of day: 14:35 is 14.35.
double ClockTimeOf(const DateTime& moment);

}  // namespace zv
