// The chart wheel: rings, zodiac band, bodies, houses, axes and aspect lines over the window's
// backdrop. What never moves (the backdrop under the wheel and its four rings, with a fixed
// zodiac the whole band) is drawn once into a base; each drawing copies the base into the
// picture and draws the rest straight into it.

#include <cmath>

#include "ephemeris/angles.h"
#include "platform/raster.h"
#include "render/glyph_sheet.h"
#include "render/palette.h"
#include "render/panels.h"
#include "render/wheel_layout.h"

namespace zv {
namespace {

// Everything the layers share during one drawing.
struct WheelCanvas {
    Dc& memory;
    const Dc& symbols;
    const Dc& masks;
    const WheelGeometry& g;
    int cellSize;

    void MoveTo(WheelPoint p) { MoveToEx(memory, Round32(p.x), Round32(p.y), nullptr); }
    void LineTo(WheelPoint p) { zv::LineTo(memory, Round32(p.x), Round32(p.y)); }
    void Line(WheelPoint from, WheelPoint to) {
        MoveTo(from);
        LineTo(to);
    }
    void Glyph(int cell, double x, double y) {
        BlitGlyph(memory, symbols, masks, static_cast<std::int16_t>(cell), Round16(x), Round16(y),
                  cellSize);
    }
};

// The four rings: the outer one, the zodiac band's and the ticks' inner edges, the circle of
// the aspect lines. They depend on the wheel's size alone.
void DrawRings(Dc& dc, const WheelGeometry& g) {
    for (const double r : {g.R, g.R78, g.R75, g.R25}) {
        Arc(dc, Round32(g.cx - r), Round32(g.cy - r), Round32(g.cx + r), Round32(g.cy + r), 0, 0, 0,
            0);
    }
}

// The sign boundaries, degree ticks and sign glyphs, which turn with the wheel unless the
// zodiac is fixed.
void DrawZodiacMarks(WheelCanvas& c) {
    const WheelGeometry& g = c.g;
    // Boundaries and ticks lie one degree past the start of each sign and each tenth degree.
    for (int a = 1; a <= 360; a += 30) c.Line(g.P(g.R78, a + g.rot), g.P(g.R, a + g.rot));
    for (int a = 1; a <= 360; a += 10) c.Line(g.P(g.R75, a + g.rot), g.P(g.R78, a + g.rot));
    const double half = c.cellSize / 2.0;
    for (int s = 0; s < 12; ++s) {
        const WheelPoint p = g.P(g.Rm, 30 * s + 195 + g.rot);
        c.Glyph(s, p.x - half, p.y - half);
    }
}

void DrawBodies(WheelCanvas& c, const RadixOptions& options, const ChartResult& chart) {
    const WheelGeometry& g = c.g;
    const auto radii = BodyGlyphRadii(options, chart, g, c.cellSize);
    const double half = c.cellSize / 2.0;
    const WheelBodies bodies = WheelBodiesOf(options, chart);
    for (int n = 0; n < bodies.Count; ++n) {
        const int i = bodies.Index[n];
        const BodyEntry& body = chart.Bodies[i];
        const double theta = body.Longitude + 181 + g.rot;
        const double x = (g.cx - half) + radii[i] * std::cos(theta * DegToRad);
        const double y = (g.cy - half) + radii[i] * std::sin((theta - 180) * DegToRad);
        c.Glyph(GlyphCellOf(i), x, y);
        if (body.MotionMark[0] != ' ') {
            const char mark = body.MotionMark[0];
            TextOutA(c.memory, Round32(x - 5), Round32(y + c.cellSize / 3.0), &mark, 1);
        }
        // The true node and the true Lilith beside their mean twins: a small t above right.
        if (IsTruePoint(i)) DrawTrueMark(c.memory, Round32(x + c.cellSize - 3), Round32(y - 4));
        c.Line(g.P(g.R75, theta), g.P(g.R75 - 6, theta));
    }
}

void DrawHouses(WheelCanvas& c, const RadixOptions& options, const ChartResult& chart,
                const HouseRing& ring) {
    if (!options.ShowAscMc) {
        for (const AngleLetter& l : AngleLettersOf(c.g, chart))
            TextOutA(c.memory, Round32(l.At.x), Round32(l.At.y), &l.Letter, 1);
    }
    const auto marks = HouseMarksOf(c.g, ring, chart);
    for (int h = 1; h <= kHouseCount; ++h) {
        const HouseMark& mark = marks[h];
        Pen pen = CreatePen(PS_SOLID, mark.Width, RGB(0, 0, 0));
        const Pen* old = SelectObject(c.memory, pen);
        c.Line(mark.From, mark.To);
        const std::string number = std::to_string(h);
        Size size;
        GetTextExtentPoint32A(c.memory, number.data(), static_cast<int>(number.size()), &size);
        TextOutA(c.memory, Round32(mark.Number.x - size.cx / 2.0),
                 Round32(mark.Number.y - size.cy / 2.0), number.data(),
                 static_cast<int>(number.size()));
        SelectObject(c.memory, *old);
    }
}

void DrawAxes(WheelCanvas& c, const ChartResult& chart) {
    const WheelGeometry& g = c.g;
    const double asc = chart.Bodies[kAscendant].Longitude + g.rot + 1;
    c.Line(g.P(g.R75, asc), g.P(g.R75, asc - 180));
    const double mc = chart.Bodies[kMC].Longitude + 181 + g.rot;
    c.Line(g.P(g.R75, mc), g.P(g.R75, mc - 180));
}

void DrawAspects(WheelCanvas& c, std::span<const AspectLine> aspects) {
    const WheelGeometry& g = c.g;
    const Palette& palette = ThePalette();
    for (const AspectLine& line : aspects) {
        const int colour = line.Colour >= 1 && line.Colour <= kAspectColours ? line.Colour : 1;
        Pen pen = CreatePen(PS_SOLID, 0, palette.AspectColors[colour]);
        const Pen* old = SelectObject(c.memory, pen);
        c.Line(g.P(g.R25, line.From + 181 + g.rot), g.P(g.R25, line.To + 181 + g.rot));
        SelectObject(c.memory, *old);
    }
}

// ---- The bi-wheel

void DrawBiWheelRings(Dc& dc, const WheelGeometry& g, const BiWheelRadii& r) {
    for (const double radius : {g.R, g.R78, g.R75, r.Divider, r.Aspects}) {
        Arc(dc, Round32(g.cx - radius), Round32(g.cy - radius), Round32(g.cx + radius),
            Round32(g.cy + radius), 0, 0, 0, 0);
    }
}

// One ring's glyphs: a tick inwards from edge at each body's own angle, a leader from it to a
// glyph moved along the ring, the glyph, its motion mark after it along the ring and a true
// point's t before it.
void DrawRing(WheelCanvas& c, const ChartResult& chart, const RingPlacement& ring, double edge) {
    const WheelGeometry& g = c.g;
    const double half = c.cellSize / 2.0;
    for (int n = 0; n < ring.Count; ++n) {
        const int i = ring.Body[static_cast<std::size_t>(n)];
        const auto k = static_cast<std::size_t>(i);
        const double own = ring.Own[k];
        const double theta = ring.Theta[k];
        c.Line(g.P(edge, own), g.P(edge - kRingTick, own));
        const double moved = std::remainder(theta - own, 360.0);
        if (std::fabs(moved) > 0.5) {
            c.Line(g.P(edge - kRingTick, own), g.P(ring.Radius + half, theta));
        }
        const WheelPoint centre = g.P(ring.Radius, theta);
        c.Glyph(GlyphCellOf(i), centre.x - half, centre.y - half);
        // Along the ring, the way theta grows: (-sin, -cos) on the screen; the marks' 5 pixels
        // hug the glyph.
        const double along = half + 3;
        const double ax = along * std::sin(theta * DegToRad);
        const double ay = along * std::cos(theta * DegToRad);
        const char mark = chart.Bodies[k].MotionMark[0];
        if (mark != ' ') {
            TextOutA(c.memory, Round32(centre.x - ax - 2.5), Round32(centre.y - ay - 4), &mark, 1);
        }
        // The t's 5 x 7 pixels centred as far before the glyph.
        if (IsTruePoint(i))
            DrawTrueMark(c.memory, Round32(centre.x + ax - 2), Round32(centre.y + ay - 3));
    }
}

// Text of the wheel in whole pixels: anti-aliased, its thin 6-point strokes come out as grey
// smudges over the backdrop instead of black.
FontSpec WheelFont(const RadixOptions& options) {
    FontSpec font = options.Font;
    font.Quality = NONANTIALIASED_QUALITY;
    return font;
}

// Any ChartResult gives the geometry of the rings and of a fixed zodiac: only the Ascendant of
// a turning zodiac reads the chart.
const ChartResult& NoChart() {
    static const ChartResult none{};
    return none;
}

}  // namespace

void DrawRadixBase(Surface& base, int left, int top, const RadixOptions& options,
                   const PanelSources& sources) {
    base.Resize(options.Width, options.Height);  // black where the backdrop does not reach
    if (!sources.WindowImage || !sources.Sheet) return;
    BlitSurface(base, 0, 0, options.Width, options.Height, *sources.WindowImage, left, top,
                SRCCOPY);
    Dc dc(base);
    const WheelGeometry g = MakeWheelGeometry(options, NoChart());
    DrawRings(dc, g);
    if (options.FixedZodiac) {
        const Dc symbols(sources.Sheet->Symbols);
        const Dc masks(sources.Sheet->Masks);
        WheelCanvas canvas{dc, symbols, masks, g, sources.Sheet->CellSize};
        DrawZodiacMarks(canvas);
    }
}

void DrawRadixOver(Surface& picture, const Surface& base, const RadixOptions& options,
                   const ChartResult& chart, std::span<const AspectLine> aspects,
                   const PanelSources& sources) {
    if (!sources.WindowImage || !sources.Sheet || !sources.Astro) return;
    if (picture.Width() != base.Width() || picture.Height() != base.Height())
        picture.Resize(base.Width(), base.Height());
    BlitSurface(picture, 0, 0, base.Width(), base.Height(), base, 0, 0, SRCCOPY);

    Dc memory(picture);
    const WheelGeometry g = MakeWheelGeometry(options, chart);
    Font font = CreateFontIndirectA(WheelFont(options));
    const Font* oldFont = SelectObject(memory, font);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));

    const Dc symbols(sources.Sheet->Symbols);
    const Dc masks(sources.Sheet->Masks);
    WheelCanvas canvas{memory, symbols, masks, g, sources.Sheet->CellSize};
    if (!options.FixedZodiac) DrawZodiacMarks(canvas);
    DrawBodies(canvas, options, chart);
    if (options.ShowHouses) DrawHouses(canvas, options, chart, SingleWheelHouses(canvas.g));
    if (options.ShowAscMc) DrawAxes(canvas, chart);
    if (options.ShowAspects) DrawAspects(canvas, aspects);
    SelectObject(memory, *oldFont);
}

void DrawBiWheelBase(Surface& base, int left, int top, const RadixOptions& options,
                     const ChartResult& inner, const PanelSources& sources) {
    base.Resize(options.Width, options.Height);
    if (!sources.WindowImage || !sources.Sheet || !sources.Astro) return;
    const GlyphSheet& ringSheet = sources.RingSheet ? *sources.RingSheet : *sources.Sheet;
    BlitSurface(base, 0, 0, options.Width, options.Height, *sources.WindowImage, left, top,
                SRCCOPY);
    Dc dc(base);
    const WheelGeometry g = MakeWheelGeometry(options, inner);
    const BiWheelRadii r = MakeBiWheelRadii(g, ringSheet.CellSize);
    Font font = CreateFontIndirectA(WheelFont(options));
    const Font* oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawBiWheelRings(dc, g, r);
    {
        const Dc symbols(sources.Sheet->Symbols);
        const Dc masks(sources.Sheet->Masks);
        WheelCanvas canvas{dc, symbols, masks, g, sources.Sheet->CellSize};
        DrawZodiacMarks(canvas);
    }
    const Dc symbols(ringSheet.Symbols);
    const Dc masks(ringSheet.Masks);
    WheelCanvas canvas{dc, symbols, masks, g, ringSheet.CellSize};
    if (options.ShowHouses) DrawHouses(canvas, options, inner, BiWheelHouses(r));
    if (options.ShowAscMc) {
        // The birth chart's axes across its own ring and the middle.
        const double asc = inner.Bodies[kAscendant].Longitude + g.rot + 1;
        canvas.Line(g.P(r.Divider, asc), g.P(r.Divider, asc - 180));
        const double mc = inner.Bodies[kMC].Longitude + 181 + g.rot;
        canvas.Line(g.P(r.Divider, mc), g.P(r.Divider, mc - 180));
    }
    const RingPlacement ring =
        PlaceRing(inner, g, r.InnerGlyphs, WheelSlotCount(options), ringSheet.CellSize);
    DrawRing(canvas, inner, ring, r.Divider);
    SelectObject(dc, *oldFont);
}

void DrawBiWheelOver(Surface& picture, const Surface& base, const RadixOptions& options,
                     const ChartResult& inner, const ChartResult& outer,
                     std::span<const AspectLine> contacts, const PanelSources& sources) {
    if (!sources.WindowImage || !sources.Sheet || !sources.Astro) return;
    const GlyphSheet& ringSheet = sources.RingSheet ? *sources.RingSheet : *sources.Sheet;
    if (picture.Width() != base.Width() || picture.Height() != base.Height())
        picture.Resize(base.Width(), base.Height());
    BlitSurface(picture, 0, 0, base.Width(), base.Height(), base, 0, 0, SRCCOPY);
    Dc memory(picture);
    const WheelGeometry g = MakeWheelGeometry(options, inner);
    const BiWheelRadii r = MakeBiWheelRadii(g, ringSheet.CellSize);
    Font font = CreateFontIndirectA(WheelFont(options));
    const Font* oldFont = SelectObject(memory, font);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    const Dc symbols(ringSheet.Symbols);
    const Dc masks(ringSheet.Masks);
    WheelCanvas canvas{memory, symbols, masks, g, ringSheet.CellSize};
    const RingPlacement ring =
        PlaceRing(outer, g, r.OuterGlyphs, WheelSlotCount(options), ringSheet.CellSize);
    DrawRing(canvas, outer, ring, g.R75);
    if (options.ShowAspects) {
        const Palette& palette = ThePalette();
        for (const AspectLine& line : contacts) {
            const int colour = line.Colour >= 1 && line.Colour <= 6 ? line.Colour : 1;
            Pen pen = CreatePen(PS_SOLID, 0, palette.AspectColors[colour]);
            const Pen* old = SelectObject(memory, pen);
            canvas.Line(g.P(r.Aspects, line.From + 181 + g.rot),
                        g.P(r.Aspects, line.To + 181 + g.rot));
            SelectObject(memory, *old);
        }
    }
    SelectObject(memory, *oldFont);
}

void DrawBiWheel(Surface& picture, int left, int top, const RadixOptions& options,
                 const ChartResult& inner, const ChartResult& outer,
                 std::span<const AspectLine> contacts, const PanelSources& sources) {
    if (!sources.WindowImage || !sources.Sheet || !sources.Astro) return;
    Surface base;
    DrawBiWheelBase(base, left, top, options, inner, sources);
    Surface wheel(options.Width, options.Height);
    DrawBiWheelOver(wheel, base, options, inner, outer, contacts, sources);
    BlitSurface(picture, options.OriginX, options.OriginY, options.Width, options.Height, wheel, 0,
                0, SRCCOPY);
}

void DrawRadix(Surface& picture, int left, int top, const RadixOptions& options,
               const ChartResult& chart, std::span<const AspectLine> aspects,
               const PanelSources& sources) {
    if (!sources.WindowImage || !sources.Sheet || !sources.Astro) return;
    Surface base;
    DrawRadixBase(base, left, top, options, sources);
    Surface wheel(options.Width, options.Height);
    DrawRadixOver(wheel, base, options, chart, aspects, sources);
    BlitSurface(picture, options.OriginX, options.OriginY, options.Width, options.Height, wheel, 0,
                0, SRCCOPY);
}

}  // namespace zv
