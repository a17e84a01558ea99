#pragma once
// --batch: many charts in, one JSON chart a line out, in the input's order, on every core.
//
// The input is one of three kinds, told by its beginning:
//   - a JSON chart file (its first line is "{" alone, or an object with "Format"): read whole,
//     within the chart files' bounds;
//   - an AAF file (its first text line starts with "#"): read record by record;
//   - anything else: JSON lines, each one chart: a chart file's chart object (it has "Date"),
//     a whole chart file's object (it has "Format": each of its charts), or the options' texts
//     {"date": "21/03/1990", "time": "12.00", "tz": "Europe/Paris" | "zone": "1", "lon": "2.40",
//     "lat": "51.05", "place": "Paris", "fold": "first", "ephemeris": "precise"}.
// Each chart becomes what its single run's --json prints, on one line (its line breaks and
// indents taken out); a line that cannot be one
// becomes {"line": N, "error": "..."} and the rest go on. Reading, computing and writing
// overlap, with a bounded number of lines in flight, so memory stays flat however long the
// input is.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "data/reference.h"
#include "platform/datetime.h"

namespace zv {

inline constexpr std::size_t kMaxBatchLineBytes = 64 * 1024;

struct BatchRequest {
    std::string Input;               // a file, or "-" for standard input
    int Jobs = 0;                    // threads; 0: every core
    std::vector<std::string> Given;  // the options given beside it, for every chart
};

// Takes --batch FILE and --jobs N out of args; none when --batch is not among them (--jobs
// alone is refused). The options left may only be those every chart can share.
Result<std::optional<BatchRequest>> ReadBatchRequest(const std::vector<std::string>& args);

struct BatchCounts {
    std::size_t Charts = 0;   // lines written as charts
    std::size_t Refused = 0;  // error lines written
};

// The charts of the input to out, progress on err when progress is set. Fails when the input
// cannot be read or out cannot be written.
Result<BatchCounts> RunBatch(const BatchRequest& request, const ReferenceData& data,
                             const LocalClock& now, const std::string& startZone, std::FILE* out,
                             std::FILE* err, bool progress);

}  // namespace zv
