// Whole chart pictures, as the companion writes them, against their references:
// three charts and the wheel's settings in several combinations.

#include <gtest/gtest.h>

#include "chart/chart.h"
#include "data/reference.h"
#include "output/chart_scene.h"
#include "tests/support/chart_input.h"
#include "tests/support/golden.h"

namespace zv {
namespace {

struct GoldenChart {
    const char* name;
    ChartDocument document;
};

using testing::DocumentAt;

// Ascendant/MC, houses, aspects, fixed zodiac, variant radii.
const GoldenChart kCharts[] = {
    {"chart_1990_start_up", DocumentAt(21, 3, 1990, 12, 0, 1, 2.4f, 51.05f, {})},
    {"chart_1990_houses_letters",
     DocumentAt(21, 3, 1990, 12, 0, 1, 2.4f, 51.05f, {false, true, true, false, true})},
    {"chart_2024_tokyo_fixed_common",
     DocumentAt(21, 6, 2024, 6, 30, 9, 139.41f, 35.41f, {true, true, false, true, false})},
    {"chart_1955_sydney_every_layer",
     DocumentAt(1, 1, 1955, 23, 59, 10, 151.12f, -33.52f, {true, true, true, false, true})},
};

class ChartPicture : public ::testing::TestWithParam<GoldenChart> {};

const ReferenceData& Data() {
    static ReferenceData* data = [] {
        auto* d = new ReferenceData;
        if (!LoadReferenceData(ZV_ASSETS_DIR, *d)) std::abort();
        return d;
    }();
    return *data;
}

TEST_P(ChartPicture, MatchesItsReference) {
    const ReferenceData* data = &Data();
    const GoldenChart& g = GetParam();
    Chart chart;
    Ephemerides(*data).Compute(g.document, chart);
    ChartScene scene(*data, 7);
    scene.Draw(chart, g.document.Options);
    EXPECT_TRUE(testing::MatchesGolden(scene.Compose(), g.name));
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartPicture, ::testing::ValuesIn(kCharts),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A scene keeps what never moves of the wheel from one drawing to the next; drawn one after
// the other, and back again, with the zodiac fixed and turning, every chart still comes out as
// its reference.
TEST(ChartPictureInTurn, OneSceneDrawsEveryChartAsItsReference) {
    ChartScene scene(Data(), 7);
    Surface picture;
    for (int round = 0; round < 2; ++round) {
        for (const GoldenChart& g : kCharts) {
            SCOPED_TRACE(g.name);
            Chart chart;
            Ephemerides(Data()).Compute(g.document, chart);
            scene.Draw(chart, g.document.Options);
            scene.ComposeInto(picture);
            EXPECT_TRUE(testing::MatchesGolden(picture, g.name));
        }
    }
}

}  // namespace
}  // namespace zv
