// The glyph sheet of the shipped symbols.dat: layout, sign colours, masks and the masked copy.
#include "render/glyph_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include "platform/png.h"
#include "render/palette.h"
#include "tests/support/golden.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// Checks the glyph sheet pixel by pixel: where its cells lie, which colours they hold, how the
// masks follow the symbols, and what blitting and PNG writing make of both. The symbol data is
// loaded and the sheet drawn once for the suite, before the first test; the tests share that
// result and only read it, and those that need another sheet build their own. Signs fill cells 0
// to 11 and vector glyphs cells 12 to 33, so a typical test takes a cell's corner from CellOrigin
// and walks the 24 by 24 pixels from there.
constexpr Pixel kGrey = MakePixel(192, 192, 192);
constexpr Pixel kWhite = MakePixel(255, 255, 255);

class Sheet : public ::testing::Test {
  protected:
    // The order matters: the sheet is drawn from the glyph table, so the table must be loaded
    // first, and the raster objects are counted last, when the drawing is done.
    static void SetUpTestSuite() {
        glyphs_ = new GlyphTable;
        const Loaded loaded = LoadSymbolData(ZV_ASSETS_DIR, *glyphs_);
        ASSERT_TRUE(loaded) << loaded.Reason();
        sheet_ = new GlyphSheet;
        SetupGlyphSheet(*sheet_, *glyphs_, kCellSize);
        // Counted before any test creates contexts of its own, so the number belongs to the
        // drawing alone.
        aliveAfterDrawing_ = RasterObjectsAlive();
    }
    static void TearDownTestSuite() {
        delete sheet_;
        delete glyphs_;
    }
    // Runs after each test body, when the body's local contexts are already destroyed, so a raster
    // object left behind is reported by the test that left it.
    void TearDown() override { EXPECT_EQ(RasterObjectsAlive(), 0); }

    static const GlyphSheet& sheet() { return *sheet_; }
    static GlyphTable* glyphs_;
    static GlyphSheet* sheet_;
    static int aliveAfterDrawing_;
};
GlyphTable* Sheet::glyphs_ = nullptr;
GlyphSheet* Sheet::sheet_ = nullptr;
// Starts at -1, which cannot pass for the expected 0 if the setup stops before it counts.
int Sheet::aliveAfterDrawing_ = -1;

// A cell and the line after it take 24 + 1 = 25 pixels, so ten columns are 250 wide and four rows
// 100 high.
TEST_F(Sheet, CellsLieInTenColumnsOfFourRows) {
    EXPECT_EQ(sheet().Symbols.Width(), 250);
    EXPECT_EQ(sheet().Symbols.Height(), 100);
    EXPECT_EQ(sheet().Masks.Width(), 250);
    EXPECT_EQ(sheet().Masks.Height(), 100);
    struct Case {
        int cell;
        Point origin;
    } cases[] = {{0, {0, 0}}, {12, {50, 25}}, {24, {100, 50}}, {33, {75, 75}}, {39, {225, 75}}};
    // Cells count along the rows: 33 is column 3 of row 3, so its corner is (3 * 25, 3 * 25) =
    // (75, 75).
    for (const Case& c : cases) EXPECT_EQ(CellOrigin(c.cell, 24), c.origin) << c.cell;
    // The lines between cells and the unused cells 34 to 39 keep the back colour.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 250; ++x)
            if (x % 25 == 24 || y % 25 == 24 || (y >= 75 && x >= 100)) {
                // The lines are at x = 24, 49 and so on to 249, and likewise in y. Row 3 begins at
                // y = 75 and its column 4 at x = 100, which is where cell 34 starts.
                ASSERT_EQ(sheet().Symbols.At(x, y), kGrey) << x << "," << y;
                // The mask sheet is grey here too, although the background inside its cells is
                // white.
                ASSERT_EQ(sheet().Masks.At(x, y), kGrey) << x << "," << y;
            }
}

TEST_F(Sheet, DrawingLeavesNoRasterObjectAlive) {
    EXPECT_EQ(aliveAfterDrawing_, 0);
}

TEST_F(Sheet, SignFontIsTheZodiacStandInAtSixteenAndAHalfPoints) {
    const FontSpec& font = sheet().SignFont;
    // 16.5 points are 16.5 * 96 / 72 = 22 pixels at 96 dots per inch, the em that the Height check
    // below compares with.
    EXPECT_FLOAT_EQ(font.PointSize, 16.5f);
    EXPECT_FLOAT_EQ(SignFontPoints(24), 16.5f);
    EXPECT_STREQ(font.FaceName, "DejaVu Sans");
    EXPECT_EQ(font.CharSet, SYMBOL_CHARSET);
    EXPECT_GT(font.Height, 22) << "the cell is taller than the 22-pixel em";
    EXPECT_EQ(font.Weight, FW_NORMAL);
}

TEST_F(Sheet, MaskIsBlackExactlyWhereTheSymbolCellDiffersFromItsBackground) {
    for (int cell = 0; cell < kSignCells + kVectorCells; ++cell) {
        SCOPED_TRACE(cell);
        const Point o = CellOrigin(cell, 24);
        int inked = 0;
        for (int y = o.y; y < o.y + 24; ++y) {
            for (int x = o.x; x < o.x + 24; ++x) {
                const bool painted = sheet().Symbols.At(x, y) != kGrey;
                // The bool adds 1 for each painted pixel.
                inked += painted;
                ASSERT_EQ(sheet().Masks.At(x, y), painted ? 0u : kWhite) << x << "," << y;
            }
        }
        // Without this floor an empty cell would pass, since an all-grey symbol and an all-white
        // mask agree with each other.
        EXPECT_GT(inked, 25) << "every sign and every shipped glyph shows";
    }
}

TEST_F(Sheet, SignsShowTheirGroupColourOverAShadowOnePixelDownAndRight) {
    const Pixel red = MakePixel(255, 0, 0), yellow = MakePixel(255, 255, 0);
    const Pixel black = 0, blue = MakePixel(0, 0, 255), cyan = MakePixel(0, 255, 255);
    // Indexed by sign % 4, so the four colour pairs repeat through the twelve signs: sign 6 has 6
    // % 4 = 2, yellow over a black shadow.
    const Pixel main[4] = {red, black, yellow, blue};
    const Pixel shadow[4] = {yellow, kWhite, black, cyan};
    for (int sign = 0; sign < 12; ++sign) {
        SCOPED_TRACE(sign);
        const Point o = CellOrigin(sign, 24);
        const auto at = [&](int x, int y) {
            // Outside the cell counts as background, so a pixel in the first row or column has no
            // main copy up and left of it, and a neighbouring cell cannot leak into the check.
            return x >= 0 && y >= 0 && x < 24 && y < 24 ? sheet().Symbols.At(o.x + x, o.y + y)
                                                        : kGrey;
        };
        std::set<Pixel> colours;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const Pixel p = at(x, y);
                colours.insert(p);
                // The shadow shows exactly where the main copy, moved one down and right,
                // would be and the main copy is not.
                const bool mainHere = p == main[sign % 4];
                // If the main copy covers (5, 5) but not (6, 6), then (6, 6) must have the shadow
                // colour. Where both copies fall on a pixel, the main one wins.
                const bool mainUpLeft = at(x - 1, y - 1) == main[sign % 4];
                ASSERT_EQ(p == shadow[sign % 4], mainUpLeft && !mainHere) << x << "," << y;
            }
        }
        // The exact set proves that both copies are visible and that no blended edge colours
        // occur.
        EXPECT_EQ(colours, (std::set<Pixel>{kGrey, main[sign % 4], shadow[sign % 4]}));
    }
}

// The shipped glyphs as a user sees them: a glyph that reaches its cell's edge is cut there
// and runs into the text or the glyph beside it (the MC once reached x = 26 of its 24).
TEST_F(Sheet, EveryGlyphKeepsAPixelOfAirInsideItsCell) {
    for (int cell = 0; cell < kSignCells + kVectorCells; ++cell) {
        SCOPED_TRACE(cell);
        const Point o = CellOrigin(cell, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (x == 0 || y == 0 || x == 23 || y == 23) {
                    // Only the outermost ring of the cell is tested. Reading the mask is enough,
                    // because another test ties it to the symbol cell pixel by pixel.
                    ASSERT_EQ(sheet().Masks.At(o.x + x, o.y + y), kWhite) << x << "," << y;
                }
    }
}

// Glyphs drawn about the cell's middle column are their own mirror image, so that a ring is
// as thick on the right as on the left (and the Sun's and Fortune's also at the bottom as at
// the top, with the Sun's dot in the middle). Rings once came out 2 pixels thick on the left
// and 3 on the right.
TEST_F(Sheet, RoundGlyphsAreEvenOnBothSides) {
    // The cell is 24 wide, so the mirror axis runs between columns 11 and 12, and x pairs with 23
    // - x: 0 with 23, 11 with 12.
    const struct {
        const char* name;
        int cell;
        bool upDown;
    } cases[] = {{"Sun", 12, true},     {"Mercury", 14, false},    {"Venus", 15, false},
                 {"Uranus", 19, false}, {"Neptune", 20, false},    {"Pluto", 21, false},
                 {"Node", 22, false},   {"South node", 25, false}, {"Fortune", 28, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Point o = CellOrigin(c.cell, 24);
        const auto at = [&](int x, int y) { return sheet().Masks.At(o.x + x, o.y + y); };
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 12; ++x) {
                ASSERT_EQ(at(x, y), at(23 - x, y)) << x << "," << y;
                if (c.upDown) {
                    // Comparing the left half is enough, as the check above makes the right half
                    // its mirror image.
                    ASSERT_EQ(at(x, y), at(x, 23 - y)) << x << "," << y;
                }
            }
    }
}

// Mercury and Pluto both stand on a cross; at 24 pixels they must not be taken for each
// other. They differ in colour, and in shape: Mercury's head is a ring around a hole,
// Pluto's a solid orb in an open cup, with no hole at all.
TEST_F(Sheet, MercuryAndPlutoTellApart) {
    // Collects the distinct colours a cell shows apart from the background.
    const auto colours = [&](int cell) {
        const Point o = CellOrigin(cell, 24);
        std::set<Pixel> found;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (sheet().Symbols.At(o.x + x, o.y + y) != kGrey)
                    found.insert(sheet().Symbols.At(o.x + x, o.y + y));
        return found;
    };
    // Background regions of the cell's mask that do not reach the cell's edge.
    const auto holes = [&](int cell) {
        // Flood fill: each white pixel not yet seen starts a region, which is followed to its end
        // before the scan goes on, so a region is counted at most once.
        const Point o = CellOrigin(cell, 24);
        bool seen[24][24] = {};
        int count = 0;
        for (int y0 = 0; y0 < 24; ++y0)
            for (int x0 = 0; x0 < 24; ++x0) {
                if (seen[y0][x0] || sheet().Masks.At(o.x + x0, o.y + y0) != kWhite) continue;
                std::vector<Point> open{{x0, y0}};
                // Pixels are marked when they are pushed, not when they are popped, so none enters
                // the stack twice.
                seen[y0][x0] = true;
                bool edge = false;
                while (!open.empty()) {
                    const Point p = open.back();
                    open.pop_back();
                    edge = edge || p.x == 0 || p.y == 0 || p.x == 23 || p.y == 23;
                    // Only the four direct neighbours connect, so an outline whose pixels touch
                    // just at their corners still closes a hole.
                    for (const Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
                        const int x = p.x + d.x, y = p.y + d.y;
                        if (x < 0 || y < 0 || x > 23 || y > 23 || seen[y][x]) continue;
                        if (sheet().Masks.At(o.x + x, o.y + y) != kWhite) continue;
                        seen[y][x] = true;
                        open.push_back({x, y});
                    }
                }
                // Adds 1 for a region that stayed off the cell's border, which means ink encloses
                // it.
                count += !edge;
            }
        return count;
    };
    constexpr int kMercury = 14, kPluto = 21;
    const std::set<Pixel> mercury = colours(kMercury), pluto = colours(kPluto);
    // The two colour sets must be disjoint; one shared colour fails.
    for (const Pixel p : mercury) EXPECT_EQ(pluto.count(p), 0u) << std::hex << p;
    EXPECT_EQ(holes(kMercury), 1);
    EXPECT_EQ(holes(kPluto), 0);
}

TEST_F(Sheet, BlitChangesOnlyTheMaskPixelsOverAnyBackground) {
    // The fixed seed gives the same backgrounds in every run, so a failure can be repeated.
    std::mt19937 random(11);
    const Dc symbols(sheet().Symbols);
    const Dc masks(sheet().Masks);
    for (int cell = 0; cell < kSignCells + kVectorCells; ++cell) {
        // The first position fits the 48 by 40 surface. The second is cut at the left and top, the
        // third at the right and bottom, since 30 + 24 = 54 and 29 + 24 = 53.
        for (const Point at : {Point{9, 7}, Point{-5, -3}, Point{30, 29}}) {
            SCOPED_TRACE(::testing::Message() << "cell " << cell << " at " << at.x << "," << at.y);
            Surface before(48, 40);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 48; ++x) before.Set(x, y, random() & 0x00FFFFFF);
            // Both copies start from the same background, so the two forms of BlitGlyph can be
            // compared directly.
            Surface viaContexts = before, viaSheet = before;
            {
                Dc a(viaContexts), b(viaSheet);
                BlitGlyph(a, symbols, masks, cell, at.x, at.y, 24);
                BlitGlyph(b, sheet(), cell, at.x, at.y);
            }
            ASSERT_EQ(viaContexts, viaSheet);
            const Point o = CellOrigin(cell, 24);
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 48; ++x) {
                    // Maps a surface pixel back into the cell: with the glyph at (-5, -3), surface
                    // pixel (0, 0) shows cell pixel (5, 3).
                    const int u = x - at.x, v = y - at.y;
                    const bool inCell = u >= 0 && v >= 0 && u < 24 && v < 24;
                    // A black mask pixel takes the symbol's colour; everywhere else the random
                    // background must survive.
                    const bool glyph = inCell && sheet().Masks.At(o.x + u, o.y + v) == 0;
                    const Pixel expected =
                        glyph ? sheet().Symbols.At(o.x + u, o.y + v) : before.At(x, y);
                    ASSERT_EQ(viaSheet.At(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(Sheet, CellsOutsideTheSheetAndEmptySheetsDrawNothing) {
    Surface s(30, 30, 0x00123456);
    Dc dc(s);
    // The sheet has 10 * 4 = 40 cells, so -1 and 40 are the first numbers outside it on either
    // side.
    for (const int cell : {-1, 40, 32767}) BlitGlyph(dc, sheet(), cell, 0, 0);
    GlyphSheet none;
    // Zero, a negative size and one above the maximum each leave the sheet empty.
    for (const int size : {0, -24, kMaxCellSize + 1}) {
        SetupGlyphSheet(none, *glyphs_, size);
        EXPECT_EQ(none.CellSize, 0) << size;
        EXPECT_EQ(none.Symbols.Width(), 0) << size;
        // Cell 12 is a valid number, so here it is the empty sheet that keeps the blit from
        // drawing.
        BlitGlyph(dc, none, 12, 0, 0);
    }
    // All the blits above went to this one surface, so a single stray pixel from any of them shows
    // here.
    EXPECT_EQ(s, Surface(30, 30, 0x00123456));
    EXPECT_FALSE(WriteSheetPng(none, "unused.png"));
    EXPECT_FALSE(std::filesystem::exists("unused.png"));
}

TEST_F(Sheet, WithoutGlyphsTheVectorCellsShowOnlyTheirBackground) {
    GlyphSheet bare;
    SetupGlyphSheet(bare, GlyphTable{}, 24);
    for (int cell = 12; cell < 34; ++cell) {
        const Point o = CellOrigin(cell, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                ASSERT_EQ(bare.Symbols.At(o.x + x, o.y + y), kGrey) << cell;
                ASSERT_EQ(bare.Masks.At(o.x + x, o.y + y), kWhite) << cell;
            }
    }
    // The signs do not depend on the glyph table.
    const Point pisces = CellOrigin(11, 24);
    // Pisces, cell 11, is the last sign and lies just before the first vector cell.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(bare.Symbols.At(pisces.x + x, pisces.y + y),
                      sheet().Symbols.At(pisces.x + x, pisces.y + y));
}

TEST_F(Sheet, PngHoldsTheSymbolSheetAboveTheMaskSheet) {
    testing::TempFolder folder;
    const std::string path = (folder.Path() / "sheet.png").string();
    const Result<void> written = WriteSheetPng(sheet(), path);
    ASSERT_TRUE(written) << written.Reason();
    const Result<Surface> read = ReadPng(path);
    ASSERT_TRUE(read) << read.Reason();
    const Surface& both = *read;
    ASSERT_EQ(both.Width(), 250);
    // Two sheets of 100 rows each, so mask row y is found at y + 100.
    ASSERT_EQ(both.Height(), 200);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 250; ++x) {
            ASSERT_EQ(both.At(x, y), sheet().Symbols.At(x, y));
            ASSERT_EQ(both.At(x, y + 100), sheet().Masks.At(x, y));
        }
    // The golden picture also catches changes that keep all the rules tested above, such as a
    // glyph with another shape.
    EXPECT_TRUE(testing::MatchesGolden(both, "glyph_sheet"));
}

}  // namespace
}  // namespace zv
