// Vector glyphs in their cell: the design grid's rounding, the stroke kinds and mask mode.
#include "render/vector_glyph.h"

#include <gtest/gtest.h>

#include "render/palette.h"

namespace zv {
namespace {

// Draws small hand-made glyphs alone in a 24-pixel cell and checks the pixels they leave. Stroke
// and Glyph build the glyph records, and Cell draws one in colour or in mask mode and returns the
// surface. Points are in design units, 64 to the cell, so a coordinate is multiplied by 24 / 64 =
// 0.375 and rounded.
constexpr Pixel kGrey = MakePixel(192, 192, 192);
constexpr Pixel kWhite = MakePixel(255, 255, 255);

// PointCount follows the list, which must fit the stroke's point table, as the copy does not
// check.
GlyphStroke Stroke(int kind, int color, std::initializer_list<GlyphPoint> points) {
    GlyphStroke s;
    s.Kind = kind;
    s.Color = color;
    s.PointCount = static_cast<int>(points.size());
    int k = 0;
    for (const GlyphPoint& p : points) s.Points[k++] = p;
    return s;
}

SymbolGlyph Glyph(std::initializer_list<GlyphStroke> strokes) {
    SymbolGlyph g;
    g.StrokeCount = static_cast<int>(strokes.size());
    int j = 0;
    for (const GlyphStroke& s : strokes) g.Strokes[j++] = s;
    return g;
}

// The 24-pixel cell of a glyph drawn alone, in colour or as its mask.
Surface Cell(const SymbolGlyph& glyph, bool mask = false) {
    // The fill differs from both the grey and the white background, so a pixel the drawing fails
    // to cover shows up in the comparisons.
    Surface s(24, 24, MakePixel(1, 2, 3));
    Dc dc(s);
    if (mask) {
        // The scope object has to live until the draw call is done, so it shares a block with it.
        MaskModeScope scope;
        DrawVectorGlyph(dc, 0, 0, 24, 24, glyph);
    } else {
        DrawVectorGlyph(dc, 0, 0, 24, 24, glyph);
    }
    return s;
}

TEST(VectorGlyph, DesignUnitsRoundToTheNearestPixelWithHalvesToEven) {
    const float scale = static_cast<float>(24 / 64.0);
    struct Case {
        // 0.375 is exact in binary, so the halves are true ties: 4 gives 1.5 and rounds to 2, 12
        // gives 4.5 and rounds to 4, 20 gives 7.5 and rounds to 8.
        int design, pixel;
    } cases[] = {{1, 0}, {2, 1}, {4, 2}, {12, 4}, {20, 8}, {28, 10}, {64, 24}, {-12, -4}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(DesignToPixel(c.design, scale), c.pixel) << c.design;
    EXPECT_EQ(DesignToPixel(2147483647, 1e9f), 2147483647) << "held in range";
}

TEST(VectorGlyph, EmptyGlyphIsTheBareBackground) {
    for (const int count : {0, -3}) {
        SymbolGlyph g = Glyph({Stroke(7, 2, {{0, 0}, {64, 64}})});
        // The stroke stays in the table and spans the whole cell, so only the count can keep it
        // from being drawn.
        g.StrokeCount = count;
        EXPECT_EQ(Cell(g), Surface(24, 24, kGrey));
        EXPECT_EQ(Cell(g, true), Surface(24, 24, kWhite));
    }
    EXPECT_EQ(RasterObjectsAlive(), 0);
}

TEST(VectorGlyph, StrokesStartAtTheCornerAndMissingPointsAreTheCorner) {
    const Pixel black = ToPixel(ThePalette().GlyphColors[2]);
    // A line as the first stroke runs from (0, 0); its end pixel is left out.
    const Surface line = Cell(Glyph({Stroke(2, 2, {{32, 0}})}));
    // 32 design units are pixel 12, so the line covers x = 0 to 11.
    for (int x = 0; x < 24; ++x) EXPECT_EQ(line.At(x, 0), x < 12 ? black : kGrey) << x;
    EXPECT_EQ(line.At(0, 1), kGrey);
    // An ellipse of one point has its other corner at (0, 0).
    const Surface dot = Cell(Glyph({Stroke(6, 2, {{32, 32}})}));
    EXPECT_EQ(dot.At(5, 5), black);
    EXPECT_EQ(dot.At(12, 12), kGrey) << "box 0..12 excludes its right and bottom";
    EXPECT_EQ(dot.At(0, 0), kGrey) << "an ellipse leaves its corners";
    // A move carries the position to the next stroke.
    const Surface moved = Cell(Glyph({Stroke(1, 2, {{32, 32}}), Stroke(2, 2, {{32, 64}})}));
    EXPECT_EQ(moved.At(12, 12), black);
    // 64 design units are pixel 24, just outside the cell; with the end pixel left out, 23 is the
    // last one drawn.
    EXPECT_EQ(moved.At(12, 23), black);
    EXPECT_EQ(moved.At(0, 0), kGrey);
}

TEST(VectorGlyph, UnknownKindsAndColoursDrawNothing) {
    const Surface blank(24, 24, kGrey);
    // 0 and 8 lie on either side of kinds 1 to 7, which the other tests draw.
    EXPECT_EQ(Cell(Glyph({Stroke(0, 2, {{0, 0}, {64, 64}}), Stroke(8, 2, {{0, 0}, {64, 64}})})),
              blank);
    EXPECT_EQ(Cell(Glyph({Stroke(7, 16, {{0, 0}, {64, 64}}), Stroke(7, -1, {{0, 0}, {64, 64}})})),
              blank);
    SymbolGlyph tooMany = Glyph({Stroke(3, 2, {{0, 0}, {64, 64}})});
    tooMany.Strokes[0].PointCount = 1000;  // read no further than the table holds
    // A count that is too large shortens the reading but does not drop the stroke.
    EXPECT_NE(Cell(tooMany), blank);
}

TEST(VectorGlyph, MaskIsBlackExactlyWhereTheStrokesPaint) {
    const SymbolGlyph g = Glyph({
        Stroke(7, 3, {{8, 8}, {30, 20}}),
        Stroke(6, 10, {{34, 4}, {60, 30}}),
        Stroke(5, 12, {{4, 60}, {30, 34}, {56, 60}}),
        Stroke(1, 8, {{40, 40}}),
        Stroke(4, 8, {{64, 40}, {64, 64}, {40, 64}, {30, 64}, {30, 40}, {40, 40}}),
        Stroke(3, 1, {{2, 30}, {20, 50}, {2, 62}}),
    });
    const Surface colour = Cell(g);
    const Surface mask = Cell(g, true);
    int painted = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool inked = colour.At(x, y) != kGrey;
            painted += inked;
            ASSERT_EQ(mask.At(x, y), inked ? 0u : kWhite) << x << "," << y;
        }
    }
    // Keeps the comparison from passing on a nearly empty cell.
    EXPECT_GT(painted, 150);
    // The first stroke's box runs from pixel (3, 3) to (11, 8), so (5, 5) is inside it and must be
    // filled.
    EXPECT_EQ(colour.At(5, 5), ToPixel(ThePalette().GlyphColors[3]));
    EXPECT_EQ(RasterObjectsAlive(), 0);
}

}  // namespace
}  // namespace zv
