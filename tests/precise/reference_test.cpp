// The precise ephemeris against positions printed in published sources, each at the moment
// the source gives it (a dynamical time, turned into the universal time that ChartInput
// takes by the library's own delta T, which the ephemeris turns back again). The apparent
// right ascension and declination are formed from our apparent ecliptic longitude and
// latitude and our true obliquity, so each case checks all three. A tolerance is the
// source's own rounding plus what its theory or its era's constants leave, as each case says.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>

#include "ephemeris/angles.h"
#include "precise/precise_ephemeris.h"

namespace zv {
namespace {

constexpr double kArcsecond = 1.0 / 3600;

// The chart input of a moment in TT (a Julian day), at Greenwich.
ChartInput InputAtTT(double jdTT) {
    double jdUT = jdTT - swe_deltat_ex(jdTT, SEFLG_SWIEPH, nullptr);
    ChartInput in;
    in.JulianDayUT = jdTT - swe_deltat_ex(jdUT, SEFLG_SWIEPH, nullptr);
    return in;
}

double Hms(int h, int m, double s) {
    return 15 * (h + m / 60.0 + s / 3600);
}
double Dms(int d, int m, double s) {
    const double v = std::abs(d) + m / 60.0 + s / 3600;
    return d < 0 ? -v : v;
}

// Signed difference a - b of two angles in arcseconds, across 0/360.
double ArcsecondsApart(double a, double b) {
    return (std::remainder(a - b, 360.0)) * 3600;
}

struct Equatorial {
    double RightAscension;  // degrees
    double Declination;     // degrees
};

Equatorial EquatorialOf(const BodyPosition& body, double obliquityDegrees) {
    const double l = body.Longitude * DegToRad, b = body.Latitude, e = obliquityDegrees * DegToRad;
    const double ra =
        std::atan2(std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(l));
    const double dec =
        std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l));
    return {Normalize360(ra * RadToDeg), dec * RadToDeg};
}

class Reference : public ::testing::Test {
  protected:
    OrbitalElements elements_{};  // the model is not reached between 1800 and 2399
    PreciseEphemeris ephemeris_{elements_};

    ChartPositions At(double jdTT) {
        ChartPositions out;
        ephemeris_.Compute(InputAtTT(jdTT), out);
        return out;
    }
};

struct ApparentPlace {
    const char* source;
    int body;
    double jdTT;
    double rightAscension, declination;  // degrees
    double raTolerance, decTolerance;    // arcseconds
};

// clang-format off
const ApparentPlace kPlaces[] = {
    // The Astronomical Almanac for 1992, p. C16: the Sun at 1992 October 13, 0h TDB
    // (rounded to 0.01 s and 0.1"; an almanac of DE200 and the IAU 1976/1980 constants,
    // which differ from today's by a few hundredths of an arcsecond).
    {"AA 1992 C16", 1, 2448908.5, Hms(13, 13, 30.75), Dms(-7, 47, 1.7), 0.15, 0.1},
    // The Astronomical Almanac for 2013, p. C12: the Sun at 2013 June 17, 0h TT.
    {"AA 2013 C12", 1, 2456460.5, Hms(5, 42, 28.88), Dms(23, 22, 27.8), 0.15, 0.1},
    // J. Meeus, Astronomical Algorithms, 2nd ed. (1998), Example 18.a: apparent places of
    // Mercury and Venus at 0h TD, 1991 August 5 to 9, "from an accurate ephemeris" (0.001 s,
    // 0.01"; of DE200, as above).
    {"Meeus 18.a", 3, 2448473.5, Hms(10, 24, 30.125), Dms(6, 26, 32.05), 0.1, 0.1},
    {"Meeus 18.a", 3, 2448474.5, Hms(10, 25, 0.342), Dms(6, 10, 57.72), 0.1, 0.1},
    {"Meeus 18.a", 3, 2448475.5, Hms(10, 25, 12.515), Dms(5, 57, 33.08), 0.1, 0.1},
    {"Meeus 18.a", 3, 2448476.5, Hms(10, 25, 6.235), Dms(5, 46, 27.07), 0.1, 0.1},
    {"Meeus 18.a", 3, 2448477.5, Hms(10, 24, 41.185), Dms(5, 37, 48.45), 0.1, 0.1},
    {"Meeus 18.a", 4, 2448473.5, Hms(10, 27, 27.175), Dms(4, 4, 41.83), 0.1, 0.1},
    {"Meeus 18.a", 4, 2448474.5, Hms(10, 26, 32.410), Dms(3, 55, 54.66), 0.1, 0.1},
    {"Meeus 18.a", 4, 2448475.5, Hms(10, 25, 29.042), Dms(3, 48, 3.51), 0.1, 0.1},
    {"Meeus 18.a", 4, 2448476.5, Hms(10, 24, 17.191), Dms(3, 41, 10.25), 0.1, 0.1},
    {"Meeus 18.a", 4, 2448477.5, Hms(10, 22, 57.024), Dms(3, 35, 16.61), 0.1, 0.1},
    // Meeus, Example 15.a: Venus at 0h TD, 1988 March 19 to 21, from an accurate ephemeris
    // (0.01 s, 0.1").
    {"Meeus 15.a", 4, 2447239.5, Hms(2, 42, 43.25), Dms(18, 2, 51.4), 0.2, 0.1},
    {"Meeus 15.a", 4, 2447240.5, Hms(2, 46, 55.51), Dms(18, 26, 27.3), 0.2, 0.1},
    {"Meeus 15.a", 4, 2447241.5, Hms(2, 51, 7.69), Dms(18, 49, 38.7), 0.2, 0.1},
};
// clang-format on

TEST_F(Reference, ApparentPlacesOfTheSunMercuryAndVenus) {
    for (const ApparentPlace& c : kPlaces) {
        SCOPED_TRACE(::testing::Message()
                     << c.source << " body " << c.body << " JD(TT) " << c.jdTT);
        const ChartPositions p = At(c.jdTT);
        ASSERT_EQ(p.Bodies[c.body].Source, PositionSource::Files);
        const Equatorial eq = EquatorialOf(p.Bodies[c.body], p.Time.ObliquityDegrees);
        const double dec = c.declination;
        EXPECT_NEAR(ArcsecondsApart(eq.RightAscension, c.rightAscension) * std::cos(dec * DegToRad),
                    0, c.raTolerance);
        EXPECT_NEAR((eq.Declination - dec) * 3600, 0, c.decTolerance);
    }
}

// The Almanac's apparent longitude of the Sun is its true longitude, the nutation and the
// aberration (20.496" over the distance): 1992, pp. C16 and B30: 199 deg 54' 26.17",
// +15.908", distance 0.9976085; 2013, pp. C12 and B61: 85 deg 58' 57.46", +12.0489",
// distance 1.0159149. The aberration formula holds to about 0.01"; the 1992 almanac's
// DE200 and FK5 frame add a few hundredths.
TEST_F(Reference, ApparentLongitudeOfTheSun) {
    struct Case {
        double jdTT, trueLongitude, nutation, distance, tolerance;
    } const cases[] = {{2448908.5, Dms(199, 54, 26.17), 15.908, 0.9976085, 0.1},
                       {2456460.5, Dms(85, 58, 57.46), 12.0489, 1.0159149, 0.02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jdTT);
        const double apparent = c.trueLongitude + (c.nutation - 20.496 / c.distance) * kArcsecond;
        EXPECT_NEAR(ArcsecondsApart(At(c.jdTT).Bodies[kSun].Longitude, apparent), 0, c.tolerance);
    }
}

// The Moon: Meeus, Example 47.a, 1992 April 12, 0h TD: apparent longitude 133.167265 deg,
// latitude -3.229126 deg, from his abridged lunar theory, which he gives as good to about
// 10" in longitude and 4" in latitude. A moment taken in UT for TT would be 30" off.
TEST_F(Reference, TheMoonOfAnAbridgedTheory) {
    const BodyPosition moon = At(2448724.5).Bodies[kMoon];
    EXPECT_NEAR(ArcsecondsApart(moon.Longitude, 133.167265), 0, 10);
    EXPECT_NEAR((moon.Latitude * RadToDeg + 3.229126) * 3600, 0, 4);
}

// The true obliquity and the apparent sidereal time: the Almanac for 1992, p. B30
// (23 deg 26' 24.519" at 1992 October 13, 0h TDB) and for 2013, p. B61 (23 deg 26'
// 08.0875" at 2013 June 17, 0h TT); Meeus, Example 22.a (23 deg 26' 36.850" at 1987 April
// 10, 0h TD) and Example 12.a (apparent sidereal time at Greenwich 13h 10m 46.1351s at 1987
// April 10, 0h UT). The older sources' mean obliquity of the IAU 1976 constants lies
// 0.04" above today's.
TEST_F(Reference, TrueObliquityAndSiderealTime) {
    struct Case {
        const char* source;
        double jdTT, obliquity, tolerance;
    } const cases[] = {{"AA 1992 B30", 2448908.5, Dms(23, 26, 24.519), 0.06},
                       {"AA 2013 B61", 2456460.5, Dms(23, 26, 8.0875), 0.005},
                       {"Meeus 22.a", 2446895.5, Dms(23, 26, 36.850), 0.06}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_NEAR((At(c.jdTT).Time.ObliquityDegrees - c.obliquity) * 3600, 0, c.tolerance);
    }

    ChartInput in;  // 1987 April 10, 0h UT, Greenwich
    in.JulianDayUT = 2446895.5;
    ChartPositions p;
    ephemeris_.Compute(in, p);
    // Seconds of time: Meeus rounds to 0.0001 s; the sidereal time of the IAU 1982 formula
    // and today's Earth rotation angle agree to a few milliseconds.
    EXPECT_NEAR((p.Time.GMST - (13 + 10 / 60.0 + 46.1351 / 3600)) * 3600, 0, 0.005);
    EXPECT_NEAR(p.Time.RAMCDegrees, Normalize360(15 * p.Time.GMST), 1e-9);
}

}  // namespace
}  // namespace zv
