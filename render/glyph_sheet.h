#pragma once
// The glyph sheet: every sign and body glyph drawn once into cells of two surfaces, the
// symbols in colour and their masks black on white, for the masked copy.
//
// Cells: 0 to 11 the zodiac signs Aries to Pisces (cell = sign number - 1), 12 to 24 the
// symbols of bodies 1 to 13 (cell = body number + 11), 25 to 33 the further glyphs of
// symbols.dat, 34 to 39 empty. Cell n lies in column n mod 10 and row n div 10, its top-left
// pixel at ((CellSize + 1) x column, (CellSize + 1) x row), with a line of the light grey
// background between cells: 250 x 100 pixels for CellSize 24.
//
// Placing a glyph: BlitGlyph(memory, sheet, cell, x, y) over any drawing changes exactly the
// pixels of the glyph's mask and leaves every other pixel as it was.

#include <string>

#include "base/result.h"
#include "data/symbols.h"
#include "platform/font_record.h"
#include "platform/raster.h"
#include "platform/surface.h"
#include "render/vector_glyph.h"

namespace zv {

inline constexpr int kCellSize = 24;
inline constexpr int kSheetColumns = 10;
inline constexpr int kSheetRows = 4;
inline constexpr int kSheetCells = kSheetColumns * kSheetRows;
inline constexpr int kSignCells = 12;     // cells 0..11
inline constexpr int kVectorCells = 22;   // cells 12..33: glyph entries 0..21
inline constexpr int kMaxCellSize = 256;  // larger cell sizes leave the sheet empty

struct GlyphSheet {
    int CellSize = 0;
    Surface Symbols;  // the glyphs in their colours on light grey
    Surface Masks;    // the same glyphs black on white
    FontSpec SignFont;
};

// The top-left pixel of a cell.
Point CellOrigin(int cell, int cellSize);

// The point size of the sign font for a cell size: cellSize x 22 / 32 (16.5 for 24), an em of
// 22/24 of the cell at 96 dpi.
float SignFontPoints(int cellSize);

// Sizes both sheets for cells of size pixels (1 to kMaxCellSize), clears them to light grey and
// draws them. Another size leaves the sheet empty (CellSize 0), so that nothing is blitted.
void SetupGlyphSheet(GlyphSheet& sheet, const GlyphTable& glyphs, int size);

// Records SignFont ("WingDings" at SignFontPoints, through MakeFontSpec on the symbol sheet),
// then draws cells 0 to 33 into the symbol sheet and again, in mask mode, into the mask sheet.
void DrawGlyphSheet(GlyphSheet& sheet, const GlyphTable& glyphs);

// Draws sign 0..11 centred on (centreX, centreY) of target in a size x size cell: a shadow copy
// (yellow, white, black or light cyan by sign group) and one pixel up and left of it the sign in
// its group colour; in mask mode both copies black on white. Text is drawn without
// anti-aliasing, so the mask holds exactly the painted pixels. A sign whose two copies would
// reach the cell's edge moves inwards, so that a pixel of air stays on every side.
void DrawSignGlyph(Dc& target, int sign, int centreX, int centreY, int size,
                   const FontSpec& signFont);

// The masked copy of a cell to (x, y) of destination: symbols xor, masks and, symbols xor (done
// in one pass), which leaves destination as it was where the mask is white and puts the symbol
// where it is black. symbols and masks are contexts of the two sheets of cells of cellSize pixels.
// A cell outside 0..39 draws nothing.
void BlitGlyph(Dc& destination, const Dc& symbols, const Dc& masks, int cell, int x, int y,
               int cellSize);
void BlitGlyph(Dc& destination, const GlyphSheet& sheet, int cell, int x, int y);

// Writes the symbol sheet and, under it, the mask sheet as one PNG (atomically).
Result<void> WriteSheetPng(const GlyphSheet& sheet, const std::string& path);

}  // namespace zv
