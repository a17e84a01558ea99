// The companion's option parsing: arguments split at zero bytes. Every parse ends with
// options whose moment exists and whose place and zone lie in range, and a span of events
// that ends after it starts, or with one line.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    const auto p =
        zv::ParseCliOptions(args, zv::LocalClock{zv::DateTime{2026, 12, 22, 17, 25}, 3600});
    if (!p) {
        if (p.Reason().empty() || p.Reason().find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const zv::ChartDocument& d = p->Document;
    if (!zv::CheckDateTime(d.Local)) std::abort();
    if (!(std::fabs(d.LongitudeDegrees) <= 180) || !(std::fabs(d.LatitudeDegrees) <= 90))
        std::abort();
    if (d.OffsetSeconds < -14 * 3600 || d.OffsetSeconds > 14 * 3600) std::abort();
    // The span of --events: after its start, or refused in one line.
    if (p->Events) {
        const auto span = zv::EventSpanOf(*p);
        if (!span && (span.Reason().empty() || span.Reason().find('\n') != std::string::npos))
            std::abort();
        if (span && !(span->To > span->From)) std::abort();
    }
    return 0;
}
