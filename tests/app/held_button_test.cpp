// How held buttons repeat: the waits from the press to the top speed, for every count the
// start-up calibration can find, and the least interval.
#include "app/held_button.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace zv {
namespace {

// The waits of one press, in seconds, up to and with the first at the least, and five more.
std::vector<double> Waits(int repeatYields, int shrink, long long leastNs) {
    RepeatSchedule schedule(repeatYields, shrink, leastNs);
    std::vector<double> waits;
    int after = -1;
    while (after < 5 && waits.size() < 10000) {
        waits.push_back(static_cast<double>(schedule.WaitNs()) * 1e-9);
        if (after >= 0 || schedule.AtTopSpeed()) ++after;
        schedule.Next();
    }
    return waits;
}

// The largest ratio of the rate in force at a step to the rate in force 0.15 s before it,
// over the steps at 10 a second or more.
double LargestJump(const std::vector<double>& waits) {
    std::vector<double> starts{0};
    for (const double w : waits) starts.push_back(starts.back() + w);
    double largest = 1;
    for (std::size_t j = 0; j < waits.size(); ++j) {
        if (1 / waits[j] < 10 || starts[j] < 0.15) continue;
        std::size_t i = j;
        while (starts[i] > starts[j] - 0.15) --i;
        largest = std::max(largest, waits[i] / waits[j]);
    }
    return largest;
}

TEST(RepeatScheduleTest, EveryCalibrationCountRampsSmoothlyToOneStepARefresh) {
    const struct {
        double refreshRate;
        double topBySeconds;  // from the press
    } screens[] = {{60, 3.5}, {30, 3.0}, {144, 4.5}};
    std::vector<int> counts;
    for (int count = -1; count <= 5000; ++count) counts.push_back(count);
    counts.push_back(INT_MAX);
    for (const auto& screen : screens) {
        const long long least = StepIntervalNs(screen.refreshRate);
        for (const int shrink : {kTimeStepShrink, kNudgeShrink}) {
            for (const int count : counts) {
                SCOPED_TRACE(testing::Message() << "count " << count << ", shrink " << shrink
                                                << ", " << screen.refreshRate << " Hz");
                const std::vector<double> waits = Waits(count, shrink, least);
                // The classic first repeat, unless the calibration counted nothing.
                EXPECT_DOUBLE_EQ(waits[0], count > 0 ? 0.375 : least * 1e-9);
                double pressed = 0;  // seconds from the press to the current step
                bool top = false;
                for (std::size_t i = 0; i < waits.size(); ++i) {
                    ASSERT_GE(waits[i], least * 1e-9);
                    if (i > 0) {
                        ASSERT_LE(waits[i], waits[i - 1]);
                    }
                    if (top) {
                        ASSERT_EQ(waits[i], least * 1e-9) << "step " << i;
                    }
                    if (waits[i] == least * 1e-9 && !top) {
                        top = true;
                        EXPECT_LE(pressed, screen.topBySeconds);
                    }
                    pressed += waits[i];
                }
                ASSERT_TRUE(top);
                // The waits used to run out all at once: 10 to 60 a second within 0.15 s,
                // a 5.7-fold leap.
                EXPECT_LE(LargestJump(waits), 1.4);
            }
        }
    }
}

TEST(RepeatScheduleTest, TheFirstWaitsAreTheClassicOnes) {
    const struct {
        int count;
        int shrink;
        std::vector<double> waits;  // milliseconds
    } cases[] = {
        // Each wait shorter by 50 of the 335 yields that took 0.375 s.
        {335, kTimeStepShrink, {375, 319.030, 263.060, 207.090}},
        {375, kTimeStepShrink, {375, 325, 275, 225}},
        {300, kNudgeShrink, {375, 250}},
        // Counts beyond what 1 ms yields can reach count as 375.
        {376, kTimeStepShrink, {375, 325, 275, 225}},
        {INT_MAX, kTimeStepShrink, {375, 325, 275, 225}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", shrink " << c.shrink);
        const std::vector<double> waits = Waits(c.count, c.shrink, StepIntervalNs(60));
        ASSERT_GT(waits.size(), c.waits.size());
        for (std::size_t i = 0; i < c.waits.size(); ++i)
            EXPECT_NEAR(waits[i] * 1000, c.waits[i], 0.001) << "wait " << i;
        // After them the ramp, which shrinks the waits by less than the classic step would.
        const double next = c.waits.back() - (c.waits[0] - c.waits[1]);
        EXPECT_GT(waits[c.waits.size()] * 1000, next);
    }
}

TEST(NextStepDueTest, LateStartsKeepTheRateAndAStallMakesNoBurst) {
    const long long wait = 16'666'667;
    // Steps begun up to a wait late: each is due a wait after the one before, so a second of
    // steps holds exactly 60 of them.
    long long due = 0;
    for (int step = 0; step < 60; ++step) {
        const long long started = due + (step % 3) * 5'000'000;
        due = NextStepDue(due, started, wait);
    }
    EXPECT_EQ(due, 60 * wait);
    // A step begun three waits late: the next is a whole wait after its start, not at once.
    EXPECT_EQ(NextStepDue(0, 3 * wait, wait), 4 * wait);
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

}  // namespace
}  // namespace zv
