// The drawings of one animation step: the wheel with every layer, the positions table,
// the whole held-button step, and the companion's picture as a whole process.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "data/reference.h"
#include "ephemeris/chart.h"
#include "platform/datetime.h"
#include "render/chart_picture.h"

extern char** environ;

namespace zv {
namespace {

struct Setup {
    ReferenceData data;
    std::unique_ptr<ChartScene> scene;
    ChartInput input;
    ChartResult chart;

    Setup() {
        if (LoadReferenceData(ZV_BIN_DIR, data)) std::abort();
        scene = std::make_unique<ChartScene>(data, 1);
        scene->Options.ShowHouses = -1;
        input.Day = 21;
        input.Month = 3;
        input.Year = 1990;
        input.ClockHours = 12;
        input.OffsetSeconds = 3600;
        input.LongitudeDegrees = 2 + 40 / 60.0;
        input.LatitudeDegrees = 51 + 5 / 60.0;
        ComputeChart(data.Astro.Elements, input, chart);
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
    for (auto _ : state) {
        DrawRadix(picture, kRadixLeft, 0, s.scene->Options, s.chart, sources);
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
                      s.scene->PosFont, s.chart, sources);
        benchmark::DoNotOptimize(picture.Data());
    }
}
BENCHMARK(BM_DrawPositions)->Unit(benchmark::kMicrosecond);

// What a held hour button does per step: the next hour, the chart, both panels.
void BM_AnimationStep(benchmark::State& state) {
    Setup& s = TheSetup();
    DateTime moment{1990, 3, 21, 12, 0};
    ChartInput input = s.input;
    ChartResult chart;
    for (auto _ : state) {
        const auto next = StepDateTime(moment, TimeUnit::Hour, 1);
        moment = next ? *next : DateTime{1990, 3, 21, 12, 0};
        input.Day = moment.Day;
        input.Month = moment.Month;
        input.Year = moment.Year;
        input.ClockHours = moment.Hour + moment.Minute / 60.0;
        ComputeChart(s.data.Astro.Elements, input, chart);
        s.scene->Draw(chart);
        benchmark::DoNotOptimize(s.scene->Radix().Data());
    }
}
BENCHMARK(BM_AnimationStep)->Unit(benchmark::kMicrosecond);

// zodivex-chart --png, start to exit.
void BM_CompanionPngProcess(benchmark::State& state) {
    const std::string program = std::string(ZV_BIN_DIR) + "/zodivex-chart";
    const std::string out = std::string(ZV_BINARY_DIR) + "/bench-chart.png";
    std::string args[] = {program,   "--png",   out,      "--date", "21/03/1990", "--time",
                          "12.00",   "--houses", "--seed", "1"};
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
