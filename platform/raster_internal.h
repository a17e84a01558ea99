#pragma once
// What the parts of the raster layer share: access to a context's state and the one clipped
// pixel writer that every primitive goes through. Not for use outside platform/.

#include <cstdint>
#include <vector>

#include "platform/raster.h"

namespace zv {

// A rectangle of pixels, right and bottom excluded, wide enough for any sum of two ints.
struct Box {
    long long Left = 0;
    long long Top = 0;
    long long Right = 0;
    long long Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
};

// Cuts box down to its part inside bounds; false when nothing is left. Every primitive of the
// layer clips through this routine.
inline bool ClipBox(Box& box, const Box& bounds) {
    if (box.Left < bounds.Left) box.Left = bounds.Left;
    if (box.Top < bounds.Top) box.Top = bounds.Top;
    if (box.Right > bounds.Right) box.Right = bounds.Right;
    if (box.Bottom > bounds.Bottom) box.Bottom = bounds.Bottom;
    return !box.Empty();
}

// Writes pixels of one surface, clipped to it; a null surface (a read-only context) takes
// nothing.
class Painter {
  public:
    explicit Painter(Surface* surface);
    const Box& Bounds() const { return bounds_; }
    bool Active() const { return surface_ != nullptr; }

    // A pixel known to lie inside the surface.
    void PlotInside(long long x, long long y, Pixel pixel) {
        surface_->Row(static_cast<int>(y))[x] = pixel;
    }
    void Plot(long long x, long long y, Pixel pixel) {
        if (x >= bounds_.Left && x < bounds_.Right && y >= bounds_.Top && y < bounds_.Bottom)
            surface_->Row(static_cast<int>(y))[x] = pixel;
    }
    // Pixels x0 .. x1 - 1 of row y.
    void Span(long long y, long long x0, long long x1, Pixel pixel) {
        Box box{x0, y, x1, y + 1};
        if (!ClipBox(box, bounds_)) return;
        Pixel* row = surface_->Row(static_cast<int>(y));
        for (long long x = box.Left; x < box.Right; ++x) row[x] = pixel;
    }
    void FillBox(Box box, Pixel pixel);
    // A coverage image (255 full, 0 none) of width x rows with its top-left at (x, y); partial
    // coverage blends the colour with what is below.
    void Cover(long long x, long long y, int width, int rows, const std::uint8_t* coverage,
               Pixel pixel);

  private:
    Surface* surface_;
    Box bounds_;
};

// The figures of a path: each a list of points, closed when the path is stroked or filled.
struct DcPath {
    bool Recording = false;
    bool Ended = false;
    std::vector<std::vector<Point>> Figures;
    bool FigureOpen = false;  // the last figure takes further points
};

struct DcAccess {
    static Painter PainterOf(Dc& dc) { return Painter(dc.readOnly_ ? nullptr : dc.target_); }
    static Surface& TargetOf(const Dc& dc) { return *dc.target_; }
    static bool ReadOnly(const Dc& dc) { return dc.readOnly_; }
    static const Pen& PenOf(const Dc& dc) { return *dc.pen_; }
    static const Brush& BrushOf(const Dc& dc) { return *dc.brush_; }
    static const Font& FontOf(const Dc& dc) { return *dc.font_; }
    static Point& PositionOf(Dc& dc) { return dc.position_; }
    static Point PositionOf(const Dc& dc) { return dc.position_; }
    static int& BkModeOf(Dc& dc) { return dc.bkMode_; }
    static ColorRef& BkColorOf(Dc& dc) { return dc.bkColor_; }
    static ColorRef& TextColorOf(Dc& dc) { return dc.textColor_; }
    static int BkModeOf(const Dc& dc) { return dc.bkMode_; }
    static ColorRef BkColorOf(const Dc& dc) { return dc.bkColor_; }
    static ColorRef TextColorOf(const Dc& dc) { return dc.textColor_; }
    // The path of the context, made on first use.
    static DcPath& PathOf(Dc& dc);
    // Recording a path: drawing calls add to it instead of painting.
    static bool Recording(const Dc& dc) { return dc.path_ && dc.path_->Recording; }

    static const Pen*& PenSlot(Dc& dc) { return dc.pen_; }
    static const Brush*& BrushSlot(Dc& dc) { return dc.brush_; }
    static const Font*& FontSlot(Dc& dc) { return dc.font_; }
    static Bitmap*& BitmapSlot(Dc& dc) { return dc.bitmap_; }
    static Surface*& TargetSlot(Dc& dc) { return dc.target_; }

    static int& Selections(const RasterObject& object) { return object.selections_; }
    static Bitmap& StockBitmap();
    static Dc* FirstContext();
    static Dc* NextContext(Dc* dc) { return dc->next_; }
    static void ReplaceEverywhere(const RasterObject& object);
};

// The pixels of a one-pixel line from a to b, b excluded unless includeEnd; a line from b to a
// covers the same pixels. Calls plot(x, y) only for pixels inside clip, which it works out
// before stepping.
template <class Plot>
void LinePixels(Point a, Point b, bool includeEnd, const Box& clip, Plot&& plot);

}  // namespace zv

#include "platform/raster_line.inl"
