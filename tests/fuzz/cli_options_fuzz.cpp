// The companion's option parsing: arguments split at zero bytes. Every parse ends with
// options whose moment exists and whose place and zone lie in range, or with one line.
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
    const zv::CliParse p = zv::ParseCliOptions(args, zv::DateTime{2026, 12, 22, 17, 25});
    if (!p.Options) {
        if (p.Error.empty() || p.Error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const zv::CliOptions& o = *p.Options;
    if (!zv::CheckDateTime(o.Moment).empty()) std::abort();
    if (!(std::fabs(o.Longitude) <= 180) || !(std::fabs(o.Latitude) <= 90)) std::abort();
    if (o.ZoneHours < -14 || o.ZoneHours > 14) std::abort();
    return 0;
}
