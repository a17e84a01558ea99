// The chart bit for bit: 120,000 charts at moments and places from a fixed seed, every
// field of every chart folded into 64-bit digests that were taken from a reference build
// (see kExpected). Any change to the arithmetic of the chart, down to the last bit of one
// longitude at one moment, changes a digest; the digest that changed says where.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iomanip>
#include <random>
#include <string_view>

#include "data/astro.h"
#include "ephemeris/chart.h"
#include "ephemeris/ephemeris.h"
#include "tests/support/chart_input.h"

namespace zv {
namespace {

// One moment and place in whole numbers, so that the values are the same on any machine
// and any standard library.
struct Moment {
    int year, month, day;
    int minuteOfDay;                        // 0..1439, local clock time
    int zoneHours;                          // -12..14
    int latitudeMinutes, longitudeMinutes;  // arc minutes, north and east positive
};

// The moments from std::mt19937_64, whose output the standard fixes for every library;
// the mapping to ranges is our own (std:: distributions differ between libraries).
class Moments {
  public:
    Moment Next(int firstYear, int lastYear) {
        Moment m{};
        m.year = Between(firstYear, lastYear);
        m.month = Between(1, 12);
        m.day = Between(1, DaysInMonth(m.year, m.month));
        m.minuteOfDay = Between(0, 1439);
        m.zoneHours = Between(-12, 14);
        m.latitudeMinutes = Between(-90 * 60, 90 * 60);
        m.longitudeMinutes = Between(-180 * 60, 180 * 60);
        return m;
    }

  private:
    int Between(int low, int high) {
        const auto span = static_cast<std::uint64_t>(high - low + 1);
        return low + static_cast<int>(random_() % span);
    }
    std::mt19937_64 random_{20261222};
};

double ArcMinutesToDegrees(int arcMinutes) {
    const int a = arcMinutes < 0 ? -arcMinutes : arcMinutes;
    const double degrees = static_cast<double>(a / 60) + (a % 60) / 60.0;
    return arcMinutes < 0 ? -degrees : degrees;
}

ChartInput InputOf(const Moment& m) {
    ChartInput in;
    in.JulianDayUT =
        testing::JulianDayAt(m.day, m.month, m.year, m.minuteOfDay * 60, m.zoneHours * 3600);
    in.LatitudeDegrees = ArcMinutesToDegrees(m.latitudeMinutes);
    in.LongitudeDegrees = ArcMinutesToDegrees(m.longitudeMinutes);
    return in;
}

// FNV-1a over bytes, 64 bits.
class Digest {
  public:
    void Add(std::uint8_t byte) { hash_ = (hash_ ^ byte) * 0x100000001b3ull; }
    void Add(std::uint64_t bits, int bytes) {  // least significant byte first
        for (int i = 0; i < bytes; ++i) Add(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void Add(double x) { Add(std::bit_cast<std::uint64_t>(x), 8); }
    void Add(std::string_view text) {
        for (const char c : text) Add(static_cast<std::uint8_t>(c));
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// What each digest covers.
enum Group : int {
    kAngles,      // Ascendant and MC: every number of their entries
    kSunPlanets,  // Sun and planets: longitude, latitude, heliocentric x, y, z
    kMoonNode,    // Moon and node: the same numbers
    kCusps,       // every house's opposite point
    kTexts,       // every body's mark, position text and sign; every house's text and sign
    kWhole,       // all of the above, chart by chart, in record order
    kPositions,   // what ElementModel gives beyond the record: the planets' speeds, each
                  // body's source, the house system and the moment's time values
    kGroupCount
};
constexpr const char* kGroupNames[kGroupCount] = {
    "angles", "Sun and planets", "Moon and node", "cusps", "texts", "whole chart", "positions"};

Group GroupOf(int body) {
    if (body == kAscendant || body == kMC) return kAngles;
    if (body == kMoon || body == kNode) return kMoonNode;
    return kSunPlanets;
}

void AddChart(const ChartResult& r, Digest (&digests)[kGroupCount]) {
    for (int i = 1; i <= kBodyCount; ++i) {
        const BodyEntry& b = r.Bodies[i];
        for (Digest* d : {&digests[GroupOf(i)], &digests[kWhole]}) {
            d->Add(b.HelioZ);
            d->Add(b.HelioX);
            d->Add(b.HelioY);
            d->Add(b.Longitude);
            d->Add(b.Latitude);
        }
        for (Digest* d : {&digests[kTexts], &digests[kWhole]}) {
            d->Add(b.MotionMark.View());
            d->Add(b.PositionText.View());
            d->Add(static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.Sign)), 2);
        }
    }
    for (int k = 1; k <= kHouseCount; ++k) {
        const HouseEntry& h = r.Houses[k];
        digests[kCusps].Add(h.OppositeLongitude);
        digests[kWhole].Add(h.OppositeLongitude);
        for (Digest* d : {&digests[kTexts], &digests[kWhole]}) {
            d->Add(h.PositionText.View());
            d->Add(static_cast<std::uint64_t>(static_cast<std::uint16_t>(h.Sign)), 2);
        }
    }
}

void AddPositions(const ChartPositions& p, Digest& d) {
    for (int i = 1; i <= kBodyCount; ++i) {
        const BodyPosition& b = p.Bodies[i];
        d.Add(static_cast<std::uint8_t>(b.Speed.has_value()));
        if (b.Speed) d.Add(*b.Speed);
        d.Add(static_cast<std::uint8_t>(b.Source));
    }
    d.Add(static_cast<std::uint8_t>(p.Houses));
    const ChartTime& t = p.Time;
    for (const double x : {t.days, t.T, t.GMST, t.LST, t.RAMCDegrees, t.RAMC, t.ObliquityDegrees,
                           t.Obliquity, t.LongitudeDegrees, t.Latitude}) {
        d.Add(x);
    }
}

// Positions with something wrong in every field, so that a field the model leaves
// unwritten cannot pass.
ChartPositions Junk() {
    ChartPositions p;
    for (BodyPosition& b : p.Bodies) {
        b = {-1, -1, 1.0, 'X', -1, -1, -1, PositionSource::Files};
    }
    p.Cusps.fill(-1);
    p.Houses = HouseSystem::Porphyry;
    return p;
}

// 100,000 charts from 1800 to 2200, then 20,000 over the whole calendar (where the
// Moon's arguments grow to millions of degrees).
struct Span {
    int firstYear, lastYear, charts;
};
constexpr Span kSpans[] = {{1800, 2200, 100000}, {1, 9999, 20000}};

// The digests of the chart computed on the standard library's sin, cos, tan and atan, as this
// test prints them. They were first taken at commit 33f1f45 (ComputeChartWithLibraryTrig,
// which the chart's trig kernels were held to then), where a program built at commit
// 1497844 gave the same values; they were taken again when the moment began to reach the
// chart as one Julian day UT instead of a local date, clock and offset. That moved the
// moment by at most 20 microseconds (a double's rounding of the Julian day) and every value
// with it, by at most 4e-9 degrees for the Moon, 2.5e-6 for the Ascendant and 1.7e-5 for a
// cusp near the poles over 1800 to 2200; not one position text, sign or mark of the 120,000
// charts changed, and the texts digest stayed as it was.
// They hold for the sin, cos, tan and atan of the C library they were taken with (glibc
// 2.36, Debian 12); a C library whose functions round differently changes them too.
constexpr std::uint64_t kExpected[kGroupCount] = {
    0x255a076a208af308ull,  // angles
    0x138c873e5f9ba34aull,  // Sun and planets
    0xa65097c8b3b92162ull,  // Moon and node
    0x0013d1ad96d45f10ull,  // cusps
    0x1404910a3096b998ull,  // texts
    0xb10513d1fec3ff62ull,  // whole chart
    0x8140ebbabc24368aull,  // positions
};

TEST(ChartIdentity, SameBitsAsTheReferenceAtRandomMomentsAndPlaces) {
    AstroData astro;
    ASSERT_TRUE(LoadAstroData(ZV_ASSETS_DIR, astro));
    const ElementModel model(astro.Elements);
    const ChartPositions junk = Junk();
    Moments moments;
    Digest digests[kGroupCount];
    for (const Span& span : kSpans) {
        for (int n = 0; n < span.charts; ++n) {
            const ChartInput in = InputOf(moments.Next(span.firstYear, span.lastYear));
            ChartResult result;
            ComputeChart(astro.Elements, in, result);
            AddChart(result, digests);
            ChartPositions positions = junk;
            model.Compute(in, positions);
            AddPositions(positions, digests[kPositions]);
        }
    }
    for (int g = 0; g < kGroupCount; ++g) {
        EXPECT_EQ(digests[g].Value(), kExpected[g])
            << kGroupNames[g] << ": 0x" << std::hex << std::setw(16) << std::setfill('0')
            << digests[g].Value();
    }
}

}  // namespace
}  // namespace zv
