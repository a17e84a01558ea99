// How held buttons repeat: the waits between steps and the least interval.
#include "app/held_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zv {
namespace {

std::vector<int> Waits(int repeatYields, int shrink, int steps) {
    RepeatWait wait(repeatYields, MinRepeatYieldsOf(repeatYields), shrink);
    std::vector<int> waits;
    for (int i = 0; i < steps; ++i) {
        waits.push_back(wait.Wait());
        wait.Shrink();
    }
    return waits;
}

TEST(RepeatWaitTest, ShrinksToTheFirstWaitAtOrBelowTheMinimum) {
    struct Case {
        int R;
        int shrink;
        std::vector<int> waits;
    };
    const Case cases[] = {
        {300, kTimeStepShrink, {300, 250, 200, 150, 100, 50, 0, 0, 0}},
        {320, kTimeStepShrink, {320, 270, 220, 170, 120, 70, 20, 20}},
        {40, kTimeStepShrink, {40, -10, -10, -10}},
        {345, kTimeStepShrink, {345, 295, 245, 195, 145, 95, 45, -5, -5}},
        {300, kNudgeShrink, {300, 200, 100, 0, 0}},
        {0, kTimeStepShrink, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R = " << c.R << ", shrink " << c.shrink);
        EXPECT_EQ(Waits(c.R, c.shrink, static_cast<int>(c.waits.size())), c.waits);
    }
}

TEST(RepeatWaitTest, EveryStepYieldsAtLeastOnce) {
    // With R = 345 the waits reach -5: as many yields as the wait plus one would be none,
    // and a release would never be seen.
    RepeatWait wait(345, MinRepeatYieldsOf(345), kTimeStepShrink);
    EXPECT_EQ(wait.Yields(), 346);
    for (int i = 0; i < 7; ++i) wait.Shrink();
    EXPECT_EQ(wait.Wait(), -5);
    EXPECT_EQ(wait.Yields(), 1);
    RepeatWait zero(0, 0, kTimeStepShrink);
    EXPECT_EQ(zero.Yields(), 1);
}

TEST(StepIntervalTest, OneRefreshOfTheScreenOrOneSixtiethWhenTheRateIsUnlikely) {
    const struct {
        double rate;
        long long ns;
    } cases[] = {
        {60, 16'666'667},
        {59.94, 16'683'350},
        {144, 6'944'444},
        {1000, 1'000'000},
        {1, 1'000'000'000},
        // A screen that does not say (Qt's 0), or says nonsense.
        {0, 16'666'667},
        {-60, 16'666'667},
        {0.5, 16'666'667},
        {5000, 16'666'667},
        {std::numeric_limits<double>::quiet_NaN(), 16'666'667},
        {std::numeric_limits<double>::infinity(), 16'666'667},
    };
    for (const auto& c : cases) EXPECT_EQ(StepIntervalNs(c.rate), c.ns) << "rate " << c.rate;
}

TEST(RepeatWaitTest, MinimumIsATenthRoundedHalfToEven) {
    const int cases[][2] = {{0, 0}, {25, 2}, {35, 4}, {300, 30}, {345, 34}, {354, 35}, {356, 36}};
    for (const auto& c : cases) EXPECT_EQ(MinRepeatYieldsOf(c[0]), c[1]) << "count " << c[0];
}

}  // namespace
}  // namespace zv
