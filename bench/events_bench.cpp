// When things happen: the events of a year of every kind, and a century of ingresses,
// stations and lunations, in the element model and with the Swiss Ephemeris; one step to the
// next event as the window takes it; and beside them the cost of one chart and of one body,
// and the year searched through whole charts, as it would be without the seam's entry for
// one body.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "chart/chart.h"
#include "data/reference.h"
#include "events/events.h"

namespace zv {
namespace {

constexpr double kJanuary2024 = 2460310.5;  // 2024 January 1, 0h UT
constexpr double kJanuary2000 = 2451544.5;

struct Setup {
    ReferenceData data;
    std::unique_ptr<Ephemerides> ephemerides;
    AspectSet aspects;
    ChartInput place;

    Setup() {
        if (!LoadReferenceData(ZV_BIN_DIR, data)) std::abort();
        ephemerides = std::make_unique<Ephemerides>(data);
        aspects = DefaultAspectSet(data.Astro);
        place.LongitudeDegrees = 2 + 40 / 60.0;
        place.LatitudeDegrees = 51 + 5 / 60.0;
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

const Ephemeris& EphemerisOf(const benchmark::State& state) {
    return TheSetup().ephemerides->Of(state.range(0) == 1 ? EphemerisChoice::Precise
                                                          : EphemerisChoice::Model);
}

void Label(benchmark::State& state) {
    state.SetLabel(state.range(0) == 1 ? "Swiss Ephemeris" : "model");
}

// An ephemeris that answers for one body by computing the whole chart.
class WholeCharts final : public Ephemeris {
  public:
    explicit WholeCharts(const Ephemeris& inner) : inner_(inner) {}
    void Compute(const ChartInput& input, ChartPositions& out) const override {
        inner_.Compute(input, out);
    }
    std::optional<Eclipse> FindEclipse(double jd, bool solar, bool backward) const override {
        return inner_.FindEclipse(jd, solar, backward);
    }

  private:
    const Ephemeris& inner_;
};

ChartInput InputAt(double jd) {
    ChartInput in = TheSetup().place;
    in.JulianDayUT = jd;
    return in;
}

void BM_OneChart(benchmark::State& state) {
    const Ephemeris& e = EphemerisOf(state);
    ChartPositions out;
    int i = 0;
    for (auto _ : state) {
        e.Compute(InputAt(kJanuary2000 + (i++ % 28) + 0.37), out);
        benchmark::DoNotOptimize(out);
    }
    Label(state);
}
BENCHMARK(BM_OneChart)->Arg(0)->Arg(1);

void BM_OneBody(benchmark::State& state) {
    const Ephemeris& e = EphemerisOf(state);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            e.ComputeBody(InputAt(kJanuary2000 + (i++ % 28) + 0.37), kMoon, false));
    }
    Label(state);
}
BENCHMARK(BM_OneBody)->Arg(0)->Arg(1);

// A birth chart's points: the chart of 27 September 1970, 10:04 UT, at 8.18 E, 49.08 N.
NatalPoints BirthPoints(const Ephemeris& e) {
    ChartInput birth;
    birth.JulianDayUT = 2440856.9194;
    birth.LongitudeDegrees = 8.18;
    birth.LatitudeDegrees = 49.08;
    ChartPositions positions;
    e.Compute(birth, positions);
    NatalPoints points;
    for (int i = 1; i <= kBodyCount; ++i) points.Longitude[i] = positions.Bodies[i].Longitude;
    return points;
}

void Search(benchmark::State& state, const Ephemeris& e, EventKinds kinds, double from, double to,
            bool natal = false) {
    const Setup& s = TheSetup();
    EventQuery query;
    query.Kinds = kinds;
    if (natal) query.Natal = BirthPoints(e);
    std::size_t count = 0;
    for (auto _ : state) {
        const std::vector<Event> events = FindEvents(e, s.place, s.aspects, query, from, to);
        count = events.size();
        benchmark::DoNotOptimize(events.data());
    }
    state.counters["events"] = static_cast<double>(count);
}

void BM_YearOfEveryKind(benchmark::State& state) {
    Search(state, EphemerisOf(state), EventKinds::All(), kJanuary2024, kJanuary2024 + 366);
    Label(state);
}
BENCHMARK(BM_YearOfEveryKind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with a birth chart: the transits to its 13 points and the returns besides.
void BM_YearOfEveryKindWithABirthChart(benchmark::State& state) {
    Search(state, EphemerisOf(state), EventKinds::All(), kJanuary2024, kJanuary2024 + 366, true);
    Label(state);
}
BENCHMARK(BM_YearOfEveryKindWithABirthChart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_YearOfEveryKindThroughWholeCharts(benchmark::State& state) {
    const WholeCharts whole(EphemerisOf(state));
    Search(state, whole, EventKinds::All(), kJanuary2024, kJanuary2024 + 366);
    Label(state);
}
BENCHMARK(BM_YearOfEveryKindThroughWholeCharts)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_CenturyOfIngressesStationsLunations(benchmark::State& state) {
    const EventKinds kinds =
        EventKinds().Set(EventKind::Ingress).Set(EventKind::Station).Set(EventKind::Lunation);
    Search(state, EphemerisOf(state), kinds, kJanuary2000, kJanuary2000 + 36525);
    Label(state);
}
BENCHMARK(BM_CenturyOfIngressesStationsLunations)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Next event of every kind from moments a few days apart, as the window's Next event.
void BM_NextEvent(benchmark::State& state) {
    const Setup& s = TheSetup();
    const Ephemeris& e = EphemerisOf(state);
    EventQuery query;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            NearestEvent(e, s.place, s.aspects, query, kJanuary2024 + 3.7 * (i++ % 100), true));
    }
    Label(state);
}
BENCHMARK(BM_NextEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The next eclipse alone: the model searches its lunations for months.
void BM_NextEclipse(benchmark::State& state) {
    const Setup& s = TheSetup();
    const Ephemeris& e = EphemerisOf(state);
    EventQuery query;
    query.Kinds = EventKinds().Set(EventKind::Eclipse);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            NearestEvent(e, s.place, s.aspects, query, kJanuary2024 + 11.3 * (i++ % 100), true));
    }
    Label(state);
}
BENCHMARK(BM_NextEclipse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
