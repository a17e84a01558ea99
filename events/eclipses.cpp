#include "events/eclipses.h"

#include <cmath>

#include "ephemeris/angles.h"

namespace zv {
namespace {

constexpr double kEarthRadiusKm = 6378.137;  // equatorial
constexpr double kMoonRadiusKm = 1738.1;     // 0.2725076 of the Earth's
constexpr double kSunRadiusKm = 695990;      // a semi-diameter of 959.63" at 1 AU
constexpr double kAstronomicalUnitKm = 149597870.7;
constexpr double kCentralLimit = 0.9972;  // the shadow's axis meets the flattened Earth within
                                          // this many equatorial radii of the centre

double AsinDeg(double x) {
    return std::asin(x) * RadToDeg;
}

}  // namespace

std::optional<Eclipse> EstimateEclipse(const Sky& sky, double jdUT, bool solar) {
    ChartPositions chart;
    sky.Source().Compute(sky.InputAt(jdUT), chart);
    const double T = chart.Time.T;
    const BodyPosition& earth = chart.Bodies[kSun];  // the Earth's heliocentric position
    const double sunKm = std::sqrt(earth.HelioX * earth.HelioX + earth.HelioY * earth.HelioY +
                                   earth.HelioZ * earth.HelioZ) *
                         kAstronomicalUnitKm;
    if (!(sunKm > 0)) return std::nullopt;

    // Where the Moon passes closest to the Sun (or the centre of the Earth's shadow): from
    // the latitude at the lunation and the rates of latitude and of longitude against the Sun.
    constexpr double kDay = 1.0 / 36525;  // a day in Julian centuries
    const LunarGeometry at = ModelLunarGeometry(T);
    const double latitudeRate = (ModelLunarGeometry(T + 0.01 * kDay).LatitudeDegrees -
                                 ModelLunarGeometry(T - 0.01 * kDay).LatitudeDegrees) /
                                0.02;
    const double gain = PairAngle(sky, kSun, kMoon).Sample(jdUT).Rate;
    const double speed2 = gain * gain + latitudeRate * latitudeRate;
    if (!(speed2 > 0)) return std::nullopt;
    const double beta = at.LatitudeDegrees;
    const double greatest = jdUT - beta * latitudeRate / speed2;
    const double separation = std::fabs(beta) * std::fabs(gain) / std::sqrt(speed2);

    const double moonKm = ModelLunarGeometry(T + (greatest - jdUT) * kDay).DistanceKm;
    const double moonParallax = AsinDeg(kEarthRadiusKm / moonKm);
    const double sunParallax = AsinDeg(kEarthRadiusKm / sunKm);
    const double moonRadius = AsinDeg(kMoonRadiusKm / moonKm);
    const double sunRadius = AsinDeg(kSunRadiusKm / sunKm);

    Eclipse eclipse;
    eclipse.JulianDayUT = greatest;
    if (solar) {
        // Some of the Earth in the Moon's penumbra at all; its axis on the Earth.
        if (separation >= moonParallax - sunParallax + moonRadius + sunRadius) return std::nullopt;
        const double gamma = separation / (moonParallax - sunParallax);
        if (gamma >= kCentralLimit) {
            eclipse.Kind = EclipseKind::SolarPartial;
            return eclipse;
        }
        // The Moon against the Sun seen where the axis meets the Earth (nearer the Moon by
        // the Earth's radius at the centre of the track), and at the track's ends (about as
        // far as the Earth's centre).
        const double nearKm = moonKm - kEarthRadiusKm * std::sqrt(1 - gamma * gamma);
        const bool totalAtGreatest = AsinDeg(kMoonRadiusKm / nearKm) > sunRadius;
        eclipse.Kind = !totalAtGreatest         ? EclipseKind::SolarAnnular
                       : moonRadius > sunRadius ? EclipseKind::SolarTotal
                                                : EclipseKind::SolarHybrid;
        return eclipse;
    }
    // The Earth's umbra and penumbra at the Moon's distance, enlarged by the atmosphere by
    // a hundredth of the Moon's parallax.
    const double umbra = 1.01 * moonParallax + sunParallax - sunRadius;
    const double penumbra = 1.01 * moonParallax + sunParallax + sunRadius;
    if (separation >= penumbra + moonRadius) return std::nullopt;
    eclipse.Kind = separation < umbra - moonRadius   ? EclipseKind::LunarTotal
                   : separation < umbra + moonRadius ? EclipseKind::LunarPartial
                                                     : EclipseKind::LunarPenumbral;
    return eclipse;
}

}  // namespace zv
