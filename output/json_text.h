#pragma once
// The pieces of the JSON the companion writes: numbers that read back as the same value, and
// texts escaped by the rule for texts from outside (platform/printable.h).

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/printable.h"

namespace zv {

// The shortest text that reads back as the same double or float; always with a point or an
// exponent, so that it reads as a floating number. null for a value that is not finite.
template <typename Floating>
std::string JsonNumber(Floating value) {
    if (!std::isfinite(value)) return "null";
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// A UTF-8 text as a JSON string.
inline std::string JsonString(std::string_view text) {
    return "\"" + JsonEscaped(text) + "\"";
}

}  // namespace zv
