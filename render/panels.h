#pragma once
// The window's two chart panels, the wheel and the positions table, and the backdrop
// they are drawn over. Each drawing starts from one copy of what lies under it and draws
// over that.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/astro.h"
#include "ephemeris/chart.h"
#include "platform/font_record.h"
#include "platform/raster.h"
#include "platform/surface.h"
#include "render/glyph_sheet.h"

namespace zv {

// What the panels draw from besides the chart.
struct PanelSources {
    const Surface* WindowImage = nullptr;  // the window's kept image: the panels' background
    const GlyphSheet* Sheet = nullptr;
    const AstroData* Astro = nullptr;       // body and sign names
    const GlyphSheet* RingSheet = nullptr;  // the bi-wheel's smaller glyphs (kRingCellSize)
};

// The wheel's display settings.
struct RadixOptions {
    std::int32_t OriginX = 0;  // where the finished wheel goes in its picture
    std::int32_t OriginY = 0;
    std::int32_t Width = 0;  // wheel bitmap, pixels
    std::int32_t Height = 0;
    bool ShowHouses = false;   // house lines and numbers
    bool ShowAspects = false;  // aspect lines
    bool ShowAscMc = false;    // Ascendant and MC glyphs and axes
    bool FixedZodiac = false;  // 0 degrees of the first sign on the right, not the Ascendant left
    bool VariantRadii = true;  // close bodies moved inwards; false: one common radius
    FontSpec Font;             // every text of the wheel
};

// One aspect line: a chord of the wheel's inner circle between two longitudes (degrees), in
// one of the aspect colours (1..7, Palette::AspectColors).
struct AspectLine {
    double From = 0;
    double To = 0;
    std::int8_t Colour = 1;
};

// The wheel into picture, which lies at (left, top) of the window's kept image, with the
// aspect lines given (drawn in their order, when the options show aspects).
void DrawRadix(Surface& picture, int left, int top, const RadixOptions& options,
               const ChartResult& chart, std::span<const AspectLine> aspects,
               const PanelSources& sources);

// The same drawing in two parts, for a wheel drawn again and again. The base is what never
// moves: the window's kept image under the wheel (at left, top) and the four rings, and with a
// fixed zodiac the zodiac band too; base takes the wheel's size (Width x Height). It holds for
// every chart drawn with the same size and FixedZodiac. DrawRadixOver then copies the base into
// picture (which takes its size) and draws the rest straight into it: the same pixels as
// DrawRadix with the origin at (0, 0), with one copy and no bitmap of its own.
void DrawRadixBase(Surface& base, int left, int top, const RadixOptions& options,
                   const PanelSources& sources);
void DrawRadixOver(Surface& picture, const Surface& base, const RadixOptions& options,
                   const ChartResult& chart, std::span<const AspectLine> aspects,
                   const PanelSources& sources);

// The bi-wheel (render/wheel_layout.h): the birth chart (inner) on the inner ring with its
// houses and axes as the options show them, the moving chart (outer) on the outer ring, and
// the contact lines given between the two (when the options show aspects). The zodiac turns
// with the birth chart's Ascendant unless it is fixed; the outer ring shows its Ascendant and
// MC among its bodies when the options show them. Its glyphs are the RingSheet's.
//
// The base holds everything but the outer ring and the lines: it holds for every moving chart
// drawn over the same birth chart, size and options; DrawBiWheelOver copies it into picture
// and draws the rest.
void DrawBiWheelBase(Surface& base, int left, int top, const RadixOptions& options,
                     const ChartResult& inner, const PanelSources& sources);
void DrawBiWheelOver(Surface& picture, const Surface& base, const RadixOptions& options,
                     const ChartResult& inner, const ChartResult& outer,
                     std::span<const AspectLine> contacts, const PanelSources& sources);
void DrawBiWheel(Surface& picture, int left, int top, const RadixOptions& options,
                 const ChartResult& inner, const ChartResult& outer,
                 std::span<const AspectLine> contacts, const PanelSources& sources);

// The table of the 13 bodies and the chart's points into picture (width x height), at
// (left, top) of the window, in rows as TableRowsOf lays them out (render/wheel_layout.h;
// the sheet's cells are the rows' size). A picture of that size is drawn straight into,
// over one copy of the window's image; another gets the table in its top-left corner.
void DrawPositions(Surface& picture, int left, int top, int width, int height,
                   const FontSpec& posFont, const ChartResult& chart, const PanelSources& sources);

// The mark of a true point (the true node, the true Lilith) beside its mean twin: a small
// black "t", 4 x 7 pixels from (x, y), drawn with the context's pen in black.
void DrawTrueMark(Dc& dc, int x, int y);
bool IsTruePoint(int body);

// The body (1..13, or a point's index) of the row under a pointer at y pixels within the
// table of a chart with these points, or 0 for none.
int HoverRow(double y, PointSet points = 0);

// The hover sentence of a body or point the chart holds (Latin-1 text: the degree sign is
// one byte).
std::string HoverSentence(const ChartResult& chart, const AstroData& astro, int row);

// The speckled backdrop and the engraved title, into the window's kept image; tile is
// the 128 x 128 speck tile. The same seed gives the same specks.
void DrawBackdrop(Surface& windowImage, Surface& tile, std::uint32_t seed);

// Sets the surface's font and records the font actually chosen in spec.
void MakeFontSpec(Surface& surface, FontSpec& spec, std::string_view face, float size, bool bold,
                  bool italic);

}  // namespace zv
