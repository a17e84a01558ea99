// A long held hour button through the headless step path: the next hour, the chart, both
// panels. Nothing may pile up: no raster object, no memory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "chart/chart.h"
#include "data/reference.h"
#include "ephemeris/chart.h"
#include "output/chart_scene.h"
#include "platform/datetime.h"
#include "platform/raster.h"

namespace zv {
namespace {

#ifdef ZV_SANITIZED
constexpr int kSteps = 10000;  // the sanitizers make each step some ten times slower
#else
constexpr int kSteps = 100000;
#endif

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : -1;
}

TEST(Soak, HundredThousandStepsLeaveNothingBehind) {
    ReferenceData data;
    ASSERT_TRUE(LoadReferenceData(ZV_ASSETS_DIR, data));
    const int objectsBefore = RasterObjectsAlive();
    {
        ChartScene scene(data, 11);
        const Ephemerides ephemerides(data);
        ChartDocument document;
        document.Options.Houses = true;
        DateTime& moment = document.Local;
        Chart chart;
        long warm = 0;
        for (int step = 0; step < kSteps; ++step) {
            if (step == kSteps / 10) warm = ResidentKilobytes();
            const auto next = StepDateTime(moment, TimeUnit::Hour, 1);
            ASSERT_TRUE(next);
            moment = *next;
            ephemerides.Compute(document, chart);
            scene.Draw(chart, document.Options);
        }
        ASSERT_GT(warm, 0);
#ifndef ZV_SANITIZED  // the sanitizers keep freed memory in quarantine; they find leaks themselves
        const long end = ResidentKilobytes();
        std::printf("resident %ld kB after %d steps, %ld kB after %d\n", warm, kSteps / 10, end,
                    kSteps);
        // Flat: what the first tenth of the steps reached is all the run ever needs.
        EXPECT_LT(end - warm, 1024)
            << "resident " << warm << " kB after the first tenth, " << end << " kB at the end";
#endif
        EXPECT_EQ(moment.Year, 1990 + kSteps / 8766);  // really went that far
    }
    EXPECT_EQ(RasterObjectsAlive(), objectsBefore);
}

}  // namespace
}  // namespace zv
