#include "events/search.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

// x reduced to (-180, 180].
double Wrap180(double x) {
    return x - 360 * std::ceil(x / 360 - 0.5);
}

// One end of a piece: the moment, the angle as f gives it and as it runs on from the start.
struct End {
    double t;
    double value;      // as f gives it
    double unwrapped;  // counted on from the search's start without jumps of a turn
};

// Every level passed on a piece over which f is monotonic, from a to b.
void LevelsOnPiece(const AngleFunction& f, const End& a, const End& b, const AngleSearch& search,
                   std::vector<AngleEvent>& out) {
    if (a.unwrapped == b.unwrapped) return;
    const bool rising = b.unwrapped > a.unwrapped;
    // f less v on the piece, counted from a's value, so that no wrap can enter.
    const auto offset = [&](double t, double v) {
        return a.unwrapped + Wrap180(f.Value(t) - a.value) - v;
    };
    const int count = static_cast<int>(search.Levels.size());
    for (int j = 0; j < count; ++j) {
        const double level = search.Levels[j];
        if (rising) {
            // Levels in (a, b].
            for (double v = level + 360 * (std::floor((a.unwrapped - level) / 360) + 1);
                 v <= b.unwrapped; v += 360) {
                const double t = FindRoot([&](double x) { return offset(x, v); }, a.t, b.t,
                                          a.unwrapped - v, b.unwrapped - v, search.Tolerance);
                out.push_back({t, j, 1});
            }
        } else {
            // Levels in [b, a).
            for (double v = level + 360 * (std::ceil((a.unwrapped - level) / 360) - 1);
                 v >= b.unwrapped; v -= 360) {
                const double t = FindRoot([&](double x) { return offset(x, v); }, a.t, b.t,
                                          a.unwrapped - v, b.unwrapped - v, search.Tolerance);
                out.push_back({t, j, -1});
            }
        }
    }
}

}  // namespace

void SearchAngle(const AngleFunction& f, double from, double to, const AngleSearch& search,
                 std::vector<AngleEvent>& out) {
    if (!(to > from) || !(search.Step > 0)) return;
    const std::size_t first = out.size();
    const double steps = std::ceil((to - from) / search.Step);
    const long count = static_cast<long>(std::min(steps, 1e9));
    const double h = (to - from) / static_cast<double>(count);

    const auto sampleAt = [&](double t) {
        return search.Monotonic ? AngleSample{f.Value(t), 0} : f.Sample(t);
    };
    AngleSample previous = sampleAt(from);
    End start{from, previous.Value, previous.Value};
    for (long k = 1; k <= count; ++k) {
        const double t = k == count ? to : from + static_cast<double>(k) * h;
        const AngleSample sample = sampleAt(t);
        const End end{t, sample.Value, start.unwrapped + Wrap180(sample.Value - start.value)};
        if ((previous.Rate >= 0) != (sample.Rate >= 0)) {
            // It turns in between: where its rate crosses zero.
            const double tm = FindRoot([&f](double x) { return f.Sample(x).Rate; }, start.t, t,
                                       previous.Rate, sample.Rate, search.Tolerance);
            const double vm = f.Value(tm);
            const End turn{tm, vm, start.unwrapped + Wrap180(vm - start.value)};
            LevelsOnPiece(f, start, turn, search, out);
            if (search.Turns) out.push_back({tm, -1, sample.Rate >= 0 ? 1 : -1});
            LevelsOnPiece(f, turn, end, search, out);
        } else {
            LevelsOnPiece(f, start, end, search, out);
        }
        previous = sample;
        start = end;
    }

    // In the order of time, and only in (from, to].
    const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
    std::stable_sort(begin, out.end(),
                     [](const AngleEvent& a, const AngleEvent& b) { return a.Time < b.Time; });
    out.erase(std::remove_if(begin, out.end(),
                             [&](const AngleEvent& e) { return !(e.Time > from && e.Time <= to); }),
              out.end());
}

}  // namespace zv
