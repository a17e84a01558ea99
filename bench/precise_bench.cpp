// The precise ephemeris beside the element model, in one run: one chart (positions, angles,
// cusps and the display record) at moments that change every call, so that the library
// cannot answer from its last positions; and one whole step of a held hour button (the next
// hour, the chart, the wheel and the table drawn). The animation's budget is 250 us a step.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "chart/chart.h"
#include "data/reference.h"
#include "output/chart_scene.h"
#include "platform/datetime.h"

namespace zv {
namespace {

constexpr int kMoments = 1024;

struct Setup {
    ReferenceData data;
    std::unique_ptr<Ephemerides> ephemerides;
    std::unique_ptr<ChartScene> scene;
    std::vector<ChartDocument> moments;  // 1900 to 2099, any hour, places to 60 degrees

    Setup() {
        if (!LoadReferenceData(ZV_BIN_DIR, data)) std::abort();
        ephemerides = std::make_unique<Ephemerides>(data);
        scene = std::make_unique<ChartScene>(data, 1);
        std::uint64_t state = 42;
        const auto next = [&state](int n) {  // xorshift64*, a whole number in [0, n)
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            return static_cast<int>((state * 0x2545F4914F6CDD1Dull >> 33) % n);
        };
        for (int i = 0; i < kMoments; ++i) {
            ChartDocument d;
            d.Local = DateTime{1900 + next(200), 1 + next(12), 1 + next(28), next(24), next(60)};
            d.OffsetSeconds = (next(29) - 14) * 3600;
            d.LongitudeDegrees = next(36000) / 100.0 - 180;
            d.LatitudeDegrees = next(12000) / 100.0 - 60;
            d.Options.Houses = true;
            moments.push_back(d);
        }
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

EphemerisChoice ChoiceOf(const benchmark::State& state) {
    return state.range(0) == 1 ? EphemerisChoice::Precise : EphemerisChoice::Model;
}

// Argument 0: the element model; 1: the Swiss Ephemeris.
void BM_Chart(benchmark::State& state) {
    Setup& s = TheSetup();
    Chart chart;
    int i = 0;
    for (auto _ : state) {
        ChartDocument& document = s.moments[i++ % kMoments];
        document.Ephemeris = ChoiceOf(state);
        s.ephemerides->Compute(document, chart);
        benchmark::DoNotOptimize(chart);
    }
}
BENCHMARK(BM_Chart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What a held hour button does per step, from 21 March 1990 12:00 on, every layer drawn.
void BM_AnimationStep(benchmark::State& state) {
    Setup& s = TheSetup();
    ChartDocument document;
    document.Options.Houses = true;
    document.Ephemeris = ChoiceOf(state);
    const DateTime start = document.Local;
    Chart chart;
    for (auto _ : state) {
        const auto next = StepDateTime(document.Local, TimeUnit::Hour, 1);
        document.Local = next ? *next : start;
        s.ephemerides->Compute(document, chart);
        s.scene->Draw(chart, document.Options);
        benchmark::DoNotOptimize(s.scene->Radix().Data());
    }
}
BENCHMARK(BM_AnimationStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
