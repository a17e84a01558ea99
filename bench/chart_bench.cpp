// One chart: ComputeChart with the shipped element table, and as the reference point
// the Swiss Ephemeris computing the same chart (the ten bodies with speeds and the
// mean node from its built-in Moshier ephemeris, and the Koch houses). Both walk the
// same 1024 moments and places, so neither can answer from a cache of the last call.
// After the runs the program prints how many times faster ComputeChart is.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/astro.h"
#include "ephemeris/angles.h"
#include "ephemeris/chart.h"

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
            m.input.Year = year;
            m.input.Month = month;
            m.input.Day = day;
            m.input.ClockHours = minutes / 60 + (minutes % 60) / 60.0;
            m.input.OffsetSeconds = 0;
            const auto degMin = [](int arcMinutes) {
                const int a = std::abs(arcMinutes);
                const double v = a / 60 + (a % 60) / 100.0;
                return static_cast<float>(arcMinutes < 0 ? -v : v);
            };
            m.input.LatitudeDegrees = SignedDegMinToDecimal(degMin(lat));
            m.input.LongitudeDegrees = SignedDegMinToDecimal(degMin(lon));
            m.julianDayUT = swe_julday(year, month, day, minutes / 60.0, SE_GREG_CAL);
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

void BM_SwissEphemerisChart(benchmark::State& state) {
    const Setup& s = TheSetup();
    constexpr std::array<int, 11> bodies = {SE_SUN,     SE_MOON,    SE_MERCURY,  SE_VENUS,
                                            SE_MARS,    SE_JUPITER, SE_SATURN,   SE_URANUS,
                                            SE_NEPTUNE, SE_PLUTO,   SE_MEAN_NODE};
    double x[6], cusps[13], ascmc[10];
    char serr[256];
    std::size_t i = 0;
    for (auto _ : state) {
        const Moment& m = s.moments[i++ % kMoments];
        for (int body : bodies) {
            if (swe_calc_ut(m.julianDayUT, body, SEFLG_MOSEPH | SEFLG_SPEED, x, serr) < 0) {
                state.SkipWithError(serr);
                return;
            }
            benchmark::DoNotOptimize(x);
        }
        swe_houses(m.julianDayUT, m.latitude, m.longitude, 'K', cusps, ascmc);
        benchmark::DoNotOptimize(cusps);
        benchmark::DoNotOptimize(ascmc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SwissEphemerisChart);

// The console report, keeping each benchmark's time per chart for the comparison: the
// median of repetitions when there are any, else the mean of the runs.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const double ns =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            Timing& t = timings_[run.run_name.function_name];
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                t.median = ns;
            } else if (run.run_type == Run::RT_Iteration) {
                t.sum += ns;
                ++t.count;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per chart of a benchmark, or 0 when it did not run.
    double Nanoseconds(const std::string& name) const {
        const auto it = timings_.find(name);
        if (it == timings_.end()) return 0;
        if (it->second.median > 0) return it->second.median;
        return it->second.count > 0 ? it->second.sum / it->second.count : 0;
    }

  private:
    struct Timing {
        double median = 0, sum = 0;
        int count = 0;
    };
    std::map<std::string, Timing> timings_;
};

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    zv::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Nanoseconds("BM_ComputeChart");
    const double swiss = reporter.Nanoseconds("BM_SwissEphemerisChart");
    if (ours > 0 && swiss > 0) {
        std::printf("ComputeChart %.0f ns per chart, Swiss Ephemeris %.0f ns: %.1f times faster\n",
                    ours, swiss, swiss / ours);
    }
    swe_close();
    benchmark::Shutdown();
    return 0;
}
