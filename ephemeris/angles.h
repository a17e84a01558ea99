#pragma once
// Angle constants and the small pure functions the chart computation and the
// wheel use throughout. All arguments and results are doubles.

#include <cmath>

namespace zv {

inline const double Pi = 4 * std::atan(1.0);  // half turn, radians
inline const double DegToRad = Pi / 180;
inline const double RadToDeg = 180 / Pi;
inline const double GaussK = std::sqrt(0.0002959);  // AU^(3/2) per day, for orbital speeds

// x in degrees.minutes (51.05 is 51 deg 05 min) to decimal degrees; the minutes are
// rounded half up to a whole minute. Minutes of 60 and more are taken as they are.
double DegMinToDecimal(double x);

// x reduced to [0, 360) and [0, 24) with floor.
double Normalize360(double x);
double Normalize24(double x);

// sin of an angle in degrees.
double SinDeg(double x);

// atan-based inverse sine: 0 for every x outside (-1, 1), including -1 and 1.
double ArcSin(double x);

// Inverse cosine in [0, pi]; pi/2 at 0, and the end values for |x| >= 1.
double ArcCos(double x);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
double RoundHalfEven(double x);

}  // namespace zv
