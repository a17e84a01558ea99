#pragma once
// The glyph sheet: every sign and body glyph drawn once into cells of two surfaces,
// the symbols in colour and their masks black on white, for the masked copy.

#include "data/symbols.h"
#include "platform/font_spec.h"
#include "platform/surface.h"

namespace zv {

inline constexpr int kCellSize = 24;

struct GlyphSheet {
    int CellSize = 0;
    Surface Symbols;  // the glyphs in their colours on light grey
    Surface Masks;    // the same glyphs black on white
    FontSpec SignFont;
};

// Draws both sheets: cells 0..11 the zodiac signs, 12..33 the vector glyphs 0..21.
void SetupGlyphSheet(GlyphSheet& sheet, const GlyphTable& glyphs, int size);

}  // namespace zv
