// The drawings of one animation step: the wheel with every layer, the positions table,
// the whole held-button step, and the companion's picture as a whole process.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "chart/chart.h"
#include "chart/moment.h"
#include "data/reference.h"
#include "output/chart_scene.h"
#include "platform/datetime.h"

extern char** environ;

namespace zv {
namespace {

// 21 March 1990, 12:00 at zone +1, 2 deg 40 min east, 51 deg 05 min north, every layer on.
struct Setup {
    ReferenceData data;
    std::unique_ptr<ChartScene> scene;
    std::unique_ptr<Ephemerides> ephemerides;
    ChartDocument document;
    Chart chart;

    Setup() {
        if (!LoadReferenceData(ZV_BIN_DIR, data)) std::abort();
        scene = std::make_unique<ChartScene>(data, 1);
        ephemerides = std::make_unique<Ephemerides>(data);
        document.Options.Houses = true;
        ephemerides->Compute(document, chart);
        scene->Draw(chart, document.Options);
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void BM_DrawRadix(benchmark::State& state) {
    Setup& s = TheSetup();
    Surface picture(kRadixSize, kRadixSize);
    Surface window(kRadixLeft + kRadixSize, kWindowHeight, MakePixel(192, 192, 192));
    const PanelSources sources{&window, &s.scene->Sheet(), &s.data.Astro};
    const std::vector<AspectLine> lines = AspectLinesOf(s.chart);
    for (auto _ : state) {
        DrawRadix(picture, kRadixLeft, 0, s.scene->Options(), s.chart.Result, lines, sources);
        benchmark::DoNotOptimize(picture.Data());
    }
}
BENCHMARK(BM_DrawRadix)->Unit(benchmark::kMicrosecond);

void BM_DrawPositions(benchmark::State& state) {
    Setup& s = TheSetup();
    Surface picture(kPositionsWidth, kPositionsHeight);
    Surface window(kRadixLeft + kRadixSize, kWindowHeight, MakePixel(192, 192, 192));
    const PanelSources sources{&window, &s.scene->Sheet(), &s.data.Astro};
    for (auto _ : state) {
        DrawPositions(picture, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight,
                      s.scene->PosFont(), s.chart.Result, sources);
        benchmark::DoNotOptimize(picture.Data());
    }
}
BENCHMARK(BM_DrawPositions)->Unit(benchmark::kMicrosecond);

// What a held hour button does per step: the next hour, the chart, both panels.
void BM_AnimationStep(benchmark::State& state) {
    Setup& s = TheSetup();
    ChartDocument document = s.document;
    Chart chart;
    for (auto _ : state) {
        const auto next = StepDateTime(document.Local, TimeUnit::Hour, 1);
        document.Local = next ? *next : s.document.Local;
        s.ephemerides->Compute(document, chart);
        s.scene->Draw(chart, document.Options);
        benchmark::DoNotOptimize(s.scene->Radix().Data());
    }
}
BENCHMARK(BM_AnimationStep)->Unit(benchmark::kMicrosecond);

// The same step with a named zone: universal time one hour on, shown in Europe/Paris (the
// offset looked up at each step), from 29 March 2026, across the change to summer time.
void BM_AnimationStepNamedZone(benchmark::State& state) {
    Setup& s = TheSetup();
    ChartDocument start = s.document;
    start.ZoneName = "Europe/Paris";
    if (!SetLocalTime(start, {2026, 3, 29, 0, 0}, Fold::First)) std::abort();
    ChartDocument document = start;
    Chart chart;
    for (auto _ : state) {
        if (!StepDocument(document, TimeUnit::Hour, 1)) document = start;
        s.ephemerides->Compute(document, chart);
        s.scene->Draw(chart, document.Options);
        benchmark::DoNotOptimize(s.scene->Radix().Data());
    }
}
BENCHMARK(BM_AnimationStepNamedZone)->Unit(benchmark::kMicrosecond);

// The step's own part: the document one hour on, with and without a named zone.
void BM_StepDocument(benchmark::State& state) {
    ChartDocument document;
    if (state.range(0) == 1) {
        document.ZoneName = "Europe/Paris";
        if (!SetLocalTime(document, {2026, 3, 29, 0, 0}, Fold::First)) std::abort();
    }
    const ChartDocument start = document;
    for (auto _ : state) {
        if (!StepDocument(document, TimeUnit::Hour, 1)) document = start;
        benchmark::DoNotOptimize(document.Local);
    }
    state.SetLabel(state.range(0) == 1 ? "Europe/Paris" : "fixed offset");
}
BENCHMARK(BM_StepDocument)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// zodivex-chart --png, start to exit.
void BM_CompanionPngProcess(benchmark::State& state) {
    const std::string program = std::string(ZV_BIN_DIR) + "/zodivex-chart";
    const std::string out = std::string(ZV_BINARY_DIR) + "/bench-chart.png";
    std::string args[] = {program, "--png",  out, "--date",   "21/03/1990", "--time",
                          "12.00", "--zone", "1", "--houses", "--seed",     "1"};
    char* argv[std::size(args) + 1];
    for (std::size_t i = 0; i < std::size(args); ++i) argv[i] = args[i].data();
    argv[std::size(args)] = nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start zodivex-chart");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zodivex-chart failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_CompanionPngProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zv
