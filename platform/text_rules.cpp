/*
 * Converts between numbers and text independently of the locale, and widens Latin-1 to UTF-8.
 * Reading first marks out the number by hand and then leaves its value to from_chars. Writing
 * rounds first and formats afterwards, in a form the reader accepts.
 */
#include "platform/text_rules.h"

#include <charconv>
#include <cmath>

namespace zv {

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point is no number.
    if (!digits) return 0;
    double value = 0;
    const char* first = text.data() + digitsStart;
    const char* last = text.data() + i;
    // Blanks and sign are already passed, as from_chars takes neither a blank nor "+".
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) value = HUGE_VAL;
    return negative ? -value : value;
}

std::string NumberText(double value) {
    if (!std::isfinite(value)) return value < 0 ? "-0" : " 0";
    // Round to 7 significant digits, then write that value without an exponent, so that
    // LeadingNumber reads it back. to_chars ignores the locale: the point is always ".".
    char buffer[400];
    // Six decimals after the leading digit make seven significant digits.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    double rounded = 0;
    std::from_chars(buffer, result.ptr, rounded, std::chars_format::scientific);
    // Taken from the rounded value, since rounding can carry: 9999999.6 becomes 1e7, exponent 7.
    const int exponent =
        rounded == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    // For 51.05 the exponent is 1, so five decimals give "51.05000", trimmed below to "51.05".
    const int decimals = exponent >= 6 ? 0 : 6 - exponent;
    result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // Without a point, the zeros belong to the number, as in "100".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text[0] == '-' ? text : " " + text;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Two bytes hold the eight bits: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace zv
