#pragma once
// A console report that keeps each benchmark's time, so that a program can compare two of its
// benchmarks after the runs: the median of repetitions when there are any, else the mean of
// the runs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zv {

class KeepingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const double ns =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& args = run.run_name.args;
            Timing& t = timings_[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                t.median = ns;
            } else if (run.run_type == Run::RT_Iteration) {
                t.sum += ns;
                ++t.count;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per iteration of a benchmark ("BM_Name" or "BM_Name/arguments"), or 0 when
    // it did not run.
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

}  // namespace zv
