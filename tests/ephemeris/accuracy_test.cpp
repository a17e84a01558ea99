// The shipped chart (assets/astro.dat and the chart computation) against the Swiss
// Ephemeris over 1900-2100: geocentric tropical longitudes of date of the ten bodies
// and the mean node, the Ascendant, the MC and the Koch cusps at latitudes up to 60
// degrees, and the motion marks. The reference is Moshier's analytic ephemeris that
// the library carries (no data files). Moments and places are drawn from a fixed
// seed, so every run checks the same charts; each tolerance sits a little above the
// worst error that the element table reaches, so a regression fails and rounding
// noise does not. The worst error of every quantity is printed with where it occurred.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/astro.h"
#include "ephemeris/angles.h"
#include "ephemeris/chart.h"
#include "tests/support/chart_input.h"

namespace zv {
namespace {

constexpr int kMoments = 5000;

// The quantities compared, in the order of the printed table.
enum Quantity : int {
    kQSun,
    kQMoon,
    kQMercury,
    kQVenus,
    kQMars,
    kQJupiter,
    kQSaturn,
    kQUranus,
    kQNeptune,
    kQPluto,
    kQNode,
    kQAscendant,
    kQMC,
    kQCusps,
    kQuantityCount
};

struct Limit {
    const char* name;
    double tolerance;  // arcminutes
};
// Worst errors of the shipped table over these moments are printed by the test; the
// tolerances leave about 10 per cent above them.
constexpr std::array<Limit, kQuantityCount> kLimits = {{
    {"Sun", 0.82},
    {"Moon", 9.5},
    {"Mercury", 1.12},
    {"Venus", 1.2},
    {"Mars", 2.5},
    {"Jupiter", 9.6},
    {"Saturn", 11.8},
    {"Uranus", 2.55},
    {"Neptune", 1.42},
    {"Pluto", 1.38},
    {"Node", 1.0},
    {"Ascendant", 1.15},
    {"MC", 0.4},
    {"Koch cusps", 1.6},
}};

// Swiss Ephemeris body numbers of our bodies 1 to 11.
constexpr std::array<int, 11> kSweBody = {SE_SUN,     SE_MOON,    SE_MERCURY,  SE_VENUS,
                                          SE_MARS,    SE_JUPITER, SE_SATURN,   SE_URANUS,
                                          SE_NEPTUNE, SE_PLUTO,   SE_MEAN_NODE};

// A chart moment and place in whole minutes, as a user types them.
struct Moment {
    int year, month, day;  // local date
    int clockMinutes;      // local clock time, minutes after midnight
    int zone;              // whole hours east of Greenwich
    int latMinutes;        // arcminutes, north positive
    int lonMinutes;        // arcminutes, east positive
};

// SplitMix64: the same sequence on every platform and standard library.
class Sequence {
  public:
    explicit Sequence(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Whole number in [lo, hi].
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }

  private:
    std::uint64_t state_;
};

constexpr double kJulianDay1900 = 2415020.5;  // 1900 January 1, 0h UT
constexpr int kDaysTo2100End = 73414;         // 1900-01-01 to 2100-12-31

Moment DrawMoment(Sequence& seq) {
    Moment m{};
    double ut = 0;
    swe_revjul(kJulianDay1900 + seq.Between(0, kDaysTo2100End), SE_GREG_CAL, &m.year, &m.month,
               &m.day, &ut);
    m.clockMinutes = seq.Between(0, 24 * 60 - 1);
    m.zone = seq.Between(-12, 14);
    m.latMinutes = seq.Between(-60 * 60, 60 * 60);
    m.lonMinutes = seq.Between(-180 * 60, 180 * 60);
    return m;
}

// Degrees.minutes as the place boxes hold them: -2.4 is 2 deg 40 min west.
float DegreesMinutes(int arcMinutes) {
    const int whole = std::abs(arcMinutes);
    const double value = whole / 60 + (whole % 60) / 100.0;
    return static_cast<float>(arcMinutes < 0 ? -value : value);
}

// The moment by the program's calendar (the reference below takes the library's).
ChartInput InputOf(const Moment& m) {
    ChartInput in;
    in.JulianDayUT =
        testing::JulianDayAt(m.day, m.month, m.year, m.clockMinutes * 60, m.zone * 3600);
    in.LongitudeDegrees = SignedDegMinToDecimal(DegreesMinutes(m.lonMinutes));
    in.LatitudeDegrees = SignedDegMinToDecimal(DegreesMinutes(m.latMinutes));
    return in;
}

// The Julian day (UT) of a moment, from the library's own calendar.
double JulianDayUT(const Moment& m) {
    return swe_julday(m.year, m.month, m.day, 0.0, SE_GREG_CAL) +
           (m.clockMinutes / 60.0 - m.zone) / 24;
}

std::string Where(const Moment& m) {
    char text[96];
    const int lat = std::abs(m.latMinutes), lon = std::abs(m.lonMinutes);
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d zone %+d, %d%c%02d %d%c%02d", m.year,
                  m.month, m.day, m.clockMinutes / 60, m.clockMinutes % 60, m.zone, lat / 60,
                  m.latMinutes < 0 ? 'S' : 'N', lat % 60, lon / 60, m.lonMinutes < 0 ? 'W' : 'E',
                  lon % 60);
    return text;
}

// |a - b| in arcminutes, across 0/360.
double ErrorArcmin(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    if (d > 180) d = 360 - d;
    return d * 60;
}

struct Worst {
    double error = -1;  // arcminutes; -1 until a value has been seen
    std::string where;
    void Take(double e, const Moment& m) {
        if (!(e <= error)) {  // NaN is taken too, so it cannot hide
            error = e;
            where = Where(m);
        }
    }
};

// A planet's motion mark against the sign of the reference's speed in longitude.
struct MarkCheck {
    int charts = 0;
    int contradictions = 0;  // "R" while moving forward, or blank while moving back
    double fastest = 0;      // the largest |speed| (degrees per day) among them
    std::string where;
};

struct Sweep {
    std::array<Worst, kQuantityCount> worst;
    std::array<MarkCheck, 11> marks;  // bodies 3..10
    std::string failure;              // a load or reference error, if any
};

Sweep RunSweep() {
    Sweep sweep;
    AstroData data;
    if (const auto loaded = LoadAstroData(ZV_ASSETS_DIR, data); !loaded) {
        sweep.failure = loaded.Reason();
        return sweep;
    }
    Sequence seq(20260101);
    ChartResult result;
    for (int n = 0; n < kMoments; ++n) {
        const Moment m = DrawMoment(seq);
        // Stale values from the previous chart must not pass for new ones.
        for (BodyEntry& b : result.Bodies) b.Longitude = std::nan("");
        for (HouseEntry& h : result.Houses) h.OppositeLongitude = std::nan("");
        ComputeChart(data.Elements, InputOf(m), result);
        const double jd = JulianDayUT(m);

        for (int b = 1; b <= 11; ++b) {
            double x[6];
            char serr[256] = "";
            if (swe_calc_ut(jd, kSweBody[b - 1], SEFLG_MOSEPH | SEFLG_SPEED, x, serr) < 0) {
                sweep.failure = "swe_calc_ut: " + std::string(serr);
                return sweep;
            }
            sweep.worst[b - 1].Take(ErrorArcmin(result.Bodies[b].Longitude, x[0]), m);
            if (b >= kMercury && b <= kPluto) {
                MarkCheck& check = sweep.marks[b];
                ++check.charts;
                const char mark = result.Bodies[b].MotionMark[0];
                if ((mark == 'R' && x[3] > 0) || (mark == ' ' && x[3] < 0)) {
                    ++check.contradictions;
                    if (std::fabs(x[3]) > check.fastest) {
                        check.fastest = std::fabs(x[3]);
                        check.where = Where(m);
                    }
                }
            }
        }

        double cusps[13], ascmc[10];
        const double lat = m.latMinutes / 60.0, lon = m.lonMinutes / 60.0;
        if (swe_houses(jd, lat, lon, 'K', cusps, ascmc) < 0) {
            sweep.failure = "swe_houses failed at " + Where(m);
            return sweep;
        }
        sweep.worst[kQAscendant].Take(ErrorArcmin(result.Bodies[kAscendant].Longitude, ascmc[0]),
                                      m);
        sweep.worst[kQMC].Take(ErrorArcmin(result.Bodies[kMC].Longitude, ascmc[1]), m);
        for (int k = 1; k <= kHouseCount; ++k) {
            // Houses(k) holds the point opposite cusp k.
            sweep.worst[kQCusps].Take(
                ErrorArcmin(result.Houses[k].OppositeLongitude + 180, cusps[k]), m);
        }
    }
    swe_close();
    return sweep;
}

class AccuracyTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sweep_ = new Sweep(RunSweep());
        std::printf("%d charts 1900-2100, latitudes up to 60 degrees\n", kMoments);
        std::printf("%-11s %9s %9s   %s\n", "quantity", "worst'", "limit'", "worst at");
        for (int q = 0; q < kQuantityCount; ++q) {
            std::printf("%-11s %9.3f %9.2f   %s\n", kLimits[q].name, sweep_->worst[q].error,
                        kLimits[q].tolerance, sweep_->worst[q].where.c_str());
        }
        std::printf("motion marks against the direction of motion:\n");
        for (int b = kMercury; b <= kPluto; ++b) {
            const MarkCheck& check = sweep_->marks[b];
            std::printf("%-11s %5d of %d, fastest %.4f deg/day %s\n", kLimits[b - 1].name,
                        check.contradictions, check.charts, check.fastest, check.where.c_str());
        }
    }
    static void TearDownTestSuite() {
        delete sweep_;
        sweep_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(sweep_->failure, ""); }

    static void ExpectWithinLimit(int q) {
        const Worst& w = sweep_->worst[q];
        EXPECT_LE(w.error, kLimits[q].tolerance)
            << kLimits[q].name << ": worst error " << w.error << "' at " << w.where;
    }

    static Sweep* sweep_;
};

Sweep* AccuracyTest::sweep_ = nullptr;

TEST_F(AccuracyTest, BodyLongitudesWithinTheirLimits) {
    for (int q = kQSun; q <= kQNode; ++q) ExpectWithinLimit(q);
}

TEST_F(AccuracyTest, AscendantMcAndKochCuspsWithinTheirLimits) {
    for (int q = kQAscendant; q <= kQCusps; ++q) ExpectWithinLimit(q);
}

// Near a station the reference's speed is close to zero and either mark is fair;
// anywhere else the mark must follow the direction of motion.
TEST_F(AccuracyTest, MotionMarksFollowTheDirectionOfMotion) {
    constexpr double kStationSpeed = 0.01;  // degrees per day
    constexpr int kNearStations = 5;        // charts so close to a station, of kMoments
    for (int b = kMercury; b <= kPluto; ++b) {
        const MarkCheck& check = sweep_->marks[b];
        EXPECT_EQ(check.charts, kMoments);
        EXPECT_LE(check.contradictions, kNearStations) << kLimits[b - 1].name;
        EXPECT_LE(check.fastest, kStationSpeed)
            << kLimits[b - 1].name << ": " << check.contradictions << " of " << check.charts
            << " marks against the motion, the fastest at " << check.fastest
            << " degrees per day on " << check.where;
    }
}

}  // namespace
}  // namespace zv
