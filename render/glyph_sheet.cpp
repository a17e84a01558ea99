#include "render/glyph_sheet.h"

#include <algorithm>
#include <cmath>

#include "platform/png.h"
#include "platform/printable.h"
#include "render/fonts.h"
#include "render/palette.h"

namespace zv {
namespace {

constexpr Pixel kSheetBack = MakePixel(192, 192, 192);

// Shadow colours of the sign groups (sign index mod 4): fire, earth, air, water.
constexpr int kShadowPalette[4] = {14, 15, 0, 11};
// Horizontal nudge of each sign within its cell: Gemini, Libra and Aquarius sit centred.
constexpr int kSignAdjustment[12] = {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1};
constexpr int kFirstSignCode = 94;

int Nearest(double value) {
    return static_cast<int>(std::nearbyint(value));
}

void FillCell(Dc& cell, int size, ColorRef color) {
    Pen pen = CreatePen(PS_SOLID, 0, color);
    const Pen* oldPen = SelectObject(cell, pen);
    Brush brush = CreateSolidBrush(color);
    const Brush* oldBrush = SelectObject(cell, brush);
    Rectangle(cell, 0, 0, size, size);
    SelectObject(cell, *oldBrush);
    SelectObject(cell, *oldPen);
}

// Cells 0 to 33 of one sheet; MaskMode says which.
void DrawSheetCells(Surface& surface, const GlyphSheet& sheet, const GlyphTable& glyphs) {
    Dc dc(surface);
    const int size = sheet.CellSize;
    for (int n = 0; n < kSignCells + kVectorCells; ++n) {
        const Point corner = CellOrigin(n, size);
        if (n < kSignCells) {
            DrawSignGlyph(dc, n, Nearest(size / 2.0 + corner.x), Nearest(size / 2.0 + corner.y),
                          size, sheet.SignFont);
        } else {
            DrawVectorGlyph(dc, corner.x, corner.y, size, size, glyphs.Glyphs[n - kSignCells]);
        }
    }
}

// The move along one axis that brings ink spanning first..last (cell pixels) inside
// 1..size - 2, so that a pixel of air stays between the glyph and its neighbours; ink too long
// for that is centred.
int Inward(int first, int last, int size) {
    const int lo = 1, hi = size - 2;
    if (last - first > hi - lo) return (lo + hi - first - last) / 2;
    if (first < lo) return lo - first;
    if (last > hi) return hi - last;
    return 0;
}

// How far the two copies of a sign drawn at (x, y) of its cell must move to keep inside it.
// The zodiac font's signs differ in size (Virgo's tail reaches below the others), so the
// drawing is measured rather than its text extent.
Point SignInward(const FontSpec& spec, char code, int x, int y, int size) {
    const int pad = size;
    Surface scratch(size + 2 * pad, size + 2 * pad, MakePixel(255, 255, 255));
    int left = scratch.Width(), top = scratch.Height(), right = -1, bottom = -1;
    {
        Dc dc(scratch);
        Font font = CreateFontIndirectA(spec);
        const Font* oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutA(dc, x + pad, y + pad, &code, 1);
        TextOutA(dc, x - 1 + pad, y - 1 + pad, &code, 1);
        SelectObject(dc, *oldFont);
    }
    for (int py = 0; py < scratch.Height(); ++py)
        for (int px = 0; px < scratch.Width(); ++px)
            if (scratch.At(px, py) != MakePixel(255, 255, 255)) {
                left = std::min(left, px - pad);
                right = std::max(right, px - pad);
                top = std::min(top, py - pad);
                bottom = std::max(bottom, py - pad);
            }
    if (right < 0) return Point{0, 0};  // nothing drawn
    return Point{Inward(left, right, size), Inward(top, bottom, size)};
}

}  // namespace

Point CellOrigin(int cell, int cellSize) {
    const int column = cell % kSheetColumns;
    const int row = static_cast<int>(std::floor(static_cast<float>(cell) / kSheetColumns));
    return Point{column * (cellSize + 1), row * (cellSize + 1)};
}

float SignFontPoints(int cellSize) {
    return static_cast<float>(cellSize * 22 / 32.0);
}

void SetupGlyphSheet(GlyphSheet& sheet, const GlyphTable& glyphs, int size) {
    if (size < 1 || size > kMaxCellSize) {
        sheet.CellSize = 0;
        sheet.Symbols.Resize(0, 0);
        sheet.Masks.Resize(0, 0);
        return;
    }
    sheet.CellSize = size;
    sheet.Symbols.Resize((size + 1) * kSheetColumns, (size + 1) * kSheetRows, kSheetBack);
    sheet.Masks.Resize((size + 1) * kSheetColumns, (size + 1) * kSheetRows, kSheetBack);
    DrawGlyphSheet(sheet, glyphs);
}

void DrawGlyphSheet(GlyphSheet& sheet, const GlyphTable& glyphs) {
    MakeFontSpec(sheet.Symbols, sheet.SignFont, "WingDings", SignFontPoints(sheet.CellSize), false,
                 false);
    DrawSheetCells(sheet.Symbols, sheet, glyphs);
    MaskModeScope mask;
    DrawSheetCells(sheet.Masks, sheet, glyphs);
}

void DrawSignGlyph(Dc& target, int sign, int centreX, int centreY, int size,
                   const FontSpec& signFont) {
    if (sign < 0 || sign >= kSignCells || size < 1) return;
    const int half = Nearest(size / 2.0);
    Dc cell = CreateCompatibleDC(&target);
    Bitmap bitmap = CreateCompatibleBitmap(target, size, size);
    Bitmap* oldBitmap = SelectObject(cell, bitmap);
    FillCell(cell, size, MaskMode ? PaletteColor(15) : ThePalette().GlyphColors[13]);
    SetBkMode(cell, TRANSPARENT);

    // Whole pixels only, so that the mask is exactly what the sign paints.
    FontSpec spec = signFont;
    spec.Quality = NONANTIALIASED_QUALITY;
    Font font = CreateFontIndirectA(spec);
    const Font* oldFont = SelectObject(cell, font);

    const char code = static_cast<char>(kFirstSignCode + sign);
    Size extent;
    GetTextExtentPoint32A(cell, &code, 1, &extent);
    SetTextColor(cell, RGB(0, 0, 0));
    if (!MaskMode) SetTextColor(cell, PaletteColor(kShadowPalette[sign % 4]));
    int x = Nearest(half - extent.cx / 2.0 + kSignAdjustment[sign]);
    int y = Nearest(half - extent.cy / 2.0);
    const Point inward = SignInward(spec, code, x, y, size);
    x += inward.x;
    y += inward.y;
    TextOutA(cell, x, y, &code, 1);
    if (!MaskMode)
        SetTextColor(cell, static_cast<ColorRef>(ThePalette().ElementColors[sign % 4 + 1]));
    TextOutA(cell, x - 1, y - 1, &code, 1);
    SelectObject(cell, *oldFont);

    BitBlt(target, centreX - half, centreY - half, size, size, cell, 0, 0, SRCCOPY);
    SelectObject(cell, *oldBitmap);
}

// The three copies of the masked blit (symbols xor, masks and, symbols xor) in one pass.
void BlitGlyph(Dc& destination, const Dc& symbols, const Dc& masks, int cell, int x, int y,
               int cellSize) {
    if (cell < 0 || cell >= kSheetCells || cellSize < 1) return;
    const Point source = CellOrigin(cell, cellSize);
    MaskedBlit(destination, x, y, cellSize, cellSize, symbols.Target(), masks.Target(), source.x,
               source.y);
}

void BlitGlyph(Dc& destination, const GlyphSheet& sheet, int cell, int x, int y) {
    if (cell < 0 || cell >= kSheetCells || sheet.CellSize < 1) return;
    const Point source = CellOrigin(cell, sheet.CellSize);
    MaskedBlit(destination, x, y, sheet.CellSize, sheet.CellSize, sheet.Symbols, sheet.Masks,
               source.x, source.y);
}

Result<void> WriteSheetPng(const GlyphSheet& sheet, const std::string& path) {
    if (sheet.CellSize < 1 || sheet.Symbols.Width() == 0) {
        return Fail(Printable(path) + ": the glyph sheet has not been drawn");
    }
    const int width = sheet.Symbols.Width(), height = sheet.Symbols.Height();
    Surface both(width, height * 2, kSheetBack);
    BlitSurface(both, 0, 0, width, height, sheet.Symbols, 0, 0, SRCCOPY);
    BlitSurface(both, 0, height, width, height, sheet.Masks, 0, 0, SRCCOPY);
    return WritePng(both, path);
}

}  // namespace zv
