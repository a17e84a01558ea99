#include "places/fold.h"

#include <glib.h>

#include <algorithm>
#include <vector>

namespace zv {
namespace {

// Letters that carry no accent to take off, written out in plain letters.
const char* WrittenOut(gunichar c) {
    switch (c) {
        case 0x00DF:
            return "ss";  // ß
        case 0x00E6:
            return "ae";  // æ
        case 0x0153:
            return "oe";  // œ
        case 0x00F8:
            return "o";  // ø
        case 0x0142:
            return "l";  // ł
        case 0x0140:
            return "l";  // ŀ
        case 0x0111:
            return "d";  // đ
        case 0x00F0:
            return "d";  // ð
        case 0x00FE:
            return "th";  // þ
        case 0x0131:
            return "i";  // dotless ı
        case 0x0127:
            return "h";  // ħ
        case 0x0167:
            return "t";  // ŧ
        case 0x014B:
            return "n";  // ŋ
        case 0x0138:
            return "k";  // ĸ
        case 0x0192:
            return "f";  // ƒ
        default:
            return nullptr;
    }
}

bool IsApostrophe(gunichar c) {
    switch (c) {
        case 0x0027:
        case 0x0060:
        case 0x00B4:
        case 0x2018:
        case 0x2019:
        case 0x02BB:
        case 0x02BC:
        case 0x02BE:
        case 0x02BF:
            return true;
        default:
            return false;
    }
}

bool IsMark(gunichar c) {
    const GUnicodeType type = g_unichar_type(c);
    return type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_SPACING_MARK ||
           type == G_UNICODE_ENCLOSING_MARK;
}

// Collects the folded letters, one blank between words, and joins initials set off by
// points ("D.C.", "a.M.") into one word: a word of one letter after such an initial is
// written without its blank, which comes back if the word goes on.
class Folder {
  public:
    explicit Folder(std::size_t size) { out_.reserve(size); }

    void Letter(char c) {
        if (blank_) {
            blank_ = false;
            if (words_ > 0 && characters_ == 1 && pointOnly_) {
                joinedAt_ = out_.size();
            } else {
                joinedAt_ = std::string::npos;
                if (words_ > 0) out_ += ' ';
            }
            characters_ = 0;
            ++words_;
        } else if (words_ == 0) {
            words_ = 1;
        }
        // A character's first byte counts it (continuation bytes are 10xxxxxx).
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters_ == 2 &&
            joinedAt_ != std::string::npos) {
            out_.insert(joinedAt_, 1, ' ');
            joinedAt_ = std::string::npos;
        }
        out_ += c;
    }
    void Letters(const char* text) {
        while (*text) Letter(*text++);
    }
    void Letter(gunichar c) {
        char bytes[6];
        const int length = g_unichar_to_utf8(c, bytes);
        for (int i = 0; i < length; ++i) Letter(bytes[i]);
    }
    // Punctuation or a blank between words: a full stop ('.'), a blank (' ') or another.
    void Blank(char kind = 0) {
        if (words_ == 0) return;
        // A point, and blanks after it only, may join initials ("D.C.", "D. C.").
        pointOnly_ = blank_ ? pointOnly_ && kind == ' ' : kind == '.';
        blank_ = true;
    }
    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
    std::size_t words_ = 0;
    std::size_t characters_ = 0;  // of the word being written
    std::size_t joinedAt_ = std::string::npos;
    bool blank_ = false;
    bool pointOnly_ = false;
};

}  // namespace

std::string FoldName(std::string_view utf8) {
    Folder out(utf8.size());
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p < end) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x80) {
            ++p;
            if (byte >= 'A' && byte <= 'Z') {
                out.Letter(static_cast<char>(byte - 'A' + 'a'));
            } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
                out.Letter(static_cast<char>(byte));
            } else if (byte != '\'' && byte != '`') {
                out.Blank(static_cast<char>(byte));
            }
            continue;
        }
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            ++p;  // not UTF-8: dropped
            continue;
        }
        p = g_utf8_next_char(p);
        if (IsApostrophe(c) || IsMark(c)) continue;
        if (!g_unichar_isalnum(c)) {
            out.Blank();
            continue;
        }
        gunichar parts[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
        const gsize count =
            g_unichar_fully_decompose(g_unichar_tolower(c), FALSE, parts, std::size(parts));
        for (gsize i = 0; i < count; ++i) {
            if (IsMark(parts[i])) continue;
            const gunichar part = g_unichar_tolower(parts[i]);
            if (const char* written = WrittenOut(part)) {
                out.Letters(written);
            } else {
                out.Letter(part);
            }
        }
    }
    return out.Take();
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // Three rows of the optimal-string-alignment table.
    const std::size_t n = b.size();
    std::vector<std::size_t> before(n + 1), previous(n + 1), current(n + 1);
    for (std::size_t j = 0; j <= n; ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= n; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            std::size_t best =
                std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                best = std::min(best, before[j - 2] + 1);
            }
            current[j] = best;
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[n];
}

}  // namespace zv
