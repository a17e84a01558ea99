/*
 * Checks the whole text against a strict form first and converts it with std::from_chars second,
 * so forms that from_chars takes by itself, such as "inf" or a number with other text behind it,
 * never reach it.
 */
#include "data/plain_number.h"

#include <charconv>
#include <cmath>

namespace zv {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of a number, without a leading "+" (which from_chars does not take).
std::string_view Unsigned(std::string_view text) {
    return !text.empty() && text[0] == '+' ? text.substr(1) : text;
}

}  // namespace

bool IsPlainDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "-"
    // do not.
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    return digits > 0 && i == s.size();
}

bool IsPlainWhole(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    // The first test refuses an empty text and a lone sign.
    return i > first && i == s.size();
}

std::optional<double> PlainDecimal(std::string_view text) {
    if (!IsPlainDecimal(text)) return std::nullopt;
    const std::string_view digits = Unsigned(text);
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                        std::chars_format::fixed);
    // On an out-of-range number from_chars leaves value as it was, so without the test of ec the
    // caller would get 0.
    if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> PlainWhole(std::string_view text) {
    if (!IsPlainWhole(text)) return std::nullopt;
    const std::string_view digits = Unsigned(text);
    long long value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace zv
