#pragma once
// A chart input in one line, for tests.

#include "ephemeris/chart.h"

namespace zv::testing {

inline ChartInput InputAt(int day, int month, int year, double clock, int zone, float lon = 0,
                          float lat = 0) {
    ChartInput in;
    in.Day = day;
    in.Month = month;
    in.Year = year;
    in.ClockTime = clock;
    in.ZoneHours = zone;
    in.PlaceLongitude = lon;
    in.PlaceLatitude = lat;
    return in;
}

}  // namespace zv::testing
