#pragma once
// The number/text rules of the place and time-zone boxes.

#include <string>
#include <string_view>

namespace zv {

// The number at the start of a text: blanks are skipped, then an optional sign, digits
// and at most one "." as the decimal point (always ".", whatever the locale). Anything
// else ends the number; a text that does not start with one gives 0. So " 51.05" is
// 51.05, "51,05" is 51, "1e5" is 1 and "abc" is 0. A run of digits too long for a
// double gives +-infinity; callers that store the value check its range.
double LeadingNumber(std::string_view text);

// A value as its shortest decimal text of at most 7 significant digits, without an
// exponent, led by one blank when it is not negative: 51.05 -> " 51.05", -3 -> "-3".
std::string NumberText(double value);

// A Latin-1 text as UTF-8.
std::string Latin1ToUtf8(std::string_view text);

}  // namespace zv
