#include "render/wheel_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

RadixOptions StartUpOptions() {
    RadixOptions o;
    o.Width = 330;
    o.Height = 330;
    o.ShowAscMc = -1;
    o.ShowAspects = -1;
    return o;
}

// Longitudes for bodies 1..13 (the rest at 0).
ChartResult Chart(std::vector<double> longitudes) {
    ChartResult c;
    for (std::size_t i = 0; i < longitudes.size(); ++i) c.Bodies[i + 1].Longitude = longitudes[i];
    return c;
}

AstroData Aspects() {
    AstroData a;
    const double angleA[] = {0, 0, 60, 90, 120, 180, 150};
    const double angleB[] = {0, 360, 300, 270, 240, 180, 210};
    for (int k = 1; k <= 6; ++k) {
        a.AspectAngleA[k] = angleA[k];
        a.AspectAngleB[k] = angleB[k];
    }
    return a;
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
    o.FixedZodiac = 1;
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
        {"the shrink counts earlier slots, moved or not", {50, 200, 55, 58},
         {100.8, 100.8, 79.632, 62.90928}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> all = c.longitudes;
        // Keep the other bodies far from these and from each other.
        for (double x = 120; all.size() < 13; x += 17) all.push_back(x);
        const ChartResult chart = Chart(all);
        const auto radii = BodyGlyphRadii(o, chart, MakeWheelGeometry(o, chart), 24);
        for (std::size_t i = 0; i < c.radii.size(); ++i) EXPECT_NEAR(radii[i + 1], c.radii[i], 1e-9);
    }
}

TEST(BodyGlyphRadii, CommonRadiusAndTheAngles) {
    RadixOptions o = StartUpOptions();
    o.RadiiMode = 2;
    const ChartResult chart = Chart({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
    const auto radii = BodyGlyphRadii(o, chart, MakeWheelGeometry(o, chart), 24);
    for (int i = 1; i <= 11; ++i) EXPECT_DOUBLE_EQ(radii[i], 100.8) << i;
    EXPECT_DOUBLE_EQ(radii[kAscendant], 132);
    EXPECT_DOUBLE_EQ(radii[kMC], 132);
    o.ShowAscMc = 0;
    EXPECT_EQ(WheelSlotCount(o), 11);
    EXPECT_EQ(BodyGlyphRadii(o, chart, MakeWheelGeometry(o, chart), 24)[kAscendant], 0);
}

// The aspects (1..6) drawn for the pair i, j, in drawing order.
std::vector<int> LinesOf(const AspectLines& lines, int i, int j) {
    std::vector<int> out;
    for (int k = 0; k < lines.Count; ++k) {
        if (lines.Lines[k].i == i && lines.Lines[k].j == j) out.push_back(lines.Lines[k].aspect);
    }
    return out;
}

TEST(FindAspects, OrbsRoundHalfToEven) {
    struct Case {
        const char* what;
        int i, j;
        double li, lj;
        std::vector<int> aspects;
    } const cases[] = {
        {"orb 2: 2.5 from a square counts", 3, 4, 10, 102.5, {3}},
        {"orb 2: -2.5 counts too", 3, 4, 10, 97.5, {3}},
        {"orb 2: 3.4 does not", 3, 4, 10, 103.4, {}},
        {"orb 5 with the Sun: 5.5 rounds to 6", 1, 3, 10, 135.5, {}},
        {"orb 5 with the Sun: 4.9 counts", 1, 3, 10, 134.9, {4}},
        {"orb 4 with the Moon: 4.5 counts", 2, 5, 0, 184.5, {5, 5}},  // 180 and 180
        {"Sun and Moon get 4", 1, 2, 0, 64.5, {2}},
        {"Sun and Moon get 4: 4.6 does not", 1, 2, 0, 64.6, {}},
        {"order matters: 350 then 10 is 20", 3, 4, 350, 10, {}},
        {"a conjunction across 0: d is 2", 3, 4, 359, 1, {1}},
        {"the other way round d is 358: matched by the second angle, 360", 3, 4, 1, 359, {1}},
        {"the node gets 5 with the Sun", 1, 11, 0, 124.6, {4}},
        {"the node gets 4 with the Moon", 2, 11, 0, 124.4, {4}},
        {"the node gets 2 with the others", 3, 11, 0, 122.6, {}},
    };
    const AstroData astro = Aspects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other bodies stand where they make no aspect with the pair.
        ChartResult chart = Chart({});
        for (int k = 1; k <= 11; ++k) chart.Bodies[k].Longitude = 200.0 + 1.0 * k * k + 0.37 * k;
        chart.Bodies[c.i].Longitude = c.li;
        chart.Bodies[c.j].Longitude = c.lj;
        AspectLines lines;
        FindAspects(chart, astro, lines);
        EXPECT_EQ(LinesOf(lines, c.i, c.j), c.aspects);
    }
}

TEST(FindAspects, SeveralMatchesDrawSeveralLines) {
    // Two angles near each other in one file make two lines of two colours, the first
    // angles before the second ones.
    AstroData astro = Aspects();
    astro.AspectAngleA[6] = 92;
    ChartResult chart = Chart({});
    for (int k = 1; k <= 11; ++k) chart.Bodies[k].Longitude = 7.3 * k;
    chart.Bodies[3].Longitude = 0;
    chart.Bodies[4].Longitude = 91;
    AspectLines lines;
    FindAspects(chart, astro, lines);
    EXPECT_EQ(LinesOf(lines, 3, 4), (std::vector<int>{3, 6}));
}

TEST(HoverText, RowOfAPointer) {
    const struct {
        double y;
        int row;
    } cases[] = {{0, 1},     {24, 1},    {24.5, 1},  {24.6, 2}, {25, 2},  {49, 2},
                 {300, 13},  {324, 13},  {324.4, 13}, {324.5, 13}, {325, 0}, {329, 0}};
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
    chart.Bodies[1].PositionText = "0 \xB0" "30";
    chart.Bodies[1].Sign = 1;
    chart.Bodies[6].PositionText = "12\xB0" "5 ";
    chart.Bodies[6].Sign = 4;
    chart.Bodies[6].MotionMark = "R";
    chart.Bodies[7].PositionText = "3 \xB0" "59";
    chart.Bodies[7].Sign = 4;
    chart.Bodies[7].MotionMark = "D";
    EXPECT_EQ(HoverSentence(chart, astro, 1), " Sun is on degree 0 \xB0" "30 of Aries ");
    EXPECT_EQ(HoverSentence(chart, astro, 6),
              " Jupiter is on degree 12\xB0" "5  of Cancer and moves retrograde (backward) ");
    EXPECT_EQ(HoverSentence(chart, astro, 7),
              " Saturn is on degree 3 \xB0" "59 of Cancer and moves direct (forward)");
    chart.Bodies[1].Sign = 13;  // never read outside the twelve signs
    EXPECT_EQ(HoverSentence(chart, astro, 1), " Sun is on degree 0 \xB0" "30 ");
    EXPECT_EQ(HoverSentence(chart, astro, 0), "");
}

}  // namespace
}  // namespace zv
