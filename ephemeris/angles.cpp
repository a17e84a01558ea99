/*
 * Builds the inverse sine and cosine on atan, with the arguments that would divide by zero handled
 * apart.
 */
#include "ephemeris/angles.h"

namespace zv {

double SinDeg(double x) {
    return std::sin(x * Pi / 180);
}

double ArcSin(double x) {
    if (x > -1 && x < 1) return std::atan(x / std::sqrt(1 - x * x));
    return 0;
}

double ArcCos(double x) {
    if (x == 0) return Pi / 2;
    if (x >= 1) return 0;
    if (x <= -1) return Pi;
    const double angle = std::atan(std::sqrt(1 - x * x) / x);
    return x < 0 ? angle + Pi : angle;
}

double RoundHalfEven(double x) {
    // nearbyint follows the current rounding mode, so halves go to even only while the default
    // mode is in force.
    return std::nearbyint(x);
}

}  // namespace zv
