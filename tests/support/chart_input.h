#pragma once
// A chart input or document in one line, for tests.

#include <cmath>
#include <cstdint>

#include "base/calendar.h"
#include "ephemeris/angles.h"
#include "ephemeris/chart.h"

#ifdef ZV_WITH_DOCUMENT
#include "chart/chart_document.h"
#endif

namespace zv::testing {

// The Julian day UT of a local date and clock time (seconds of the day) at an offset, by the
// program's calendar; the date must exist.
inline double JulianDayAt(int day, int month, int year, std::int64_t clockSeconds,
                          std::int64_t offsetSeconds) {
    const std::int64_t days = *DaysFromCivil({year, month, day});
    return JulianDayOf(days * 86400 + clockSeconds - offsetSeconds);
}

// clock in hours.minutes (12.30 is 12:30), zone in whole hours, the place in degrees.minutes
// (2.4 is 2 deg 40 min), as a user writes them.
inline ChartInput InputAt(int day, int month, int year, double clock, int zone, float lon = 0,
                          float lat = 0) {
    ChartInput in;
    const auto clockSeconds = static_cast<std::int64_t>(std::lround(DegMinToDecimal(clock) * 3600));
    in.JulianDayUT = JulianDayAt(day, month, year, clockSeconds, zone * 3600);
    in.LongitudeDegrees = SignedDegMinToDecimal(lon);
    in.LatitudeDegrees = SignedDegMinToDecimal(lat);
    return in;
}

#ifdef ZV_WITH_DOCUMENT
// A document at a local date and time (hour, minute), a whole-hour zone and a place in
// degrees.minutes, with the given display options.
inline ChartDocument DocumentAt(int day, int month, int year, int hour, int minute, int zone,
                                float lon, float lat, DisplayOptions options = {}) {
    ChartDocument document;
    document.Local = DateTime{year, month, day, hour, minute};
    document.OffsetSeconds = zone * 3600;
    document.LongitudeDegrees = SignedDegMinToDecimal(lon);
    document.LatitudeDegrees = SignedDegMinToDecimal(lat);
    document.Options = options;
    return document;
}
#endif

}  // namespace zv::testing
