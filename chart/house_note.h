#pragma once
// What a user should know about the houses of a chart, said where the houses are shown.

#include <string>

#include "chart/chart.h"

namespace zv {

// Whether a place lies beyond the polar circles: its latitude, north or south, exceeds
// 90 degrees less the obliquity of the ecliptic (both in degrees). There the Koch and
// Placidus cusps are undefined: their formulas fold back over each other.
bool BeyondPolarCircles(double latitudeDegrees, double obliquityDegrees);
// Whether a house system is undefined beyond the polar circles.
bool UndefinedBeyondPolarCircles(HouseSystem system);

inline constexpr const char* kKochUndefinedNote =
    "Koch houses are undefined beyond the polar circles";

// The words for a chart's houses, or an empty text when nothing needs saying: beyond the
// polar circles, that the system asked for is undefined there ("Placidus houses are
// undefined beyond the polar circles"), and, where the chart has houses of another system
// instead, which (": these are Porphyry houses").
std::string HouseNote(const Chart& chart);

}  // namespace zv
