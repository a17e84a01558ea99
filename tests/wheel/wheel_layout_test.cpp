#include "render/wheel_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ephemeris/angles.h"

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

// ---- The bi-wheel

namespace bi {

// The bodies' discs of a ring: centre and radius, pixels.
struct Disc {
    double x, y, r;
};

std::vector<Disc> Discs(const RingPlacement& ring, const WheelGeometry& g, double radius) {
    std::vector<Disc> discs;
    for (int n = 0; n < ring.Count; ++n) {
        const WheelPoint p = g.P(ring.Radius, ring.Theta[ring.Body[static_cast<std::size_t>(n)]]);
        discs.push_back({p.x, p.y, radius});
    }
    return discs;
}

}  // namespace bi

// At 330 x 330: the rings from the outside in, each glyph a disc of the cell's width with a
// pixel to spare from every circle it sits between.
TEST(BiWheel, RadiiLeaveEachRingRoomForItsGlyphs) {
    const WheelGeometry g = MakeWheelGeometry(StartUpOptions(), Chart({}));
    const BiWheelRadii r = MakeBiWheelRadii(g, kRingCellSize);
    const double half = kRingCellSize / 2.0;
    EXPECT_DOUBLE_EQ(r.OuterGlyphs, 106);
    EXPECT_DOUBLE_EQ(r.Divider, 96);
    EXPECT_DOUBLE_EQ(r.InnerGlyphs, 82);
    EXPECT_DOUBLE_EQ(r.HouseNumbers, 67);
    EXPECT_DOUBLE_EQ(r.Aspects, 61);
    EXPECT_LE(r.OuterGlyphs + half + 1, g.R75 - kRingTick);
    EXPECT_GE(r.OuterGlyphs - half - 1, r.Divider);
    EXPECT_LE(r.InnerGlyphs + half + 1, r.Divider - kRingTick);
    EXPECT_GE(r.InnerGlyphs - half - 1, r.HouseNumbers + 4);  // the numbers are 8 pixels high
    EXPECT_GE(r.HouseNumbers - 4, r.Aspects);
}

// The spread on its own: apart as far as the reaches ask, across 0 degrees too, each cluster
// centred on its bodies, and what needs no room left where it is.
TEST(BiWheel, SpreadingKeepsGlyphsApartAndNearTheirLongitudes) {
    const double radius = 180 / Pi;  // a pixel a degree
    std::vector<double> at;
    const RingItem lone[] = {{42, 5, 5}, {200, 5, 5}};
    SpreadAlongRing(lone, radius, at);
    EXPECT_NEAR(at[0], 42, 1e-9);
    EXPECT_NEAR(at[1], 200, 1e-9);

    const RingItem pair[] = {{100, 5, 5}, {102, 5, 5}};  // 10 apart, about 101
    SpreadAlongRing(pair, radius, at);
    EXPECT_NEAR(at[0], 96, 1e-9);
    EXPECT_NEAR(at[1], 106, 1e-9);

    const RingItem across[] = {{358, 5, 5}, {1, 5, 5}, {3, 5, 8}};  // a mark after the last
    SpreadAlongRing(across, radius, at);
    EXPECT_NEAR(std::remainder(at[1] - at[0], 360.0), 10, 1e-9);
    EXPECT_NEAR(std::remainder(at[2] - at[1], 360.0), 10, 1e-9);
    EXPECT_NEAR(std::remainder(at[1] - 0.6667, 360.0), 0, 1e-3);  // the mean of 358, 1 and 3

    // More than the whole ring: shrunk in proportion, evenly round.
    std::vector<RingItem> crowd;
    for (int k = 0; k < 12; ++k) crowd.push_back({k * 0.5, 20, 20});
    SpreadAlongRing(crowd, radius, at);
    for (int k = 0; k < 12; ++k) {
        EXPECT_NEAR(std::fabs(std::remainder(at[(k + 1) % 12] - at[k], 360.0)), 30, 1e-6) << k;
    }
}

// Random charts, stelliums among them, with marks and points: on each ring no two glyph discs
// meet, no disc reaches a neighbour's motion mark or a true point's t, and every glyph stays
// within its ring's band.
TEST(BiWheel, NoTwoGlyphsOfARingMeetForAnyChart) {
    RadixOptions o = StartUpOptions();
    std::uint32_t seed = 20;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    for (int run = 0; run < 2000; ++run) {
        ChartResult c;
        const double centre = 360 * next();
        const double spread = run % 3 == 0 ? 25 : (run % 3 == 1 ? 90 : 360);  // stelliums first
        // A run in two without points, then each point in about half the others.
        c.Points = 0;
        if (run % 2 == 1) {
            for (int i = kFirstPoint; i <= kLastPoint; ++i)
                if (next() < 0.6) c.Points |= PointBit(PointOfBody(i));
        }
        for (int i = 1; i <= kLastPoint; ++i) {
            c.Bodies[i].Longitude = Normalize360(centre + spread * next());
            c.Bodies[i].MotionMark = next() < 0.3 ? "R" : " ";
        }
        const WheelGeometry g = MakeWheelGeometry(o, c);
        const BiWheelRadii r = MakeBiWheelRadii(g, kRingCellSize);
        for (const double radius : {r.OuterGlyphs, r.InnerGlyphs}) {
            const RingPlacement ring = PlaceRing(c, g, radius, kBodyCount, kRingCellSize);
            std::vector<int> drawn;
            for (int i = 1; i <= kLastPoint; ++i)
                if (HasBody(c.Points, i)) drawn.push_back(i);
            ASSERT_EQ(ring.Count, static_cast<int>(drawn.size()));
            for (std::size_t x = 0; x < drawn.size(); ++x) {
                for (std::size_t y = x + 1; y < drawn.size(); ++y) {
                    const int i = drawn[x], j = drawn[y];
                    // The arc between them, against the half cells and the marks between: the
                    // first one's motion mark after it, the second's t before it.
                    const double a = ring.Theta[i], b = ring.Theta[j];
                    const double forward = Normalize360(b - a);  // from i to j
                    const bool jAfter = forward < 180;
                    const int first = jAfter ? i : j;
                    const int second = jAfter ? j : i;
                    const double arc = (jAfter ? forward : 360 - forward) * DegToRad * radius;
                    const double need =
                        kRingCellSize + 1 +
                        (c.Bodies[first].MotionMark[0] != ' ' ? kRingMarkWidth : 0) +
                        (IsTruePoint(second) ? kRingMarkWidth : 0);
                    ASSERT_GE(arc + 1e-6, need) << "run " << run << " bodies " << i << ", " << j;
                }
            }
            // Each glyph's disc between its ring's circles.
            const bool outer = radius == r.OuterGlyphs;
            const double top = outer ? g.R75 - kRingTick : r.Divider - kRingTick;
            const double bottom = outer ? r.Divider : r.HouseNumbers + 4;
            for (const bi::Disc& d : bi::Discs(ring, g, kRingCellSize / 2.0)) {
                const double from = std::hypot(d.x - g.cx, d.y - g.cy);
                ASSERT_LE(from + d.r, top);
                ASSERT_GE(from - d.r, bottom);
            }
        }
    }
}

}  // namespace
}  // namespace zv
