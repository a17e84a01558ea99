#pragma once
// A chart input in one line, for tests.

#include "ephemeris/angles.h"
#include "ephemeris/chart.h"

namespace zv::testing {

// clock in hours.minutes (12.30 is 12:30), zone in whole hours, the place in degrees.minutes
// (2.4 is 2 deg 40 min), as a user writes them.
inline ChartInput InputAt(int day, int month, int year, double clock, int zone, float lon = 0,
                          float lat = 0) {
    ChartInput in;
    in.Day = day;
    in.Month = month;
    in.Year = year;
    in.ClockHours = DegMinToDecimal(clock);
    in.OffsetSeconds = zone * 3600;
    in.LongitudeDegrees = SignedDegMinToDecimal(lon);
    in.LatitudeDegrees = SignedDegMinToDecimal(lat);
    return in;
}

}  // namespace zv::testing
