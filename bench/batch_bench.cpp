// --batch: model charts a second through the whole pipeline (reading JSON lines, parsing each
// as the options, computing, writing the JSON line), at 1, 2, 4 and every core, in process and
// with standard output thrown away. The goal: a million charts a minute (16,667 a second),
// growing close to the number of threads. The precise ephemeris at the same thread counts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "cli/batch.h"
#include "data/reference.h"

namespace zv {
namespace {

constexpr int kLines = 20000;

// The same lines every run: random births of 1900 to 2099 anywhere below the polar circles.
const std::string& InputFile() {
    static const std::string path = [] {
        const std::string file =
            "/tmp/zodivex-batch-bench-" + std::to_string(::getpid()) + ".jsonl";
        std::ofstream out(file);
        std::mt19937 random(1);
        const auto pick = [&random](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        char line[160];
        for (int i = 0; i < kLines; ++i) {
            std::snprintf(line, sizeof line,
                          "{\"date\":\"%02d/%02d/%04d\",\"time\":\"%02d.%02d\",\"zone\":\"%d\","
                          "\"lon\":\"%d.%02d\",\"lat\":\"%d.%02d\"}\n",
                          pick(1, 28), pick(1, 12), pick(1900, 2099), pick(0, 23), pick(0, 59),
                          pick(-11, 12), pick(-179, 179), pick(0, 59), pick(-65, 65), pick(0, 59));
            out << line;
        }
        std::atexit([] { std::remove(InputFile().c_str()); });
        return file;
    }();
    return path;
}

const ReferenceData& Data() {
    static const ReferenceData data = [] {
        ReferenceData d;
        if (!LoadReferenceData(ZV_BIN_DIR, d)) std::abort();
        return d;
    }();
    return data;
}

void RunBatchOf(benchmark::State& state, const char* ephemeris) {
    BatchRequest request;
    request.Input = InputFile();
    request.Jobs = static_cast<int>(state.range(0));
    if (ephemeris) request.Given = {"--ephemeris", ephemeris};
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        const Result<BatchCounts> counts =
            RunBatch(request, Data(), LocalClock{{2026, 1, 1, 12, 0}, 0}, "", sink, stderr, false);
        if (!counts || counts->Charts != static_cast<std::size_t>(kLines)) {
            state.SkipWithError("the batch failed");
            break;
        }
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["charts_per_minute"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kLines * 60, benchmark::Counter::kIsRate);
}

void BM_BatchModel(benchmark::State& state) {
    RunBatchOf(state, nullptr);
}
void BM_BatchPrecise(benchmark::State& state) {
    RunBatchOf(state, "precise");
}

void Threads(benchmark::internal::Benchmark* b) {
    const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (const int jobs : {1, 2, 4}) {
        if (jobs < all) b->Arg(jobs);
    }
    b->Arg(all);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_BatchModel)->Apply(Threads);
BENCHMARK(BM_BatchPrecise)->Apply(Threads);

}  // namespace
}  // namespace zv
