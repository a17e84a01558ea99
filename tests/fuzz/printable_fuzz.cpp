// The escaping rule on any bytes: what it gives holds no control character, no byte that is
// not UTF-8 and none of the characters it escapes; a cut text is no longer than its limit
// and the note of its length; the JSON form reads back as the same text where the text was
// UTF-8.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/printable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t limit = size > 0 ? data[0] : 0;
    const std::string shown = zv::Printable(text, limit);
    if (zv::NeedsEscaping(shown)) std::abort();
    if (shown.find('\n') != std::string::npos) std::abort();
    if (text.size() > limit && shown.find(" bytes in all)") == std::string::npos) std::abort();
    const std::string lines = zv::PrintableLines(text);
    for (const char c : lines) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n') std::abort();
    }
    const std::size_t cut = zv::Utf8CutAt(text, limit);
    if (cut > limit && cut != text.size()) std::abort();
    const std::string json = "\"" + zv::JsonEscaped(text) + "\"";
    if (zv::NeedsEscaping(json)) std::abort();
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_string()) std::abort();
    // Where the text was UTF-8 throughout, it comes back whole.
    if (zv::JsonEscaped(text).find("\xEF\xBF\xBD") == std::string::npos &&
        parsed.get<std::string>() != text) {
        std::abort();
    }
    return 0;
}
