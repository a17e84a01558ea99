#include "ephemeris/chart.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "ephemeris/angles.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/vocabulary.h"
#include "tests/support/chart_input.h"

namespace zv {
namespace {

using testing::InputAt;

// A circular test orbit for every body, so charts can be computed without a data file.
OrbitalElements RoundOrbits() {
    OrbitalElements e;
    for (int i = 1; i <= 10; ++i) {
        e.SemiMajorAxis[i] = i == 1 ? 1.0 : 0.4 + i;
        e.Eccentricity0[i] = 0.01 * i;
        e.Inclination0[i] = i == 1 ? 0 : 1.5;
        e.NodeLongitude0[i] = 10.0 * i;
        e.PerihelionLongitude0[i] = 20.0 * i;
        e.MeanAnomaly0[i] = 33.0 * i;
        e.MeanAnomalyRate[i] = 36000.0 / std::pow(e.SemiMajorAxis[i], 1.5);
    }
    return e;
}

// Angular distance in degrees, across 0/360.
double Separation(double a, double b) {
    const double d = std::fabs(Normalize360(a - b));
    return d > 180 ? 360 - d : d;
}

TEST(ChartTime, EpochAndSiderealTimeExamples) {
    struct Case {
        const char* what;
        ChartInput in;
        double days, t, gmst, obliquity;
    } const cases[] = {
        {"1950 epoch", InputAt(1, 1, 1950, 1.00, 1), 0, 0, 6.67170278, 23.4458},
        {"2000 January 1, noon UT", InputAt(1, 1, 2000, 13.00, 1), 18262.5, 0.5, 18.6973490,
         23.4393},
        // The sidereal time of 23.30 UT on 31 December, not that of the next day 0.0657 h off.
        {"the last half hour of 1949", InputAt(31, 12, 1949, 23.30, 0), -0.0208333333, -5.7038e-7,
         6.1703338, 23.4458},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartTime t = ComputeChartTime(c.in);
        EXPECT_NEAR(t.days, c.days, 1e-9);
        EXPECT_NEAR(t.T, c.t, 1e-10);
        EXPECT_NEAR(t.GMST, c.gmst, 1e-7);
        EXPECT_NEAR(t.ObliquityDegrees, c.obliquity, 5e-5);
    }
}

TEST(ChartTime, SiderealTimeIsContinuousAcrossMidnightUT) {
    // A minute on either side of 0h UT, where the sidereal time's day term steps: it must
    // advance by one sidereal minute, not by 0.0657 h more or less. (The formula's day rate
    // and its hour rate differ in their last digits by 1.7e-8 h a day.)
    const ChartTime before = ComputeChartTime(InputAt(14, 5, 2021, 23.59, 0));
    const ChartTime after = ComputeChartTime(InputAt(15, 5, 2021, 0.00, 0));
    EXPECT_NEAR(Normalize24(after.GMST - before.GMST), 1.00273791 / 60, 5e-8);
}

TEST(ChartTime, PlaceInDecimalDegrees) {
    EXPECT_NEAR(ComputeChartTime(InputAt(1, 1, 2000, 0, 0, -0.30f)).LongitudeDegrees, -0.5, 1e-12);
    EXPECT_EQ(ComputeChartTime(InputAt(1, 1, 2000, 0, 0, 0.0f)).LongitudeDegrees, 0);
    EXPECT_NEAR(ComputeChartTime(InputAt(1, 1, 2000, 0, 0, 2.4f, 51.05f)).Latitude,
                51.0833333333 * DegToRad, 1e-10);
}

ChartTime FrameAt(double lstHours, double latitudeDeg, double obliquityDeg) {
    ChartTime t;
    t.LST = lstHours;
    t.RAMCDegrees = Normalize360(15 * lstHours);
    t.RAMC = DegToRad * t.RAMCDegrees;
    t.Latitude = latitudeDeg * DegToRad;
    t.ObliquityDegrees = obliquityDeg;
    t.Obliquity = obliquityDeg * DegToRad;
    return t;
}

// The angles and cusps of a frame, formed into the display record.
ChartResult AnglesAndCuspsAt(const ChartTime& frame) {
    ChartPositions positions;
    ComputeAnglesAndCusps(frame, positions);
    ChartResult r;
    FormChartResult(positions, r);
    return r;
}

TEST(Houses, KochCuspsAt51North) {
    const ChartResult r = AnglesAndCuspsAt(FrameAt(3, 51.0833333333, 23.4458));
    EXPECT_NEAR(r.Bodies[kMC].Longitude, 47.4656, 1e-4);
    EXPECT_NEAR(r.Bodies[kAscendant].Longitude, 148.2244, 1e-4);
    const double opposite[] = {328.2244, 354.6407, 21.1430,  47.4656,  92.3595,  121.7522,
                               148.2244, 174.6407, 201.1430, 227.4656, 272.3595, 301.7522};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_NEAR(r.Houses[k].OppositeLongitude, opposite[k - 1], 1e-4) << "house " << k;
    }
    // The cusp's own text: house 1 is the Ascendant at 148.2244, 28 deg 13 min of Leo.
    EXPECT_EQ(r.Houses[1].Sign, 5);
    EXPECT_EQ(r.Houses[1].PositionText,
              "28\xB0"
              "13");
}

TEST(Houses, OnTheEquator) {
    const ChartResult r = AnglesAndCuspsAt(FrameAt(0, 0, 23.4458));
    EXPECT_NEAR(r.Bodies[kMC].Longitude, 0, 1e-9);
    EXPECT_NEAR(r.Bodies[kAscendant].Longitude, 90, 1e-9);
    const double cusps[] = {32.1825, 62.0906, 117.9094, 147.8175};  // houses 11, 12, 2, 3
    const int houses[] = {11, 12, 2, 3};
    for (int i = 0; i < 4; ++i) {
        const int k = (houses[i] + 5) % 12 + 1;  // the entry that holds the opposite point
        EXPECT_NEAR(Normalize360(r.Houses[k].OppositeLongitude), cusps[i], 1e-4)
            << "cusp " << houses[i];
    }
}

TEST(Houses, MeridianExactlyAtTheSolstices) {
    // tan(RAMC) is unbounded here; the MC must still be the exact point, not its opposite.
    for (const double lst : {6.0, 18.0}) {
        const ChartResult r = AnglesAndCuspsAt(FrameAt(lst, 51.0833333333, 23.44));
        EXPECT_EQ(r.Bodies[kMC].Longitude, lst * 15) << lst;
        EXPECT_NEAR(Separation(r.Houses[4].OppositeLongitude, lst * 15), 0, 1e-9);
    }
}

TEST(Houses, McQuadrantFollowsTheMeridianFarEastAndWest) {
    // Tokyo, Los Angeles and Sydney at every hour of a day: the MC lies within a few
    // degrees of RAMC (never opposite), and the Ascendant 60..130 degrees past it.
    struct Place {
        const char* name;
        float lon, lat;
    } const places[] = {{"Tokyo", 139.41f, 35.41f},
                        {"Los Angeles", -118.15f, 34.03f},
                        {"Sydney", 151.12f, -33.52f}};
    const OrbitalElements elements = RoundOrbits();
    for (const Place& p : places) {
        for (int hour = 0; hour < 24; ++hour) {
            const ChartInput in = InputAt(21, 6, 2024, hour, 0, p.lon, p.lat);
            const ChartTime t = ComputeChartTime(in);
            ChartResult r;
            ComputeChart(elements, in, r);
            SCOPED_TRACE(::testing::Message() << p.name << " " << hour << " UT, LST " << t.LST);
            EXPECT_LT(Separation(r.Bodies[kMC].Longitude, t.RAMCDegrees), 3);
            const double ascPastMc =
                Normalize360(r.Bodies[kAscendant].Longitude - r.Bodies[kMC].Longitude);
            EXPECT_GT(ascPastMc, 50);
            EXPECT_LT(ascPastMc, 140);
        }
    }
}

TEST(MoonAndNode, MeanArgumentsAtTheExamples) {
    const OrbitalElements elements = RoundOrbits();
    struct Case {
        ChartInput in;
        double node, moon;
    } const cases[] = {
        {InputAt(1, 1, 1950, 1.00, 1), 12.1128, 61.38225},
        {InputAt(1, 1, 2000, 13.00, 1), 125.04232, 223.32279},
    };
    for (const Case& c : cases) {
        ChartResult r;
        ComputeChart(elements, c.in, r);
        EXPECT_NEAR(r.Bodies[kNode].Longitude, c.node, 1e-5);
        EXPECT_NEAR(r.Bodies[kMoon].Longitude, c.moon, 1e-5);
        EXPECT_EQ(r.Bodies[kNode].MotionMark, " ");
        EXPECT_EQ(r.Bodies[kMoon].MotionMark, " ");
    }
}

TEST(Planets, MoonElementsHaveNoEffect) {
    OrbitalElements a = RoundOrbits();
    OrbitalElements b = a;
    b.SemiMajorAxis[2] = 99;
    b.MeanAnomalyRate[2] = 12345;
    ChartResult ra, rb;
    ComputeChart(a, InputAt(3, 4, 1987, 5.06, 2, 10, 45), ra);
    ComputeChart(b, InputAt(3, 4, 1987, 5.06, 2, 10, 45), rb);
    for (int i = 1; i <= kBodyCount; ++i) EXPECT_EQ(ra.Bodies[i].Longitude, rb.Bodies[i].Longitude);
}

TEST(Planets, CircularOrbitAtPerihelionStillGetsAMark) {
    // e = 0 gives an inverse cosine of exactly 0: the velocity is perpendicular to the
    // radius vector, and the computation goes on.
    OrbitalElements e = RoundOrbits();
    for (int i = 1; i <= 10; ++i) e.Eccentricity0[i] = 0;
    ChartResult r;
    ComputeChart(e, InputAt(1, 1, 1950, 1.00, 1), r);
    for (int i = 3; i <= 10; ++i) {
        EXPECT_TRUE(std::isfinite(r.Bodies[i].Longitude)) << i;
        EXPECT_NE(r.Bodies[i].MotionMark[0], '\0');
    }
}

TEST(Planets, OuterPlanetAtOppositionIsRetrograde) {
    // Earth on a circle at heliocentric 0 degrees; a planet at 5 AU in the same direction.
    OrbitalElements e;
    e.SemiMajorAxis[1] = 1;
    e.MeanAnomalyRate[1] = 35999.37;
    for (int i = 3; i <= 10; ++i) {
        e.SemiMajorAxis[i] = 5;
        e.MeanAnomalyRate[i] = 35999.37 / std::pow(5.0, 1.5);
        e.MeanAnomaly0[i] = i == 3 ? 0 : 100.0 + 20 * i;  // only body 3 at opposition
    }
    ChartResult r;
    ComputeChart(e, InputAt(1, 1, 1950, 1.00, 1), r);
    EXPECT_NEAR(r.Bodies[kSun].Longitude, 180, 1e-9);
    EXPECT_NEAR(r.Bodies[3].Longitude, 0, 1e-9);
    EXPECT_EQ(r.Bodies[3].MotionMark, "R");
}

TEST(FormatPosition, Examples) {
    struct Case {
        double x;
        int sign;
        const char* text;
    } const cases[] = {
        {15.7, 1,
         "15\xB0"
         "42"},
        {45.0, 2,
         "15\xB0"
         "0 "},
        {5.05, 1,
         "5 \xB0"
         "3 "},
        {29.5, 1,
         "29\xB0"
         "30"},
        {30.0, 2,
         "0 \xB0"
         "0 "},
        {0, 1,
         "0 \xB0"
         "0 "},
        {359.5, 12,
         "29\xB0"
         "30"},
        {17.2, 1,
         "17\xB0"
         "12"},
        {269.9, 9,
         "29\xB0"
         "54"},
        // 60 minutes carry into the next degree and sign; 360 is 0 of the first sign.
        {359.9995, 1,
         "0 \xB0"
         "0 "},
        {29.9995, 2,
         "0 \xB0"
         "0 "},
        {10.99999, 1,
         "11\xB0"
         "0 "},
        {360, 1,
         "0 \xB0"
         "0 "},
        {-1e-15, 1,
         "0 \xB0"
         "0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const Position p = FormatPosition(c.x);
        EXPECT_EQ(p.Sign, c.sign);
        EXPECT_EQ(p.Text, c.text);
    }
    for (int g = 0; g < 360; ++g) {
        const Position p = FormatPosition(g + 0.25);
        EXPECT_EQ(p.Sign, g / 30 + 1);
        EXPECT_EQ(std::stoi(p.Text.Str().substr(0, 2)), g % 30);
    }
}

TEST(RectToSpherical, Quadrants) {
    struct Case {
        double x, y, lambda;
    } const cases[] = {{1, 0, 0},           {0, 1, Pi / 2},      {-1, 0, Pi}, {0, -1, 3 * Pi / 2},
                       {1, -1, 7 * Pi / 4}, {-1, 1, 3 * Pi / 4}, {0, 0, 0}};
    for (const Case& c : cases) {
        const Spherical s = RectToSpherical(c.x, c.y, 0.5);
        EXPECT_NEAR(s.Longitude, c.lambda, 1e-12) << c.x << "," << c.y;
        EXPECT_TRUE(std::isfinite(s.Latitude));
    }
    EXPECT_NEAR(RectToSpherical(3, 4, 5).Latitude, std::atan(1.0), 1e-12);
    EXPECT_NEAR(RectToSpherical(3, 4, 5).Distance, std::sqrt(50.0), 1e-12);
}

TEST(Chart, EveryFieldFiniteAllOverTheGlobe) {
    // Poles and the date line included, at moments from the calendar's ends.
    const OrbitalElements elements = RoundOrbits();
    const ChartInput moments[] = {InputAt(1, 1, 1, 0.00, 0), InputAt(31, 12, 9999, 23.59, 0),
                                  InputAt(21, 3, 1990, 12.00, 1), InputAt(1, 7, 1800, 6.30, -5)};
    for (const ChartInput& base : moments) {
        for (int lat = -90; lat <= 90; lat += 5) {
            for (int lon = -180; lon <= 180; lon += 15) {
                ChartInput in = base;
                in.LatitudeDegrees = lat;
                in.LongitudeDegrees = lon;
                ChartResult r;
                ComputeChart(elements, in, r);
                for (int i = 1; i <= kBodyCount; ++i) {
                    const BodyEntry& b = r.Bodies[i];
                    ASSERT_TRUE(std::isfinite(b.Longitude) && b.Longitude >= 0 && b.Longitude < 360)
                        << "body " << i << " at " << lat << "," << lon;
                    ASSERT_TRUE(std::isfinite(b.Latitude) && std::isfinite(b.HelioX) &&
                                std::isfinite(b.HelioY) && std::isfinite(b.HelioZ));
                    ASSERT_TRUE(b.Sign >= 1 && b.Sign <= 12);
                }
                for (int k = 1; k <= kHouseCount; ++k) {
                    const HouseEntry& h = r.Houses[k];
                    ASSERT_TRUE(std::isfinite(h.OppositeLongitude) && h.OppositeLongitude >= 0 &&
                                h.OppositeLongitude < 360)
                        << "house " << k << " at " << lat << "," << lon;
                    ASSERT_TRUE(h.Sign >= 1 && h.Sign <= 12);
                }
            }
        }
    }
}

// One body alone gives what the whole chart gives it, bit for bit, at moments across the
// calendar and places across the globe (the angles too).
TEST(Chart, OneBodyAsTheWholeChartGivesIt) {
    const OrbitalElements elements = RoundOrbits();
    const ElementModel model(elements);
    const ChartInput moments[] = {InputAt(1, 1, 1, 0.00, 0),
                                  InputAt(21, 3, 1990, 12.00, 1, 2.4f, 51.05f),
                                  InputAt(1, 7, 1800, 6.30, -5, -74.0f, 40.43f),
                                  InputAt(31, 12, 9999, 23.59, 0, 151.13f, -33.52f)};
    for (const ChartInput& in : moments) {
        ChartPositions whole;
        model.Compute(in, whole);
        for (int i = 1; i <= kBodyCount; ++i) {
            SCOPED_TRACE(::testing::Message() << in.JulianDayUT << " body " << i);
            for (const bool speed : {false, true}) {
                const BodyPosition one = model.ComputeBody(in, i, speed);
                EXPECT_EQ(one.Longitude, whole.Bodies[i].Longitude);
                EXPECT_EQ(one.Latitude, whole.Bodies[i].Latitude);
                EXPECT_EQ(one.Speed, whole.Bodies[i].Speed);
                EXPECT_EQ(one.MotionMark, whole.Bodies[i].MotionMark);
                EXPECT_EQ(one.Source, PositionSource::Model);
            }
        }
    }
}

// Each vocabulary read both ways: every code has one key and one label, every key reads
// back as its code, spelt as the table spells it, and a name the table lacks reads as nothing.
template <class Code>
void ExpectReadBothWays(std::span<const Term<Code>> terms, std::size_t count) {
    EXPECT_EQ(terms.size(), count);
    for (const Term<Code>& term : terms) {
        SCOPED_TRACE(term.Key);
        EXPECT_EQ(&TermOf(terms, term.Value), &term);
        EXPECT_EQ(CodeOfKey(terms, term.Key), term.Value);
        std::string upper(term.Key);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_FALSE(CodeOfKey(terms, upper));
        EXPECT_FALSE(term.Label.empty());
        for (const char c : term.Key) EXPECT_TRUE(std::islower(c) || c == '-' || c == ':');
    }
    EXPECT_FALSE(CodeOfKey(terms, ""));
    EXPECT_FALSE(CodeOfKey(terms, std::string(terms.front().Key) + "x"));
}

TEST(Vocabulary, EveryTableReadsBothWays) {
    ExpectReadBothWays(HouseSystemTerms(), 11);
    ExpectReadBothWays(ZodiacTerms(), 8);
    ExpectReadBothWays(PointTerms(), kPointCount);
    EXPECT_EQ(KeysList(PointTerms()), "true-node, mean-lilith, true-lilith or chiron");
    EXPECT_EQ(TermOf(HouseSystemTerms(), HouseSystem::WholeSign).Label, "Whole Sign");
    for (int i = kFirstPoint; i <= kLastPoint; ++i) EXPECT_EQ(BodyOfPoint(PointOfBody(i)), i);
}

}  // namespace
}  // namespace zv
