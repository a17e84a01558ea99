#pragma once
// The program's one calendar: the proleptic Gregorian calendar as a count of days from
// 1970-01-01 and back, with a status for a date that does not exist, and the Julian day of a
// moment. Every date the program turns into a day, a second or a Julian day, and back, goes
// through these functions.

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/result.h"

namespace zv {

inline bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The days of a month; 0 for a month outside 1..12.
inline int DaysInMonth(int year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// A day of the calendar, of any year (year 0 is 1 BC).
struct CivilDate {
    int Year = 1970;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..days in the month

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

namespace calendar_detail {

// Floor division by a positive divisor.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// 0000-03-01, the start of the first 400-year era, to 1970-01-01.
inline constexpr std::int64_t kEraStartTo1970 = 719468;

}  // namespace calendar_detail

// Days from 1970-01-01 (day 0; earlier days are negative), for every year an int holds. A
// date that does not exist is refused with its reason: "month 13 does not exist", "day 30
// does not exist in February 1990".
//
// The year is counted from March, so that the leap day ends it; 400 years are 146097 days
// (after H. Hinnant's days_from_civil, exact for every year).
inline Result<std::int64_t> DaysFromCivil(const CivilDate& date) {
    static const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
    if (date.Month < 1 || date.Month > 12 || date.Day < 1 ||
        date.Day > DaysInMonth(date.Year, date.Month)) {
        char reason[96];
        if (date.Month < 1 || date.Month > 12) {
            std::snprintf(reason, sizeof reason, "month %d does not exist", date.Month);
        } else {
            std::snprintf(reason, sizeof reason, "day %d does not exist in %s %d", date.Day,
                          kMonthNames[date.Month - 1], date.Year);
        }
        return Fail(reason);
    }
    const std::int64_t y = static_cast<std::int64_t>(date.Year) - (date.Month <= 2 ? 1 : 0);
    const std::int64_t era = calendar_detail::FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;  // 0..399
    const std::int64_t dayOfYear =
        (153 * (date.Month + (date.Month > 2 ? -3 : 9)) + 2) / 5 + date.Day - 1;  // 0..365
    const std::int64_t dayOfEra =
        yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;  // 0..146096
    return era * 146097 + dayOfEra - calendar_detail::kEraStartTo1970;
}

// The date of a day count: DaysFromCivil read backwards, for every day whose year fits an int.
inline CivilDate CivilFromDays(std::int64_t days) {
    days += calendar_detail::kEraStartTo1970;
    const std::int64_t era = calendar_detail::FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.Day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.Month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.Year = static_cast<int>(yearOfEra + era * 400 + (date.Month <= 2 ? 1 : 0));
    return date;
}

// The Julian day of 1970-01-01 00:00.
inline constexpr double kJulianDayOf1970 = 2440587.5;

// The Julian day of a moment in seconds since 1970-01-01 00:00 of a time scale (universal
// time gives the Julian day UT). The whole days are added exactly and only the day's
// fraction and the sum are rounded: a double holds the Julian day of the years 1 to 9999 to
// within 20 to 40 microseconds.
inline double JulianDayOf(std::int64_t secondsSince1970) {
    const std::int64_t days = calendar_detail::FloorDiv(secondsSince1970, 86400);
    const std::int64_t seconds = secondsSince1970 - days * 86400;
    return (kJulianDayOf1970 + static_cast<double>(days)) + static_cast<double>(seconds) / 86400.0;
}

}  // namespace zv
