// The atlas and civil time: loading every city with its keys, one search as the user types
// (a 1, 3 and 6 letter prefix), the nearest city to a map point, the nearest spellings of a
// name the atlas lacks, and the offset in force at a moment.

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "places/atlas.h"
#include "places/civil_time.h"

namespace zv {
namespace {

const Atlas& TheAtlas() {
    static const Result<Atlas> atlas = LoadAtlas();
    if (!atlas) std::abort();
    return *atlas;
}

// What the Find place window waits for, on its own thread.
void BM_AtlasLoad(benchmark::State& state) {
    std::size_t cities = 0;
    for (auto _ : state) {
        const Result<Atlas> atlas = LoadAtlas();
        if (!atlas) {
            state.SkipWithError(atlas.Reason().c_str());
            return;
        }
        cities = atlas->Size();
        benchmark::DoNotOptimize(cities);
    }
    state.counters["cities"] = static_cast<double>(cities);
}
BENCHMARK(BM_AtlasLoad)->Unit(benchmark::kMillisecond);

// The same where names are translated (German), as on most desktops.
void BM_AtlasLoadTranslated(benchmark::State& state) {
    const std::string before = std::setlocale(LC_MESSAGES, nullptr);
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) {
        state.SkipWithError("no C.UTF-8 locale");
        return;
    }
    setenv("LANGUAGE", "de", 1);
    for (auto _ : state) {
        const Result<Atlas> atlas = LoadAtlas();
        if (!atlas) {
            state.SkipWithError(atlas.Reason().c_str());
            break;
        }
        benchmark::DoNotOptimize(atlas->Size());
    }
    unsetenv("LANGUAGE");
    std::setlocale(LC_MESSAGES, before.c_str());
}
BENCHMARK(BM_AtlasLoadTranslated)->Unit(benchmark::kMillisecond);

// One keystroke in the Find place window: the 50 rows it shows.
void BM_AtlasSearch(benchmark::State& state) {
    static const char* const kQueries[] = {"", "s", "", "san", "", "", "london"};
    const char* query = kQueries[state.range(0)];
    const Atlas& atlas = TheAtlas();
    std::size_t found = 0;
    for (auto _ : state) {
        found = atlas.Search(query, 50).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(query);
}
BENCHMARK(BM_AtlasSearch)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

// Every match of a one-letter query, as --places lists them.
void BM_AtlasSearchAll(benchmark::State& state) {
    const Atlas& atlas = TheAtlas();
    std::size_t found = 0;
    for (auto _ : state) {
        found = atlas.Search("s", atlas.Size()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_AtlasSearchAll)->Unit(benchmark::kMicrosecond);

// A click or a drag step on the map with a named zone.
void BM_AtlasNearest(benchmark::State& state) {
    const Atlas& atlas = TheAtlas();
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas.Nearest(48, 2, 300));
    }
}
BENCHMARK(BM_AtlasNearest)->Unit(benchmark::kMicrosecond);

// A name the atlas lacks: the spellings the refusal names.
void BM_AtlasNearestSpellings(benchmark::State& state) {
    const Atlas& atlas = TheAtlas();
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas.NearestSpellings("Kathmandoo", 3));
    }
}
BENCHMARK(BM_AtlasNearestSpellings)->Unit(benchmark::kMillisecond);

void BM_ZoneReadingAt(benchmark::State& state) {
    const Result<TimeZone> zone = TimeZone::Load("Europe/Paris");
    if (!zone) std::abort();
    UniversalSeconds moment = 1774746000;  // 29 March 2026, 01:00 universal time
    for (auto _ : state) {
        benchmark::DoNotOptimize(zone->ReadingAt(moment));
        moment += 3600;
    }
}
BENCHMARK(BM_ZoneReadingAt)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace zv
