/*
 * Walks a text character by character and copies it, with escapes in place of what could upset a
 * terminal, a message or a JSON string. Utf8CharacterAt sets the pace: its result is the step to
 * the next character, and 0 makes the caller treat one byte as bad and try again at the following
 * one. Printable, PrintableLines and NeedsEscaping share Escape, while JsonEscaped has a loop of
 * its own because its escapes differ. No state is kept between calls.
 */
#include "platform/printable.h"

#include <cstdint>

namespace zv {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Characters that are kept as UTF-8 in a text but escaped in a message.
bool IsEscapedCharacter(std::uint32_t code) {
    // These are decoded code points, not bytes. All lie below 0x10000, so the four digits of
    // AppendCode are enough for them.
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0x2028 || code == 0x2029;
}

void AppendByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

void AppendCode(std::string& out, std::uint32_t code) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15];
}

// Escapes text[0, end) into out; line feeds kept when keepLines.
void Escape(std::string_view text, std::size_t end, bool keepLines, std::string& out) {
    // end must not fall inside a character, since decoding looks at the whole text and would copy
    // past it. Utf8CutAt gives such an end.
    std::size_t i = 0;
    while (i < end) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8CharacterAt(text, i, code);
        if (length == 0) {
            AppendByte(out, static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (length == 1) {
            if ((code < 0x20 && !(keepLines && code == '\n')) || code == 0x7F) {
                AppendByte(out, static_cast<unsigned char>(code));
            } else {
                // A backslash is kept as it is, so the result is for reading and cannot be turned
                // back into the text.
                out += static_cast<char>(code);
            }
        } else if (IsEscapedCharacter(code)) {
            AppendCode(out, code);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
}

}  // namespace

// i must be below text.size(). When the result is 0, code may already hold part of a value and
// means nothing.
std::size_t Utf8CharacterAt(std::string_view text, std::size_t i, std::uint32_t& code) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
        code = byte;
        return 1;
    }
    std::size_t length = 0;
    if ((byte & 0xE0) == 0xC0) {
        length = 2;
        code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
        length = 3;
        code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
        length = 4;
        code = byte & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = code << 6 | (next & 0x3F);
    }
    // The least code that needs this length. C0 AF decodes to 0x2F, below 0x80, and is refused as
    // overlong; lead bytes F5 to F7 pass the mask above but end beyond 0x10FFFF.
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::size_t Utf8CutAt(std::string_view text, std::size_t limit) {
    if (limit >= text.size()) return text.size();
    std::size_t cut = limit;
    // Back over continuation bytes to the start of the character limit falls in (at most
    // three of them: further back, the bytes were no character anyway).
    for (int back = 0;
         back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) {
        --cut;
    }
    // Still on a continuation byte, so no character spans the limit and cutting there splits none.
    // In the usual case, a two-byte character at bytes 4 and 5 with limit 5 gives 4.
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) return limit;
    return cut;
}

std::string Printable(std::string_view text, std::size_t limit) {
    const std::size_t end = Utf8CutAt(text, limit);
    std::string out;
    out.reserve(end + 16);
    Escape(text, end, false, out);
    // The number is the length of the uncut text in bytes, not of the escaped output.
    if (end < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
    return out;
}

std::string PrintableLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Escape(text, text.size(), true, out);
    return out;
}

std::string JsonEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8CharacterAt(text, i, code);
        if (length == 0) {
            // U+FFFD in UTF-8, once for each bad byte, so two stray bytes give two of them.
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code < 0x20 || code == 0x7F || IsEscapedCharacter(code)) {
            AppendCode(out, code);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

bool NeedsEscaping(std::string_view text) {
    // Escapes a copy and compares, so the answer cannot drift from what Escape does.
    std::string out;
    Escape(text, text.size(), false, out);
    return out != text;
}

}  // namespace zv
