// One chart: ComputeChart with the shipped element table, and as the reference point the
// Swiss Ephemeris computing the same chart (the ten bodies with speeds, the mean node and the
// Koch houses), twice: from its data files, as the program's precise positions do (the same
// folder and flags; a moment the files did not answer fails the run instead of timing the
// fallback), and from its analytic Moshier model. All walk the same 1024 moments and places
// of 1900 to 2100, so none can answer from a cache of the last call. After the runs the
// program prints how many times faster ComputeChart is than each.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "data/astro.h"
#include "ephemeris/angles.h"
#include "ephemeris/chart.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/vocabulary.h"
#include "precise/precise_ephemeris.h"

namespace zv {
namespace {

constexpr std::size_t kMoments = 1024;

struct Moment {
    ChartInput input;
    double julianDayUT;
    double latitude, longitude;  // decimal degrees, as the chart reads the input
};

struct Setup {
    AstroData data;
    std::vector<Moment> moments;

    Setup() {
        if (const auto loaded = LoadAstroData(ZV_ASSETS_DIR, data); !loaded) {
            std::fprintf(stderr, "astro.dat: %s\n", loaded.Reason().c_str());
            std::exit(1);
        }
        std::uint64_t state = 42;
        const auto next = [&](int n) {  // xorshift64*, whole number in [0, n)
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            return static_cast<int>((state * 0x2545F4914F6CDD1Dull >> 33) % n);
        };
        for (std::size_t i = 0; i < kMoments; ++i) {
            Moment m{};
            int year = 0, month = 0, day = 0;
            double hour = 0;
            swe_revjul(2415020.5 + next(73415), SE_GREG_CAL, &year, &month, &day, &hour);
            const int minutes = next(1440), lat = next(7201) - 3600, lon = next(21601) - 10800;
            const auto degMin = [](int arcMinutes) {
                const int a = std::abs(arcMinutes);
                const double v = a / 60 + (a % 60) / 100.0;
                return static_cast<float>(arcMinutes < 0 ? -v : v);
            };
            m.input.LatitudeDegrees = SignedDegMinToDecimal(degMin(lat));
            m.input.LongitudeDegrees = SignedDegMinToDecimal(degMin(lon));
            m.julianDayUT = swe_julday(year, month, day, minutes / 60.0, SE_GREG_CAL);
            m.input.JulianDayUT = m.julianDayUT;
            m.latitude = lat / 60.0;
            m.longitude = lon / 60.0;
            moments.push_back(m);
        }
    }
};

const Setup& TheSetup() {
    static const Setup setup;
    return setup;
}

void BM_ComputeChart(benchmark::State& state) {
    const Setup& s = TheSetup();
    ChartResult result;
    std::size_t i = 0;
    for (auto _ : state) {
        ComputeChart(s.data.Elements, s.moments[i++ % kMoments].input, result);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeChart);

// Argument 0: the data files, as precise mode reads them; 1: the analytic Moshier model.
// The chart as the program computes it in model mode: the element model with the Swiss
// Ephemeris' house function from the model's sidereal time and obliquity, one benchmark for
// each house system (argument: its place in HouseSystemTerms()).
void BM_ModelChartHouses(benchmark::State& state) {
    const Setup& s = TheSetup();
    static const PreciseEphemeris frame(s.data.Elements);
    const ElementModel model(s.data.Elements, &frame);
    const Term<HouseSystem>& term = HouseSystemTerms()[static_cast<std::size_t>(state.range(0))];
    std::vector<ChartInput> inputs;
    for (const Moment& m : s.moments) {
        inputs.push_back(m.input);
        inputs.back().Houses = term.Value;
    }
    ChartPositions positions;
    ChartResult result;
    std::size_t i = 0;
    for (auto _ : state) {
        model.Compute(inputs[i++ % kMoments], positions);
        FormChartResult(positions, result);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(term.Key));
}
BENCHMARK(BM_ModelChartHouses)->DenseRange(0, 10);

void BM_SwissEphemerisChart(benchmark::State& state) {
    const Setup& s = TheSetup();
    const bool files = state.range(0) == 0;
    if (files) {
        const PreciseEphemeris precise(s.data.Elements);
        if (!precise.FilesFound()) {
            state.SkipWithError(("no Swiss Ephemeris files in " + precise.Folder()).c_str());
            return;
        }
        swe_set_ephe_path(precise.Folder().c_str());
    }
    const int flags = (files ? SEFLG_SWIEPH : SEFLG_MOSEPH) | SEFLG_SPEED;
    constexpr std::array<int, 11> bodies = {SE_SUN,     SE_MOON,    SE_MERCURY,  SE_VENUS,
                                            SE_MARS,    SE_JUPITER, SE_SATURN,   SE_URANUS,
                                            SE_NEPTUNE, SE_PLUTO,   SE_MEAN_NODE};
    double x[6], cusps[13], ascmc[10];
    char serr[256];
    std::size_t i = 0;
    for (auto _ : state) {
        const Moment& m = s.moments[i++ % kMoments];
        for (int body : bodies) {
            const int returned = swe_calc_ut(m.julianDayUT, body, flags, x, serr);
            if (returned < 0 || (returned & (SEFLG_SWIEPH | SEFLG_MOSEPH)) !=
                                    (flags & (SEFLG_SWIEPH | SEFLG_MOSEPH))) {
                state.SkipWithError(returned < 0 ? serr : "the library fell back to another model");
                return;
            }
            benchmark::DoNotOptimize(x);
        }
        swe_houses(m.julianDayUT, m.latitude, m.longitude, 'K', cusps, ascmc);
        benchmark::DoNotOptimize(cusps);
        benchmark::DoNotOptimize(ascmc);
        benchmark::ClobberMemory();
    }
    state.SetLabel(files ? "Swiss Ephemeris files" : "Swiss Ephemeris, Moshier model");
}
BENCHMARK(BM_SwissEphemerisChart)->Arg(0)->Arg(1);

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    zv::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Nanoseconds("BM_ComputeChart");
    const double files = reporter.Nanoseconds("BM_SwissEphemerisChart/0");
    const double model = reporter.Nanoseconds("BM_SwissEphemerisChart/1");
    if (ours > 0 && files > 0) {
        std::printf(
            "ComputeChart %.0f ns per chart; Swiss Ephemeris from its files %.0f ns: "
            "%.1f times faster\n",
            ours, files, files / ours);
    }
    if (ours > 0 && model > 0) {
        std::printf(
            "ComputeChart %.0f ns per chart; Swiss Ephemeris' Moshier model %.0f ns: "
            "%.1f times faster\n",
            ours, model, model / ours);
    }
    const double koch = reporter.Nanoseconds("BM_ModelChartHouses/0");
    for (std::size_t k = 0; k < zv::HouseSystemTerms().size() && koch > 0; ++k) {
        const double ns = reporter.Nanoseconds("BM_ModelChartHouses/" + std::to_string(k));
        if (ns <= 0) continue;
        std::printf(
            "model chart, %-13s %6.0f ns: %.2f times the Koch chart's, %.2f times "
            "ComputeChart's; %.1f times faster than the Swiss Ephemeris from its files\n",
            std::string(zv::HouseSystemTerms()[k].Key).c_str(), ns, ns / koch,
            ours > 0 ? ns / ours : 0.0, files > 0 ? files / ns : 0.0);
    }
    swe_close();
    benchmark::Shutdown();
    return 0;
}
