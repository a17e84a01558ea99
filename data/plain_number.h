#pragma once
// Numbers as the data files and the companion's options write them: an optional sign,
// digits and at most one "." with at least one digit; no blanks, exponent, "nan", "inf"
// or hex.

#include <optional>
#include <string_view>

namespace zv {

bool IsPlainDecimal(std::string_view text);
// A sign and digits only.
bool IsPlainWhole(std::string_view text);

// The value of a plain number; empty when the text is not one, or its value is too large
// for a finite double or a long long.
std::optional<double> PlainDecimal(std::string_view text);
std::optional<long long> PlainWhole(std::string_view text);

}  // namespace zv
