/*
 * Checks how astro.dat is read into the tables of AstroData, how a failed load is reported, and
 * how LoadReferenceData joins astro.dat with symbols.dat. The fixture tests build the full list of
 * items in memory, alter or shorten it where needed, join it to text and load that from a
 * temporary folder. Their errors arrive as an optional, so an empty one means success. Failed
 * loads must also leave the caller's tables as they were. The last test reads the shipped data
 * file instead of made-up items.
 */
#include "data/astro.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <vector>

#include "data/reference.h"
#include "tests/support/result.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// The items of a complete astro.dat, in order.
std::vector<std::string> AstroItems() {
    // Tests pick items by zero-based index while error texts count from 1, so index 50 here is
    // "item 51" in a message.
    std::vector<std::string> items;
    const char* signs[] = {"Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
                           "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
    for (int r = 0; r < 12; ++r) {
        // Four items a sign: sign 2 starts at index 4, and the twelve signs fill indexes 0 to 47.
        items.insert(items.end(), {signs[r], "Ar", "FC", std::to_string(r + 1)});
    }
    for (int b = 1; b <= 13; ++b) {
        items.push_back("Body" + std::to_string(b));
        // Bodies 11 to 13 are a bare name without numbers, which makes 10 * 12 + 3 = 123 items. A
        // number tells its own place: 7.8 is the eighth number of body 7.
        if (b <= 10) {
            for (int k = 1; k <= 11; ++k)
                items.push_back(std::to_string(b) + "." + std::to_string(k));
        }
    }
    // One code for each pair of 12 signs and 10 bodies. The first is c0 and the last, i = 119, is
    // c9.
    for (int i = 0; i < 120; ++i) items.push_back("c" + std::to_string(i % 10));
    // A label and two angles for each aspect. These 18 items bring the total to 48 + 123 + 120 +
    // 18 = 309.
    const char* aspects[] = {"Conjunction", "0",   "0",   "Sextile",  "60",  "300",
                             "Square",      "90",  "270", "Trine",    "120", "240",
                             "Opposition",  "180", "180", "Quincunx", "150", "210"};
    items.insert(items.end(), std::begin(aspects), std::end(aspects));
    return items;
}

// Items joined with the given separator after each, every nth on its own line.
std::string Join(const std::vector<std::string>& items, std::size_t count, std::size_t perLine) {
    std::ostringstream out;
    for (std::size_t i = 0; i < count; ++i) {
        // The last item gets a separator too. At 4 a line, 300 items end with a line end, but 309
        // = 77 * 4 + 1 end with ", ", so text appended to them starts a new item.
        out << items[i] << ((i + 1) % perLine == 0 ? "\n" : ", ");
    }
    return out.str();
}

// GoogleTest builds a new fixture for each test, so the folder and the tables are shared only by
// the loads within one test. Load returns an empty optional on success, hence ASSERT_FALSE around
// loads that must work.
class AstroFile : public ::testing::Test {
  protected:
    std::optional<LoadError> Load(const std::string& content) {
        folder_.Write("astro.dat", content);
        return testing::ErrorOf(LoadAstroData(folder_.Str(), data_));
    }
    testing::TempFolder folder_;
    AstroData data_;
};

TEST_F(AstroFile, LoadsTheTablesInOrder) {
    const auto items = AstroItems();
    // Stops here if the made-up list and the loader's item count disagree, since the positions
    // checked below would then mean nothing.
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kAstroItemCount));
    ASSERT_FALSE(Load(Join(items, items.size(), 4)));
    // The tables are filled from index 1, and sign names come back padded with blanks to 12
    // characters.
    EXPECT_EQ(data_.Signs[1].Name, "Aries       ");
    EXPECT_EQ(data_.Signs[9].Name, "Sagittarius ");
    EXPECT_EQ(data_.Signs[12].Number, 12);
    EXPECT_EQ(data_.BodyNames[1], "Body1");
    EXPECT_EQ(data_.BodyNames[13], "Body13");
    EXPECT_EQ(data_.Elements.SemiMajorAxis[1], 1.1);
    EXPECT_EQ(data_.Elements.MeanAnomalyRate[10], 10.11);
    EXPECT_EQ(data_.Elements.PerihelionLongitude0[7], 7.8);
    EXPECT_EQ(data_.SignBodyCodes[1][1], "c0");
    EXPECT_EQ(data_.SignBodyCodes[12][10], "c9");
    EXPECT_EQ(data_.AspectLabels[6], "Quincunx");
    EXPECT_EQ(data_.AspectAngleA[2], 60);
    EXPECT_EQ(data_.AspectAngleB[2], 300);
}

TEST_F(AstroFile, LineStructureCarriesNoMeaning) {
    const auto items = AstroItems();
    AstroData reference;
    ASSERT_FALSE(Load(Join(items, items.size(), 1)));
    reference = data_;
    // The reference has one item a line; 309 puts the whole file on a single line.
    for (const std::size_t perLine : {2u, 12u, 309u}) {
        SCOPED_TRACE(perLine);
        // Emptied first, so that values left by the previous load cannot make the comparison pass.
        data_ = AstroData{};
        ASSERT_FALSE(Load(Join(items, items.size(), perLine)));
        EXPECT_EQ(data_.Elements.MeanAnomaly0, reference.Elements.MeanAnomaly0);
        EXPECT_EQ(data_.BodyNames, reference.BodyNames);
        EXPECT_EQ(data_.AspectAngleB, reference.AspectAngleB);
    }
}

TEST_F(AstroFile, FixedTextsArePaddedOrCutAndNamesTrimmed) {
    auto items = AstroItems();
    items[0] = "Thirteenchars";   // 13 characters: cut to 12
    items[4] = "Leo";             // 3 characters: padded with 9 blanks
    items[5] = "Abc";             // a code of three letters keeps two
    items[48] = "\"   Sun   \"";  // quoted with blanks: stored bare
    ASSERT_FALSE(Load(Join(items, items.size(), 4)));
    EXPECT_EQ(data_.Signs[1].Name, "Thirteenchar");
    EXPECT_EQ(data_.Signs[2].Name, "Leo         ");
    EXPECT_EQ(data_.Signs[2].CodeA, "Ab");
    EXPECT_EQ(data_.BodyNames[1], "Sun");
}

TEST_F(AstroFile, ExtraItemsAfterTheLastAreIgnored) {
    const auto items = AstroItems();
    // The joined items end with ", ", so "anything" is item 310. The load must succeed although
    // neither it nor 1e999 would pass as a number.
    ASSERT_FALSE(Load(Join(items, items.size(), 4) + "anything, else\nmore lines 1e999\n"));
    EXPECT_EQ(data_.AspectAngleB[6], 210);
}

TEST_F(AstroFile, FailuresNameTheSystemErrorAndSayWhatIsWrong) {
    const auto items = AstroItems();
    struct Case {
        const char* what;
        std::string content;
        int error;
        const char* says;
    };
    auto withItem = [&](std::size_t index, const std::string& value) {
        auto copy = items;
        copy[index] = value;
        return Join(copy, copy.size(), 4);
    };
    const Case cases[] = {
        {"ends after the 300th item", Join(items, 300, 4), ENODATA,
         "astro.dat ends after item 300"},
        {"empty", "", ENODATA, "astro.dat holds no items"},
        {"a sign number of 40000", withItem(3, "40000"), ERANGE,
         "astro.dat has \"40000\" as item 4 (line 1): does not fit a 16-bit number"},
        {"an element that is not a number", withItem(50, "abc"), EINVAL,
         "astro.dat has \"abc\" as item 51 (line 13): not a number"},
        {"an exponent", withItem(50, "1e5"), EINVAL,
         "astro.dat has \"1e5\" as item 51 (line 13): not a number"},
        {"a NaN", withItem(50, "NaN"), EINVAL,
         "astro.dat has \"NaN\" as item 51 (line 13): not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data_ = AstroData{};
        // A marker that the file never contains: finding it after the failure shows that the load
        // wrote nothing to the names.
        data_.BodyNames[1] = "untouched";
        const auto error = Load(c.content);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Number, c.error) << error->Reason;
        EXPECT_EQ(error->Reason, c.says);
        EXPECT_EQ(error->File, "astro.dat");
        EXPECT_EQ(data_.BodyNames[1], "untouched");  // no partly loaded table
    }
}

TEST(LoadErrorMessage, NamesNumberDescriptionAndFolder) {
    testing::TempFolder folder;
    AstroData data;
    const auto error = testing::ErrorOf(LoadAstroData(folder.Str(), data));
    ASSERT_TRUE(error);
    // The message below spells this number out as "Error: 2", the value of ENOENT on Linux.
    EXPECT_EQ(error->Number, ENOENT);
    EXPECT_EQ(LoadErrorMessage(*error),
              "Error: 2 astro.dat cannot be read: no such file or "
              "directory\n" +
                  folder.Str() + "/ASTRO.DAT is missing!\nZodivex cannot start.");
    // A root folder keeps its separator in the message, so two stand before the name,
    // while the file itself is looked for with one.
    LoadError root{
        {"symbols.dat cannot be read: no such file or directory", 2}, "symbols.dat", "/"};
    EXPECT_EQ(LoadErrorMessage(root),
              "Error: 2 symbols.dat cannot be read: no such file or "
              "directory\n//SYMBOLS.DAT is missing!\nZodivex cannot start.");
}

TEST(LoadReferenceData, StopsAtTheFirstFileThatFails) {
    testing::TempFolder folder;
    folder.Write("astro.dat", Join(AstroItems(), kAstroItemCount, 4));
    ReferenceData data;
    auto error = testing::ErrorOf(LoadReferenceData(folder.Str(), data));
    ASSERT_TRUE(error);  // symbols.dat is missing
    EXPECT_EQ(error->File, "symbols.dat");
    // astro.dat was good, yet its tables are not handed over, because the load as a whole failed.
    EXPECT_TRUE(data.Astro.BodyNames[1].empty());

    // An empty symbols.dat is valid and gives zero glyphs, so the same folder now loads.
    folder.Write("symbols.dat", "");
    // The separator at the end of the folder is dropped: AppFolder is expected without it.
    error = testing::ErrorOf(LoadReferenceData(folder.Str() + "/", data));
    ASSERT_FALSE(error);
    EXPECT_EQ(data.AppFolder, folder.Str());
    EXPECT_EQ(data.Astro.BodyNames[1], "Body1");
    EXPECT_EQ(data.Glyphs.GlyphCount, 0);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(ShippedAstroFile, LoadsWithEveryAspectAtBothEnds) {
    AstroData data;
    // The result is tested directly here, without ErrorOf, so true means success.
    ASSERT_TRUE(LoadAstroData(ZV_ASSETS_DIR, data));
    EXPECT_EQ(data.BodyNames[1], "Sun");
    EXPECT_EQ(data.BodyNames[13], "MC");
    // A conjunction is found from either body of a pair: the separation is counted from
    // the first to the second, so 2 and 358 degrees must both be near one of its angles.
    EXPECT_EQ(data.AspectAngleA[1], 0);
    EXPECT_EQ(data.AspectAngleB[1], 360);
    // A separation s counted from the other body is 360 - s, so the two angles of an aspect add up
    // to 360, as 60 and 300 do for a sextile.
    for (int k = 2; k <= 6; ++k) {
        EXPECT_DOUBLE_EQ(data.AspectAngleA[k] + data.AspectAngleB[k], 360) << data.AspectLabels[k];
    }
}

}  // namespace
}  // namespace zv
