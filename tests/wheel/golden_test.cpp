// Whole chart pictures, as the companion writes them, against their references:
// three charts and the wheel's settings in several combinations.

#include <gtest/gtest.h>

#include "data/reference.h"
#include "ephemeris/chart.h"
#include "render/chart_picture.h"
#include "tests/support/chart_input.h"
#include "tests/support/golden.h"

namespace zv {
namespace {

struct GoldenChart {
    const char* name;
    ChartInput input;
    std::int16_t houses, ascMc, aspects;
    std::int32_t fixedZodiac, radiiMode;
};

using testing::InputAt;

const GoldenChart kCharts[] = {
    {"chart_1990_start_up", InputAt(21, 3, 1990, 12.00, 1, 2.4f, 51.05f), 0, -1, -1, 0, 0},
    {"chart_1990_houses_letters", InputAt(21, 3, 1990, 12.00, 1, 2.4f, 51.05f), -1, 0, -1, 0, 0},
    {"chart_2024_tokyo_fixed_common", InputAt(21, 6, 2024, 6.30, 9, 139.41f, 35.41f), -1, -1, 0, 1, 2},
    {"chart_1955_sydney_every_layer", InputAt(1, 1, 1955, 23.59, 10, 151.12f, -33.52f), -1, -1, -1, 0,
     0},
};

class ChartPicture : public ::testing::TestWithParam<GoldenChart> {};

TEST_P(ChartPicture, MatchesItsReference) {
    static ReferenceData* data = [] {
        auto* d = new ReferenceData;
        if (LoadReferenceData(ZV_ASSETS_DIR, *d)) std::abort();
        return d;
    }();
    const GoldenChart& g = GetParam();
    ChartResult chart;
    ComputeChart(data->Astro.Elements, g.input, chart);
    ChartScene scene(*data, 7);
    scene.Options.ShowHouses = g.houses;
    scene.Options.ShowAscMc = g.ascMc;
    scene.Options.ShowAspects = g.aspects;
    scene.Options.FixedZodiac = g.fixedZodiac;
    scene.Options.RadiiMode = g.radiiMode;
    scene.Draw(chart);
    EXPECT_TRUE(testing::MatchesGolden(scene.Compose(), g.name));
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartPicture, ::testing::ValuesIn(kCharts),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace zv
