#pragma once
// The vector glyphs of symbols.dat, on a 64 x 64 design grid per cell.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/load_error.h"
#include "ephemeris/fixed_text.h"

namespace zv {

inline constexpr int kMaxGlyphs = 31;
inline constexpr int kMaxStrokes = 11;
inline constexpr int kMaxPoints = 51;
inline constexpr int kGlyphColorCount = 16;

struct GlyphPoint {
    std::int32_t X = 0;  // design units, 0..64 across the cell, right
    std::int32_t Y = 0;  // design units, down
};

struct GlyphStroke {
    std::int32_t Kind = 0;   // 1 move, 2 line, 3 polyline, 4 Bezier figure, 5 polygon,
                             // 6 ellipse, 7 rectangle; others draw nothing
    std::int32_t Color = 0;  // index into the glyph colours, 0..15
    std::int32_t PointCount = 0;
    std::array<GlyphPoint, kMaxPoints> Points{};
};

struct SymbolGlyph {
    FixedText<25> Name;
    std::int32_t StrokeCount = 0;
    std::array<GlyphStroke, kMaxStrokes> Strokes{};
};

// Entry k of 0..12 is the symbol of body k + 1; 13..21 further glyphs; 22..30 kept only.
struct GlyphTable {
    std::array<SymbolGlyph, kMaxGlyphs> Glyphs{};
    std::int32_t GlyphCount = 0;
};

// Reads folder/symbols.dat. On failure out is left untouched and the error says why.
Loaded LoadSymbolData(const std::string& folder, GlyphTable& out);

class ItemReader;
// The same from an open reader; folder only names the file in the error.
Loaded LoadSymbolItems(ItemReader& in, const std::string& folder, GlyphTable& out);

}  // namespace zv
