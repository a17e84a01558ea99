// LeadingNumber takes any text; what NumberText writes of a finite result reads back.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/text_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = zv::LeadingNumber(text);
    if (std::isnan(value)) std::abort();
    if (std::isfinite(value) && std::fabs(value) < 1e15) {
        const double back = zv::LeadingNumber(zv::NumberText(value));
        if (std::fabs(back - value) > std::fabs(value) * 1e-6 + 1e-6) std::abort();
    }
    return 0;
}
