#include "ephemeris/angles.h"

namespace zv {

double DegMinToDecimal(double x) {
    const double whole = std::floor(x);
    return whole + std::floor((x - whole) * 100 + 0.5) / 60;
}

double Normalize360(double x) { return x - 360 * std::floor(x / 360); }

double Normalize24(double x) { return x - 24 * std::floor(x / 24); }

double SinDeg(double x) { return std::sin(x * Pi / 180); }

double ArcSin(double x) {
    if (x > -1 && x < 1) return std::atan(x / std::sqrt(1 - x * x));
    return 0;
}

double ArcCos(double x) {
    if (x == 0) return Pi / 2;
    if (x >= 1) return 0;
    if (x <= -1) return Pi;
    const double r = std::atan(std::sqrt(1 - x * x) / x);
    return x < 0 ? r + Pi : r;
}

double RoundHalfEven(double x) { return std::nearbyint(x); }

}  // namespace zv
