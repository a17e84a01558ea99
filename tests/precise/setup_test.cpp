// The chart's set-ups against the Swiss Ephemeris' own functions: every house system (the
// precise chart against the library's house function of the moment and place, the model's
// against the precise chart), every sidereal zodiac (against the library's sidereal mode),
// and the points (against the library's bodies). Each case prints its worst difference.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "data/astro.h"
#include "ephemeris/vocabulary.h"
#include "precise/precise_ephemeris.h"

namespace zv {
namespace {

// SplitMix64: the same charts on every machine.
class Sequence {
  public:
    explicit Sequence(std::uint64_t seed) : state_(seed) {}
    double Between(double lo, double hi) {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return lo + (hi - lo) * static_cast<double>(z >> 11) / 9007199254740992.0;
    }

  private:
    std::uint64_t state_;
};

// A moment from 1900 to 2100 and a place within 60 degrees of the equator.
ChartInput RandomChart(Sequence& seq) {
    ChartInput in;
    in.JulianDayUT = seq.Between(2415020.5, 2488069.5);
    in.LatitudeDegrees = seq.Between(-60, 60);
    in.LongitudeDegrees = seq.Between(-180, 180);
    return in;
}

double DegreesApart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

std::string Where(const ChartInput& in) {
    char text[96];
    std::snprintf(text, sizeof text, "JD %.5f UT, %.3f N %.3f E", in.JulianDayUT,
                  in.LatitudeDegrees, in.LongitudeDegrees);
    return text;
}

// The library's letter of each house system, as its documentation lists them.
int LetterOf(HouseSystem system) {
    switch (system) {
        case HouseSystem::Koch:
            return 'K';
        case HouseSystem::Porphyry:
            return 'O';
        case HouseSystem::Placidus:
            return 'P';
        case HouseSystem::Regiomontanus:
            return 'R';
        case HouseSystem::Campanus:
            return 'C';
        case HouseSystem::Equal:
            return 'A';
        case HouseSystem::WholeSign:
            return 'W';
        case HouseSystem::Alcabitius:
            return 'B';
        case HouseSystem::Topocentric:
            return 'T';
        case HouseSystem::Morinus:
            return 'M';
        case HouseSystem::Meridian:
            return 'X';
    }
    return 0;
}

int SiderealModeOf(Zodiac zodiac) {
    switch (zodiac) {
        case Zodiac::Lahiri:
            return SE_SIDM_LAHIRI;
        case Zodiac::FaganBradley:
            return SE_SIDM_FAGAN_BRADLEY;
        case Zodiac::Krishnamurti:
            return SE_SIDM_KRISHNAMURTI;
        case Zodiac::Raman:
            return SE_SIDM_RAMAN;
        case Zodiac::Yukteshwar:
            return SE_SIDM_YUKTESHWAR;
        case Zodiac::JnBhasin:
            return SE_SIDM_JN_BHASIN;
        case Zodiac::TrueCitra:
            return SE_SIDM_TRUE_CITRA;
        case Zodiac::Tropical:
            break;
    }
    return -1;
}

class Setups : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto loaded = LoadAstroData(ZV_ASSETS_DIR, astro_);
        ASSERT_TRUE(loaded) << loaded.Reason();
        precise_.emplace(astro_.Elements);
        model_.emplace(astro_.Elements, &*precise_);
        swe_set_ephe_path(precise_->Folder().c_str());
    }
    AstroData astro_;
    std::optional<PreciseEphemeris> precise_;
    std::optional<ElementModel> model_;
};

// Every system at 20 charts: the precise cusps, Ascendant and MC are the library's own
// house function's for the moment and place (to 0.001"), and the model's, from its own
// sidereal time and mean obliquity through the same function, lie within 1.5' of them.
TEST_F(Setups, EveryHouseSystemAgainstTheLibrarysHouseFunction) {
    for (const Term<HouseSystem>& term : HouseSystemTerms()) {
        SCOPED_TRACE(term.Key);
        Sequence seq(2026);
        double worstPrecise = 0, worstModel = 0;
        std::string wherePrecise, whereModel;
        for (int n = 0; n < 20; ++n) {
            ChartInput in = RandomChart(seq);
            in.Houses = term.Value;
            ChartPositions p, m;
            precise_->Compute(in, p);
            model_->Compute(in, m);
            ASSERT_EQ(p.Houses, term.Value);
            ASSERT_EQ(m.Houses, term.Value);
            double cusps[13], ascmc[10];
            swe_houses_ex(in.JulianDayUT, 0, in.LatitudeDegrees, in.LongitudeDegrees,
                          LetterOf(term.Value), cusps, ascmc);
            const auto compare = [&](double ours, double theirs, double modelValue) {
                const double precise = DegreesApart(ours, theirs) * 3600;
                const double model = DegreesApart(modelValue, ours) * 60;
                if (precise > worstPrecise) {
                    worstPrecise = precise;
                    wherePrecise = Where(in);
                }
                if (model > worstModel) {
                    worstModel = model;
                    whereModel = Where(in);
                }
            };
            for (int k = 1; k <= kHouseCount; ++k) compare(p.Cusps[k], cusps[k], m.Cusps[k]);
            compare(p.Bodies[kAscendant].Longitude, ascmc[SE_ASC], m.Bodies[kAscendant].Longitude);
            compare(p.Bodies[kMC].Longitude, ascmc[SE_MC], m.Bodies[kMC].Longitude);
        }
        EXPECT_LE(worstPrecise, 0.001) << wherePrecise;
        EXPECT_LE(worstModel, 1.5) << whereModel;
        std::printf(
            "%-14s precise against the library %.1e\" (%s), model against precise %.2f' "
            "(%s)\n",
            std::string(term.Label).c_str(), worstPrecise, wherePrecise.c_str(), worstModel,
            whereModel.c_str());
    }
}

// Beyond the polar circles Koch and Placidus houses are undefined: both ephemerides give
// Porphyry houses and say so; every other system keeps its own.
TEST_F(Setups, BeyondThePolarCirclesKochAndPlacidusFallBackToPorphyry) {
    for (const Term<HouseSystem>& term : HouseSystemTerms()) {
        SCOPED_TRACE(term.Key);
        ChartInput in;
        in.JulianDayUT = 2447972.0;
        in.LatitudeDegrees = 70;
        in.LongitudeDegrees = 19;
        in.Houses = term.Value;
        const bool undefined =
            term.Value == HouseSystem::Koch || term.Value == HouseSystem::Placidus;
        for (const Ephemeris* ephemeris :
             {static_cast<const Ephemeris*>(&*precise_), static_cast<const Ephemeris*>(&*model_)}) {
            ChartPositions p;
            ephemeris->Compute(in, p);
            EXPECT_EQ(p.Houses, undefined ? HouseSystem::Porphyry : term.Value);
        }
    }
}

// Every sidereal zodiac: the precise bodies and cusps are the library's sidereal positions
// and sidereal houses (to 0.001"), Whole Sign houses start at the sidereal sign of the
// Ascendant, and the model's longitudes are its tropical ones less the ayanamsa of the mean
// equinox.
TEST_F(Setups, EverySiderealZodiacAgainstTheLibrarysSiderealMode) {
    constexpr int kLibraryBodies[] = {SE_SUN,     SE_MOON,    SE_MERCURY,  SE_VENUS,
                                      SE_MARS,    SE_JUPITER, SE_SATURN,   SE_URANUS,
                                      SE_NEPTUNE, SE_PLUTO,   SE_MEAN_NODE};
    for (const Term<Zodiac>& term : ZodiacTerms()) {
        if (!IsSidereal(term.Value)) continue;
        SCOPED_TRACE(term.Key);
        Sequence seq(1990);
        double worst = 0, worstModel = 0;
        for (int n = 0; n < 20; ++n) {
            ChartInput in = RandomChart(seq);
            in.ZodiacKind = term.Value;
            in.Houses = n % 2 == 0 ? HouseSystem::Placidus : HouseSystem::WholeSign;
            ChartPositions p, m, tropicalModel;
            precise_->Compute(in, p);
            model_->Compute(in, m);
            ChartInput tropical = in;
            tropical.ZodiacKind = Zodiac::Tropical;
            model_->Compute(tropical, tropicalModel);
            ASSERT_EQ(p.ZodiacKind, term.Value);
            swe_set_sid_mode(SiderealModeOf(term.Value), 0, 0);
            char error[AS_MAXCH];
            double x[6];
            for (int i = kSun; i <= kNode; ++i) {
                ASSERT_GE(swe_calc_ut(in.JulianDayUT, kLibraryBodies[i - 1],
                                      SEFLG_SWIEPH | SEFLG_SIDEREAL, x, error),
                          0);
                worst = std::max(worst, DegreesApart(p.Bodies[i].Longitude, x[0]) * 3600);
                worstModel =
                    std::max(worstModel, std::fabs(DegreesApart(tropicalModel.Bodies[i].Longitude,
                                                                m.Bodies[i].Longitude) -
                                                   m.AyanamsaDegrees) *
                                             3600);
            }
            double cusps[13], ascmc[10];
            swe_houses_ex(in.JulianDayUT, SEFLG_SIDEREAL, in.LatitudeDegrees, in.LongitudeDegrees,
                          LetterOf(in.Houses), cusps, ascmc);
            for (int k = 1; k <= kHouseCount; ++k) {
                worst = std::max(worst, DegreesApart(p.Cusps[k], cusps[k]) * 3600);
            }
            worst =
                std::max(worst, DegreesApart(p.Bodies[kAscendant].Longitude, ascmc[SE_ASC]) * 3600);
            if (in.Houses == HouseSystem::WholeSign) {
                EXPECT_EQ(std::fmod(m.Cusps[1], 30.0), 0);
                EXPECT_EQ(std::floor(m.Cusps[1] / 30),
                          std::floor(m.Bodies[kAscendant].Longitude / 30));
            }
        }
        EXPECT_LE(worst, 0.001);
        EXPECT_LE(worstModel, 0.001);
        std::printf("%-18s precise against the library's sidereal mode %.1e\"\n",
                    std::string(term.Label).c_str(), worst);
    }
}

// The points against the library's bodies over 1900 to 2100: the precise ones are the
// library's; the model's own true node lies within 5' and its mean Lilith within 1'; its
// true Lilith and Chiron are the library's.
TEST_F(Setups, ThePointsAgainstTheLibrarysBodies) {
    constexpr int kLibraryPoints[] = {SE_TRUE_NODE, SE_MEAN_APOG, SE_OSCU_APOG, SE_CHIRON};
    constexpr double kModelArcminutes[] = {5, 1, 0.0001, 0.0001};
    double worstPrecise[kPointCount] = {}, worstModel[kPointCount] = {};
    Sequence seq(7);
    for (int n = 0; n < 400; ++n) {
        ChartInput in = RandomChart(seq);
        in.Points = 0xF;
        ChartPositions p, m;
        precise_->Compute(in, p);
        model_->Compute(in, m);
        ASSERT_EQ(p.Points, 0xF);
        ASSERT_EQ(m.Points, 0xF);
        for (int k = 0; k < kPointCount; ++k) {
            char error[AS_MAXCH];
            double x[6];
            ASSERT_GE(swe_calc_ut(in.JulianDayUT, kLibraryPoints[k], SEFLG_SWIEPH | SEFLG_SPEED, x,
                                  error),
                      0);
            worstPrecise[k] = std::max(
                worstPrecise[k], DegreesApart(p.Bodies[kFirstPoint + k].Longitude, x[0]) * 3600);
            worstModel[k] = std::max(worstModel[k],
                                     DegreesApart(m.Bodies[kFirstPoint + k].Longitude, x[0]) * 60);
        }
    }
    for (int k = 0; k < kPointCount; ++k) {
        SCOPED_TRACE(PointKey(static_cast<ChartPoint>(k)));
        EXPECT_LE(worstPrecise[k], 0.001);
        EXPECT_LE(worstModel[k], kModelArcminutes[k]);
        std::printf("%-12s precise against the library %.1e\", model %.2f'\n",
                    std::string(PointLabel(static_cast<ChartPoint>(k))).c_str(), worstPrecise[k],
                    worstModel[k]);
    }
}

// One body alone, as the event search asks for it, stands where the whole chart has it, in a
// sidereal zodiac too, in both ephemerides.
TEST_F(Setups, OneBodyInTheChartsZodiac) {
    Sequence seq(19);
    for (int n = 0; n < 10; ++n) {
        ChartInput in = RandomChart(seq);
        in.ZodiacKind = n % 2 == 0 ? Zodiac::Lahiri : Zodiac::FaganBradley;
        for (const Ephemeris* ephemeris :
             {static_cast<const Ephemeris*>(&*precise_), static_cast<const Ephemeris*>(&*model_)}) {
            ChartPositions whole;
            ephemeris->Compute(in, whole);
            for (int i = 1; i <= kBodyCount; ++i) {
                SCOPED_TRACE(::testing::Message() << Where(in) << " body " << i);
                EXPECT_LE(DegreesApart(ephemeris->ComputeBody(in, i, true).Longitude,
                                       whole.Bodies[i].Longitude),
                          1e-9);
            }
        }
    }
}

// Chiron where the asteroid file ends (it covers 1800 to 2399) is left out, and only Chiron.
TEST_F(Setups, ChironBeyondItsFileIsLeftOut) {
    ChartInput in;
    in.JulianDayUT = 2268923.5;  // 1500 January 10
    in.Points = 0xF;
    for (const Ephemeris* ephemeris :
         {static_cast<const Ephemeris*>(&*precise_), static_cast<const Ephemeris*>(&*model_)}) {
        ChartPositions p;
        ephemeris->Compute(in, p);
        EXPECT_EQ(p.Points, 0xF & ~PointBit(ChartPoint::Chiron));
    }
}

}  // namespace
}  // namespace zv
