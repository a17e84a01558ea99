// Which pairs of bodies are in aspect, by the default set of astro.dat's angles and orbs.
#include "chart/aspects.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

// Longitudes for bodies 1..13 (the rest at 0).
ChartResult Chart(std::vector<double> longitudes) {
    ChartResult c;
    // Shifts by one because bodies are numbered from 1, so the first longitude goes to Bodies[1]
    // and Bodies[0] is left alone.
    for (std::size_t i = 0; i < longitudes.size(); ++i) c.Bodies[i + 1].Longitude = longitudes[i];
    return c;
}

// Builds the six aspects that DefaultAspectSet turns into a set. Each has two angles, A and 360 -
// A, because the distance from one body to another runs round the full circle: a square is found
// at 90 or at 270. An opposition is 180 both ways, so one pair gives two lines for it.
AstroData Aspects() {
    AstroData a;
    // The leading 0 only fills slot 0, so that k indexes these arrays and astro.dat's slots alike.
    const double angleA[] = {0, 0, 60, 90, 120, 180, 150};
    const double angleB[] = {0, 360, 300, 270, 240, 180, 210};
    for (int k = 1; k <= 6; ++k) {
        a.AspectLabels[k] = "aspect " + std::to_string(k);
        a.AspectAngleA[k] = angleA[k];
        a.AspectAngleB[k] = angleB[k];
    }
    return a;
}

// The aspects (1..6 as astro.dat numbers them) found for the pair i, j, in drawing order.
std::vector<int> LinesOf(const std::vector<AspectMatch>& lines, int i, int j) {
    std::vector<int> out;
    for (const AspectMatch& line : lines) {
        // Kind counts from 0 in the set, hence the + 1. The pair must be given in the order the
        // line holds it.
        if (line.i == i && line.j == j) out.push_back(line.Kind + 1);
    }
    return out;
}

// The distance runs from body i to body j, brought into 0 to 360, and its difference from an angle
// is rounded before it is held against the orb. So 102.5 - 10 = 92.5 is 2.5 from 90, rounds to 2
// and counts within orb 2, while 5.5 rounds to 6 and misses orb 5.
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
    const AspectSet set = DefaultAspectSet(Aspects());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other bodies stand where they make no aspect with the pair.
        ChartResult chart = Chart({});
        // This loop also writes the pair's own bodies, so their longitudes have to be set after
        // it.
        for (int k = 1; k <= 11; ++k) chart.Bodies[k].Longitude = 200.0 + 1.0 * k * k + 0.37 * k;
        chart.Bodies[c.i].Longitude = c.li;
        chart.Bodies[c.j].Longitude = c.lj;
        std::vector<AspectMatch> lines;
        FindAspects(chart, set, lines);
        EXPECT_EQ(LinesOf(lines, c.i, c.j), c.aspects);
    }
}

TEST(FindAspects, SeveralMatchesDrawSeveralLines) {
    // Two angles near each other in one file make two lines of two colours, the first
    // angles before the second ones.
    AstroData astro = Aspects();
    // Bodies 3 and 4 stand 91 apart, 1 from the square's 90 and 1 from this 92, so both kinds
    // match.
    astro.AspectAngleA[6] = 92;
    const AspectSet set = DefaultAspectSet(astro);
    ChartResult chart = Chart({});
    for (int k = 1; k <= 11; ++k) chart.Bodies[k].Longitude = 7.3 * k;
    chart.Bodies[3].Longitude = 0;
    chart.Bodies[4].Longitude = 91;
    std::vector<AspectMatch> lines;
    FindAspects(chart, set, lines);
    EXPECT_EQ(LinesOf(lines, 3, 4), (std::vector<int>{3, 6}));
}

TEST(FindAspects, TheDefaultSetIsAstroDatsInItsOrderAndColours) {
    const AspectSet set = DefaultAspectSet(Aspects());
    // Stops the test on a wrong size, since the loop below indexes six kinds.
    ASSERT_EQ(set.Kinds.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(set.Kinds[k].Colour, k + 1);
        EXPECT_EQ(set.Kinds[k].Name, "aspect " + std::to_string(k + 1));
    }
}

// The minor aspects at both their angles, and the points asked for taking part after the
// node, each pair once per angle.
TEST(FindAspects, MinorAspectsAndThePoints) {
    AspectSet set;
    // The order here fixes the kind numbers in the cases: 0 is the semisextile, 4 the biquintile.
    // From 235 to 100 is 225, the second angle of the sesquiquadrate, kind 2.
    for (const Aspect a : {Aspect::Semisextile, Aspect::Semisquare, Aspect::Sesquiquadrate,
                           Aspect::Quintile, Aspect::Biquintile}) {
        set.Kinds.push_back(KindOf(a, 1));
    }
    set.SunOrb = 0;
    set.MoonOrb = 0;
    const struct {
        double from, to;
        int kind;  // index into the set, -1 for none
    } cases[] = {
        {10, 40, 0}, {40, 10, 0}, {0, 45, 1},    {0, 315, 1}, {100, 235, 2}, {235, 100, 2},
        {0, 72, 3},  {0, 288, 3}, {0, 144.6, 4}, {0, 216, 4}, {0, 74, -1},   {0, 150, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        ChartResult chart = Chart({});
        for (int k = 1; k <= 11; ++k) chart.Bodies[k].Longitude = 200.0 + 1.0 * k * k + 0.37 * k;
        chart.Bodies[3].Longitude = c.from;
        chart.Bodies[4].Longitude = c.to;
        std::vector<AspectMatch> lines;
        FindAspects(chart, set, lines);
        const std::vector<int> found = LinesOf(lines, 3, 4);
        // The braces make a list of one aspect number; parentheses would make that many zeros.
        EXPECT_EQ(found, c.kind < 0 ? std::vector<int>{} : std::vector<int>{c.kind + 1});
    }
    // Chiron square Mars: with Chiron asked for, and not without.
    ChartResult chart = Chart({});
    for (int k = 1; k <= 11; ++k) chart.Bodies[k].Longitude = 3.1 * k;
    chart.Bodies[5].Longitude = 10;
    const int chiron = BodyOfPoint(ChartPoint::Chiron);
    chart.Bodies[chiron].Longitude = 100.5;
    AspectSet squares;
    squares.Kinds = {KindOf(Aspect::Square, 1)};
    std::vector<AspectMatch> lines;
    FindAspects(chart, squares, lines);
    // A longitude alone does not bring Chiron in; its bit in Points does.
    EXPECT_TRUE(LinesOf(lines, 5, chiron).empty());
    chart.Points = PointBit(ChartPoint::Chiron);
    FindAspects(chart, squares, lines);
    EXPECT_EQ(LinesOf(lines, 5, chiron), std::vector<int>{1});
    // Chiron is 90.5 from Mars, 0.5 past the square. The last line has to be theirs, which holds
    // because bodies 6 to 11 are 66.4 to 81.9 from Chiron.
    EXPECT_NEAR(AspectOrbOf(chart, squares, lines.back()), 0.5, 1e-12);
}

TEST(AspectSets, OrbsWithinTheirRangeAndEachAspectOnce) {
    AspectSet set = DefaultAspectSet(Aspects());
    EXPECT_TRUE(CheckAspectSet(set));
    // Index 2 is the third aspect, the square. The refusal calls it that, not by its label "aspect
    // 3".
    set.Kinds[2].Orb = 10.5;
    EXPECT_EQ(CheckAspectSet(set).Reason(), "the orb of the square, 10.5, is not 0 to 10");
    // A fresh set each time, so that the previous fault is not the one reported.
    set = DefaultAspectSet(Aspects());
    set.Kinds.push_back(KindOf(Aspect::Trine, 1));
    EXPECT_EQ(CheckAspectSet(set).Reason(), "the trine is given twice");
    set = DefaultAspectSet(Aspects());
    set.MoonOrb = -1;
    EXPECT_EQ(CheckAspectSet(set).Reason(), "the orb of the Moon, -1, is not 0 to 10");
}

}  // namespace
}  // namespace zv
