#pragma once
// The vector glyphs of symbols.dat drawn into square cells, in their colours or as masks.

#include <cstdint>

#include "data/symbols.h"
#include "platform/raster.h"

namespace zv {

// True (-1) while the mask sheet is drawn: the background turns white and every stroke black.
extern std::int16_t MaskMode;

// Sets MaskMode for one scope and clears it at the end.
class MaskModeScope {
  public:
    MaskModeScope() { MaskMode = -1; }
    ~MaskModeScope() { MaskMode = 0; }
    MaskModeScope(const MaskModeScope&) = delete;
    MaskModeScope& operator=(const MaskModeScope&) = delete;
};

// A design coordinate (64 units across the cell) as a pixel offset: coordinate x scale, taken
// to the nearest integer with halves to even (12 x 0.375 = 4.5 gives 4).
int DesignToPixel(std::int32_t coordinate, float scale);

// Draws glyph into the width x height cell of target whose top-left pixel is (x, y): the cell
// background (light grey, white in mask mode) and then the strokes in order, composed in a
// private bitmap and copied in one piece. The current position starts at the cell's corner and
// runs on from stroke to stroke. A StrokeCount of 0 or less gives the bare background.
void DrawVectorGlyph(Dc& target, int x, int y, int width, int height, const SymbolGlyph& glyph);

// Draws one stroke into dc with the pen and fill of its colour (black in mask mode), its design
// points scaled by the pixels per unit. Points a kind uses beyond PointCount count as (0, 0); a
// kind outside 1..7, or a colour outside 0..15, draws nothing.
void DrawGlyphStroke(Dc& dc, const GlyphStroke& stroke, float scaleX, float scaleY);

}  // namespace zv
