// The positions table: per body its motion mark, glyph, position in the sign and the
// sign's glyph, over the window's backdrop.

#include "platform/raster.h"
#include "render/glyph_sheet.h"
#include "render/panels.h"

namespace zv {

namespace {

void DrawRows(Dc& table, const FontSpec& posFont, const ChartResult& chart,
              const GlyphSheet& sheet) {
    SetBkMode(table, TRANSPARENT);
    Font font = CreateFontIndirectA(posFont);
    const Font* oldFont = SelectObject(table, font);
    const Dc symbols(sheet.Symbols);
    const Dc masks(sheet.Masks);
    const int cellSize = sheet.CellSize;
    for (int i = 1; i <= kBodyCount; ++i) {
        const BodyEntry& body = chart.Bodies[i];
        const int y = 25 * (i - 1) + 2;
        if (body.MotionMark[0] != ' ') TextOutA(table, 5, y + 5, body.MotionMark.View());
        BlitGlyph(table, symbols, masks, static_cast<std::int16_t>(i + 11), 15,
                  static_cast<std::int16_t>(y), cellSize);
        TextOutA(table, 40, y + 5, body.PositionText.View());
        // A sign outside the twelve has no glyph; the cell stays empty.
        if (body.Sign >= 1 && body.Sign <= 12) {
            BlitGlyph(table, symbols, masks, static_cast<std::int16_t>(body.Sign - 1), 82,
                      static_cast<std::int16_t>(y), cellSize);
        }
    }
    SelectObject(table, *oldFont);
}

}  // namespace

void DrawPositions(Surface& picture, int left, int top, int width, int height,
                   const FontSpec& posFont, const ChartResult& chart, const PanelSources& sources) {
    if (!sources.WindowImage || !sources.Sheet) return;
    const Surface& window = *sources.WindowImage;
    if (picture.Width() == width && picture.Height() == height) {
        // Black where the window's image does not reach, as a new bitmap would be.
        if (left < 0 || top < 0 || left + width > window.Width() || top + height > window.Height())
            picture.Fill(0);
        BlitSurface(picture, 0, 0, width, height, window, left, top, SRCCOPY);
        Dc table(picture);
        DrawRows(table, posFont, chart, *sources.Sheet);
        return;
    }
    Dc target(picture);
    Dc memory = CreateCompatibleDC(&target);
    Bitmap bitmap = CreateCompatibleBitmap(target, width, height);
    Bitmap* oldBitmap = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, window, left, top, SRCCOPY);
    DrawRows(memory, posFont, chart, *sources.Sheet);
    BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, *oldBitmap);
}

}  // namespace zv
