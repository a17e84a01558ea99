/*
 * Checks the angle helpers against a table of inputs and expected results, then sweeps the two
 * inverse functions through and beyond [-1, 1] for finite values.
 */
#include "ephemeris/angles.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct Case {
    const char* name;
    // Plain pointer to a double-to-double function, so one loop can run rows for different
    // helpers.
    double (*function)(double);
    double x;
    double expected;
};

TEST(Angles, UtilityValues) {
    const Case cases[] = {
        {"DegMinToDecimal", DegMinToDecimal, 51.05, 51.0833333333},
        {"DegMinToDecimal", DegMinToDecimal, 2.4, 2.6666666667},
        {"DegMinToDecimal", DegMinToDecimal, 12.75, 13.25},  // 75 minutes taken as they are
        {"DegMinToDecimal", DegMinToDecimal, 23.59, 23.9833333333},
        // The single-precision place values, widened: the half minute keeps the minutes.
        {"DegMinToDecimal", DegMinToDecimal, static_cast<double>(2.4f), 2.6666666667},
        {"DegMinToDecimal", DegMinToDecimal, static_cast<double>(51.05f), 51.0833333333},
        {"Normalize360", Normalize360, -30, 330},
        {"Normalize360", Normalize360, 360, 0},
        {"Normalize360", Normalize360, 725, 5},
        {"Normalize24", Normalize24, 25.5, 1.5},
        {"Normalize24", Normalize24, -0.5, 23.5},
        {"SinDeg", SinDeg, 30, 0.5},
        {"ArcSin", ArcSin, 0.5, 0.5235987756},
        {"ArcSin", ArcSin, 1, 0},
        {"ArcSin", ArcSin, -1, 0},
        {"ArcSin", ArcSin, 1.2, 0},
        {"ArcCos", ArcCos, 0, 1.5707963268},  // the formula divides by zero here
        {"ArcCos", ArcCos, 0.5, 1.0471975512},
        {"ArcCos", ArcCos, -0.5, 2.0943951024},
        {"ArcCos", ArcCos, 1, 0},
        {"ArcCos", ArcCos, -1, 3.1415926536},
        {"RoundHalfEven", RoundHalfEven, 2.5, 2},
        {"RoundHalfEven", RoundHalfEven, 3.5, 4},
        {"RoundHalfEven", RoundHalfEven, -0.5, 0},
        {"RoundHalfEven", RoundHalfEven, 2.6, 3},
    };
    for (const Case& c : cases) {
        // All rows share the assertion below, so the trace names the failing one.
        SCOPED_TRACE(::testing::Message() << c.name << "(" << c.x << ")");
        // The expected values carry ten decimals, so their own rounding stays below 1e-9. The
        // widened 2.4f is about 2.4000000954; unrounded minutes would miss by about 1.6e-7 and
        // fail.
        EXPECT_NEAR(c.function(c.x), c.expected, 1e-9);
    }
}

TEST(Angles, ArcSinAndArcCosAreFiniteEverywhere) {
    // 0.125 is exact in binary, so x lands exactly on -1, 0 and 1, where the formulas are most
    // delicate.
    for (double x = -3; x <= 3; x += 0.125) {
        EXPECT_TRUE(std::isfinite(ArcSin(x))) << x;
        EXPECT_TRUE(std::isfinite(ArcCos(x))) << x;
        EXPECT_GE(ArcCos(x), 0);
        EXPECT_LE(ArcCos(x), Pi);
    }
}

}  // namespace
}  // namespace zv
