/*
 * Turns the bytes of a gettext catalogue into pairs of key and translation without copying any
 * text. The header words are read first and give the byte order, the number of messages and where
 * the two tables start; entry i of one table belongs to entry i of the other. The pairs point into
 * the caller's bytes, so the string that ReadCatalogueFile returns must outlive them.
 */
#include "places/catalogue.h"

#include <cstdint>
#include <fstream>

namespace zv {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

class Reader {
  public:
    Reader(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    bool Word(std::size_t at, std::uint32_t& value) const {
        // Subtracting only after the first test keeps the unsigned difference from wrapping round.
        if (at > bytes_.size() || bytes_.size() - at < 4) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
        value = swapped_ ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                            std::uint32_t{p[2]} << 8 | p[3])
                         : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                            std::uint32_t{p[1]} << 8 | p[0]);
        return true;
    }

    // The string of a table's entry: its length and offset, the string within the bytes.
    bool String(std::size_t table, std::uint32_t index, std::string_view& text) const {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        // Widened before multiplying, so that a large index cannot overflow 32 bits.
        const std::size_t entry = table + std::size_t{index} * 8;
        if (!Word(entry, length) || !Word(entry + 4, offset)) return false;
        if (offset > bytes_.size() || bytes_.size() - offset < length) return false;
        text = bytes_.substr(offset, length);
        return true;
    }

  private:
    std::string_view bytes_;
    bool swapped_;
};

}  // namespace

Result<std::vector<CatalogueMessage>> ReadCatalogue(std::string_view bytes) {
    std::uint32_t magic = 0;
    // Read as little-endian first: a big-endian file then shows the magic with its bytes reversed,
    // which sets swapped for every later word.
    if (!Reader(bytes, false).Word(0, magic) || (magic != kMagic && magic != kMagicSwapped)) {
        return Fail("not a message catalogue");
    }
    const Reader read(bytes, magic == kMagicSwapped);
    std::uint32_t revision = 0;
    std::uint32_t count = 0;
    std::uint32_t originals = 0;
    std::uint32_t translations = 0;
    if (!read.Word(4, revision) || !read.Word(8, count) || !read.Word(12, originals) ||
        !read.Word(16, translations)) {
        return Fail("the catalogue's header is cut short");
    }
    // The upper 16 bits hold the major revision; 0 and 1 pass, whatever the minor one.
    if (revision >> 16 > 1) return Fail("a catalogue of a later revision");
    // Each table holds count entries of 8 bytes; both lie within the bytes.
    const auto fits = [&](std::uint32_t table) {
        // Dividing avoids an overflow of count * 8: with 100 bytes and a table at 28, 72 / 8 = 9
        // entries fit. It also bounds count before the reserve below.
        return table <= bytes.size() && (bytes.size() - table) / 8 >= count;
    };
    if (!fits(originals) || !fits(translations))
        return Fail("the catalogue's tables are cut short");

    std::vector<CatalogueMessage> messages;
    messages.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CatalogueMessage message;
        if (!read.String(originals, i, message.Original) ||
            !read.String(translations, i, message.Translation)) {
            return Fail("a message of the catalogue lies beyond its end");
        }
        if (message.Original.empty()) continue;  // the header
        // A plural's forms are set off by NUL; a message with a context by EOT.
        message.Original = message.Original.substr(0, message.Original.find('\0'));
        // Without a NUL, find gives npos and substr keeps the whole text.
        message.Translation = message.Translation.substr(0, message.Translation.find('\0'));
        if (message.Translation.empty()) continue;
        messages.push_back(message);
    }
    return messages;
}

Result<std::string> ReadCatalogueFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail("cannot be opened");
    std::string bytes;
    char buffer[1 << 16];
    // The last, partial block makes read fail but leaves gcount above 0, so it is still appended.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (bytes.size() > kMaxCatalogueBytes) return Fail("is larger than a catalogue can be");
    }
    if (file.bad()) return Fail("cannot be read");
    return bytes;
}

}  // namespace zv
