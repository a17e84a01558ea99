// The one rule for texts from outside: what is escaped, how, and where a long text is cut.
#include "platform/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

TEST(Printable, EscapesWhatATerminalWouldActOn) {
    struct Case {
        std::string Text;
        std::string Shown;
        std::string Json;  // inside a JSON string
    };
    const Case cases[] = {
        {"Z\xc3\xbcrich \xe2\x82\xac", "Z\xc3\xbcrich \xe2\x82\xac", "Z\xc3\xbcrich \xe2\x82\xac"},
        {"a\tb\nc\x1b[31m\x7f", "a\\x09b\\x0ac\\x1b[31m\\x7f",
         "a\\u0009b\\u000ac\\u001b[31m\\u007f"},
        // C1 raw (not UTF-8) and as UTF-8.
        {"\x9b"
         "31m\xc2\x9b",
         "\\x9b31m\\u009b",
         "\xef\xbf\xbd"
         "31m\\u009b"},
        // Bidirectional controls, line and paragraph separators.
        {"\xe2\x80\xae\xe2\x80\x8f\xe2\x81\xa6\xd8\x9c\xe2\x80\xa8\xe2\x80\xa9",
         "\\u202e\\u200f\\u2066\\u061c\\u2028\\u2029",
         "\\u202e\\u200f\\u2066\\u061c\\u2028\\u2029"},
        // Overlong forms and surrogates are no characters.
        {"\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80",
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"say \"\\\"", "say \"\\\"", "say \\\"\\\\\\\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shown);
        EXPECT_EQ(Printable(c.Text), c.Shown);
        EXPECT_EQ(JsonEscaped(c.Text), c.Json);
    }
    EXPECT_EQ(PrintableLines("one\ntwo\x1b"), "one\ntwo\\x1b");
}

TEST(Printable, ALongTextIsCutAtACharactersEndWithItsLength) {
    const std::string text = std::string(38, 'a') + "\xe2\x82\xac\xe2\x82\xac" + "zz";
    EXPECT_EQ(Printable(text, 40), std::string(38, 'a') + "... (46 bytes in all)");
    EXPECT_EQ(Printable(text, 41), std::string(38, 'a') + "\xe2\x82\xac... (46 bytes in all)");
    EXPECT_EQ(Printable(std::string(5 << 20, 'x')),
              std::string(kPrintableLimit, 'x') + "... (5242880 bytes in all)");
    EXPECT_EQ(Printable("short", 40), "short");
}

}  // namespace
}  // namespace zv
