/*
 * Scales the strokes of a glyph from a 64-unit design square to a cell of any size and paints them
 * in order. DrawVectorGlyph fills a private bitmap with the background, passes the strokes one by
 * one to DrawGlyphStroke, and copies the result to the target. The strokes share that bitmap's
 * current position, so their order matters, and MaskMode picks the colours in both functions.
 */
#include "render/vector_glyph.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/palette.h"

namespace zv {

// Must stay the same through one glyph, since the background and then each stroke read it anew.
std::int16_t MaskMode = 0;

int DesignToPixel(std::int32_t coordinate, float scale) {
    const double pixel =
        std::nearbyint(static_cast<double>(coordinate) * static_cast<double>(scale));
    // Clamped while still a double, since converting an out-of-range value to int is undefined:
    // 2000000000 at scale 2 gives 2147483647.
    return static_cast<int>(std::clamp(pixel, -2147483648.0, 2147483647.0));
}

void DrawGlyphStroke(Dc& dc, const GlyphStroke& stroke, float scaleX, float scaleY) {
    // Zeroed, because points 0 and 1 are read below whatever the count is.
    std::array<Point, kMaxPoints> points{};
    const int count = std::clamp(stroke.PointCount, 0, kMaxPoints);
    for (int k = 0; k < count; ++k)
        points[k] = Point{DesignToPixel(stroke.Points[k].X, scaleX),
                          DesignToPixel(stroke.Points[k].Y, scaleY)};

    const bool known = stroke.Color >= 0 && stroke.Color < kGlyphColorCount;
    // The range test comes before the lookup, so a colour outside the table is not used as an
    // index.
    const ColorRef color =
        MaskMode || !known ? RGB(0, 0, 0) : ThePalette().GlyphColors[stroke.Color];
    Pen pen = CreatePen(PS_SOLID, 0, color);
    const Pen* oldPen = SelectObject(dc, pen);
    Brush brush = CreateSolidBrush(color);
    const Brush* oldBrush = SelectObject(dc, brush);

    const Point p0 = points[0], p1 = points[1];
    if (known) {
        switch (stroke.Kind) {
            case 1:
                MoveToEx(dc, p0.x, p0.y, nullptr);
                break;
            case 2:
                LineTo(dc, p0.x, p0.y);
                break;
            case 3:
                Polyline(dc, points.data(), count);
                break;
            case 4:
                BeginPath(dc);
                PolyBezierTo(dc, points.data(), count);
                EndPath(dc);
                StrokeAndFillPath(dc);
                break;
            case 5:
                Polygon(dc, points.data(), count);
                break;
            case 6:
                Ellipse(dc, p0.x, p0.y, p1.x, p1.y);
                break;
            case 7:
                Rectangle(dc, p0.x, p0.y, p1.x, p1.y);
                break;
            default:
                break;
        }
    }

    SelectObject(dc, *oldBrush);
    SelectObject(dc, *oldPen);
}

void DrawVectorGlyph(Dc& target, int x, int y, int width, int height, const SymbolGlyph& glyph) {
    const auto scaleX = static_cast<float>(width / 64.0);
    const auto scaleY = static_cast<float>(height / 64.0);
    Dc cell = CreateCompatibleDC(&target);
    Bitmap bitmap = CreateCompatibleBitmap(target, width, height);
    Bitmap* oldBitmap = SelectObject(cell, bitmap);

    const ColorRef background = MaskMode ? PaletteColor(15) : ThePalette().GlyphColors[13];
    {
        // Pen and brush share the colour, so the rectangle shows no border.
        Pen pen = CreatePen(PS_SOLID, 0, background);
        const Pen* oldPen = SelectObject(cell, pen);
        Brush brush = CreateSolidBrush(background);
        const Brush* oldBrush = SelectObject(cell, brush);
        Rectangle(cell, 0, 0, width, height);
        SelectObject(cell, *oldBrush);
        SelectObject(cell, *oldPen);
    }
    const int strokes = std::clamp(glyph.StrokeCount, 0, kMaxStrokes);
    for (int j = 0; j < strokes; ++j) DrawGlyphStroke(cell, glyph.Strokes[j], scaleX, scaleY);

    BitBlt(target, x, y, width, height, cell, 0, 0, SRCCOPY);
    // The old bitmap goes back first: bitmap, declared after cell, is destroyed before it.
    SelectObject(cell, *oldBitmap);
}

}  // namespace zv
