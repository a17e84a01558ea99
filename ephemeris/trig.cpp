#include "ephemeris/trig.h"

namespace zv::trig::detail {
namespace {

constexpr Lanes Both(double x) {
    return Lanes{x, x};
}
static_assert(kLanes == 2, "Both() fills two lanes");

}  // namespace

constinit const Constants<Lanes> kLaneConstants = [] {
    const Constants<double>& d = kConstants;
    return Constants<Lanes>{
        Both(d.S1),
        Both(d.S2),
        Both(d.S3),
        Both(d.S4),
        Both(d.S5),
        Both(d.S6),
        Both(d.C1),
        Both(d.C2),
        Both(d.C3),
        Both(d.C4),
        Both(d.C5),
        Both(d.C6),
        Both(d.T0),
        Both(d.T1),
        Both(d.T2),
        Both(d.T3),
        Both(d.T4),
        Both(d.T5),
        Both(d.T6),
        Both(d.T7),
        Both(d.T8),
        Both(d.T9),
        Both(d.T10),
        Both(d.T11),
        Both(d.T12),
        Both(d.A0),
        Both(d.A1),
        Both(d.A2),
        Both(d.A3),
        Both(d.A4),
        Both(d.A5),
        Both(d.A6),
        Both(d.A7),
        Both(d.A8),
        Both(d.A9),
        Both(d.A10),
        Both(d.half),
        Both(d.one),
        Both(d.two),
        Both(d.minusOne),
        Both(d.twoOverPi),
        Both(d.roundShift),
        Both(d.halfPi1),
        Both(d.halfPi1Tail),
        Both(d.cancellation),
        Both(d.reducibleLimit),
        Both(d.quarterPi),
        Both(d.quarterPiTail),
        Both(d.tanTurn),
        {Both(d.atanBounds[0]), Both(d.atanBounds[1]), Both(d.atanBounds[2]),
         Both(d.atanBounds[3])},
        Both(d.atanLimit),
        Both(d.floorLimit),
        Both(d.turnDegrees),
        Both(d.signBit),
        Both(d.magnitudeBits),
        Both(d.highWord),
    };
}();

}  // namespace zv::trig::detail
