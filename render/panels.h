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
#include "platform/surface.h"
#include "render/glyph_sheet.h"

namespace zv {

// What the panels draw from besides the chart.
struct PanelSources {
    const Surface* WindowImage = nullptr;  // the window's kept image: the panels' background
    const GlyphSheet* Sheet = nullptr;
    const AstroData* Astro = nullptr;  // body and sign names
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
// one of the aspect colours (1..6, Palette::AspectColors).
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

// The table of the 13 bodies into picture (width x height), at (left, top) of the window. A
// picture of that size is drawn straight into, over one copy of the window's image; another
// gets the table in its top-left corner.
void DrawPositions(Surface& picture, int left, int top, int width, int height,
                   const FontSpec& posFont, const ChartResult& chart, const PanelSources& sources);

// The row 1..13 under a pointer at y pixels within the table, or 0 for none.
int HoverRow(double y);

// The hover sentence of a row 1..13 (Latin-1 text: the degree sign is one byte).
std::string HoverSentence(const ChartResult& chart, const AstroData& astro, int row);

// The speckled backdrop and the engraved title, into the window's kept image; tile is
// the 128 x 128 speck tile. The same seed gives the same specks.
void DrawBackdrop(Surface& windowImage, Surface& tile, std::uint32_t seed);

// Sets the surface's font and records the font actually chosen in spec.
void MakeFontSpec(Surface& surface, FontSpec& spec, std::string_view face, float size, bool bold,
                  bool italic);

}  // namespace zv
