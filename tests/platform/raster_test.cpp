// The raster layer on tiny surfaces, pixel by pixel.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/font_face.h"

namespace zv {
namespace {

// The three channels differ from one another and from the pen, the brush, black and white, so an
// unpainted pixel cannot pass for a painted one, and text blending can be measured per channel.
constexpr Pixel kBack = MakePixel(10, 20, 30);
constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kBlue = RGB(0, 0, 255);

// The surface as rows of characters: '#' the red of pens, '+' the blue of brushes, '.' the
// background, '?' anything else.
std::vector<std::string> Picture(const Surface& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            const Pixel p = s.At(x, y);
            // At returns a Pixel while the two drawing colours are ColorRef values, so these go
            // through ToPixel before they are compared.
            row += p == ToPixel(kRed) ? '#' : p == ToPixel(kBlue) ? '+' : p == kBack ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Each row starts with a newline, so a failed comparison prints both pictures as blocks in which
// the rows line up.
std::string Joined(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& row : rows) out += "\n" + row;
    return out;
}

// Variadic because the expected rows arrive as separate arguments; they become the initializer
// list of the vector. Row count matters too: a missing or extra row changes the joined text.
#define EXPECT_PICTURE(surface, ...) \
    EXPECT_EQ(Joined(Picture(surface)), Joined(std::vector<std::string>{__VA_ARGS__}))

// The same seed and size give the same pixels on each call, so a test can rebuild its starting
// surface. The mask keeps the top byte clear, as the raster operations do.
Surface RandomSurface(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.Set(x, y, random() & 0x00FFFFFF);
    return s;
}

// Draws with a red pen and a blue brush into a fresh surface of the background colour.
template <class Draw>
Surface Drawn(int width, int height, Draw&& draw, int penWidth = 0, int penStyle = PS_SOLID) {
    Surface s(width, height, kBack);
    {
        // This inner block ends before the surface is returned. Locals die in reverse order, so
        // the two guards put the old pen and brush back first, then brush and pen go, and the
        // context last.
        Dc dc(s);
        Pen pen = CreatePen(penStyle, penWidth, kRed);
        Brush brush = CreateSolidBrush(kBlue);
        ScopedSelect<const Pen> usePen(dc, pen);
        ScopedSelect<const Brush> useBrush(dc, brush);
        draw(dc);
    }
    return s;
}

class Raster : public ::testing::Test {
  protected:
    void TearDown() override {
        // Runs after the locals of the test body are gone, so any count other than 0 means that an
        // object was kept alive or not counted down.
        EXPECT_EQ(RasterObjectsAlive(), 0) << "a raster object outlived its test";
    }
};

// ---- rectangle copies ----

TEST_F(Raster, XorTwiceRestoresAndAndWithWhiteKeeps) {
    // XOR with the same pattern cancels itself, (D ^ P) ^ P = D. The check between the two copies
    // makes sure that the first one changed something.
    const Surface original = RandomSurface(7, 5, 1);
    const Surface pattern = RandomSurface(7, 5, 2);
    Surface d = original;
    Dc dc(d);
    BitBlt(dc, 0, 0, 7, 5, pattern, 0, 0, SRCINVERT);
    EXPECT_NE(d, original);
    BitBlt(dc, 0, 0, 7, 5, pattern, 0, 0, SRCINVERT);
    EXPECT_EQ(d, original);

    // AND with 24 set bits keeps the destination because its top byte is already 0; AND with 0
    // then clears each pixel.
    BitBlt(dc, 0, 0, 7, 5, Surface(7, 5, 0x00FFFFFF), 0, 0, SRCAND);
    EXPECT_EQ(d, original);
    BitBlt(dc, 0, 0, 7, 5, Surface(7, 5, 0), 0, 0, SRCAND);
    EXPECT_EQ(d, Surface(7, 5, 0));
}

// The operands mix set and clear bits so that the operations give different results. For the top
// red digits, SRCPAINT gives F0 | 33 = F3 and SRCAND gives F0 & 33 = 30. DSTINVERT turns 00F0F00F
// into FF0F0FF0, whose top byte must then be cleared to give 000F0FF0.
TEST_F(Raster, EveryOperationCombinesPixelBitsAndKeepsTheTopByteClear) {
    struct Case {
        std::uint32_t rop;
        Pixel expected;  // for D = 0x00F0F00F and S = 0x0033CC55
    } cases[] = {
        {SRCCOPY, 0x0033CC55},   {SRCPAINT, 0x00F3FC5F},   {SRCAND, 0x0030C005},
        {SRCINVERT, 0x00C33C5A}, {NOTSRCCOPY, 0x00CC33AA}, {DSTINVERT, 0x000F0FF0},
        {BLACKNESS, 0x00000000}, {WHITENESS, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rop);
        // A fresh destination for each case, because the operation overwrites D.
        Surface d(1, 1, 0x00F0F00F);
        Dc dc(d);
        EXPECT_TRUE(BitBlt(dc, 0, 0, 1, 1, Surface(1, 1, 0x0033CC55), 0, 0, c.rop));
        EXPECT_EQ(d.At(0, 0), c.expected);
    }
    Surface d(1, 1, 0x00F0F00F);
    Dc dc(d);
    // A code outside the known operations is refused with false, and the destination pixel stays
    // as it was.
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, Surface(1, 1, 0), 0, 0, 0x00123456));
    EXPECT_EQ(d.At(0, 0), 0x00F0F00Fu);
}

// Compares BitBlt with a plain per-pixel rule. The cases overhang each edge of the destination and
// the source, lie wholly outside, have zero or negative sizes, or use coordinates near the int
// limits, where x + w no longer fits an int: 2147483600 + 1000.
TEST_F(Raster, CopyIsClippedAtEveryEdgeOfBothSurfaces) {
    struct Case {
        int x, y, w, h, sx, sy;
    } cases[] = {
        {1, 1, 3, 2, 0, 0},           {-2, 1, 4, 3, 0, 0},  {5, 2, 4, 2, 1, 1},
        {1, -3, 3, 5, 2, 0},          {2, 4, 3, 9, 0, 0},   {0, 0, 9, 9, -2, -1},
        {0, 0, 4, 4, 3, 2},           {-9, -9, 3, 3, 0, 0}, {8, 0, 3, 3, 0, 0},
        {0, 0, 0, 3, 0, 0},           {0, 0, -3, 3, 0, 0},  {2147483600, 0, 1000, 3, 0, 0},
        {1, 1, 3, 3, -2147483600, 0},
    };
    const Surface src = RandomSurface(5, 4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y << " size " << c.w << "x"
                                        << c.h << " from " << c.sx << "," << c.sy);
        const Surface before = RandomSurface(7, 6, 4);
        Surface d = before;
        Dc dc(d);
        // The copy reports success even when clipping leaves nothing to copy, as with width 0 or
        // -3.
        ASSERT_TRUE(BitBlt(dc, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY));
        for (int y = 0; y < d.Height(); ++y) {
            for (int x = 0; x < d.Width(); ++x) {
                // u and v are the offsets inside the requested rectangle. Clipping on the left
                // must move the source start as well: for x = -2 and sx = 0, destination column 0
                // has u = 2 and so takes source column 2.
                const long long u = static_cast<long long>(x) - c.x, v = y - c.y;
                const long long sx = c.sx + u, sy = c.sy + v;
                // A pixel changes when it lies in the requested rectangle and its source position
                // exists. Elsewhere the old pixel must survive, including where the rectangle asks
                // for source pixels beyond the 5 by 4 image.
                const bool copied = u >= 0 && v >= 0 && u < c.w && v < c.h && sx >= 0 && sy >= 0 &&
                                    sx < src.Width() && sy < src.Height();
                const Pixel expected =
                    copied ? src.At(static_cast<int>(sx), static_cast<int>(sy)) : before.At(x, y);
                ASSERT_EQ(d.At(x, y), expected) << "pixel " << x << "," << y;
            }
        }
    }
}

// Source and destination are the same context. With shift 1, a plain forward loop would read
// pixels it has already overwritten and smear the first one down the diagonal; with shift -1 a
// backward loop would do so. Testing both rules out any single fixed order.
TEST_F(Raster, OverlappingCopyWithinOneSurfaceReadsTheOriginal) {
    const Surface before = RandomSurface(6, 6, 5);
    for (const int shift : {-1, 1}) {
        Surface s = before;
        Dc dc(s);
        BitBlt(dc, shift, shift, 6, 6, dc, 0, 0, SRCCOPY);
        // Pixels whose source would lie outside the surface, such as row 0 and column 0 for shift
        // 1, are left out of this check.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (s.Contains(x - shift, y - shift)) {
                    ASSERT_EQ(s.At(x, y), before.At(x - shift, y - shift)) << x << "," << y;
                }
    }
}

TEST_F(Raster, MaskedBlitIsTheThreeCopiesInOnePass) {
    // Any mask, not only black and white, and any placement, partly outside every surface.
    const Surface image = RandomSurface(9, 8, 20), mask = RandomSurface(9, 8, 21);
    const Surface before = RandomSurface(12, 10, 22);
    // The 6 by 7 block goes onto a 12 by 10 surface: inside, over the top left corner, over the
    // bottom right corner, and wholly to the right.
    for (const Point at : {Point{1, 2}, Point{-4, -3}, Point{7, 6}, Point{20, 0}}) {
        for (const Point from : {Point{0, 0}, Point{3, 2}, Point{-2, 5}}) {
            SCOPED_TRACE(::testing::Message()
                         << at.x << "," << at.y << " from " << from.x << "," << from.y);
            // Both surfaces start from the same pixels, so they may differ at the end just by what
            // the two methods did.
            Surface threeCopies = before, onePass = before;
            Dc a(threeCopies), b(onePass);
            BitBlt(a, at.x, at.y, 6, 7, image, from.x, from.y, SRCINVERT);
            BitBlt(a, at.x, at.y, 6, 7, mask, from.x, from.y, SRCAND);
            BitBlt(a, at.x, at.y, 6, 7, image, from.x, from.y, SRCINVERT);
            MaskedBlit(b, at.x, at.y, 6, 7, image, mask, from.x, from.y);
            ASSERT_EQ(onePass, threeCopies);
        }
    }
}

// ---- lines ----

TEST_F(Raster, LinesLeaveOutTheirEndPointAndCarryThePosition) {
    const Surface s = Drawn(6, 5, [](Dc& dc) {
        // The line to (5, 0) paints x = 0 to 4. The corner (5, 0) is painted by the next line as
        // its start, so the four lines close the frame although each leaves out its end.
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 5, 0);
        LineTo(dc, 5, 4);
        LineTo(dc, 0, 4);
        LineTo(dc, 0, 0);
        Point previous;
        // MoveToEx hands back the position it replaces, here the end of the last LineTo. The end
        // point becomes the position even though that line did not paint it.
        MoveToEx(dc, 2, 2, &previous);
        EXPECT_EQ(previous, (Point{0, 0}));
        LineTo(dc, 3, 2);
        LineTo(dc, 3, 2);  // zero length: nothing
        EXPECT_EQ(GetCurrentPosition(dc), (Point{3, 2}));
    });
    // clang-format off
    EXPECT_PICTURE(s,
                   "######",
                   "#....#",
                   "#.#..#",
                   "#....#",
                   "######");
    // clang-format on
}

// A line may pass exactly between two pixels: from (0, 0) to (2, 1) the true height at x = 1 is
// 0.5. The choice between the two must not depend on the direction of drawing, or redrawing a line
// backwards would leave stray pixels.
TEST_F(Raster, LineCoversTheSamePixelsInBothDirections) {
    std::mt19937 random(6);
    // The range reaches past the 16 by 16 surface on each side, so clipped lines are compared too.
    std::uniform_int_distribution<int> coordinate(-3, 18);
    for (int i = 0; i < 300; ++i) {
        const Point a{coordinate(random), coordinate(random)};
        const Point b{coordinate(random), coordinate(random)};
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " to " << b.x << "," << b.y);
        Surface forward = Drawn(16, 16, [&](Dc& dc) {
            MoveToEx(dc, a.x, a.y, nullptr);
            LineTo(dc, b.x, b.y);
            // LineTo leaves out its end point, which is a different pixel for each direction.
            // Painting it by hand makes both surfaces show the complete line.
            SetPixelV(dc, b.x, b.y, kRed);
        });
        Surface backward = Drawn(16, 16, [&](Dc& dc) {
            MoveToEx(dc, b.x, b.y, nullptr);
            LineTo(dc, a.x, a.y);
            SetPixelV(dc, a.x, a.y, kRed);
        });
        ASSERT_EQ(forward, backward);
    }
}

TEST_F(Raster, ClippedLineKeepsThePixelsOfTheWholeLine) {
    // A window of a large surface and a small surface at its place see the same pixels, and
    // lines reaching far beyond any surface neither hang nor wrap.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-40, 60);
    // The returned lambda is called after draw has ended, so it captures the points and the shift
    // by value.
    const auto draw = [](Point a, Point b, int shift) {
        return [=](Dc& dc) {
            MoveToEx(dc, a.x - shift, a.y - shift, nullptr);
            LineTo(dc, b.x - shift, b.y - shift);
        };
    };
    for (int i = 0; i < 200; ++i) {
        const Point a{coordinate(random), coordinate(random)};
        const Point b{coordinate(random), coordinate(random)};
        // Shift -50 moves the coordinates from -40..60 to 10..110, wholly inside 120 by 120, so
        // this line is not clipped at all. Pixel (x, y) of the small surface corresponds to (x +
        // 50, y + 50) here.
        const Surface large = Drawn(120, 120, draw(a, b, -50));
        const Surface small = Drawn(20, 20, draw(a, b, 0));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(small.At(x, y), large.At(x + 50, y + 50)) << i << ": " << x << "," << y;
    }
    // The first line is 4000000000 long, more than an int can hold, and the second spans the full
    // int range on both axes. Along the second, x + y is -1, so it passes just outside the corner
    // of the surface and must simply come to an end.
    const Surface far = Drawn(8, 8, [](Dc& dc) {
        MoveToEx(dc, -2000000000, 3, nullptr);
        LineTo(dc, 2000000000, 3);
        MoveToEx(dc, 2147483647, -2147483647 - 1, nullptr);
        LineTo(dc, -2147483647 - 1, 2147483647);
    });
    EXPECT_EQ(Picture(far)[3], "########");
}

// The path runs from (1, 2) to (5, 2). A pen of width 0 or 1 leaves out the end and paints columns
// 1 to 4. Width 2 puts a dot of 2 by 2 pixels at each point, growing right and down, so it paints
// columns 1 to 6 in rows 2 and 3.
TEST_F(Raster, PenWidthsZeroAndOneAreOnePixelAndTwoIsTwo) {
    const auto line = [](Dc& dc) {
        MoveToEx(dc, 1, 2, nullptr);
        LineTo(dc, 5, 2);
        MoveToEx(dc, 8, 1, nullptr);
        LineTo(dc, 8, 4);
    };
    EXPECT_EQ(Drawn(11, 6, line, 0), Drawn(11, 6, line, 1));
    // clang-format off
    EXPECT_PICTURE(Drawn(11, 6, line, 1),
                   "...........",
                   "........#..",
                   ".####...#..",
                   "........#..",
                   "...........",
                   "...........");
    // clang-format on
    // Wide pens are round dots along the path, end points included.
    // clang-format off
    EXPECT_PICTURE(Drawn(11, 6, line, 2),
                   "...........",
                   "........##.",
                   ".######.##.",
                   ".######.##.",
                   "........##.",
                   "........##.");
    // The null pen paints nothing, whatever its width.
    EXPECT_PICTURE(Drawn(11, 6, line, 0, PS_NULL),
                   "...........",
                   "...........",
                   "...........",
                   "...........",
                   "...........",
                   "...........");
    // clang-format on
}

// Polyline has its own start point, so the position set beforehand must come through unchanged.
// Like LineTo it leaves out the last point: (6, 0) stays background in the picture, while the
// inner corner (3, 3) is painted as the start of the second line.
TEST_F(Raster, PolylineAndPolygonLeaveThePositionAlone) {
    const Point zigzag[] = {{0, 0}, {3, 3}, {6, 0}};
    const Surface s = Drawn(7, 4, [&](Dc& dc) {
        MoveToEx(dc, 5, 3, nullptr);
        Polyline(dc, zigzag, 3);
        EXPECT_EQ(GetCurrentPosition(dc), (Point{5, 3}));
        // A negative point count is refused with false and paints nothing.
        EXPECT_FALSE(Polyline(dc, zigzag, -1));
    });
    // clang-format off
    EXPECT_PICTURE(s,
                   "#......",
                   ".#...#.",
                   "..#.#..",
                   "...#...");
    // clang-format on
}

// ---- shapes ----

TEST_F(Raster, RectangleExcludesItsRightAndBottomEdge) {
    // The corners may come in either order. Both lists describe columns 1 to 5 and rows 1 to 4,
    // since the larger coordinate is left out.
    for (const auto& corners : {std::vector<int>{1, 1, 6, 5}, std::vector<int>{6, 5, 1, 1}}) {
        const auto box = [&](Dc& dc) {
            Rectangle(dc, corners[0], corners[1], corners[2], corners[3]);
        };
        // clang-format off
        EXPECT_PICTURE(Drawn(7, 6, box),
                       ".......",
                       ".#####.",
                       ".#+++#.",
                       ".#+++#.",
                       ".#####.",
                       ".......");
        // clang-format on
    }
    // A box without width or without height paints nothing, not even an outline.
    const Surface nothing = Drawn(4, 4, [](Dc& dc) {
        Rectangle(dc, 1, 1, 1, 3);
        Rectangle(dc, 1, 2, 3, 2);
    });
    EXPECT_EQ(nothing, Surface(4, 4, kBack));
    // clang-format off
    EXPECT_PICTURE(Drawn(4, 3, [](Dc& dc) { Rectangle(dc, 0, 0, 3, 2); }, 0, PS_NULL),
                   "+++.",
                   "+++.",
                   "....");
    // clang-format on
}

// The boxes cover odd and even sizes, offsets from the origin and a width of only 2. In the 9 by 9
// picture the radius is 4.5, squared 20.25: the centre of pixel (2, 0) is 2 and 4 away from the
// middle, 4 + 16 = 20, so it is in, while (1, 0) gives 9 + 16 = 25 and is out.
TEST_F(Raster, EllipseFitsItsBoxTouchesEverySideAndIsSymmetric) {
    for (const auto& box : {std::vector<int>{0, 0, 9, 9}, std::vector<int>{1, 2, 15, 9},
                            std::vector<int>{0, 0, 2, 7}, std::vector<int>{2, 1, 13, 14}}) {
        SCOPED_TRACE(testing::Message()
                     << box[0] << "," << box[1] << "," << box[2] << "," << box[3]);
        const Surface s =
            Drawn(16, 16, [&](Dc& dc) { Ellipse(dc, box[0], box[1], box[2], box[3]); });
        // Set when some pixel touches that side of the box. Together with the check that nothing
        // is painted outside, this proves that the ellipse fills its box exactly.
        bool left = false, right = false, top = false, bottom = false;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool painted = s.At(x, y) != kBack;
                const bool inside = x >= box[0] && x < box[2] && y >= box[1] && y < box[3];
                ASSERT_TRUE(inside || !painted) << x << "," << y;
                if (!painted) continue;
                left |= x == box[0];
                right |= x == box[2] - 1;
                top |= y == box[1];
                bottom |= y == box[3] - 1;
                // Columns run from box[0] to box[2] - 1, so the mirror of x is box[0] + box[2] - 1
                // - x; for the box from 1 to 15, column 1 pairs with 14. Colours are compared, so
                // outline and fill must both be symmetric.
                ASSERT_EQ(s.At(box[0] + box[2] - 1 - x, y), s.At(x, y))
                    << "mirror " << x << "," << y;
                ASSERT_EQ(s.At(x, box[1] + box[3] - 1 - y), s.At(x, y)) << "flip " << x << "," << y;
            }
        }
        EXPECT_TRUE(left && right && top && bottom);
    }
    // A pixel belongs to the disc when its centre does; the outline is the disc's edge.
    // clang-format off
    EXPECT_PICTURE(Drawn(9, 9, [](Dc& dc) { Ellipse(dc, 0, 0, 9, 9); }),
                   "..#####..",
                   ".#+++++#.",
                   "#+++++++#",
                   "#+++++++#",
                   "#+++++++#",
                   "#+++++++#",
                   "#+++++++#",
                   ".#+++++#.",
                   "..#####..");
    // clang-format on
}

TEST_F(Raster, ArcFromAndToTheSamePointIsTheWholeOutline) {
    const Surface ellipse = Drawn(12, 10, [](Dc& dc) { Ellipse(dc, 1, 0, 12, 10); });
    // Start and end points coincide, which means a full turn and not an empty arc.
    const Surface arc = Drawn(12, 10, [](Dc& dc) { Arc(dc, 1, 0, 12, 10, 0, 0, 0, 0); });
    // Only the red pixels are compared, because Ellipse also fills its inside with the brush and
    // Arc does not.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(arc.At(x, y) == ToPixel(kRed), ellipse.At(x, y) == ToPixel(kRed))
                << x << "," << y;
    // Counter-clockwise from the right to the top: only the upper right quarter.
    const Surface quarter = Drawn(11, 11, [](Dc& dc) { Arc(dc, 0, 0, 11, 11, 20, 5, 5, -20); });
    // Without this flag an arc that paints nothing would pass the position check below. The points
    // (20, 5) and (5, -20) lie outside the box and give just the directions right and up, as y
    // grows downwards.
    bool any = false;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
            if (quarter.At(x, y) != kBack) {
                any = true;
                EXPECT_TRUE(x >= 5 && y <= 5) << x << "," << y;
            }
    EXPECT_TRUE(any);
}

TEST_F(Raster, PolygonsFillEvenOdd) {
    // A five-pointed star drawn in one stroke: its centre crosses the outline twice.
    const Point star[] = {{8, 0}, {13, 16}, {0, 6}, {16, 6}, {3, 16}};
    // Row 9 crosses the edges at about x = 3.9, 5.2, 10.8 and 12.1. At x = 8 two crossings lie to
    // the left, an even number, so the centre stays empty. Row 7 has crossings near 1.3 and 5.8,
    // so x = 5 has one to its left and is filled.
    const Surface s = Drawn(17, 17, [&](Dc& dc) { Polygon(dc, star, 5); });
    EXPECT_EQ(s.At(8, 9), kBack) << "the centre is a hole";
    EXPECT_EQ(s.At(8, 3), ToPixel(kBlue)) << "a point is filled";
    EXPECT_EQ(s.At(5, 7), ToPixel(kBlue));
    // Without a pen the fill keeps to the left and top edges of the outline.
    const Point square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // clang-format off
    EXPECT_PICTURE(Drawn(6, 5, [&](Dc& dc) { Polygon(dc, square, 4); }, 0, PS_NULL),
                   "++++..",
                   "++++..",
                   "++++..",
                   "++++..",
                   "......");
    // With a pen the outline runs back from the last point to the first, and covers column 4 and
    // row 4, which the fill alone leaves out. The outline is therefore 5 pixels wide for a side of
    // length 4.
    EXPECT_PICTURE(Drawn(6, 6, [&](Dc& dc) { Polygon(dc, square, 4); }),
                   "#####.",
                   "#+++#.",
                   "#+++#.",
                   "#+++#.",
                   "#####.",
                   "......");
    // clang-format on
}

// Each segment takes three points, two controls and an end, and starts at the current position.
// From (7, 0) the first ends at (7, 14) and the second returns to (7, 0).
TEST_F(Raster, BezierPathIsClosedOutlinedAndFilled) {
    // A drop: from the top, one segment round to the bottom and one back.
    const Point curve[] = {{14, 4}, {12, 14}, {7, 14}, {2, 14}, {0, 4}, {7, 0}};
    Surface s = Drawn(16, 16, [&](Dc& dc) {
        MoveToEx(dc, 7, 0, nullptr);
        EXPECT_FALSE(StrokeAndFillPath(dc)) << "no path yet";
        BeginPath(dc);
        EXPECT_TRUE(PolyBezierTo(dc, curve, 6));
        // Four points are one segment and a rest, so the call is refused as a whole. The position
        // check that follows shows that it did not advance to (7, 14) either.
        EXPECT_FALSE(PolyBezierTo(dc, curve, 4)) << "not whole segments";
        EXPECT_EQ(GetCurrentPosition(dc), (Point{7, 0}));
        EndPath(dc);
        // Painting comes after EndPath and consumes the path, so a second call has nothing to work
        // on and returns false.
        EXPECT_TRUE(StrokeAndFillPath(dc));
        EXPECT_FALSE(StrokeAndFillPath(dc)) << "the path is used up";
    });
    EXPECT_EQ(s.At(7, 0), ToPixel(kRed));
    EXPECT_EQ(s.At(7, 14), ToPixel(kRed));
    EXPECT_EQ(s.At(7, 7), ToPixel(kBlue));
    EXPECT_EQ(s.At(0, 0), kBack);
    // Every row of the drop is one run: outline, fill, outline, with no gap.
    for (int y = 1; y < 14; ++y) {
        // Rows 0 and 14 are left out of the loop, since the curve merely touches them.
        const std::string row = Picture(s)[y];
        const auto first = row.find('#'), last = row.rfind('#');
        ASSERT_NE(first, std::string::npos) << y;
        EXPECT_EQ(row.substr(first, last - first + 1).find('.'), std::string::npos) << y << row;
    }
}

// ---- objects ----

TEST_F(Raster, ObjectsAreCountedAndSelectionReturnsThePreviousOne) {
    EXPECT_EQ(RasterObjectsAlive(), 0);
    {
        Dc window = CreateCompatibleDC(nullptr);
        Pen red = CreatePen(PS_SOLID, 0, kRed);
        Pen blue = CreatePen(PS_SOLID, 0, kBlue);
        Brush brush = CreateSolidBrush(kBlue);
        Bitmap bitmap = CreateCompatibleBitmap(window, 4, 3);
        Font font = CreateFontIndirectA(FontSpec{});
        // The two pens fill the first count. The stock objects that a new context holds are not
        // part of these numbers, which is why the count can also return to 0.
        EXPECT_EQ(RasterObjectsByKind(), (RasterObjectCounts{2, 1, 1, 1, 1}));

        // Each selection returns the object it displaces: first the stock pen, then red, then
        // blue. Selecting the stock pen again leaves neither test pen in the context.
        const Pen* stock = SelectObject(window, red);
        EXPECT_TRUE(stock->IsStock());
        EXPECT_EQ(SelectObject(window, blue), &red);
        EXPECT_EQ(SelectObject(window, *stock), &blue);
        // Selecting a bitmap makes it the target of the context, so the target is 4 wide. Putting
        // the old one back returns to the initial bitmap, which is 1 wide.
        Bitmap* oldBitmap = SelectObject(window, bitmap);
        EXPECT_EQ(window.Target().Width(), 4);
        Dc other;
        // The bitmap is still selected in the first context, so the second refuses it and answers
        // with null.
        EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "a bitmap lives in one context";
        SelectObject(window, *oldBitmap);
        EXPECT_EQ(window.Target().Width(), 1);
        { ScopedSelect<const Brush> scoped(window, brush); }
        // This selects the brush again and leaves it selected. It is destroyed before the context,
        // and the count must reach 0 all the same.
        EXPECT_TRUE(SelectObject(window, brush)->IsStock())
            << "the scope selected the old one back";
    }
    EXPECT_EQ(RasterObjectsAlive(), 0);
}

// The context is declared first and outlives the object selected into it. It must fall back to the
// stock object when that one dies, or the next drawing call would use a destroyed pen.
TEST_F(Raster, ObjectDestroyedWhileSelectedIsReplacedByTheStockOne) {
    Surface s(3, 1, kBack);
    Dc dc(s);
    {
        Pen pen = CreatePen(PS_SOLID, 0, kRed);
        SelectObject(dc, pen);
    }
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 3, 0);
    EXPECT_EQ(s.At(1, 0), MakePixel(0, 0, 0)) << "drawn with the stock black pen";

    Dc memory;
    {
        Bitmap bitmap(5, 5);
        SelectObject(memory, bitmap);
    }
    // The 5 by 5 bitmap is gone, and the context draws into its initial target of width 1 again.
    EXPECT_EQ(memory.Target().Width(), 1);
    Bitmap bitmap(2, 2);
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr) << "a window context has no bitmap";
}

TEST_F(Raster, OversizedRequestsAreCutDownNotObeyed) {
    Dc memory;
    // This would be 10000000000 pixels. The result is an empty bitmap that can still be selected
    // and drawn into, with nothing painted.
    Bitmap huge = CreateCompatibleBitmap(memory, 100000, 100000);
    EXPECT_EQ(huge.Pixels().Width(), 0);
    Bitmap* old = SelectObject(memory, huge);
    Rectangle(memory, 0, 0, 100, 100);  // into nothing
    SelectObject(memory, *old);

    // The width is cut to kMaxPenWidth when the pen is created. Even so one dot is larger than the
    // surface, so the short line colours all 16 pixels.
    Pen fat = CreatePen(PS_SOLID, 1000000000, kRed);
    EXPECT_EQ(fat.Width(), kMaxPenWidth);
    Surface s(4, 4, kBack);
    Dc dc(s);
    SelectObject(dc, fat);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 3, 3);
    EXPECT_EQ(s, Surface(4, 4, ToPixel(kRed)));
    SelectObject(dc, GetStockPen(BLACK_PEN));
}

// A context made from a const Surface can serve as the source of a BitBlt. Lines, shapes and text
// sent to it return without changing a pixel.
TEST_F(Raster, ReadOnlyContextIsOnlyASource) {
    const Surface source(2, 2, kBack);
    const Dc dc(source);
    Dc& writable = const_cast<Dc&>(dc);
    MoveToEx(writable, 0, 0, nullptr);
    LineTo(writable, 2, 2);
    Rectangle(writable, 0, 0, 2, 2);
    TextOutA(writable, 0, 0, "x");
    EXPECT_EQ(source, Surface(2, 2, kBack));
    Surface copy(2, 2);
    Dc target(copy);
    BitBlt(target, 0, 0, 2, 2, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(copy, source);
}

// ---- text ----

FontSpec Spec(const char* face, float points, int weight = FW_NORMAL, std::uint8_t quality = 0) {
    FontSpec spec;
    // The name must fit into FaceName together with its terminating zero.
    std::strcpy(spec.FaceName, face);
    // With 0 points the size comes from Height instead, which some tests set after this call.
    spec.PointSize = points;
    spec.Weight = weight;
    spec.Quality = quality;
    return spec;
}

// Requested names are matched without regard to case, and well-known names map to fonts that ship
// with the program. Weight picks the file: MS Sans Serif leads to the regular or the bold one.
TEST_F(Raster, FacesResolveToTheProgramsOwnFonts) {
    struct Case {
        const char* asked;
        int weight;
        const char* chosen;  // nullptr: whatever the system falls back to
        const char* file;    // of the program's own fonts
    } cases[] = {{"Arial", FW_NORMAL, "Liberation Sans", "LiberationSans-Regular.ttf"},
                 {"Courier New", FW_BOLD, "Liberation Mono", "LiberationMono-Bold.ttf"},
                 {"Times New roman", FW_NORMAL, "Liberation Serif", "LiberationSerif-Regular.ttf"},
                 {"WingDings", FW_NORMAL, "DejaVu Sans", "DejaVuSans.ttf"},
                 {"MS Sans Serif", FW_NORMAL, "Liberation Sans", "LiberationSans-Regular.ttf"},
                 {"MS Sans Serif", FW_BOLD, "Liberation Sans", "LiberationSans-Bold.ttf"},
                 {"liberation SANS", FW_NORMAL, "Liberation Sans", "LiberationSans-Regular.ttf"},
                 {"No Such Face 123", FW_NORMAL, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Surface s(1, 1);
        Dc dc(s);
        Font font = CreateFontIndirectA(Spec(c.asked, 10, c.weight));
        SelectObject(dc, font);
        char name[33];
        // The returned count includes the terminating zero, so a value above 1 means a name of at
        // least one letter.
        const int copied = GetTextFaceA(dc, 32, name);
        EXPECT_GT(copied, 1);
        if (c.chosen) {
            EXPECT_STREQ(name, c.chosen);
            ASSERT_NE(font.Face(), nullptr);
            EXPECT_EQ(font.Face()->File(), FontFolder() + "/" + c.file);
            const std::vector<std::string> files = ProgramFontFiles();
            EXPECT_NE(std::find(files.begin(), files.end(), font.Face()->File()), files.end());
        }
        TextMetric m;
        EXPECT_TRUE(GetTextMetricsA(dc, &m));
        EXPECT_EQ(m.Height, m.Ascent + m.Descent);
        // Internal leading is the cell height less the em size. The em here is 10 * 96 / 72 =
        // 13.3, rounded to 13.
        EXPECT_EQ(m.InternalLeading, m.Height - 13) << "10 points are 13 pixels at 96 dpi";
    }
    Surface s(1, 1);
    Dc dc(s);
    // The replacement is an ordinary font, yet the metrics must go on reporting the symbol
    // character set that belongs to the requested name.
    Font symbol = CreateFontIndirectA(Spec("WingDings", 10));
    SelectObject(dc, symbol);
    TextMetric m;
    GetTextMetricsA(dc, &m);
    EXPECT_EQ(m.CharSet, SYMBOL_CHARSET);
    char small[4];
    // The buffer holds 4 characters, so the name is cut to three letters and the zero.
    EXPECT_EQ(GetTextFaceA(dc, 4, small), 4);
    EXPECT_STREQ(small, "Dej");
}

// Points become pixels by 96 / 72 and rounding: 16.5 gives 22 and 10 gives 13. If the point size
// is not positive, a negative height gives the em in pixels, so -11 means 11. Results stop at 512,
// also for the smallest int, whose negation does not fit an int.
TEST_F(Raster, PointsBecomePixelsAt96Dpi) {
    struct Case {
        float points;
        int height;  // a negative FontSpec height, when points is 0
        int pixels;
    } cases[] = {{6, 0, 8},   {10, 0, 13},    {16.5f, 0, 22},
                 {12, 0, 16}, {7.5f, 0, 10},  {0, -11, 11},
                 {-3, -9, 9}, {1e9f, 0, 512}, {0, -2147483647 - 1, 512}};
    for (const Case& c : cases) {
        FontSpec spec = Spec("Arial", c.points);
        spec.Height = c.height;
        EXPECT_EQ(RequestedEmPixels(spec), c.pixels) << c.points << " " << c.height;
    }
}

TEST_F(Raster, RecreatingAFontFromItsCellHeightGivesTheSameSize) {
    Surface s(1, 1);
    Dc dc(s);
    for (const float points : {6.0f, 10.0f, 16.5f}) {
        Font byPoints = CreateFontIndirectA(Spec("Courier New", points, FW_BOLD));
        SelectObject(dc, byPoints);
        TextMetric m;
        GetTextMetricsA(dc, &m);
        FontSpec byHeight = Spec("Courier New", 0, FW_BOLD);
        // A positive height is that of the whole cell, ascent plus descent, and not the em. The
        // font search therefore has to work back to the em size that the points had produced.
        byHeight.Height = m.Height;
        Font again = CreateFontIndirectA(byHeight);
        SelectObject(dc, again);
        TextMetric n;
        GetTextMetricsA(dc, &n);
        EXPECT_EQ(n.Height, m.Height) << points;
        EXPECT_EQ(n.AveCharWidth, m.AveCharWidth) << points;
        EXPECT_EQ(n.Weight, 700);
        EXPECT_EQ(n.PitchAndFamily & TMPF_FIXED_PITCH, 0) << "the bit is clear for fixed pitch";
        // Both fonts die at the end of the round while the context lives on, so the stock font
        // takes their place first.
        SelectObject(dc, StockFont());
    }
}

// Bounding box of the pixels that are not the background.
struct Ink {
    // The start values lie beyond any pixel on either side, so the first ink pixel sets all four
    // edges. Without ink, left stays greater than right and count is 0.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    std::vector<Pixel> colours;
};
Ink InkOf(const Surface& s, Pixel background) {
    Ink ink;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const Pixel p = s.At(x, y);
            if (p == background) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            // Each colour is kept once, in the order of its first appearance.
            if (std::find(ink.colours.begin(), ink.colours.end(), p) == ink.colours.end())
                ink.colours.push_back(p);
        }
    return ink;
}

TEST_F(Raster, TextPlacesItsCellAtThePointAndPaintsOnlyItsLetters) {
    for (const std::uint8_t quality : {NONANTIALIASED_QUALITY, DEFAULT_QUALITY}) {
        SCOPED_TRACE(int{quality});
        Surface s(80, 30, kBack);
        Dc dc(s);
        Font font = CreateFontIndirectA(Spec("Arial", 10, FW_NORMAL, quality));
        SelectObject(dc, font);
        // Contexts start opaque. Without this call the background of the cell would be painted too
        // and counted as ink.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kRed);
        const Size extent = GetTextExtent(dc, "Wg1");
        EXPECT_TRUE(TextOutA(dc, 7, 5, "Wg1"));
        const Ink ink = InkOf(s, kBack);
        // The given point is the top left corner of the cell, so the ink lies in columns 7 to 7 +
        // cx - 1 and rows 5 to 5 + cy - 1.
        EXPECT_GE(ink.left, 7);
        EXPECT_LT(ink.right, 7 + extent.cx);
        EXPECT_GE(ink.top, 5);
        EXPECT_LT(ink.bottom, 5 + extent.cy);
        EXPECT_GT(ink.count, 20);
        if (quality == NONANTIALIASED_QUALITY) {
            EXPECT_EQ(ink.colours, std::vector<Pixel>{ToPixel(kRed)});
        } else {
            EXPECT_GT(ink.colours.size(), 3u) << "edges blend with the background";
            // Each channel moves the same share of the way from the background (10, 20, 30)
            // to red.
            for (const Pixel p : ink.colours) {
                // How far each channel has moved: red rises by up to 245, green falls by up to 20,
                // blue by up to 30. A pixel half covered is near (132, 10, 15), a share of about
                // 0.5 in all three. One step of green is already 1 / 20 = 0.05, hence the
                // tolerance.
                const double r = ((p >> 16) & 0xFF) - 10.0, g = 20.0 - ((p >> 8) & 0xFF),
                             b = 30.0 - (p & 0xFF);
                EXPECT_NEAR(r / 245, g / 20, 0.05) << std::hex << p;
                EXPECT_NEAR(r / 245, b / 30, 0.05) << std::hex << p;
            }
        }
        SelectObject(dc, StockFont());
    }
}

TEST_F(Raster, OpaqueTextFillsItsCell) {
    Surface s(40, 20, kBack);
    Dc dc(s);
    Font font = CreateFontIndirectA(Spec("Arial", 8, FW_NORMAL, NONANTIALIASED_QUALITY));
    SelectObject(dc, font);
    SetBkColor(dc, kBlue);
    SetTextColor(dc, kRed);
    // SetBkMode returns the mode it replaces, so this line reads the initial mode.
    EXPECT_EQ(SetBkMode(dc, OPAQUE), OPAQUE) << "contexts start opaque";
    const Size extent = GetTextExtent(dc, "ab");
    TextOutA(dc, 3, 2, "ab");
    const Ink ink = InkOf(s, kBack);
    EXPECT_EQ(ink.left, 3);
    EXPECT_EQ(ink.top, 2);
    EXPECT_EQ(ink.right, 3 + extent.cx - 1);
    EXPECT_EQ(ink.bottom, 2 + extent.cy - 1);
    // The box alone could have gaps. As many ink pixels as its area means that no background pixel
    // is left in it.
    EXPECT_EQ(ink.count, extent.cx * extent.cy);
    SelectObject(dc, StockFont());
}

TEST_F(Raster, ExtentsAddUpAndTheDegreeSignIsOneByte) {
    Surface s(40, 30, kBack);
    Dc dc(s);
    Font font = CreateFontIndirectA(Spec("Courier New", 10, FW_BOLD, NONANTIALIASED_QUALITY));
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextMetric m;
    GetTextMetricsA(dc, &m);
    // Empty text has no width but keeps the height of a line.
    EXPECT_EQ(GetTextExtent(dc, ""), (Size{0, m.Height}));
    // The literal is split after the degree byte, because a hex escape takes in all hex digits
    // that follow and would swallow the 05. Five bytes must measure as five characters.
    EXPECT_EQ(GetTextExtent(dc,
                            "12\xB0"
                            "05")
                  .cx,
              5 * GetTextExtent(dc, "0").cx)
        << "monospaced";
    Size size;
    // A negative length is refused with false.
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "x", -1, &size));

    // The second argument selects the symbol mapping. The degree sign is the same in both, while
    // 0x80 becomes the euro sign and not the control character of that number.
    EXPECT_EQ(CharacterOf(0xB0, false), U'\u00B0');
    EXPECT_EQ(CharacterOf(0xB0, true), U'\u00B0');
    EXPECT_EQ(CharacterOf(0x80, false), U'\u20AC');
    // Drawn at (0, 0), so the ink coordinates can be compared with the ascent directly.
    TextOutA(dc, 0, 0, "\xB0");
    const Ink degree = InkOf(s, kBack);
    ASSERT_GT(degree.count, 4);
    EXPECT_LT(degree.bottom, m.Ascent / 2 + 2) << "a small ring high in the cell";
    EXPECT_LT(degree.right - degree.left, 7);
    SelectObject(dc, StockFont());
}

TEST_F(Raster, SymbolFontDrawsTheZodiacAtCodes94To105) {
    // The twelve codes map in order to U+2648 up to U+2653; outside symbol fonts code 94 stays a
    // caret.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(CharacterOf(94 + i, true), char32_t(0x2648 + i));
    EXPECT_EQ(CharacterOf(94, false), U'^');
    const auto drawn = [](const char* face, char code) {
        Surface s(30, 30, kBack);
        Dc dc(s);
        Font font = CreateFontIndirectA(Spec(face, 16.5f, FW_NORMAL, NONANTIALIASED_QUALITY));
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        // The length is passed because code is a single char without a terminating zero.
        TextOutA(dc, 2, 2, &code, 1);
        SelectObject(dc, StockFont());
        return s;
    };
    const Surface aries = drawn("WingDings", 94);
    // WingDings resolves to DejaVu Sans, so both pictures come from the same font. A difference
    // must come from the character mapping.
    EXPECT_NE(aries, drawn("DejaVu Sans", 94)) << "not a caret";
    EXPECT_GT(InkOf(aries, kBack).count, 30);
    for (int i = 1; i < 12; ++i) EXPECT_NE(drawn("WingDings", char(94 + i)), aries) << i;
}

TEST_F(Raster, RepeatedFontCreationFindsTheCachedFace) {
    const FontSpec spec = Spec("Arial", 6);
    Font first = CreateFontIndirectA(spec);
    const FontFace* face = first.Face();
    ASSERT_NE(face, nullptr);
    Font second = CreateFontIndirectA(spec);
    // Equal specs share one face, which is seen by comparing the pointers.
    EXPECT_EQ(second.Face(), face);
    // From here on the old face pointer must not be used. The fonts themselves stay valid, look
    // their face up again when asked, and must once more agree on one.
    ClearFontFaces();
    const FontFace* again = first.Face();
    ASSERT_NE(again, nullptr) << "a live font finds its face again";
    EXPECT_GT(again->Metric().Height, 0);
    EXPECT_EQ(second.Face(), again);
}

}  // namespace
}  // namespace zv
