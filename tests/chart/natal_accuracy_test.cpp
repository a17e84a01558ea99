// A birth chart inside the wheel against positions computed on their own, straight from the
// Swiss Ephemeris: the contacts of the sky at three moments with a birth chart (each aspect,
// orb and motion found again from the library's longitudes and speeds with a formula of its
// own), and the progression of a 30-year-old (its bodies the library's at birth plus 30 days,
// its angles those of the birth RAMC advanced by the solar arc in right ascension).

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>
#include <vector>

#include "chart/chart_editor.h"
#include "data/load_error.h"
#include "ephemeris/angles.h"
#include "places/civil_time.h"
#include "tests/support/reference_data.h"

namespace zv {
namespace {

const ReferenceData& Data() {
    return testing::AssetsData();
}

// A birth in Karlsruhe's country, 27 September 1970, 11:04 at +1:00.
ChartDocument Birth() {
    ChartDocument birth;
    birth.Local = {1970, 9, 27, 11, 4};
    birth.OffsetSeconds = 3600;
    birth.LongitudeDegrees = 8 + 11 / 60.0;
    birth.LatitudeDegrees = 49 + 5 / 60.0;
    birth.Ephemeris = EphemerisChoice::Precise;
    return birth;
}

ChartDocument AtUniversal(DateTime utc) {
    ChartDocument sky;
    sky.Local = utc;
    sky.OffsetSeconds = 0;
    sky.Ephemeris = EphemerisChoice::Precise;
    return sky;
}

constexpr int kLibraryBody[] = {0,         SE_SUN,     SE_MOON,    SE_MERCURY,
                                SE_VENUS,  SE_MARS,    SE_JUPITER, SE_SATURN,
                                SE_URANUS, SE_NEPTUNE, SE_PLUTO,   SE_MEAN_NODE};

struct Sky {
    std::array<double, kBodyCount + 1> Longitude{};
    std::array<double, kBodyCount + 1> Speed{};  // degrees a day; the angles' not needed
};

// The library's own: the bodies with their speeds, and the Koch Ascendant and MC.
Sky LibrarySky(double jdUT, double lon, double lat) {
    swe_set_ephe_path(const_cast<char*>(ZV_SWE_EPHE_DIR));
    Sky sky;
    for (int i = kSun; i <= kNode; ++i) {
        double x[6] = {};
        char error[AS_MAXCH] = "";
        EXPECT_GE(swe_calc_ut(jdUT, kLibraryBody[i], SEFLG_SWIEPH | SEFLG_SPEED, x, error), 0)
            << error;
        sky.Longitude[i] = x[0];
        sky.Speed[i] = x[3];
    }
    double cusps[13] = {}, ascmc[10] = {};
    swe_houses_ex(jdUT, 0, lat, lon, 'K', cusps, ascmc);
    sky.Longitude[kAscendant] = ascmc[SE_ASC];
    sky.Longitude[kMC] = ascmc[SE_MC];
    return sky;
}

// The separation of two longitudes, degrees [0, 180], by its cosine.
double Separation(double a, double b) {
    return std::acos(std::clamp(std::cos((a - b) * DegToRad), -1.0, 1.0)) * RadToDeg;
}

struct Expected {
    int Outer, Inner;
    double Angle;  // the aspect's, [0, 180]
    double Orb;    // its size
    bool Applying;
    friend auto operator<=>(const Expected&, const Expected&) = default;
};

// The contacts of the transiting bodies with the birth chart's bodies and angles at astro.dat's
// six aspects: the Moon's orb 4, else the Sun's 5, else 2; applying where the separation,
// moved a little on by the transiting body's speed, comes nearer the aspect.
std::vector<Expected> ExpectedContacts(const Sky& outer, const Sky& inner) {
    static constexpr double kAngles[] = {0, 180, 90, 60, 150, 120};
    std::vector<Expected> out;
    for (int o = kSun; o <= kNode; ++o) {
        for (int n = kSun; n <= kMC; ++n) {
            const double orb = o == kMoon || n == kMoon ? 4 : (o == kSun || n == kSun ? 5 : 2);
            const double s = Separation(outer.Longitude[o], inner.Longitude[n]);
            for (const double angle : kAngles) {
                if (std::fabs(s - angle) > orb) continue;
                const double h = 1e-4;
                const double later =
                    Separation(outer.Longitude[o] + outer.Speed[o] * h, inner.Longitude[n]);
                const double earlier =
                    Separation(outer.Longitude[o] - outer.Speed[o] * h, inner.Longitude[n]);
                out.push_back({o, n, angle, std::fabs(s - angle),
                               std::fabs(later - angle) < std::fabs(earlier - angle)});
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(NatalAccuracy, TransitContactsAtThreeMomentsAreTheLibrarysOwn) {
    const ChartDocument birth = Birth();
    ChartEditor editor(Data(), AtUniversal({2024, 4, 8, 18, 17}));
    ASSERT_TRUE(editor.OpenBirthChart(birth, "Birth"));
    const double birthJD = editor.BirthChartShown()->Input.JulianDayUT;
    const Sky inner = LibrarySky(birthJD, birth.LongitudeDegrees, birth.LatitudeDegrees);

    for (const DateTime moment : {DateTime{2024, 4, 8, 18, 17}, DateTime{2000, 1, 1, 12, 0},
                                  DateTime{1995, 6, 21, 3, 30}}) {
        SCOPED_TRACE(FormatDateText(moment));
        ASSERT_TRUE(editor.SetLocalTime(moment));
        const Chart& sky = editor.OuterChart();
        const Sky outer = LibrarySky(sky.Input.JulianDayUT, sky.Input.LongitudeDegrees,
                                     sky.Input.LatitudeDegrees);
        std::vector<Expected> found;
        for (const Contact& c : editor.Contacts()) {
            const AspectKind& kind = sky.AspectKinds.Kinds[static_cast<std::size_t>(c.Kind)];
            found.push_back({c.Outer, c.Inner, std::min(kind.AngleA, kind.AngleB), std::fabs(c.Orb),
                             c.Applying});
        }
        std::sort(found.begin(), found.end());
        const std::vector<Expected> expected = ExpectedContacts(outer, inner);
        ASSERT_EQ(found.size(), expected.size());
        EXPECT_GE(found.size(), 8u);  // a good handful at each moment
        double worst = 0;
        int applying = 0;
        for (std::size_t k = 0; k < found.size(); ++k) {
            worst = std::max(worst, std::fabs(found[k].Orb - expected[k].Orb));
            applying += found[k].Applying;
            EXPECT_EQ(found[k].Outer, expected[k].Outer);
            EXPECT_EQ(found[k].Inner, expected[k].Inner);
            EXPECT_EQ(found[k].Angle, expected[k].Angle);
            EXPECT_NEAR(found[k].Orb, expected[k].Orb, 1e-7)
                << found[k].Outer << "-" << found[k].Inner;
            EXPECT_EQ(found[k].Applying, expected[k].Applying)
                << found[k].Outer << "-" << found[k].Inner;
        }
        std::printf("%s: %zu contacts (%d applying), orbs within %.1e degrees of the library's\n",
                    FormatDateText(moment).c_str(), found.size(), applying, worst);
    }
}

TEST(NatalAccuracy, AThirtyYearOldsProgressionIsBirthPlusThirtyDays) {
    const ChartDocument birth = Birth();
    ChartEditor editor(Data(), AtUniversal({2000, 1, 1, 0, 0}));
    ASSERT_TRUE(editor.OpenBirthChart(birth, "Birth"));
    ASSERT_TRUE(editor.SetOuterRing(OuterRing::Progressed));
    const Chart& natal = *editor.BirthChartShown();
    const double birthJD = natal.Input.JulianDayUT;
    // Thirty years of life, to the minute the document holds, and the day it stands for.
    const double momentJD = birthJD + 30 * kProgressionYearDays;
    const auto seconds = static_cast<UniversalSeconds>(
        std::llround((momentJD - kJulianDayOf1970) * 86400 / 60) * 60);
    const DateTime local = CivilTimeOf(seconds, 0).Local;
    ASSERT_TRUE(editor.SetLocalTime(local));
    const double momentShown = editor.CurrentChart().Input.JulianDayUT;
    const double progressedJD = birthJD + (momentShown - birthJD) / kProgressionYearDays;
    EXPECT_NEAR(progressedJD - birthJD, 30, 1e-4);

    const Chart& progressed = editor.OuterChart();
    ASSERT_NE(editor.ProgressionShown(), nullptr);
    EXPECT_NEAR(editor.ProgressionShown()->JulianDayUT, progressedJD, 1e-9);
    const Sky library = LibrarySky(progressedJD, birth.LongitudeDegrees, birth.LatitudeDegrees);
    double worstBody = 0;
    for (int i = kSun; i <= kNode; ++i) {
        worstBody = std::max(
            worstBody, std::fabs(std::remainder(
                           progressed.Result.Bodies[i].Longitude - library.Longitude[i], 360)));
        EXPECT_NEAR(
            std::remainder(progressed.Result.Bodies[i].Longitude - library.Longitude[i], 360), 0,
            1e-9)
            << i;
    }

    // The angles: the birth RAMC (the library's sidereal time at the birthplace) advanced by
    // the Sun's arc in right ascension (the library's own conversion), with the library's
    // cusps of that RAMC at the birth latitude in the progressed moment's true obliquity.
    const auto rightAscension = [](double jd) {
        double x[6] = {};
        char error[AS_MAXCH] = "";
        swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_EQUATORIAL, x, error);
        return x[0];
    };
    double nutation[6] = {};
    char error[AS_MAXCH] = "";
    swe_calc_ut(progressedJD, SE_ECL_NUT, SEFLG_SWIEPH, nutation, error);
    const double birthRAMC = Normalize360(swe_sidtime(birthJD) * 15 + birth.LongitudeDegrees);
    const double arc = std::remainder(rightAscension(progressedJD) - rightAscension(birthJD), 360);
    EXPECT_NEAR(arc, 28.5, 2.5);  // about a degree a year
    EXPECT_NEAR(editor.ProgressionShown()->SolarArcDegrees, arc, 1e-6);
    double cusps[13] = {}, ascmc[10] = {};
    swe_houses_armc(Normalize360(birthRAMC + arc), birth.LatitudeDegrees, nutation[0], 'K', cusps,
                    ascmc);
    EXPECT_NEAR(std::remainder(progressed.Result.Bodies[kMC].Longitude - ascmc[SE_MC], 360), 0,
                1e-6);
    EXPECT_NEAR(std::remainder(progressed.Result.Bodies[kAscendant].Longitude - ascmc[SE_ASC], 360),
                0, 1e-6);
    double worstCusp = 0;
    for (int k = 1; k <= kHouseCount; ++k) {
        worstCusp = std::max(
            worstCusp, std::fabs(std::remainder(progressed.Positions.Cusps[k] - cusps[k], 360)));
        EXPECT_NEAR(std::remainder(progressed.Positions.Cusps[k] - cusps[k], 360), 0, 1e-6) << k;
    }
    std::printf(
        "progressed 30 years: bodies within %.1e degrees of the library's at birth + 30 "
        "days; solar arc %.6f degrees; MC %.1e, Ascendant %.1e, cusps %.1e degrees off\n",
        worstBody, arc,
        std::fabs(std::remainder(progressed.Result.Bodies[kMC].Longitude - ascmc[SE_MC], 360)),
        std::fabs(
            std::remainder(progressed.Result.Bodies[kAscendant].Longitude - ascmc[SE_ASC], 360)),
        worstCusp);
}

}  // namespace
}  // namespace zv
