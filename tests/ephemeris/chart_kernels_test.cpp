// ComputeChart (on the trig kernels) against the same chart computed with the standard
// library's sin, cos, tan and atan, at random moments and places all over the world.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "data/astro.h"
#include "ephemeris/angles.h"
#include "ephemeris/chart.h"
#include "ephemeris/chart_reference.h"

namespace zv {
namespace {

constexpr double kDegrees = 1e-9;  // largest difference of a longitude or latitude
constexpr double kAU = 1e-12;      // of a heliocentric coordinate

double Separation(double a, double b) {
    const double d = std::fabs(a - b);
    return d > 180 ? 360 - d : d;
}

// Whether a longitude lies within kDegrees of a point where its position text changes:
// a whole tenth of a minute, at which the text's rounding turns.
bool NextToTextBoundary(double longitude) {
    const double tenths = longitude * 600 + 0.5;
    const double fraction = tenths - std::floor(tenths);
    return fraction < kDegrees * 600 || fraction > 1 - kDegrees * 600;
}

// Degrees and minutes written as the companion takes them (51.05 is 51 deg 05 min).
float DegreesMinutes(int arcMinutes) {
    const int a = std::abs(arcMinutes);
    const double v = a / 60 + (a % 60) / 100.0;
    return static_cast<float>(arcMinutes < 0 ? -v : v);
}

struct Span {
    int firstYear, lastYear, charts;
};

TEST(ChartKernels, SameChartAsWithTheLibraryFunctions) {
    AstroData astro;
    ASSERT_FALSE(LoadAstroData(ZV_ASSETS_DIR, astro));
    // 1800 to 2200 at length; the whole calendar more briefly (the Moon's arguments there
    // go beyond the kernels' reduction and take the library's functions).
    const Span spans[] = {{1800, 2200, 100000}, {1, 9999, 20000}};
    std::mt19937_64 random(4242);
    for (const Span& span : spans) {
        SCOPED_TRACE(::testing::Message() << span.firstYear << " to " << span.lastYear);
        std::uniform_int_distribution<int> year(span.firstYear, span.lastYear), month(1, 12),
            day(1, 28), minute(0, 1439), zone(-12, 14), latitude(-90 * 60, 90 * 60),
            longitude(-180 * 60, 180 * 60);
        double worstDegrees = 0, worstAU = 0;
        int nextToBoundary = 0;
        for (int n = 0; n < span.charts; ++n) {
            ChartInput in;
            in.Year = year(random);
            in.Month = month(random);
            in.Day = day(random);
            const int m = minute(random);
            in.ClockHours = DegMinToDecimal(m / 60 + (m % 60) / 100.0);
            in.OffsetSeconds = zone(random) * 3600;
            in.LatitudeDegrees = SignedDegMinToDecimal(DegreesMinutes(latitude(random)));
            in.LongitudeDegrees = SignedDegMinToDecimal(DegreesMinutes(longitude(random)));
            ChartResult kernels, library;
            ComputeChart(astro.Elements, in, kernels);
            ComputeChartWithLibraryTrig(astro.Elements, in, library);

            const auto where = [&] {
                return ::testing::Message() << in.Day << "/" << in.Month << "/" << in.Year << " "
                                            << in.ClockHours << " offset " << in.OffsetSeconds
                                            << " at " << in.LatitudeDegrees << ", "
                                            << in.LongitudeDegrees;
            };
            for (int i = 1; i <= kBodyCount; ++i) {
                const BodyEntry& k = kernels.Bodies[i];
                const BodyEntry& l = library.Bodies[i];
                worstDegrees = std::max({worstDegrees, Separation(k.Longitude, l.Longitude),
                                         std::fabs(k.Latitude - l.Latitude) * RadToDeg});
                worstAU =
                    std::max({worstAU, std::fabs(k.HelioX - l.HelioX),
                              std::fabs(k.HelioY - l.HelioY), std::fabs(k.HelioZ - l.HelioZ)});
                ASSERT_EQ(k.MotionMark, l.MotionMark) << "body " << i << " " << where();
                if (k.PositionText != l.PositionText || k.Sign != l.Sign) {
                    ASSERT_TRUE(NextToTextBoundary(l.Longitude)) << "body " << i << " " << where();
                    ++nextToBoundary;
                }
            }
            for (int h = 1; h <= kHouseCount; ++h) {
                const HouseEntry& k = kernels.Houses[h];
                const HouseEntry& l = library.Houses[h];
                worstDegrees =
                    std::max(worstDegrees, Separation(k.OppositeLongitude, l.OppositeLongitude));
                if (k.PositionText != l.PositionText || k.Sign != l.Sign) {
                    ASSERT_TRUE(NextToTextBoundary(Normalize360(l.OppositeLongitude + 180)))
                        << "house " << h << " " << where();
                    ++nextToBoundary;
                }
            }
            ASSERT_LE(worstDegrees, kDegrees) << where();
            ASSERT_LE(worstAU, kAU) << where();
        }
        std::printf(
            "%d charts, %d to %d: worst %.2g degrees, %.2g AU; %d texts differ, all "
            "within %g degrees of a rounding point\n",
            span.charts, span.firstYear, span.lastYear, worstDegrees, worstAU, nextToBoundary,
            kDegrees);
    }
}

}  // namespace
}  // namespace zv
