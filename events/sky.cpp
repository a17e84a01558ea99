#include "events/sky.h"

#include <cmath>

namespace zv {
namespace {

// A rate is the change over this many days either side: a few seconds for the Ascendant and
// MC, which turn once a day, a minute and a half for the bodies.
double RateSpan(int body) {
    return body == kAscendant || body == kMC ? 2e-5 : 1e-3;
}

}  // namespace

Sky::Sky(const Ephemeris& ephemeris, const ChartInput& place)
    : ephemeris_(ephemeris), place_(place) {}

ChartInput Sky::InputAt(double jdUT) const {
    ChartInput input = place_;
    input.JulianDayUT = jdUT;
    return input;
}

double Sky::Longitude(int body, double jdUT) const {
    return ephemeris_.ComputeBody(InputAt(jdUT), body, false).Longitude;
}

AngleSample Sky::Motion(int body, double jdUT) const {
    const double h = RateSpan(body);
    const double before = Longitude(body, jdUT - h);
    const double after = Longitude(body, jdUT + h);
    double change = after - before;
    change -= 360 * std::round(change / 360);
    return {Longitude(body, jdUT), change / (2 * h)};
}

BodyPosition Sky::Position(int body, double jdUT) const {
    return ephemeris_.ComputeBody(InputAt(jdUT), body, true);
}

}  // namespace zv
