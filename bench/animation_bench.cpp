// A year of daily frames (365 at 443 x 330, the picture --png writes) drawn and encoded as
// GIF and as animated WebP, on one core; the file's size is reported as a counter. Also each
// encoder alone on frames drawn beforehand, and the companion writing the longest animation
// it makes (3,660 frames) as a process, with its peak memory.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/reference.h"
#include "output/animation.h"
#include "output/chart_scene.h"

extern char** environ;

namespace zv {
namespace {

struct Setup {
    ReferenceData data;
    std::unique_ptr<Ephemerides> ephemerides;
    ChartDocument document;
    std::vector<Surface> frames;  // the year's pictures, for the encoders alone

    Setup() {
        if (!LoadReferenceData(ZV_BIN_DIR, data)) std::abort();
        ephemerides = std::make_unique<Ephemerides>(data);
        document.Local = {2027, 1, 1, 0, 0};
        ChartScene scene(data, 1);
        ChartDocument frame = document;
        Chart chart;
        const std::vector<DateTime> moments =
            FrameMoments(document.Local, {{1, TimeUnit::Day}, 365, 30}).ValueOr({});
        for (const DateTime& moment : moments) {
            frame.Local = moment;
            ephemerides->Compute(frame, chart);
            scene.Draw(chart, frame.Options);
            frames.push_back(scene.Compose());
        }
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// Drawing, encoding and writing the file, as the companion's --animate does.
void BM_YearOfDays(benchmark::State& state, const char* extension) {
    Setup& s = TheSetup();
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string("zodivex-bench-year.") + extension))
            .string();
    for (auto _ : state) {
        const Result<void> written = WriteAnimation(path, s.document, {{1, TimeUnit::Day}, 365, 30},
                                                    *s.ephemerides, s.data, 1);
        if (!written) state.SkipWithError(written.Reason().c_str());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["frames"] = 365;
    std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_YearOfDays, gif, "gif")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_YearOfDays, webp, "webp")->Unit(benchmark::kMillisecond)->Iterations(3);

// The encoder alone over the year's frames.
void BM_EncodeYear(benchmark::State& state, AnimationFormat format) {
    Setup& s = TheSetup();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string encoded;
        const auto encoder =
            MakeAnimationEncoder(format, kChartPictureWidth, kWindowHeight, 30, AppendTo(encoded));
        for (const Surface& frame : s.frames) {
            if (!encoder->Add(frame)) state.SkipWithError("frame refused");
        }
        if (!encoder->Finish()) state.SkipWithError("the animation could not be finished");
        bytes = encoded.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_EncodeYear, gif, AnimationFormat::Gif)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_EncodeYear, webp, AnimationFormat::WebP)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// VmHWM of a running process, in megabytes; 0 once it has ended.
double HighWaterMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    }
    return 0;
}

// zodivex-chart --animate, start to exit, with 365 frames and with the most it takes: the peak
// resident memory of the process (which kept frames or bytes would make grow with the
// animation's length) and the file's size. Argument: the number of frames.
void BM_CompanionAnimationProcess(benchmark::State& state, const char* extension) {
    const std::string program = std::string(ZV_BIN_DIR) + "/zodivex-chart";
    const std::string out = (std::filesystem::temp_directory_path() /
                             (std::string("zodivex-bench-frames.") + extension))
                                .string();
    const std::string frames = std::to_string(state.range(0));
    std::string args[] = {program, "--animate", out,          "--frames", frames, "--step",
                          "1d",    "--date",    "01/01/2027", "--seed",   "1"};
    char* argv[std::size(args) + 1];
    for (std::size_t i = 0; i < std::size(args); ++i) argv[i] = args[i].data();
    argv[std::size(args)] = nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    double peakMB = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start zodivex-chart");
            break;
        }
        // The child's own high-water mark of resident memory, read while it runs (its
        // rusage would count the memory of this process, which it started from).
        int status = 0;
        double highest = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            highest = std::max(highest, HighWaterMegabytes(pid));
            usleep(2000);
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zodivex-chart failed");
            break;
        }
        peakMB = highest;
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["peak_rss_MB"] = peakMB;
    std::error_code error;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out, error));
    std::filesystem::remove(out, error);
}
BENCHMARK_CAPTURE(BM_CompanionAnimationProcess, gif, "gif")
    ->Arg(365)
    ->Arg(3660)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CompanionAnimationProcess, webp, "webp")
    ->Arg(365)
    ->Arg(3660)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace zv
