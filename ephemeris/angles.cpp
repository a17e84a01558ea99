#include "ephemeris/angles.h"

namespace zv {

double SinDeg(double x) {
    return SinDegWith<trig::Kernels>(x);
}

double ArcSin(double x) {
    return ArcSinWith<trig::Kernels>(x);
}

double ArcCos(double x) {
    return ArcCosWith<trig::Kernels>(x);
}

double RoundHalfEven(double x) {
    return std::nearbyint(x);
}

}  // namespace zv
