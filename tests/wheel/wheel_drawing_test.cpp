// The wheel, the positions table and the backdrop as pixels: probes at known places of a
// drawing over a plain background, and no raster object left alive afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "chart/aspects.h"
#include "data/reference.h"
#include "ephemeris/angles.h"
#include "output/chart_scene.h"
#include "platform/colorref.h"
#include "platform/raster.h"
#include "render/glyph_sheet.h"
#include "render/palette.h"
#include "render/panels.h"
#include "render/wheel_layout.h"
#include "tests/support/chart_input.h"

namespace zv {
namespace {

const Pixel kBlack = MakePixel(0, 0, 0);
const Pixel kPlain = MakePixel(230, 230, 230);  // a window background no drawing uses

class WheelDrawing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        data_ = new ReferenceData;
        ASSERT_TRUE(LoadReferenceData(ZV_ASSETS_DIR, *data_));
        sheet_ = new GlyphSheet;
        SetupGlyphSheet(*sheet_, data_->Glyphs, kCellSize);
    }
    static void TearDownTestSuite() {
        delete sheet_;
        delete data_;
    }

    void SetUp() override {
        options_ = RadixOptionsOf(DisplayOptions{});
        Surface fontHolder(1, 1);
        MakeFontSpec(fontHolder, options_.Font, "Arial", 6, false, false);
        window_.Resize(kRadixLeft + kRadixSize, kWindowHeight, kPlain);
        // Bodies spread over the zodiac, far from each other and from any aspect.
        for (int i = 1; i <= kBodyCount; ++i) {
            chart_.Bodies[i].Longitude = Normalize360(27.3 * i + 0.7 * i * i);
            chart_.Bodies[i].MotionMark = " ";
        }
        chart_.Bodies[kAscendant].Longitude = 5;
        chart_.Bodies[kMC].Longitude = 285;
        for (int k = 1; k <= kHouseCount; ++k) {
            chart_.Houses[k].OppositeLongitude = Normalize360(5 + 180 + 30 * (k - 1));
        }
    }

    Surface Draw() {
        Surface picture(kRadixSize, kRadixSize);
        std::vector<AspectMatch> matches;
        const AspectSet set = DefaultAspectSet(data_->Astro);
        FindAspects(chart_, set, matches);
        std::vector<AspectLine> lines;
        for (const AspectMatch& m : matches) {
            lines.push_back({chart_.Bodies[m.i].Longitude, chart_.Bodies[m.j].Longitude,
                             set.Kinds[m.Kind].Colour});
        }
        DrawRadix(picture, kRadixLeft, 0, options_, chart_, lines, Sources());
        return picture;
    }
    PanelSources Sources() const { return {&window_, sheet_, &data_->Astro}; }

    // Whether a black pixel lies within one pixel of p.
    static bool BlackNear(const Surface& s, WheelPoint p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (s.At(Round32(p.x) + dx, Round32(p.y) + dy) == kBlack) return true;
        return false;
    }

    // The share of a cell's mask pixels that show the cell's symbol at corner (x, y).
    static double GlyphMatch(const Surface& s, int cell, int x, int y) {
        const Point origin = CellOrigin(cell, kCellSize);
        int mask = 0, same = 0;
        for (int my = 0; my < kCellSize; ++my) {
            for (int mx = 0; mx < kCellSize; ++mx) {
                if (sheet_->Masks.At(origin.x + mx, origin.y + my) != kBlack) continue;
                ++mask;
                same += s.At(x + mx, y + my) == sheet_->Symbols.At(origin.x + mx, origin.y + my);
            }
        }
        return mask == 0 ? 0 : static_cast<double>(same) / mask;
    }

    static ReferenceData* data_;
    static GlyphSheet* sheet_;
    RadixOptions options_;
    Surface window_;
    ChartResult chart_;
};
ReferenceData* WheelDrawing::data_ = nullptr;
GlyphSheet* WheelDrawing::sheet_ = nullptr;

TEST_F(WheelDrawing, RingsLieOnTheirRadii) {
    const Surface s = Draw();
    const WheelGeometry g = MakeWheelGeometry(options_, chart_);
    for (const double r : {g.R, g.R78, g.R75, g.R25}) {
        for (const double theta : {7.0, 100.0, 222.0, 333.0}) {
            EXPECT_TRUE(BlackNear(s, g.P(r, theta))) << "r " << r << " at " << theta;
        }
    }
    // Between the rings, away from lines, the background shows through.
    EXPECT_EQ(s.At(165 + 60, 165), kPlain);
    EXPECT_EQ(s.At(2, 2), kPlain);
}

TEST_F(WheelDrawing, FirstSignBoundaryOneDegreePastTheSign) {
    options_.FixedZodiac = true;  // rot 180: the first boundary at theta 181
    const Surface s = Draw();
    const WheelGeometry g = MakeWheelGeometry(options_, chart_);
    for (double r = g.R78 + 3; r < g.R - 3; r += 4) {
        EXPECT_TRUE(BlackNear(s, g.P(r, 181))) << r;
        EXPECT_FALSE(BlackNear(s, g.P(r, 178))) << r;  // the boundary is not at 0 of Aries
    }
}

TEST_F(WheelDrawing, GlyphsSitWhereTheirLongitudesPutThem) {
    const WheelGeometry g = MakeWheelGeometry(options_, chart_);
    options_.ShowAspects = false;
    {
        const Surface s = Draw();
        // The Ascendant's glyph is centred at radius 132, one degree past the left.
        const WheelPoint asc = g.P(132, chart_.Bodies[kAscendant].Longitude + 181 + g.rot);
        EXPECT_GT(GlyphMatch(s, kAscendant + 11, Round16(asc.x - 12), Round16(asc.y - 12)), 0.9);
        // A body at the base radius.
        const WheelPoint sun = g.P(100.8, chart_.Bodies[kSun].Longitude + 181 + g.rot);
        EXPECT_GT(GlyphMatch(s, kSun + 11, Round16(sun.x - 12), Round16(sun.y - 12)), 0.9);
    }
    {
        options_.FixedZodiac = true;  // Aries centred at theta 15, right of the centre
        options_.ShowAscMc = false;
        const Surface s = Draw();
        const WheelGeometry fixed = MakeWheelGeometry(options_, chart_);
        const WheelPoint aries = fixed.P(fixed.Rm, 15);
        EXPECT_GT(GlyphMatch(s, 0, Round16(aries.x - 12), Round16(aries.y - 12)), 0.95);
        EXPECT_GT(aries.x, 165 + 130);
    }
}

TEST_F(WheelDrawing, HouseLayerInItsThreeCombinations) {
    const WheelGeometry g = MakeWheelGeometry(options_, chart_);
    const double e = g.R78 + 7;
    // The letter "A" stands at (cx - 2, cy - 5) + E (cos, sin) of the Ascendant's theta.
    const double theta = chart_.Houses[1].OppositeLongitude + g.rot;
    const int ax = Round32((g.cx - 2) + e * std::cos(theta * DegToRad));
    const int ay = Round32((g.cy - 5) + e * std::sin((theta - 180) * DegToRad));
    const auto inkAtLetter = [&](const Surface& s) {
        int ink = 0;
        for (int y = ay; y < ay + 8; ++y)
            for (int x = ax; x < ax + 6; ++x) ink += s.At(x, y) != kPlain;
        return ink;
    };
    // A cusp line (house 3, width 1) half-way between R25 and R75.
    const WheelPoint cusp =
        g.P((g.R25 + g.R75) / 2, chart_.Houses[3].OppositeLongitude + g.rot + 1);

    options_.ShowAspects = false;
    options_.ShowHouses = true;
    options_.ShowAscMc = false;
    const Surface letters = Draw();
    EXPECT_GT(inkAtLetter(letters), 3);
    EXPECT_TRUE(BlackNear(letters, cusp));

    options_.ShowAscMc = true;
    const Surface withAngles = Draw();
    EXPECT_TRUE(BlackNear(withAngles, cusp));
    EXPECT_NE(withAngles, letters);

    options_.ShowHouses = false;
    options_.ShowAscMc = false;
    const Surface none = Draw();
    EXPECT_EQ(inkAtLetter(none), 0);
    EXPECT_FALSE(BlackNear(none, cusp));
}

// The wheel's text is 6-point black: blended with the background it would show as grey.
// House numbers, angle letters and motion marks paint whole black pixels, and the wheel
// holds no colour but the background's, the glyphs' and the lines'.
TEST_F(WheelDrawing, TextIsWholeBlackPixels) {
    chart_.Bodies[3].MotionMark = "R";
    chart_.Bodies[6].MotionMark = "D";
    options_.ShowHouses = true;
    std::set<Pixel> allowed{kPlain, kBlack};
    for (int y = 0; y < sheet_->Symbols.Height(); ++y)
        for (int x = 0; x < sheet_->Symbols.Width(); ++x) allowed.insert(sheet_->Symbols.At(x, y));
    for (const ColorRef c : ThePalette().AspectColors) allowed.insert(ToPixel(c));

    const WheelGeometry g = MakeWheelGeometry(options_, chart_);
    for (const bool ascMc : {false, true}) {  // with the angle letters and without
        SCOPED_TRACE(ascMc);
        options_.ShowAscMc = ascMc;
        const Surface s = Draw();
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                ASSERT_TRUE(allowed.count(s.At(x, y)))
                    << "blended colour " << std::hex << s.At(x, y) << std::dec << " at " << x << ","
                    << y;
        // Each house number has ink of its own about its anchor, clear of its cusp line.
        for (int h = 1; h <= kHouseCount; ++h) {
            const WheelPoint a = g.P(g.R25 + 7, chart_.Houses[h].OppositeLongitude + g.rot + 11);
            int ink = 0;
            for (int y = Round32(a.y) - 3; y <= Round32(a.y) + 3; ++y)
                for (int x = Round32(a.x) - 3; x <= Round32(a.x) + 3; ++x)
                    ink += s.At(x, y) == kBlack;
            EXPECT_GE(ink, 5) << "house " << h;
        }
    }
}

// Luminance contrast of two colours, 1 (none) to 21 (black on white).
double Contrast(Pixel a, Pixel b) {
    const auto luminance = [](Pixel p) {
        const auto channel = [](unsigned v) {
            const double c = v / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel((p >> 16) & 0xFF) + 0.7152 * channel((p >> 8) & 0xFF) +
               0.0722 * channel(p & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The opposition is what a user looks for first; in the yellow of aspect colour 5 it all but
// vanished into the grey backdrop (1.03:1). The full moon of 25 January 2024 puts the Sun and
// the Moon opposite each other.
TEST_F(WheelDrawing, OppositionLineStandsOutFromTheBackdrop) {
    ComputeChart(data_->Astro.Elements, testing::InputAt(25, 1, 2024, 18.54, 1, 2.4f, 51.05f),
                 chart_);
    ASSERT_NEAR(Normalize360(chart_.Bodies[kMoon].Longitude - chart_.Bodies[kSun].Longitude), 180,
                1);
    const Surface s = Draw();
    const WheelGeometry g = MakeWheelGeometry(options_, chart_);
    const WheelPoint sun = g.P(g.R25, chart_.Bodies[kSun].Longitude + 181 + g.rot);
    const WheelPoint moon = g.P(g.R25, chart_.Bodies[kMoon].Longitude + 181 + g.rot);
    // A quarter of the way along the line: clear of the ring and of the axes through the centre.
    const WheelPoint probe{sun.x + (moon.x - sun.x) / 4, sun.y + (moon.y - sun.y) / 4};
    Pixel line = kPlain;
    for (int dy = -1; dy <= 1 && line == kPlain; ++dy)
        for (int dx = -1; dx <= 1 && line == kPlain; ++dx)
            line = s.At(Round32(probe.x) + dx, Round32(probe.y) + dy);
    EXPECT_EQ(line, ToPixel(RGB(0, 0, 196))) << std::hex << line;
    EXPECT_GE(Contrast(line, MakePixel(192, 192, 192)), 4.5) << std::hex << line;
}

TEST_F(WheelDrawing, DrawingsLeaveNoRasterObjectAlive) {
    const int before = RasterObjectsAlive();
    options_.ShowHouses = true;
    chart_.Bodies[3].MotionMark = "R";
    Draw();
    Surface table(kPositionsWidth, kPositionsHeight);
    FontSpec posFont;
    MakeFontSpec(table, posFont, "Courier New", 10, true, false);
    DrawPositions(table, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight, posFont, chart_,
                  Sources());
    Surface window(kWindowWidth, kWindowHeight), tile(128, 128);
    DrawBackdrop(window, tile, 5);
    EXPECT_EQ(RasterObjectsAlive(), before);
}

TEST_F(WheelDrawing, TableShowsTheBackdropBetweenItsEntries) {
    Surface table(kPositionsWidth, kPositionsHeight);
    FontSpec posFont;
    MakeFontSpec(table, posFont, "Courier New", 10, true, false);
    chart_.Bodies[2].Sign = 40;  // a sign outside the twelve draws no glyph
    for (int i = 1; i <= kBodyCount; ++i) {
        if (i != 2) chart_.Bodies[i].Sign = static_cast<std::int16_t>((i % 12) + 1);
        chart_.Bodies[i].PositionText =
            "12\xB0"
            "34";
    }
    DrawPositions(table, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight, posFont, chart_,
                  Sources());
    EXPECT_EQ(table.At(1, 1), kPlain);
    EXPECT_EQ(table.At(108, 328), kPlain);
    // Row 2's sign cell stays background; row 1's shows Taurus.
    int ink2 = 0, ink1 = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            ink1 += table.At(82 + x, 2 + y) != kPlain;
            ink2 += table.At(82 + x, 27 + y) != kPlain;
        }
    }
    EXPECT_GT(ink1, 20);
    EXPECT_EQ(ink2, 0);
}

// The scene says which rows of the table a drawing may have changed; every pixel row outside
// them is as it was, so that a window may show only those.
TEST_F(WheelDrawing, SceneNamesTheTableRowsThatChanged) {
    ChartScene scene(*data_, 3);
    for (int i = 1; i <= kBodyCount; ++i) {
        chart_.Bodies[i].Sign = static_cast<std::int16_t>((i % 12) + 1);
        chart_.Bodies[i].PositionText =
            "12\xB0"
            "34";
    }
    const ChartScene::RowSpan first = scene.DrawPositions(chart_);
    EXPECT_EQ(first.Top, 0);
    EXPECT_EQ(first.Bottom, kPositionsHeight);
    const Surface before = scene.Positions();
    const ChartScene::RowSpan again = scene.DrawPositions(chart_);
    EXPECT_EQ(again.Top, again.Bottom);
    // The Moon (row 2) a minute on and Saturn (row 7) retrograde.
    chart_.Bodies[kMoon].PositionText =
        "12\xB0"
        "35";
    chart_.Bodies[7].MotionMark = "R";
    const ChartScene::RowSpan changed = scene.DrawPositions(chart_);
    EXPECT_LE(changed.Top, 25 + 2);
    EXPECT_GE(changed.Bottom, 25 * 7 + 2);
    EXPECT_LT(changed.Bottom - changed.Top, kPositionsHeight);
    const Surface& after = scene.Positions();
    int differing = 0;
    for (int y = 0; y < kPositionsHeight; ++y) {
        for (int x = 0; x < kPositionsWidth; ++x) {
            if (after.At(x, y) == before.At(x, y)) continue;
            ++differing;
            EXPECT_TRUE(y >= changed.Top && y < changed.Bottom) << "row " << y;
        }
    }
    EXPECT_GT(differing, 0);
}

TEST(Backdrop, SpecksTilingAndTitle) {
    Surface window(kWindowWidth, kWindowHeight), tile;
    DrawBackdrop(window, tile, 1234);
    ASSERT_EQ(tile.Width(), 128);
    const Pixel grey = MakePixel(192, 192, 192), dark = MakePixel(128, 128, 128),
                white = MakePixel(255, 255, 255);
    int darkCount = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const Pixel p = tile.At(x, y);
            ASSERT_TRUE(p == grey || p == dark || p == white) << x << "," << y;
            if (p == dark) {
                ++darkCount;
                EXPECT_TRUE(x >= 1 && y >= 1);
                // Its white partner, unless it falls off the tile or a later speck covers it.
                const Pixel partner = tile.At(x + 1, y + 1);
                EXPECT_TRUE(x == 127 || y == 127 || partner == white || partner == dark);
            }
            if (p == white) {
                EXPECT_TRUE(x >= 2 && y >= 2);
                const Pixel owner = tile.At(x - 1, y - 1);
                EXPECT_TRUE(owner == dark || owner == white);
            }
        }
    }
    EXPECT_LE(darkCount, 151);
    EXPECT_GE(darkCount, 130);  // a few collide
    // The window is the tile repeated from (0, 0), but for the title.
    for (int y = 0; y < kWindowHeight; ++y) {
        for (int x = 0; x < kWindowWidth; ++x) {
            if (x < 160 && y < 60) continue;
            ASSERT_EQ(window.At(x, y), tile.At(x % 128, y % 128)) << x << "," << y;
        }
    }
    // The engraved title: black edges up-left, white edges down-right of the grey face.
    int black = 0, whiteTitle = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 160; ++x) {
            black += window.At(x, y) == MakePixel(0, 0, 0);
            whiteTitle += window.At(x, y) == white && tile.At(x % 128, y % 128) != white;
        }
    }
    EXPECT_GT(black, 20);
    EXPECT_GT(whiteTitle, 20);
    // The same seed draws the same backdrop; another seed other specks.
    Surface again(kWindowWidth, kWindowHeight), tile2, other(kWindowWidth, kWindowHeight), tile3;
    DrawBackdrop(again, tile2, 1234);
    DrawBackdrop(other, tile3, 99);
    EXPECT_EQ(again, window);
    EXPECT_NE(tile3, tile);
}

}  // namespace
}  // namespace zv
