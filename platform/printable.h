#pragma once
// Texts from outside (file names, option values) as they may stand in a one-line message.

#include <string>
#include <string_view>

namespace zv {

// The text with its control bytes (0x00 to 0x1F and 0x7F) written as \xHH, so that a
// newline cannot split the message and an escape sequence cannot reach the terminal.
// Other bytes, UTF-8 included, are kept as they are.
std::string Printable(std::string_view text);

}  // namespace zv
