// The positions table: per body its motion mark, glyph, position in the sign and the
// sign's glyph, over the window's backdrop.

#include "platform/raster.h"
#include "render/glyph_sheet.h"
#include "render/panels.h"

namespace zv {

void DrawPositions(Surface& picture, int left, int top, int width, int height,
                   const FontSpec& posFont, const ChartResult& chart, const PanelSources& sources) {
    if (!sources.WindowImage || !sources.Sheet) return;
    Dc target(picture);
    Dc memory = CreateCompatibleDC(&target);
    Bitmap bitmap = CreateCompatibleBitmap(target, width, height);
    Bitmap* oldBitmap = SelectObject(memory, bitmap);
    SetBkMode(memory, TRANSPARENT);
    BitBlt(memory, 0, 0, width, height, *sources.WindowImage, left, top, SRCCOPY);
    Font font = CreateFontIndirectA(posFont);
    const Font* oldFont = SelectObject(memory, font);

    const Dc symbols(sources.Sheet->Symbols);
    const Dc masks(sources.Sheet->Masks);
    const int cellSize = sources.Sheet->CellSize;
    for (int i = 1; i <= kBodyCount; ++i) {
        const BodyEntry& body = chart.Bodies[i];
        const int y = 25 * (i - 1) + 2;
        if (body.MotionMark[0] != ' ') TextOutA(memory, 5, y + 5, body.MotionMark.View());
        BlitGlyph(memory, symbols, masks, static_cast<std::int16_t>(i + 11), 15,
                  static_cast<std::int16_t>(y), cellSize);
        TextOutA(memory, 40, y + 5, body.PositionText.View());
        // A sign outside the twelve has no glyph; the cell stays empty.
        if (body.Sign >= 1 && body.Sign <= 12) {
            BlitGlyph(memory, symbols, masks, static_cast<std::int16_t>(body.Sign - 1), 82,
                      static_cast<std::int16_t>(y), cellSize);
        }
    }

    SelectObject(memory, *oldFont);
    BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, *oldBitmap);
}

}  // namespace zv
