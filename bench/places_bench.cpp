// The atlas and civil time: loading every city with its keys (every catalogue's names), one
// search as the user types (a 1, 3 and 6 letter prefix, and after a comma), --place's verdict
// on an ambiguous name, the nearest city to a map point, the nearest spellings of a name the
// atlas lacks, the offset in force at a moment, and a clock time read at a place.

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "chart/place.h"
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

// A keystroke after a comma: every town beginning with s, narrowed by a region or country
// beginning with u, in the atlas's spellings and the catalogues'.
void BM_AtlasSearchQualified(benchmark::State& state) {
    static const char* const kQueries[] = {"s, u", "Springfield, Illinois", "Köln, Deutschland"};
    const char* query = kQueries[state.range(0)];
    const Atlas& atlas = TheAtlas();
    for (auto _ : state) benchmark::DoNotOptimize(atlas.Search(query, 50).size());
    state.SetLabel(query);
}
BENCHMARK(BM_AtlasSearchQualified)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// --place's verdict on a name eight towns answer: each named with the query that picks it.
void BM_PlaceOfAnAmbiguousQuery(benchmark::State& state) {
    const Atlas& atlas = TheAtlas();
    for (auto _ : state) benchmark::DoNotOptimize(PlaceOfQuery(atlas, "Springfield").Reason());
}
BENCHMARK(BM_PlaceOfAnAmbiguousQuery)->Unit(benchmark::kMicrosecond);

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

// A zone name that names none: the nearest names the refusal offers, for a query of N bytes
// (64 is the most compared).
void BM_ZoneNamesNear(benchmark::State& state) {
    std::string query;
    while (query.size() < static_cast<std::size_t>(state.range(0))) query += "Amerika/Nwe_Yrok/";
    query.resize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZoneNamesNear(query, 3));
    }
}
BENCHMARK(BM_ZoneNamesNear)->Arg(5)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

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

// A clock time read at a place: in 1879, before Berlin's standard time (the place's own mean
// time), and in 2026 (the zone's own, at once).
void BM_LookupAtPlace(benchmark::State& state) {
    const Result<TimeZone> zone = TimeZone::Load("Europe/Berlin");
    if (!zone) std::abort();
    DateTime local{state.range(0) == 0 ? 1879 : 2026, 3, 14, 11, 30};
    for (auto _ : state) {
        benchmark::DoNotOptimize(zone->LookupAtPlace(local, 9.99155));
        local.Minute = (local.Minute + 1) % 60;
    }
    state.SetLabel(state.range(0) == 0 ? "1879, local mean time" : "2026");
}
BENCHMARK(BM_LookupAtPlace)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace zv
