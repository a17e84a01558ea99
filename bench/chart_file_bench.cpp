// Reading chart files of hostile shapes: the time grows with the file's size, not faster.
//   JsonKeys/N      one chart object with N distinct unknown keys (10^3 to 10^6)
//   JsonFull16MiB   a 16 MiB file (the largest read) of such keys, about 1.5 million
//   JsonNumbers16MiB  a 16 MiB "Charts" array of numbers, about 8 million
//   JsonCharts/N    a file of N good charts (up to 10,000, the most a file keeps), read whole
//   JsonSpaces/N    one good chart padded with blanks to N MiB (up to 16), read whole
//   AafRecords      a file of 10,000 good AAF records
// Each reports the file's size as bytes processed, so the rate shows whether the time per
// byte stays the same as the file grows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "files/chart_file.h"

namespace zv {
namespace {

const char kHead[] = "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[{";

std::string ManyKeys(std::size_t keys) {
    std::string text = kHead;
    text.reserve(keys * 12 + 64);
    for (std::size_t i = 0; i < keys; ++i) {
        text += i ? ",\"k" : "\"k";
        text += std::to_string(i);
        text += "\":0";
    }
    return text + "}]}";
}

std::string KeysOfSize(std::size_t bytes) {
    std::string text = kHead;
    text.reserve(bytes);
    for (std::size_t i = 0; text.size() + 24 < bytes; ++i) {
        text += i ? ",\"k" : "\"k";
        text += std::to_string(i);
        text += "\":0";
    }
    return text + "}]}";
}

std::string NumbersOfSize(std::size_t bytes) {
    std::string text = "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[0";
    text.reserve(bytes);
    while (text.size() + 4 < bytes) text += ",0";
    return text + "]}";
}

void Parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const Result<ChartFileContents> read = ParseJsonChartFile(text);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}

void JsonKeys(benchmark::State& state) {
    Parse(state, ManyKeys(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(JsonKeys)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void JsonFull16MiB(benchmark::State& state) {
    Parse(state, KeysOfSize(kMaxChartFileBytes));
}
BENCHMARK(JsonFull16MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

void JsonNumbers16MiB(benchmark::State& state) {
    Parse(state, NumbersOfSize(kMaxChartFileBytes));
}
BENCHMARK(JsonNumbers16MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

// One chart as the program writes it, with its name numbered.
std::string GoodChart(std::size_t i) {
    return "{\n  \"Name\": \"Chart " + std::to_string(i) +
           "\",\n  \"Date\": \"1970-09-27\",\n  \"Time\": \"11:04\",\n"
           "  \"OffsetSeconds\": 7200,\n  \"TimeZone\": null,\n  \"Abbreviation\": null,\n"
           "  \"Place\": null,\n  \"Longitude\": 2.6666666666666665,\n"
           "  \"Latitude\": 51.083333333333336,\n  \"Options\": {\"AscMc\": true, "
           "\"Houses\": true, \"Aspects\": true, \"FixedZodiac\": false, "
           "\"VariantRadii\": true},\n  \"Ephemeris\": \"model\"\n}";
}

const char kFileHead[] = "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[";

void JsonCharts(benchmark::State& state) {
    std::string text = kFileHead;
    for (std::size_t i = 0; i < static_cast<std::size_t>(state.range(0)); ++i)
        text += (i ? "," : "") + GoodChart(i);
    text += "]}";
    Parse(state, text);
    const Result<ChartFileContents> read = ParseJsonChartFile(text);
    if (!read || read->Charts.size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the charts were not all read");
}
BENCHMARK(JsonCharts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void JsonSpaces(benchmark::State& state) {
    const std::size_t bytes =
        std::min<std::size_t>(static_cast<std::size_t>(state.range(0)) << 20, kMaxChartFileBytes);
    std::string text = kFileHead + GoodChart(0);
    text.append(bytes - text.size() - 2, ' ');
    text += "]}";
    Parse(state, text);
    const Result<ChartFileContents> read = ParseJsonChartFile(text);
    if (!read || read->Charts.size() != 1) state.SkipWithError("the chart was not read");
}
BENCHMARK(JsonSpaces)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void AafRecords(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "#A93:Ferber,Tobias,m,27.9.1970,11:04,Kandel/Pfalz,D\n#B93:*,49n05,8e11,1he,0\n";
    for (auto _ : state) {
        const Result<ChartFileContents> read = ParseAafChartFile(text);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(AafRecords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
