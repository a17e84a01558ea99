// The positions table: per body its motion mark, glyph, position in the sign and the
// sign's glyph, over the window's backdrop.

#include "platform/raster.h"
#include "render/glyph_sheet.h"
#include "render/panels.h"
#include "render/wheel_layout.h"

namespace zv {

bool IsTruePoint(int body) {
    return body == BodyOfPoint(ChartPoint::TrueNode) || body == BodyOfPoint(ChartPoint::TrueLilith);
}

void DrawTrueMark(Dc& dc, int x, int y) {
    Pen pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    const Pen* old = SelectObject(dc, pen);
    MoveToEx(dc, x + 1, y, nullptr);  // the stem, with its foot turned right
    LineTo(dc, x + 1, y + 6);
    LineTo(dc, x + 4, y + 6);
    MoveToEx(dc, x, y + 2, nullptr);  // the bar
    LineTo(dc, x + 4, y + 2);
    SelectObject(dc, *old);
}

namespace {

void DrawRows(Dc& table, const FontSpec& posFont, const ChartResult& chart,
              const GlyphSheet& sheet) {
    SetBkMode(table, TRANSPARENT);
    Font font = CreateFontIndirectA(posFont);
    const Font* oldFont = SelectObject(table, font);
    const Dc symbols(sheet.Symbols);
    const Dc masks(sheet.Masks);
    const int cellSize = sheet.CellSize;
    const TableRows rows = TableRowsOf(chart.Points);
    const int textDown = rows.CellSize == 24 ? 5 : 2;  // the text in the middle of the row
    for (int row = 1; row <= rows.Count; ++row) {
        const int i = rows.Body[row];
        const BodyEntry& body = chart.Bodies[i];
        const int y = rows.Pitch * (row - 1) + 2;
        if (body.MotionMark[0] != ' ') TextOutA(table, 5, y + textDown, body.MotionMark.View());
        BlitGlyph(table, symbols, masks, static_cast<std::int16_t>(GlyphCellOf(i)), 15,
                  static_cast<std::int16_t>(y), cellSize);
        TextOutA(table, 40, y + textDown, body.PositionText.View());
        if (IsTruePoint(i)) DrawTrueMark(table, 34, y + 1);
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
