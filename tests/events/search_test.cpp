// The one search over time, on angles whose crossings and turns are known: every crossing
// found, once, in order, to the tolerance, however close together around a turn.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "events/search.h"

namespace zv {
namespace {

constexpr double kPi = 3.14159265358979323846;

// An angle given by a formula and its derivative.
class Formula final : public AngleFunction {
  public:
    Formula(std::function<double(double)> value, std::function<double(double)> rate)
        : value_(std::move(value)), rate_(std::move(rate)) {}
    double Value(double t) const override { return value_(t); }
    AngleSample Sample(double t) const override { return {value_(t), rate_(t)}; }

  private:
    std::function<double(double)> value_, rate_;
};

double Wrap180(double x) {
    return x - 360 * std::round(x / 360);
}

// The crossings of a dense scan (every 1e-4 day), each between two samples, with its level
// and direction.
std::vector<AngleEvent> DenseCrossings(const AngleFunction& f, double from, double to,
                                       const std::vector<double>& levels) {
    std::vector<AngleEvent> found;
    const double h = 1e-4;
    for (double t = from; t < to; t += h) {
        for (std::size_t j = 0; j < levels.size(); ++j) {
            const double a = Wrap180(f.Value(t) - levels[j]);
            const double b = Wrap180(f.Value(t + h) - levels[j]);
            if (std::fabs(a - b) < 90 && (a < 0) != (b < 0)) {
                found.push_back({t + h / 2, static_cast<int>(j), b > a ? 1 : -1});
            }
        }
    }
    return found;
}

struct Case {
    const char* name;
    std::function<double(double)> value, rate;
    std::vector<double> levels;
    double step;
    double to;  // the span searched, from 0
    int turns;  // how many turns lie in the span
};

// A body that moves a degree a day and swings 10 degrees back and forth every 30 days: it
// turns twice a cycle and passes levels up to three times, some within a day of each other.
// A body that creeps to a peak just above a level and back (both passes within one step),
// a fast body past 360 degrees, and one that turns exactly on a sample.
TEST(SearchAngle, FindsEveryCrossingAndTurnOfKnownAngles) {
    const double w = 2 * kPi / 30;
    const std::vector<Case> cases = {
        {"looping",
         [w](double t) { return t + 10 * std::sin(w * t); },
         [w](double t) { return 1 + 10 * w * std::cos(w * t); },
         {10, 100, 190, 280, 45.5},
         1,
         360,
         24},
        {"peak just above a level, within one step",
         [](double t) { return 30.01 - (t - 5.3) * (t - 5.3); },
         [](double t) { return -2 * (t - 5.3); },
         {30},
         4,
         12,
         1},
        {"fast, through 360",
         [](double t) { return 350 + 13 * t; },
         [](double) { return 13.0; },
         {0, 30, 60},
         1,
         360,
         0},
        {"turning on a sample",
         [](double t) { return 100 - (t - 4) * (t - 4); },
         [](double t) { return -2 * (t - 4); },
         {99, 100.5},
         2,
         8,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Formula f(c.value, c.rate);
        AngleSearch search;
        search.Levels = c.levels;
        search.Step = c.step;
        search.Tolerance = 1e-7;
        search.Turns = true;
        std::vector<AngleEvent> found;
        SearchAngle(f, 0, c.to, search, found);

        std::vector<AngleEvent> crossings, turns;
        for (const AngleEvent& e : found) (e.Level < 0 ? turns : crossings).push_back(e);
        const std::vector<AngleEvent> dense = DenseCrossings(f, 0, c.to, c.levels);
        ASSERT_EQ(crossings.size(), dense.size());
        for (std::size_t k = 0; k < dense.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << "crossing " << k << " near " << dense[k].Time);
            EXPECT_NEAR(crossings[k].Time, dense[k].Time, 1e-4);
            EXPECT_EQ(crossings[k].Level, dense[k].Level);
            EXPECT_EQ(crossings[k].Direction, dense[k].Direction);
            // Exact to the tolerance: the level lies between the value just before and after.
            const double level = c.levels[static_cast<std::size_t>(crossings[k].Level)];
            const double before = Wrap180(f.Value(crossings[k].Time - 1e-7) - level);
            const double after = Wrap180(f.Value(crossings[k].Time + 1e-7) - level);
            EXPECT_LE(before * after, 0) << before << " " << after;
        }
        ASSERT_EQ(static_cast<int>(turns.size()), c.turns);
        for (const AngleEvent& turn : turns) {
            EXPECT_NEAR(c.rate(turn.Time), 0, 1e-5) << turn.Time;
            EXPECT_EQ(turn.Direction, c.rate(turn.Time + 0.01) > 0 ? 1 : -1);
        }
        for (std::size_t k = 1; k < found.size(); ++k) {
            EXPECT_LE(found[k - 1].Time, found[k].Time);
        }
    }
}

// A level touched or crossed exactly at the window's start is not found, one at its end is:
// consecutive windows find each event once.
TEST(SearchAngle, ConsecutiveWindowsFindEachCrossingOnce) {
    const Formula f([](double t) { return 10 * t; }, [](double) { return 10.0; });
    const std::vector<double> levels = {0, 30};
    AngleSearch search;
    search.Levels = levels;
    search.Step = 1;
    std::vector<AngleEvent> first, second;
    SearchAngle(f, 0, 3, search, first);   // 30 at t = 3 is the last
    SearchAngle(f, 3, 6, search, second);  // 0 and 30 (360 and 390) before t = 6
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0].Time, 3, 1e-6);
    ASSERT_EQ(second.size(), 0u);
    std::vector<AngleEvent> third;
    SearchAngle(f, 6, 40, search, third);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_NEAR(third[0].Time, 36, 1e-6);
    EXPECT_NEAR(third[1].Time, 39, 1e-6);
}

TEST(FindRoot, ConvergesOnSteepFlatAndLopsidedFunctions) {
    struct RootCase {
        const char* name;
        std::function<double(double)> g;
        double a, b, root;
    };
    const std::vector<RootCase> cases = {
        {"straight", [](double x) { return x - 0.3; }, 0, 1, 0.3},
        {"flat at the root", [](double x) { return std::pow(x - 0.7, 3); }, 0, 1, 0.7},
        {"lopsided", [](double x) { return std::exp(20 * x) - 2; }, 0, 1, std::log(2.0) / 20},
        {"root at an end", [](double x) { return x - 1; }, 0, 1, 1},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const auto counted = [&](double x) {
            ++calls;
            return c.g(x);
        };
        const double x = FindRoot(counted, c.a, c.b, c.g(c.a), c.g(c.b), 1e-9);
        EXPECT_NEAR(x, c.root, 1e-6);  // a flat cube is 1e-9 wide only in g's value
        EXPECT_LT(calls, 120);
    }
}

}  // namespace
}  // namespace zv
