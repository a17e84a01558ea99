// Lines, shapes and paths of the raster layer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/raster.h"
#include "platform/raster_internal.h"

namespace zv {
namespace {

constexpr double kEpsilon = 1e-9;

bool Draws(const Pen& pen) {
    return pen.Style() != PS_NULL;
}
bool Fills(const Brush& brush) {
    return !brush.IsNull();
}

// The pixels a pen puts down around one pixel of its path: one for widths 0 and 1, else a
// round dot of the pen's width.
class PenTip {
  public:
    explicit PenTip(const Pen& pen) : width_(std::max(1, pen.Width())) {
        if (width_ == 1) return;
        const double centre = (width_ - 1) / 2.0;
        const double radius2 = width_ * width_ / 4.0;
        const int origin = (width_ - 1) / 2;
        for (int j = 0; j < width_; ++j)
            for (int i = 0; i < width_; ++i) {
                const double dx = i - centre, dy = j - centre;
                if (dx * dx + dy * dy <= radius2 + kEpsilon)
                    dots_.push_back({i - origin, j - origin});
            }
    }
    bool Wide() const { return width_ > 1; }
    int Reach() const { return width_; }  // no pixel of a dot is further from its centre

    void Put(Painter& painter, long long x, long long y, Pixel pixel) const {
        if (!Wide()) {
            painter.Plot(x, y, pixel);
            return;
        }
        for (const Offset& d : dots_) painter.Plot(x + d.dx, y + d.dy, pixel);
    }

    struct Offset {
        int dx, dy;
    };
    const std::vector<Offset>& Dots() const { return dots_; }

  private:
    int width_;
    std::vector<Offset> dots_;
};

Point Moved(Point p, int dx, int dy) {
    const auto clamp = [](long long v) {
        return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    return Point{clamp(static_cast<long long>(p.x) + dx), clamp(static_cast<long long>(p.y) + dy)};
}

Box Grown(const Box& box, int by) {
    return Box{box.Left - by, box.Top - by, box.Right + by, box.Bottom + by};
}

// A line with the context's pen; one-pixel lines leave out their end point, wide ones do not.
void StrokeLine(Painter& painter, const Pen& pen, const PenTip& tip, Point a, Point b) {
    if (!Draws(pen) || !painter.Active()) return;
    const Pixel pixel = ToPixel(pen.Color());
    if (!tip.Wide()) {
        LinePixels(a, b, false, painter.Bounds(),
                   [&](long long x, long long y) { painter.PlotInside(x, y, pixel); });
        return;
    }
    // A dot at every pixel of the path is the path moved by every offset of the dot.
    for (const PenTip::Offset& d : tip.Dots()) {
        LinePixels(Moved(a, d.dx, d.dy), Moved(b, d.dx, d.dy), true, painter.Bounds(),
                   [&](long long x, long long y) { painter.PlotInside(x, y, pixel); });
    }
}

// Fills the figures together, even-odd: a pixel is inside when a ray from its position crosses
// the outline an odd number of times. Points are pixel positions; an edge counts for the rows
// from its upper end up to, not including, its lower end, and a span takes the pixels from its
// left crossing up to, not including, its right one.
void FillEvenOdd(Painter& painter, const std::vector<std::vector<Point>>& figures, Pixel pixel) {
    if (!painter.Active()) return;
    struct Edge {
        double x0, y0, x1, y1;  // y0 < y1
    };
    std::vector<Edge> edges;
    long long top = 0, bottom = 0;
    bool any = false;
    for (const auto& figure : figures) {
        const std::size_t n = figure.size();
        if (n < 3) continue;
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = figure[i], b = figure[(i + 1) % n];
            if (a.y == b.y) continue;
            if (a.y < b.y)
                edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y)});
            else
                edges.push_back({double(b.x), double(b.y), double(a.x), double(a.y)});
            const long long lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            top = any ? std::min(top, lo) : lo;
            bottom = any ? std::max(bottom, hi) : hi;
            any = true;
        }
    }
    if (!any) return;
    top = std::max(top, painter.Bounds().Top);
    bottom = std::min(bottom, painter.Bounds().Bottom);
    std::vector<double> crossings;
    for (long long y = top; y < bottom; ++y) {
        crossings.clear();
        const double fy = static_cast<double>(y);
        for (const Edge& e : edges)
            if (fy >= e.y0 && fy < e.y1)
                crossings.push_back(e.x0 + (fy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double x0 = std::ceil(crossings[i] - kEpsilon);
            const double x1 = std::ceil(crossings[i + 1] - kEpsilon);
            const double lo = static_cast<double>(painter.Bounds().Left);
            const double hi = static_cast<double>(painter.Bounds().Right);
            painter.Span(y, static_cast<long long>(std::clamp(x0, lo, hi)),
                         static_cast<long long>(std::clamp(x1, lo, hi)), pixel);
        }
    }
}

void StrokeClosed(Painter& painter, const Pen& pen, const std::vector<Point>& figure) {
    if (figure.size() < 2) return;
    const PenTip tip(pen);
    for (std::size_t i = 0; i < figure.size(); ++i)
        StrokeLine(painter, pen, tip, figure[i], figure[(i + 1) % figure.size()]);
}

// A box with its corners in any order; false when it has no area.
bool Normalised(int left, int top, int right, int bottom, Box& box) {
    box = Box{std::min(left, right), std::min(top, bottom), std::max(left, right),
              std::max(top, bottom)};
    return !box.Empty();
}

// The rows of the ellipse inscribed in a box: a pixel belongs to it when its centre lies inside
// the ellipse through the box's edges; each row keeps at least its middle pixel (two for an even
// width), so the ellipse touches all four sides.
class EllipseRows {
  public:
    explicit EllipseRows(const Box& box)
        : box_(box),
          cx_((box.Left + box.Right) / 2.0),
          cy_((box.Top + box.Bottom) / 2.0),
          a_((box.Right - box.Left) / 2.0),
          b_((box.Bottom - box.Top) / 2.0) {}

    // Works out the rows first .. last - 1 at once, for the calls that follow.
    void Prepare(long long first, long long last) {
        first = std::max(first - 1, box_.Top);
        last = std::min(last + 1, box_.Bottom);
        cached_.clear();
        cacheTop_ = first;
        for (long long y = first; y < last; ++y) {
            long long l, r;
            Compute(y, l, r);
            cached_.push_back({l, r});
        }
    }

    // The span L..R (both included) of row y; false outside the box.
    bool Row(long long y, long long& left, long long& right) const {
        if (y < box_.Top || y >= box_.Bottom) return false;
        const long long i = y - cacheTop_;
        if (i >= 0 && i < static_cast<long long>(cached_.size())) {
            left = cached_[static_cast<std::size_t>(i)].first;
            right = cached_[static_cast<std::size_t>(i)].second;
            return true;
        }
        Compute(y, left, right);
        return true;
    }

  private:
    void Compute(long long y, long long& left, long long& right) const {
        const double v = (static_cast<double>(y) + 0.5 - cy_) / b_;
        const double half = a_ * std::sqrt(std::max(0.0, 1.0 - v * v));
        left = static_cast<long long>(std::ceil(cx_ - half - 0.5 - kEpsilon));
        right = static_cast<long long>(std::floor(cx_ + half - 0.5 + kEpsilon));
        if (left > right) {
            left = static_cast<long long>(std::floor(cx_ - 0.5));
            right = static_cast<long long>(std::ceil(cx_ - 0.5));
        }
        left = std::max(left, box_.Left);
        right = std::min(right, box_.Right - 1);
    }

  public:
    // The outline of row y: the pixels of the row that touch the outside on one of their four
    // sides. Calls visit(x0, x1) with half-open spans.
    template <class Visit>
    void Outline(long long y, Visit&& visit) const {
        long long l, r, lu, ru, ld, rd;
        if (!Row(y, l, r)) return;
        if (!Row(y - 1, lu, ru) || !Row(y + 1, ld, rd)) {
            visit(l, r + 1);
            return;
        }
        const long long il = std::max({l + 1, lu, ld}), ir = std::min({r - 1, ru, rd});
        if (il > ir) {
            visit(l, r + 1);
            return;
        }
        visit(l, il);
        visit(ir + 1, r + 1);
    }

    // The interior of row y (the row without its outline), half-open; false when empty.
    bool Interior(long long y, long long& x0, long long& x1) const {
        long long l, r, lu, ru, ld, rd;
        if (!Row(y, l, r) || !Row(y - 1, lu, ru) || !Row(y + 1, ld, rd)) return false;
        x0 = std::max({l + 1, lu, ld});
        x1 = std::min({r - 1, ru, rd}) + 1;
        return x1 > x0;
    }

    const Box& Bounds() const { return box_; }

  private:
    Box box_;
    double cx_, cy_, a_, b_;
    std::vector<std::pair<long long, long long>> cached_;
    long long cacheTop_ = 0;
};

// The rows to visit for a shape of box drawn into painter with a pen tip.
void VisibleRows(const Painter& painter, const Box& box, int reach, long long& top,
                 long long& bottom) {
    top = std::max(box.Top, painter.Bounds().Top - reach);
    bottom = std::min(box.Bottom, painter.Bounds().Bottom + reach);
}

void OutlineEllipse(Painter& painter, const Pen& pen, EllipseRows& rows, const double* fromAngle,
                    const double* sweep) {
    if (!Draws(pen) || !painter.Active()) return;
    const PenTip tip(pen);
    const Pixel pixel = ToPixel(pen.Color());
    const Box& box = rows.Bounds();
    const double pcx = (box.Left + box.Right - 1) / 2.0, pcy = (box.Top + box.Bottom - 1) / 2.0;
    const Box reach = Grown(painter.Bounds(), tip.Wide() ? tip.Reach() : 0);
    long long top, bottom;
    VisibleRows(painter, box, tip.Wide() ? tip.Reach() : 0, top, bottom);
    rows.Prepare(top, bottom);
    for (long long y = top; y < bottom; ++y) {
        rows.Outline(y, [&](long long x0, long long x1) {
            if (!fromAngle && !tip.Wide()) {
                painter.Span(y, x0, x1, pixel);
                return;
            }
            x0 = std::max(x0, reach.Left);
            x1 = std::min(x1, reach.Right);
            for (long long x = x0; x < x1; ++x) {
                if (fromAngle) {
                    const double angle = std::atan2(pcy - y, x - pcx);
                    double d = std::fmod(angle - *fromAngle, 2 * std::numbers::pi);
                    if (d < 0) d += 2 * std::numbers::pi;
                    if (d > *sweep + kEpsilon) continue;
                }
                tip.Put(painter, x, y, pixel);
            }
        });
    }
}

Point ScaledPoint(double x, double y) {
    return Point{
        static_cast<std::int32_t>(std::clamp(std::nearbyint(x), -2147483648.0, 2147483647.0)),
        static_cast<std::int32_t>(std::clamp(std::nearbyint(y), -2147483648.0, 2147483647.0))};
}

// The cubic Bezier segments from start through points, flattened into pixel positions (start
// excluded, every segment's end included).
std::vector<Point> FlattenBeziers(Point start, const Point* points, int count) {
    std::vector<Point> out;
    double x0 = start.x, y0 = start.y;
    Point last = start;
    for (int i = 0; i + 2 < count; i += 3) {
        const double x1 = points[i].x, y1 = points[i].y;
        const double x2 = points[i + 1].x, y2 = points[i + 1].y;
        const double x3 = points[i + 2].x, y3 = points[i + 2].y;
        const double length = std::hypot(x1 - x0, y1 - y0) + std::hypot(x2 - x1, y2 - y1) +
                              std::hypot(x3 - x2, y3 - y2);
        const int steps = static_cast<int>(std::clamp(std::ceil(length / 2), 1.0, 256.0));
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            const Point p = k == steps ? points[i + 2]
                                       : ScaledPoint(a * x0 + b * x1 + c * x2 + d * x3,
                                                     a * y0 + b * y1 + c * y2 + d * y3);
            if (p != last) out.push_back(p);
            last = p;
        }
        x0 = x3;
        y0 = y3;
    }
    return out;
}

// The figure that path drawing calls add to, started at the current position when none is open.
std::vector<Point>& OpenFigure(Dc& dc) {
    DcPath& path = DcAccess::PathOf(dc);
    if (!path.FigureOpen) {
        path.Figures.push_back({DcAccess::PositionOf(dc)});
        path.FigureOpen = true;
    }
    return path.Figures.back();
}

}  // namespace

bool MoveToEx(Dc& dc, int x, int y, Point* previous) {
    Point& position = DcAccess::PositionOf(dc);
    if (previous) *previous = position;
    position = Point{x, y};
    if (DcAccess::Recording(dc)) DcAccess::PathOf(dc).FigureOpen = false;
    return true;
}

Point GetCurrentPosition(const Dc& dc) {
    return DcAccess::PositionOf(dc);
}

bool LineTo(Dc& dc, int x, int y) {
    Point& position = DcAccess::PositionOf(dc);
    const Point end{x, y};
    if (DcAccess::Recording(dc)) {
        OpenFigure(dc).push_back(end);
    } else {
        Painter painter = DcAccess::PainterOf(dc);
        const Pen& pen = DcAccess::PenOf(dc);
        StrokeLine(painter, pen, PenTip(pen), position, end);
    }
    position = end;
    return true;
}

bool Polyline(Dc& dc, const Point* points, int count) {
    if (count < 0 || (count > 0 && !points)) return false;
    if (count < 2) return count == 0 || count == 1;
    if (DcAccess::Recording(dc)) {
        DcPath& path = DcAccess::PathOf(dc);
        path.Figures.emplace_back(points, points + count);
        path.FigureOpen = false;
        return true;
    }
    Painter painter = DcAccess::PainterOf(dc);
    const Pen& pen = DcAccess::PenOf(dc);
    const PenTip tip(pen);
    for (int i = 0; i + 1 < count; ++i) StrokeLine(painter, pen, tip, points[i], points[i + 1]);
    return true;
}

bool Polygon(Dc& dc, const Point* points, int count) {
    if (count < 0 || (count > 0 && !points)) return false;
    if (count < 2) return true;
    Painter painter = DcAccess::PainterOf(dc);
    const std::vector<std::vector<Point>> figure{std::vector<Point>(points, points + count)};
    const Brush& brush = DcAccess::BrushOf(dc);
    if (Fills(brush)) FillEvenOdd(painter, figure, ToPixel(brush.Color()));
    StrokeClosed(painter, DcAccess::PenOf(dc), figure[0]);
    return true;
}

bool Rectangle(Dc& dc, int left, int top, int right, int bottom) {
    Box box;
    if (!Normalised(left, top, right, bottom, box)) return true;
    Painter painter = DcAccess::PainterOf(dc);
    const Pen& pen = DcAccess::PenOf(dc);
    const Brush& brush = DcAccess::BrushOf(dc);
    if (!Draws(pen)) {
        if (Fills(brush)) painter.FillBox(box, ToPixel(brush.Color()));
        return true;
    }
    if (Fills(brush))
        painter.FillBox(Box{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1},
                        ToPixel(brush.Color()));
    const PenTip tip(pen);
    const Pixel pixel = ToPixel(pen.Color());
    if (!tip.Wide()) {
        painter.Span(box.Top, box.Left, box.Right, pixel);
        painter.Span(box.Bottom - 1, box.Left, box.Right, pixel);
        painter.FillBox(Box{box.Left, box.Top + 1, box.Left + 1, box.Bottom - 1}, pixel);
        painter.FillBox(Box{box.Right - 1, box.Top + 1, box.Right, box.Bottom - 1}, pixel);
        return true;
    }
    const auto x1 = static_cast<std::int32_t>(box.Right - 1);
    const auto y1 = static_cast<std::int32_t>(box.Bottom - 1);
    const auto x0 = static_cast<std::int32_t>(box.Left), y0 = static_cast<std::int32_t>(box.Top);
    StrokeClosed(painter, pen, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return true;
}

bool Ellipse(Dc& dc, int left, int top, int right, int bottom) {
    Box box;
    if (!Normalised(left, top, right, bottom, box)) return true;
    Painter painter = DcAccess::PainterOf(dc);
    if (!painter.Active()) return true;
    const Pen& pen = DcAccess::PenOf(dc);
    const Brush& brush = DcAccess::BrushOf(dc);
    EllipseRows rows(box);
    long long topRow, bottomRow;
    VisibleRows(painter, box, 0, topRow, bottomRow);
    rows.Prepare(topRow, bottomRow);
    if (Fills(brush)) {
        const Pixel pixel = ToPixel(brush.Color());
        for (long long y = topRow; y < bottomRow; ++y) {
            long long x0, x1;
            if (!Draws(pen)) {
                if (rows.Row(y, x0, x1)) painter.Span(y, x0, x1 + 1, pixel);
            } else if (rows.Interior(y, x0, x1)) {
                painter.Span(y, x0, x1, pixel);
            }
        }
    }
    OutlineEllipse(painter, pen, rows, nullptr, nullptr);
    return true;
}

bool Arc(Dc& dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd) {
    Box box;
    if (!Normalised(left, top, right, bottom, box)) return true;
    Painter painter = DcAccess::PainterOf(dc);
    EllipseRows rows(box);
    const double pcx = (box.Left + box.Right - 1) / 2.0, pcy = (box.Top + box.Bottom - 1) / 2.0;
    const double from = std::atan2(pcy - yStart, xStart - pcx);
    const double to = std::atan2(pcy - yEnd, xEnd - pcx);
    double sweep = std::fmod(to - from, 2 * std::numbers::pi);
    if (sweep < 0) sweep += 2 * std::numbers::pi;
    const bool whole = (xStart == xEnd && yStart == yEnd) || sweep < kEpsilon;
    if (whole)
        OutlineEllipse(painter, DcAccess::PenOf(dc), rows, nullptr, nullptr);
    else
        OutlineEllipse(painter, DcAccess::PenOf(dc), rows, &from, &sweep);
    return true;
}

bool SetPixelV(Dc& dc, int x, int y, ColorRef color) {
    Painter painter = DcAccess::PainterOf(dc);
    if (!painter.Active() || !DcAccess::TargetOf(dc).Contains(x, y)) return false;
    painter.Plot(x, y, ToPixel(color));
    return true;
}

bool BeginPath(Dc& dc) {
    DcPath& path = DcAccess::PathOf(dc);
    path.Figures.clear();
    path.Recording = true;
    path.Ended = false;
    path.FigureOpen = false;
    return true;
}

bool EndPath(Dc& dc) {
    if (!DcAccess::Recording(dc)) return false;
    DcPath& path = DcAccess::PathOf(dc);
    path.Recording = false;
    path.Ended = true;
    return true;
}

bool PolyBezierTo(Dc& dc, const Point* points, int count) {
    if (count < 0 || count % 3 != 0 || (count > 0 && !points)) return false;
    if (count == 0) return true;
    Point& position = DcAccess::PositionOf(dc);
    const std::vector<Point> flat = FlattenBeziers(position, points, count);
    if (DcAccess::Recording(dc)) {
        std::vector<Point>& figure = OpenFigure(dc);
        figure.insert(figure.end(), flat.begin(), flat.end());
    } else {
        Painter painter = DcAccess::PainterOf(dc);
        const Pen& pen = DcAccess::PenOf(dc);
        const PenTip tip(pen);
        Point from = position;
        for (const Point& p : flat) {
            StrokeLine(painter, pen, tip, from, p);
            from = p;
        }
    }
    position = points[count - 1];
    return true;
}

namespace {
// Fills and or strokes the ended path of dc, then discards it. Filling closes every figure;
// stroking alone follows the figures as they were drawn.
bool FinishPath(Dc& dc, bool fill, bool stroke) {
    DcPath& path = DcAccess::PathOf(dc);
    if (!path.Ended) return false;
    Painter painter = DcAccess::PainterOf(dc);
    const Brush& brush = DcAccess::BrushOf(dc);
    if (fill && Fills(brush)) FillEvenOdd(painter, path.Figures, ToPixel(brush.Color()));
    const Pen& pen = DcAccess::PenOf(dc);
    if (stroke && fill) {
        for (const auto& figure : path.Figures) StrokeClosed(painter, pen, figure);
    } else if (stroke) {
        const PenTip tip(pen);
        for (const auto& figure : path.Figures)
            for (std::size_t i = 0; i + 1 < figure.size(); ++i)
                StrokeLine(painter, pen, tip, figure[i], figure[i + 1]);
    }
    path.Figures.clear();
    path.Ended = false;
    return true;
}
}  // namespace

bool StrokeAndFillPath(Dc& dc) {
    return FinishPath(dc, true, true);
}
bool StrokePath(Dc& dc) {
    return FinishPath(dc, false, true);
}
bool FillPath(Dc& dc) {
    return FinishPath(dc, true, false);
}

}  // namespace zv
