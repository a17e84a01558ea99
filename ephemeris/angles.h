#pragma once
// Angle constants and the small pure functions the chart computation and the
// wheel use throughout. All arguments and results are doubles.

#include <cmath>

namespace zv {

inline constexpr double Pi = 3.14159265358979323846;  // half turn, radians (4 atan 1)
inline constexpr double DegToRad = Pi / 180;
inline constexpr double RadToDeg = 180 / Pi;
inline const double GaussK = std::sqrt(0.0002959);  // AU^(3/2) per day, for orbital speeds

// x in degrees.minutes (51.05 is 51 deg 05 min) to decimal degrees; the minutes are
// rounded half up to a whole minute. Minutes of 60 and more are taken as they are.
inline double DegMinToDecimal(double x) {
    const double whole = std::floor(x);
    return whole + std::floor((x - whole) * 100 + 0.5) / 60;
}

// The same for a signed value: -0.30 is -0.5 degrees.
inline double SignedDegMinToDecimal(double x) {
    const double magnitude = DegMinToDecimal(std::fabs(x));
    return x < 0 ? -magnitude : magnitude;
}

// x reduced to [0, 360) and [0, 24) with floor.
inline double Normalize360(double x) {
    return x - 360 * std::floor(x / 360);
}
// x in [0, 360) always: a tiny negative value, which Normalize360 takes to exactly 360,
// becomes 0.
inline double Reduce360(double x) {
    const double r = Normalize360(x);
    return r >= 360 ? 0.0 : r;
}
inline double Normalize24(double x) {
    return x - 24 * std::floor(x / 24);
}

// sin of an angle in degrees: sin(x * pi / 180), the product taken first.
double SinDeg(double x);

// Inverse sine as atan(x / sqrt(1 - x^2)); 0 for every x outside (-1, 1), including -1
// and 1, which the house cusps rely on beyond the polar circles.
double ArcSin(double x);

// Inverse cosine in [0, pi] as atan(sqrt(1 - x^2) / x), plus pi for x < 0; pi/2 at 0,
// where that ratio would divide by zero, and the end values for |x| >= 1.
double ArcCos(double x);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
double RoundHalfEven(double x);

}  // namespace zv
