/*
 * Checks how symbols.dat is read into a GlyphTable: the layout of glyphs, strokes and points, the
 * limits on their counts, and the cutting of long names. Glyph and Glyphs write well-formed text,
 * and the fixture saves it as symbols.dat and loads it into its table. An empty optional from Load
 * means success, and a failed load must leave the table's count unchanged.
 */
#include "data/symbols.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "tests/support/result.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// A glyph of `strokes` strokes of `points` points each, as items on one line.
std::string Glyph(const std::string& name, int strokes, int points, int kind = 3, int color = 2) {
    std::ostringstream out;
    out << name << "," << strokes;
    for (int j = 0; j < strokes; ++j) {
        // The kind, colour and point count come before the points, which are x,y pairs (k, 64 -
        // k). Glyph("a", 1, 2) gives "a,1,3,2,2,0,64,1,63".
        out << "," << kind << "," << color << "," << points;
        for (int k = 0; k < points; ++k) out << "," << k << "," << 64 - k;
    }
    out << "\n";
    return out.str();
}

std::string Glyphs(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += Glyph("G" + std::to_string(i), 1, 2);
    return out;
}

// The table lives as long as one test, so a test that loads several times has to reset it itself.
class SymbolFile : public ::testing::Test {
  protected:
    std::optional<LoadError> Load(const std::string& content) {
        folder_.Write("symbols.dat", content);
        return testing::ErrorOf(LoadSymbolData(folder_.Str(), table_));
    }
    testing::TempFolder folder_;
    GlyphTable table_;
};

TEST_F(SymbolFile, ReadsGlyphsStrokesAndPoints) {
    ASSERT_FALSE(
        Load("Sun,2\n7,3,2,10,10,54,54\n1,2,1,32,32\n" + Glyph("\"Moon, crescent\"", 1, 3)));
    EXPECT_EQ(table_.GlyphCount, 2);
    // Glyphs, strokes and points are counted from 0 here, unlike the tables of astro.dat, which
    // are filled from 1.
    const SymbolGlyph& sun = table_.Glyphs[0];
    EXPECT_EQ(sun.Name, FixedText<25>("Sun"));
    EXPECT_EQ(sun.StrokeCount, 2);
    EXPECT_EQ(sun.Strokes[0].Kind, 7);
    EXPECT_EQ(sun.Strokes[0].Color, 3);
    EXPECT_EQ(sun.Strokes[0].Points[1].X, 54);
    EXPECT_EQ(sun.Strokes[1].Points[0].Y, 32);
    EXPECT_EQ(table_.Glyphs[1].Name, FixedText<25>("Moon, crescent"));
    // The third generated point is (2, 62), which shows that the quoted comma in the name did not
    // shift the items after it.
    EXPECT_EQ(table_.Glyphs[1].Strokes[0].Points[2].Y, 62);
    EXPECT_EQ(table_.Glyphs[2].StrokeCount, 0);  // the rest stays empty
}

TEST_F(SymbolFile, BoundsAreCheckedBeforeTheItemTheyGuard) {
    struct Case {
        const char* what;
        std::string content;
        int error;  // 0: loads
    } const cases[] = {
        {"empty file", "", 0},
        {"31 glyphs", Glyphs(31), 0},
        {"32 glyphs", Glyphs(32), E2BIG},
        {"11 strokes", Glyph("a", 11, 1), 0},
        {"12 strokes", Glyph("a", 12, 1), E2BIG},
        {"51 points", Glyph("a", 1, 51), 0},
        {"52 points", Glyph("a", 1, 52), E2BIG},
        {"ends after a name and a stroke count", "a,1\n", ENODATA},
        {"ends after a name and stroke count 0", "a,0\n", 0},
        {"negative counts read nothing", "a,-3\nb,1,3,2,-1\n", 0},
        {"ends inside a stroke", "a,1,3,2,2,0,0,1\n", ENODATA},
        {"a kind outside 1..7 loads", Glyph("a", 1, 2, 99), 0},
        {"colour 16 is refused", Glyph("a", 1, 2, 3, 16), ERANGE},
        {"colour -1 is refused", Glyph("a", 1, 2, 3, -1), ERANGE},
        {"a number that is not one", "a,1,3,x,0\n", EINVAL},
    };
    // The limits are tried on both sides: 31 glyphs, 11 strokes and 51 points load, one more of
    // each gives E2BIG. After "a,-3" no stroke is read, so the next item, b, is taken as a glyph's
    // name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table_ = GlyphTable{};
        // No file can give this count, so it tells a table left alone from one that was reset or
        // filled.
        table_.GlyphCount = -7;
        const auto error = Load(c.content);
        if (c.error == 0) {
            // GoogleTest evaluates the streamed text only when the check fails, so error is
            // dereferenced only if it holds a value.
            EXPECT_FALSE(error) << error->Reason;
        } else {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->Number, c.error) << error->Reason;
            EXPECT_EQ(error->File, "symbols.dat");
            EXPECT_EQ(table_.GlyphCount, -7);  // nothing stored
        }
    }
}

TEST_F(SymbolFile, LongNamesAreCutTo25) {
    ASSERT_FALSE(Load(Glyph("An exceedingly long glyph name indeed", 0, 0)));
    EXPECT_EQ(table_.Glyphs[0].Name, "An exceedingly long glyph");
    EXPECT_EQ(table_.GlyphCount, 1);
}

}  // namespace
}  // namespace zv
