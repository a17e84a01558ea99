// The houses' note: said beyond the polar circles only, naming the system shown.
#include "chart/house_note.h"

#include <gtest/gtest.h>

#include "data/reference.h"

namespace zv {
namespace {

Chart ChartAt(double latitude, double obliquity, HouseSystem houses) {
    Chart chart;
    chart.Input.LatitudeDegrees = latitude;
    chart.Positions.Time.ObliquityDegrees = obliquity;
    chart.Positions.Houses = houses;
    return chart;
}

TEST(HouseNoteTest, SaidBeyondThePolarCirclesOnly) {
    constexpr double kObliquity = 23.44;  // the polar circles at 66.56 north and south
    const struct {
        double latitude;
        HouseSystem houses;
        const char* note;
    } cases[] = {
        {51.08, HouseSystem::Koch, ""},
        {0, HouseSystem::Koch, ""},
        {66.55, HouseSystem::Koch, ""},
        {-66.55, HouseSystem::Koch, ""},
        {66.57, HouseSystem::Koch, "Koch houses are undefined beyond the polar circles"},
        {-70, HouseSystem::Koch, "Koch houses are undefined beyond the polar circles"},
        {90, HouseSystem::Koch, "Koch houses are undefined beyond the polar circles"},
        {78.2, HouseSystem::Porphyry,
         "Koch houses are undefined beyond the polar circles: these are Porphyry houses"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HouseNote(ChartAt(c.latitude, kObliquity, c.houses)), c.note)
            << "latitude " << c.latitude;
    }
}

// The chart a document computes carries what the note needs: Tromsø has it, Oslo not; both
// ephemerides give Porphyry cusps there.
TEST(HouseNoteTest, ComesWithTheComputedChart) {
    ReferenceData data;
    ASSERT_TRUE(LoadReferenceData(ZV_ASSETS_DIR, data));
    const Ephemerides ephemerides(data);
    ChartDocument document;
    Chart chart;
    document.LatitudeDegrees = 69.65;
    ephemerides.Compute(document, chart);
    EXPECT_EQ(HouseNote(chart),
              "Koch houses are undefined beyond the polar circles: these are Porphyry houses");
    document.LatitudeDegrees = 59.91;
    ephemerides.Compute(document, chart);
    EXPECT_EQ(HouseNote(chart), "");
}

}  // namespace
}  // namespace zv
