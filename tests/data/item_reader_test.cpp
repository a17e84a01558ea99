/*
 * Checks how ItemReader splits a file into items and turns them into texts, doubles and 16-bit
 * integers. Each case writes a small file to a temporary folder, opens a reader on it and reads
 * items in order. The reader keeps its first failure as an errno value with a description, so
 * tests can read on and look at ErrorNumber afterwards, where 0 means no failure.
 */
#include "data/item_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// Reads until the end or the first failure. A failure is not reported, it only shows as a shorter
// list, so callers compare the complete list.
std::vector<std::string> AllTexts(const std::string& path) {
    ItemReader in(path);
    std::vector<std::string> items;
    std::string item;
    while (!in.AtEnd() && in.ReadText(item)) items.push_back(item);
    return items;
}

TEST(ItemReader, SeparatorsQuotesAndBlanks) {
    struct Case {
        const char* what;
        const char* content;
        std::vector<std::string> items;
    } const cases[] = {
        {"commas and line ends", "a,b\nc\r\nd\re", {"a", "b", "c", "d", "e"}},
        {"blanks around items", "  a  ,\tb c  \n", {"a", "b c"}},
        {"quoted text keeps commas and blanks", "\" x, y \",z", {" x, y ", "z"}},
        {"blanks after the closing quote", "\"a\"  ,b", {"a", "b"}},
        {"a line end after a comma separates nothing more", "a,\nb,\r\nc", {"a", "b", "c"}},
        {"empty lines are skipped", "a\n\n\n  \nb\n", {"a", "b"}},
        {"two commas make an empty item", "a,,b", {"a", "", "b"}},
        {"no line end at the end", "a,b", {"a", "b"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        EXPECT_EQ(AllTexts(folder.Write("f", c.content).string()), c.items);
    }
}

TEST(ItemReader, Numbers) {
    testing::TempFolder folder;
    ItemReader in(folder.Write("f", "1.5, -0.25, +3, 7., .5, 0012, \"2.5\"\n").string());
    // These values are exact in binary, so EXPECT_EQ can compare them without a tolerance. Leading
    // zeros do not mean octal: 0012 is 12.
    const double expected[] = {1.5, -0.25, 3, 7, 0.5, 12, 2.5};
    for (const double e : expected) {
        double v = 0;
        ASSERT_TRUE(in.ReadNumber(v)) << in.ErrorDescription();
        EXPECT_EQ(v, e);
    }
    // The line end after the last number does not count as one more item.
    EXPECT_TRUE(in.AtEnd());
}

TEST(ItemReader, ItemsThatDoNotFitTheirTarget) {
    struct Case {
        const char* content;
        bool integer;
        int error;
    } const cases[] = {
        {"abc", false, EINVAL},  {"1e5", false, EINVAL},   {"nan", false, EINVAL},
        {"inf", false, EINVAL},  {"1,5", false, 0},        {"1.2.3", false, EINVAL},
        {"- 1", false, EINVAL},  {"", false, ENODATA},     {"0x10", false, EINVAL},
        {"40000", true, ERANGE}, {"-32769", true, ERANGE}, {"32767", true, 0},
        {"1.5", true, EINVAL},   {"12a", true, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        testing::TempFolder folder;
        // The added line end turns the empty case into one blank line, which holds no item and so
        // gives ENODATA. In "1,5" the comma separates, so the number read is 1 and there is no
        // error.
        ItemReader in(folder.Write("f", std::string(c.content) + "\n").string());
        if (c.integer) {
            std::int16_t v = 0;
            // The returned success is left aside, because the error number checked below tells
            // both success and the kind of failure.
            in.ReadInt16(v);
        } else {
            double v = 0;
            in.ReadNumber(v);
        }
        EXPECT_EQ(in.ErrorNumber(), c.error) << in.ErrorDescription();
    }
    // A 400-digit number is too large for a double.
    testing::TempFolder folder;
    // At 400 characters the item is well within the length limit, so it is refused for its value
    // (ERANGE) and not for its length (EOVERFLOW).
    ItemReader in(folder.Write("f", std::string(400, '9')).string());
    double v = 0;
    EXPECT_FALSE(in.ReadNumber(v));
    EXPECT_EQ(in.ErrorNumber(), ERANGE);
}

TEST(ItemReader, FailuresStopTheReaderWithTheSystemsError) {
    testing::TempFolder folder;
    struct Case {
        const char* what;
        std::string path;
        int error;
    };
    // The files are written while this array is built, so the folder must be declared before it.
    const Case cases[] = {
        {"missing file", (folder.Path() / "missing").string(), ENOENT},
        {"a folder", folder.Str(), EISDIR},
        {"ends before the item", folder.Write("a", "1,2").string(), ENODATA},
        {"ends inside quotes", folder.Write("b", "1,2,\"abc").string(), ENODATA},
        {"text after a closing quote", folder.Write("c", "1,2,\"a\"b").string(), EINVAL},
        {"an item longer than the limit",
         folder.Write("d", "1,2," + std::string(5000, '7')).string(), EOVERFLOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemReader in(c.path);
        std::string item;
        // The written files start with two good items, so the third read is the one that fails.
        // For the missing file and the folder no read can succeed.
        for (int i = 0; i < 3; ++i) in.ReadText(item);
        EXPECT_EQ(in.ErrorNumber(), c.error) << in.ErrorDescription();
        EXPECT_FALSE(in.ReadText(item));  // failed for good
        // A failed reader also reports its end, so a loop that runs until AtEnd stops after a
        // failure.
        EXPECT_TRUE(in.AtEnd());
    }
}

}  // namespace
}  // namespace zv
