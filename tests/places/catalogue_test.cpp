// Message catalogues read as they lie on disk, in either byte order; damage refuses the whole.

#include "places/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

// A catalogue of these messages in the byte order asked for: the header, then the tables of
// originals and translations, then the strings.
std::string Catalogue(const std::vector<std::pair<std::string, std::string>>& messages,
                      bool bigEndian) {
    const auto word = [bigEndian](std::string& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    const auto count = static_cast<std::uint32_t>(messages.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t text = translations + 8 * count;
    std::string out;
    word(out, 0x950412de);
    word(out, 0);
    word(out, count);
    word(out, originals);
    word(out, translations);
    word(out, 0);
    word(out, 0);
    std::string strings;
    std::string tables[2];
    for (int t = 0; t < 2; ++t) {
        for (const auto& message : messages) {
            const std::string& s = t == 0 ? message.first : message.second;
            word(tables[t], static_cast<std::uint32_t>(s.size()));
            word(tables[t], text);
            strings += s + '\0';
            text += static_cast<std::uint32_t>(s.size() + 1);
        }
    }
    return out + tables[0] + tables[1] + strings;
}

TEST(Catalogue, ReadsEveryMessageInEitherByteOrder) {
    const std::vector<std::pair<std::string, std::string>> messages = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"2886242", "Köln"},
        {"DE", std::string("Deutschland\0Deutschlands", 24)},  // a plural's forms
        {"DE.07", ""},                                         // not translated
    };
    for (const bool bigEndian : {false, true}) {
        // The messages read are views of the catalogue's bytes, which must outlive them.
        const std::string bytes = Catalogue(messages, bigEndian);
        const Result<std::vector<CatalogueMessage>> read = ReadCatalogue(bytes);
        ASSERT_TRUE(read) << read.Reason();
        ASSERT_EQ(read->size(), 2u);
        EXPECT_EQ((*read)[0].Original, "2886242");
        EXPECT_EQ((*read)[0].Translation, "Köln");
        EXPECT_EQ((*read)[1].Original, "DE");
        EXPECT_EQ((*read)[1].Translation, "Deutschland");
    }
}

TEST(Catalogue, DamageRefusesTheWhole) {
    const std::string good = Catalogue({{"1", "Berlin"}, {"2", "Paris"}}, false);
    std::string pastTheEnd = good;
    pastTheEnd[28 + 8 * 2 + 4] = '\x7F';  // a translation's offset far beyond the end
    std::string manyMessages = good;
    manyMessages[8] = '\xFF';  // more messages than the tables can hold
    struct Case {
        std::string bytes;
        const char* reason;
    } const cases[] = {
        {"", "not a message catalogue"},
        {"\x12\x34\x56\x78 and more", "not a message catalogue"},
        {good.substr(0, 12), "the catalogue's header is cut short"},
        {manyMessages, "the catalogue's tables are cut short"},
        {pastTheEnd, "a message of the catalogue lies beyond its end"},
        {good.substr(0, good.size() - 3), "a message of the catalogue lies beyond its end"},
    };
    for (const Case& c : cases) {
        const Result<std::vector<CatalogueMessage>> read = ReadCatalogue(c.bytes);
        EXPECT_FALSE(read) << c.reason;
        EXPECT_EQ(read.Reason(), c.reason);
    }
}

}  // namespace
}  // namespace zv
