#pragma once
// The one rule for texts from outside (file names, option values, a chart file's fields and
// keys, what a library says about them) wherever they reach a terminal or a message.
//
// Escaped, so that a text cannot split a message, move the cursor, set a terminal's title or
// colour, or turn the rest of a line around:
// - C0 control characters (0x00 to 0x1F, tab and line feed included) and DEL (0x7F): \xHH;
// - bytes that are not UTF-8, raw C1 bytes (0x80 to 0x9F) among them: \xHH;
// - C1 control characters written as UTF-8 (U+0080 to U+009F), the bidirectional controls
//   (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and the line and paragraph
//   separators (U+2028, U+2029): \uHHHH.
// Every other character, UTF-8 letters included, is kept as it is.
//
// A text longer than a limit is cut at a character's end and followed by "... (N bytes in
// all)", so that no text makes a message of its own length.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The longest part of a text a message quotes, in bytes of the text.
inline constexpr std::size_t kPrintableLimit = 400;

// The text as it may stand in a one-line message, cut after limit bytes.
std::string Printable(std::string_view text, std::size_t limit = kPrintableLimit);

// The same rule for a message of several lines: line feeds are kept, everything else as
// Printable (without a cut: each part from outside was cut where it came in).
std::string PrintableLines(std::string_view text);

// The text as the inside of a JSON string: '"' and '\\' escaped, and what Printable escapes
// written as \uHHHH (C0, DEL, C1, the bidirectional controls, the separators), so that it
// reads back as the same characters; bytes that are not UTF-8 become U+FFFD.
std::string JsonEscaped(std::string_view text);

// Whether Printable would change the text (a limit aside).
bool NeedsEscaping(std::string_view text);

// The length of the well-formed UTF-8 character at text[i] and its code point; 0 when the
// bytes there are not one (a stray continuation byte, an overlong form, a surrogate, a
// character cut off by the text's end).
std::size_t Utf8CharacterAt(std::string_view text, std::size_t i, std::uint32_t& code);

// Where a text of UTF-8 may be cut at or before byte limit without splitting a character:
// limit itself when it ends one, else the start of the character it falls in.
std::size_t Utf8CutAt(std::string_view text, std::size_t limit);

}  // namespace zv
