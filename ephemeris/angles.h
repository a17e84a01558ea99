#pragma once
// Angle constants and the small pure functions the chart computation and the
// wheel use throughout. All arguments and results are doubles.

#include <array>
#include <cmath>
#include <cstddef>

#include "ephemeris/trig.h"

namespace zv {

inline constexpr double Pi = 3.14159265358979323846;  // half turn, radians (4 atan 1)
inline constexpr double DegToRad = Pi / 180;
inline constexpr double RadToDeg = 180 / Pi;
inline const double GaussK = std::sqrt(0.0002959);  // AU^(3/2) per day, for orbital speeds

// x in degrees.minutes (51.05 is 51 deg 05 min) to decimal degrees; the minutes are
// rounded half up to a whole minute. Minutes of 60 and more are taken as they are.
inline double DegMinToDecimal(double x) {
    const double whole = trig::Floor(x);
    return whole + trig::Floor((x - whole) * 100 + 0.5) / 60;
}

// The same for a signed value: -0.30 is -0.5 degrees.
inline double SignedDegMinToDecimal(double x) {
    const double magnitude = DegMinToDecimal(std::fabs(x));
    return x < 0 ? -magnitude : magnitude;
}

// x reduced to [0, 360) and [0, 24) with floor.
inline double Normalize360(double x) {
    return x - 360 * trig::Floor(x / 360);
}
inline double Normalize24(double x) {
    return x - 24 * trig::Floor(x / 24);
}

// Normalize360 of each element, two at a time in vector lanes where they can.
template <std::size_t N>
void Normalize360(const std::array<double, N>& x, std::array<double, N>& reduced) {
    trig::detail::ForEach(
        x, reduced,
        [](trig::Lanes v, trig::Lanes& out) {
            const trig::Lanes turn = trig::detail::kLaneConstants[trig::detail::K::TurnDegrees];
            trig::Lanes whole;
            if (!trig::detail::FloorLanes(v / turn, whole)) return false;
            out = v - turn * whole;
            return true;
        },
        [](double v) { return Normalize360(v); });
}

// sin of an angle in degrees.
double SinDeg(double x);

// atan-based inverse sine: 0 for every x outside (-1, 1), including -1 and 1.
double ArcSin(double x);

// Inverse cosine in [0, pi]; pi/2 at 0, and the end values for |x| >= 1.
double ArcCos(double x);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
double RoundHalfEven(double x);

// SinDeg, ArcSin and ArcCos over a chosen set of trig functions: trig::Kernels (what the
// functions above and the chart use) or trig::Library.
template <class Trig>
double SinDegWith(double x) {
    return Trig::Sin(x * Pi / 180);
}

template <class Trig>
double ArcSinWith(double x) {
    if (x > -1 && x < 1) return Trig::Atan(x / std::sqrt(1 - x * x));
    return 0;
}

template <class Trig>
double ArcCosWith(double x) {
    if (x == 0) return Pi / 2;
    if (x >= 1) return 0;
    if (x <= -1) return Pi;
    // Pi added for x < 0 through a table (a branch would be mispredicted on random
    // angles); adding -0 leaves every r as it is.
    static constexpr double kTurn[2] = {-0.0, Pi};
    return Trig::Atan(std::sqrt(1 - x * x) / x) + kTurn[x < 0];
}

}  // namespace zv
