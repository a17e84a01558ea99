#include "render/wheel_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

RadixOptions StartUpOptions() {
    RadixOptions o;
    o.Width = 330;
    o.Height = 330;
    o.ShowAscMc = true;
    o.ShowAspects = true;
    return o;
}

// Longitudes for bodies 1..13 (the rest at 0).
ChartResult Chart(std::vector<double> longitudes) {
    ChartResult c;
    for (std::size_t i = 0; i < longitudes.size(); ++i) c.Bodies[i + 1].Longitude = longitudes[i];
    return c;
}

TEST(WheelGeometry, RadiiAndRotation) {
    RadixOptions o = StartUpOptions();
    ChartResult c = Chart({});
    c.Bodies[kAscendant].Longitude = 100;
    WheelGeometry g = MakeWheelGeometry(o, c);
    EXPECT_EQ(g.cx, 165);
    EXPECT_EQ(g.cy, 165);
    EXPECT_EQ(g.R, 160);
    EXPECT_DOUBLE_EQ(g.R78, 124.8);
    EXPECT_DOUBLE_EQ(g.R75, 120);
    EXPECT_DOUBLE_EQ(g.R25, 40);
    EXPECT_DOUBLE_EQ(g.Rm, 142.4);
    EXPECT_EQ(g.rot, 260);
    o.FixedZodiac = true;
    EXPECT_EQ(MakeWheelGeometry(o, c).rot, 180);

    o.Width = 400;  // wider than high: the wheel keeps its radius, centred
    g = MakeWheelGeometry(o, c);
    EXPECT_EQ(g.cx, 200);
    EXPECT_EQ(g.R, 160);
}

TEST(WheelGeometry, AnglesRunCounterClockwiseFromThreeOClock) {
    const WheelGeometry g = MakeWheelGeometry(StartUpOptions(), Chart({}));
    const struct {
        double theta, x, y;
    } cases[] = {{0, 265, 165}, {90, 165, 65}, {180, 65, 165}, {270, 165, 265}, {360, 265, 165}};
    for (const auto& c : cases) {
        const WheelPoint p = g.P(100, c.theta);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.theta;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.theta;
    }
}

TEST(BodyGlyphRadii, CloseBodiesMoveInwards) {
    const RadixOptions o = StartUpOptions();
    struct Case {
        const char* what;
        std::vector<double> longitudes;
        std::vector<double> radii;  // slots 1.. in order
    } const cases[] = {
        {"three within 10 degrees", {50, 52, 58}, {100.8, 79.632, 62.90928}},
        {"10 degrees apart is not close", {100, 110}, {100.8, 100.8}},
        {"no wrap at 0: 355 and 3 are 352 apart", {355, 3}, {100.8, 100.8}},
        {"the shrink counts earlier slots, moved or not",
         {50, 200, 55, 58},
         {100.8, 100.8, 79.632, 62.90928}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> all = c.longitudes;
        // Keep the other bodies far from these and from each other.
        for (double x = 120; all.size() < 13; x += 17) all.push_back(x);
        const ChartResult chart = Chart(all);
        const auto radii = BodyGlyphRadii(o, chart, MakeWheelGeometry(o, chart), 24);
        for (std::size_t i = 0; i < c.radii.size(); ++i)
            EXPECT_NEAR(radii[i + 1], c.radii[i], 1e-9);
    }
}

TEST(BodyGlyphRadii, CommonRadiusAndTheAngles) {
    RadixOptions o = StartUpOptions();
    o.VariantRadii = false;
    const ChartResult chart = Chart({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
    const auto radii = BodyGlyphRadii(o, chart, MakeWheelGeometry(o, chart), 24);
    for (int i = 1; i <= 11; ++i) EXPECT_DOUBLE_EQ(radii[i], 100.8) << i;
    EXPECT_DOUBLE_EQ(radii[kAscendant], 132);
    EXPECT_DOUBLE_EQ(radii[kMC], 132);
    o.ShowAscMc = false;
    EXPECT_EQ(WheelSlotCount(o), 11);
    EXPECT_EQ(BodyGlyphRadii(o, chart, MakeWheelGeometry(o, chart), 24)[kAscendant], 0);
}

TEST(HoverText, RowOfAPointer) {
    const struct {
        double y;
        int row;
    } cases[] = {{0, 1},    {24, 1},   {24.5, 1},   {24.6, 2},   {25, 2},  {49, 2},
                 {300, 13}, {324, 13}, {324.4, 13}, {324.5, 13}, {325, 0}, {329, 0}};
    for (const auto& c : cases) EXPECT_EQ(HoverRow(c.y), c.row) << c.y;
}

TEST(HoverText, Sentence) {
    AstroData astro;
    astro.BodyNames[1] = "Sun";
    astro.BodyNames[6] = "Jupiter";
    astro.BodyNames[7] = "Saturn";
    astro.Signs[1].Name = "Aries";
    astro.Signs[4].Name = "Cancer";
    ChartResult chart;
    chart.Bodies[1].PositionText =
        "0 \xB0"
        "30";
    chart.Bodies[1].Sign = 1;
    chart.Bodies[6].PositionText =
        "12\xB0"
        "5 ";
    chart.Bodies[6].Sign = 4;
    chart.Bodies[6].MotionMark = "R";
    chart.Bodies[7].PositionText =
        "3 \xB0"
        "59";
    chart.Bodies[7].Sign = 4;
    chart.Bodies[7].MotionMark = "D";
    EXPECT_EQ(HoverSentence(chart, astro, 1),
              " Sun is on degree 0 \xB0"
              "30 of Aries ");
    EXPECT_EQ(HoverSentence(chart, astro, 6),
              " Jupiter is on degree 12\xB0"
              "5  of Cancer and moves retrograde (backward) ");
    EXPECT_EQ(HoverSentence(chart, astro, 7),
              " Saturn is on degree 3 \xB0"
              "59 of Cancer and moves direct (forward)");
    chart.Bodies[1].Sign = 13;  // never read outside the twelve signs
    EXPECT_EQ(HoverSentence(chart, astro, 1),
              " Sun is on degree 0 \xB0"
              "30 ");
    EXPECT_EQ(HoverSentence(chart, astro, 0), "");
}

}  // namespace
}  // namespace zv
