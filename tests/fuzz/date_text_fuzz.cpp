// The date text reader: whatever it accepts is a real moment that writes back to a text
// it reads as the same moment; whatever it refuses comes with a reason.
#include <cstdlib>
#include <string_view>

#include "platform/datetime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zv::Result<zv::DateTime> r = zv::ParseDateText(text);
    if (!r) {
        if (r.Reason().empty()) std::abort();
        return 0;
    }
    if (!zv::CheckDateTime(*r)) std::abort();
    const zv::Result<zv::DateTime> back = zv::ParseDateText(zv::FormatDateText(*r));
    if (!(back == *r)) std::abort();
    for (const auto unit : {zv::TimeUnit::Day, zv::TimeUnit::Month, zv::TimeUnit::Year,
                            zv::TimeUnit::Hour, zv::TimeUnit::Minute}) {
        for (const int direction : {1, -1}) {
            const auto next = zv::StepDateTime(*r, unit, direction);
            if (next && !zv::CheckDateTime(*next)) std::abort();
        }
    }
    return 0;
}
