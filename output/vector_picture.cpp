#include "output/vector_picture.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "chart/chart_setup.h"
#include "chart/ephemeris_choice.h"
#include "chart/house_note.h"
#include "chart/moment.h"
#include "chart/texts.h"
#include "chart/vocabulary.h"
#include "ephemeris/angles.h"
#include "output/chart_scene.h"
#include "platform/font_face.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/raster.h"
#include "platform/text_rules.h"
#include "render/glyph_sheet.h"
#include "render/palette.h"
#include "render/panels.h"
#include "render/wheel_layout.h"

namespace zv {
namespace {

constexpr int kFirstSignCode = 94;  // the symbol font's code of the first sign
constexpr double kPointsPerMm = 72 / 25.4;

// One text face: the file the raster layer chose for a font record, at its em.
struct TextFace {
    cairo_font_face_t* Face = nullptr;
    double Em = 0;      // pixels
    double Ascent = 0;  // pixels: top of the cell to the baseline
    double Height = 0;  // pixels: the cell
    bool Symbol = false;
};

// The cairo face of a font file, made once for the process and kept. cairo keeps faces, and
// the FreeType faces under them, in caches of its own after a drawing has let go of them, and
// finds a face again by its FreeType face's address: a FreeType face freed after one drawing
// and made anew at the same address for the next would be met there stale, with another
// font's metrics. A handful of files, so they are simply kept.
cairo_font_face_t* SharedFace(const std::string& file) {
    static std::mutex mutex;
    static FT_Library library = nullptr;
    static std::map<std::string, cairo_font_face_t*> faces;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = faces.find(file); found != faces.end()) return found->second;
    cairo_font_face_t*& made = faces[file];
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return made;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) return made;
    made = cairo_ft_font_face_create_for_ft_face(face, 0);
    return made;
}

// The fonts of one drawing, from the same files as the raster picture's.
class Fonts {
  public:
    // The face for a record, as the raster layer finds it; Face is null when there is none.
    const TextFace& Of(const FontSpec& spec) {
        const std::string key = std::string(spec.FaceName) + "/" + std::to_string(spec.PointSize) +
                                "/" + std::to_string(spec.Weight) + "/" +
                                std::to_string(spec.CharSet);
        if (const auto found = faces_.find(key); found != faces_.end()) return found->second;
        TextFace& made = faces_[key];
        const FontFace* raster = FindFontFace(spec);
        if (!raster) return made;
        made.Face = SharedFace(raster->File());
        if (!made.Face) return made;
        made.Em = raster->EmPixels();
        made.Ascent = raster->Metric().Ascent;
        made.Height = raster->Metric().Height;
        made.Symbol = spec.CharSet == SYMBOL_CHARSET;
        return made;
    }

  private:
    std::map<std::string, TextFace> faces_;
};

FontSpec Spec(const char* face, float points, bool bold, bool symbol = false) {
    FontSpec spec;
    std::snprintf(spec.FaceName, sizeof spec.FaceName, "%s", face);
    spec.PointSize = points;
    spec.Weight = bold ? FW_BOLD : FW_NORMAL;
    if (symbol) spec.CharSet = SYMBOL_CHARSET;
    return spec;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A single-byte text of the drawing code (Latin-1, or the symbol font's codes) as UTF-8.
std::string TextOf(std::string_view bytes, bool symbol) {
    std::string out;
    for (const char c : bytes) AppendUtf8(out, CharacterOf(static_cast<unsigned char>(c), symbol));
    return out;
}

// Drawing into cairo in the raster picture's pixel units. A pixel (x, y) of the raster is the
// unit square from (x, y) to (x + 1, y + 1), so a one-pixel line through pixel centres lies
// half a unit further right and down than its pixel coordinates.
class Painter {
  public:
    Painter(cairo_t* cr, Fonts& fonts) : cr_(cr), fonts_(fonts) {}

    void Colour(ColorRef c) {
        cairo_set_source_rgb(cr_, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                             ((c >> 16) & 0xFF) / 255.0);
    }
    void Line(WheelPoint from, WheelPoint to, double width = 1) {
        cairo_set_line_width(cr_, width);
        cairo_set_line_cap(cr_, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr_, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr_, to.x + 0.5, to.y + 0.5);
        cairo_stroke(cr_);
    }
    void Circle(double cx, double cy, double r) {
        cairo_set_line_width(cr_, 1);
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, cx + 0.5, cy + 0.5, r, 0, 2 * M_PI);
        cairo_stroke(cr_);
    }
    void FillRectangle(double x, double y, double w, double h, ColorRef c) {
        Colour(c);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
    }
    // A text with the top-left corner of its cell at (x, y), as TextOutA places it.
    void Text(double x, double y, std::string_view bytes, const FontSpec& spec) {
        const TextFace& face = fonts_.Of(spec);
        if (!face.Face || bytes.empty()) return;
        cairo_set_font_face(cr_, face.Face);
        cairo_set_font_size(cr_, face.Em);
        cairo_move_to(cr_, x, y + face.Ascent);
        cairo_show_text(cr_, TextOf(bytes, face.Symbol).c_str());
        cairo_new_path(cr_);
    }
    // A UTF-8 text on its baseline at (x, y), in a face at size units; its width.
    double Words(double x, double y, const std::string& utf8, const FontSpec& spec, double size) {
        const TextFace& face = fonts_.Of(spec);
        if (!face.Face || utf8.empty()) return 0;
        cairo_set_font_face(cr_, face.Face);
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, utf8.c_str(), &extents);
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, utf8.c_str());
        cairo_new_path(cr_);
        return extents.x_advance;
    }
    // The advance of a UTF-8 text in a face at size units; the face and size stay set.
    double Advance(const std::string& utf8, const FontSpec& spec, double size) {
        const TextFace& face = fonts_.Of(spec);
        if (!face.Face) return 0;
        cairo_set_font_face(cr_, face.Face);
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, utf8.c_str(), &extents);
        return extents.x_advance;
    }
    // The extent of a text of the drawing code, as GetTextExtentPoint32A gives it: the
    // advance and the cell's height.
    WheelPoint Extent(std::string_view bytes, const FontSpec& spec) {
        const TextFace& face = fonts_.Of(spec);
        if (!face.Face || bytes.empty()) return {0, face.Height};
        cairo_set_font_face(cr_, face.Face);
        cairo_set_font_size(cr_, face.Em);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, TextOf(bytes, face.Symbol).c_str(), &extents);
        return {extents.x_advance, face.Height};
    }

    // A sign's glyph in a cell whose top-left corner is (x, y): a shadow in the sign group's
    // second colour and, a pixel up and left of it, the sign in its group's colour, the ink
    // centred in the cell.
    void SignGlyph(int sign, double x, double y, int cellSize) {
        static constexpr int kShadowPalette[4] = {14, 15, 0, 11};
        const TextFace& face = fonts_.Of(Spec("WingDings", SignFontPoints(cellSize), false, true));
        if (!face.Face) return;
        const std::string text =
            TextOf(std::string(1, static_cast<char>(kFirstSignCode + sign)), true);
        cairo_set_font_face(cr_, face.Face);
        cairo_set_font_size(cr_, face.Em);
        cairo_text_extents_t ink;
        cairo_text_extents(cr_, text.c_str(), &ink);
        // The two copies' ink together spans one pixel more each way; centre that.
        const double left = x + (cellSize - ink.width - 1) / 2 - ink.x_bearing + 1;
        const double base = y + (cellSize - ink.height - 1) / 2 - ink.y_bearing + 1;
        Colour(PaletteColor(kShadowPalette[sign % 4]));
        cairo_move_to(cr_, left, base);
        cairo_show_text(cr_, text.c_str());
        Colour(static_cast<ColorRef>(ThePalette().ElementColors[sign % 4 + 1]));
        cairo_move_to(cr_, left - 1, base - 1);
        cairo_show_text(cr_, text.c_str());
        cairo_new_path(cr_);
    }

    // A body glyph of symbols.dat in a cell whose top-left corner is (x, y): its strokes in
    // their colours, as the raster glyph draws them (the current position carried from stroke
    // to stroke, figures filled even-odd and outlined), at the design points' exact places.
    void VectorGlyph(const SymbolGlyph& glyph, double x, double y, int cellSize) {
        const double scale = cellSize / 64.0;
        const auto at = [&](const GlyphPoint& p) {
            return WheelPoint{x + p.X * scale + 0.5, y + p.Y * scale + 0.5};
        };
        WheelPoint position{x + 0.5, y + 0.5};
        cairo_save(cr_);
        cairo_rectangle(cr_, x, y, cellSize, cellSize);
        cairo_clip(cr_);
        cairo_set_line_width(cr_, 1);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        const int strokes = std::clamp(glyph.StrokeCount, 0, kMaxStrokes);
        for (int s = 0; s < strokes; ++s) {
            const GlyphStroke& stroke = glyph.Strokes[s];
            if (stroke.Color < 0 || stroke.Color >= kGlyphColorCount) continue;
            const int count = std::clamp(stroke.PointCount, 0, kMaxPoints);
            const auto point = [&](int k) {
                return k < count ? at(stroke.Points[k]) : at(GlyphPoint{});
            };
            Colour(ThePalette().GlyphColors[stroke.Color]);
            switch (stroke.Kind) {
                case 1:
                    position = point(0);
                    break;
                case 2: {
                    const WheelPoint to = point(0);
                    cairo_move_to(cr_, position.x, position.y);
                    cairo_line_to(cr_, to.x, to.y);
                    cairo_stroke(cr_);
                    position = to;
                    break;
                }
                case 3:
                    if (count < 2) break;
                    cairo_move_to(cr_, point(0).x, point(0).y);
                    for (int k = 1; k < count; ++k) cairo_line_to(cr_, point(k).x, point(k).y);
                    cairo_stroke(cr_);
                    break;
                case 4:
                    if (count == 0 || count % 3 != 0) break;
                    cairo_move_to(cr_, position.x, position.y);
                    for (int k = 0; k + 2 < count; k += 3) {
                        cairo_curve_to(cr_, point(k).x, point(k).y, point(k + 1).x, point(k + 1).y,
                                       point(k + 2).x, point(k + 2).y);
                    }
                    cairo_close_path(cr_);
                    cairo_fill_preserve(cr_);
                    cairo_stroke(cr_);
                    position = point(count - 1);
                    break;
                case 5:
                    if (count < 2) break;
                    cairo_move_to(cr_, point(0).x, point(0).y);
                    for (int k = 1; k < count; ++k) cairo_line_to(cr_, point(k).x, point(k).y);
                    cairo_close_path(cr_);
                    cairo_fill_preserve(cr_);
                    cairo_stroke(cr_);
                    break;
                case 6:
                case 7: {
                    // The box excludes its right and bottom edge, as the raster's does.
                    const WheelPoint a = point(0), b = point(1);
                    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x) - 1;
                    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y) - 1;
                    if (right < left || bottom < top) break;
                    if (stroke.Kind == 7) {
                        cairo_rectangle(cr_, left, top, right - left, bottom - top);
                    } else {
                        cairo_save(cr_);
                        cairo_translate(cr_, (left + right) / 2, (top + bottom) / 2);
                        cairo_scale(cr_, std::max((right - left) / 2, 1e-3),
                                    std::max((bottom - top) / 2, 1e-3));
                        cairo_new_sub_path(cr_);
                        cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
                        cairo_restore(cr_);
                    }
                    cairo_fill_preserve(cr_);
                    cairo_stroke(cr_);
                    break;
                }
                default:
                    break;
            }
        }
        cairo_restore(cr_);
    }

    // A cell of the glyph sheet: 0..11 the signs, 12.. the glyphs of symbols.dat.
    void Glyph(const GlyphTable& glyphs, int cell, double x, double y, int cellSize) {
        if (cell >= 0 && cell < kSignCells) {
            SignGlyph(cell, x, y, cellSize);
        } else if (cell >= kSignCells && cell < kSignCells + kVectorCells) {
            VectorGlyph(glyphs.Glyphs[cell - kSignCells], x, y, cellSize);
        }
    }

    cairo_t* Context() { return cr_; }

  private:
    cairo_t* cr_;
    Fonts& fonts_;
};

// The small t of the true node and the true Lilith, its stem's top at (x + 1, y): what
// render/positions.cpp's DrawTrueMark draws, as vectors.
void TrueMark(Painter& p, double x, double y) {
    p.Colour(RGB(0, 0, 0));
    p.Line({x + 1, y}, {x + 1, y + 6});
    p.Line({x + 1, y + 6}, {x + 4, y + 6});
    p.Line({x, y + 2}, {x + 4, y + 2});
}

// The positions table at (0, 0): what render/positions.cpp draws, as vectors, in the rows
// TableRowsOf lays out (the points' rows closer, with smaller glyphs).
void DrawPositionsTable(Painter& p, const ChartResult& chart, const GlyphTable& glyphs) {
    const FontSpec font = Spec("Courier New", 10, true);
    const TableRows rows = TableRowsOf(chart.Points);
    const int textDown = rows.CellSize == kCellSize ? 5 : 2;  // as the raster's rows
    for (int row = 1; row <= rows.Count; ++row) {
        const int i = rows.Body[row];
        const BodyEntry& body = chart.Bodies[i];
        const int y = rows.Pitch * (row - 1) + 2;
        p.Colour(RGB(0, 0, 0));
        if (body.MotionMark[0] != ' ') p.Text(5, y + textDown, body.MotionMark.View(), font);
        p.Glyph(glyphs, GlyphCellOf(i), 15, y, rows.CellSize);
        p.Colour(RGB(0, 0, 0));
        p.Text(40, y + textDown, body.PositionText.View(), font);
        if (IsTruePoint(i)) TrueMark(p, 34, y + 1);
        if (body.Sign >= 1 && body.Sign <= 12) p.Glyph(glyphs, body.Sign - 1, 82, y, rows.CellSize);
    }
}

// The wheel with its top-left corner at (0, 0): what render/radix.cpp draws, on the same
// geometry, as vectors.
// The cusp lines and numbers on the ring given, and without the axes the A, M, I and D letters
// in the colour in force, as the raster wheel draws them.
void DrawHouses(Painter& p, const RadixOptions& options, const ChartResult& chart,
                const WheelGeometry& g, const HouseRing& ring, const FontSpec& font) {
    if (!options.ShowAscMc) {
        for (const AngleLetter& l : AngleLettersOf(g, chart))
            p.Text(l.At.x, l.At.y, std::string_view(&l.Letter, 1), font);
    }
    const auto marks = HouseMarksOf(g, ring, chart);
    for (int h = 1; h <= kHouseCount; ++h) {
        const HouseMark& mark = marks[h];
        p.Colour(RGB(0, 0, 0));
        p.Line(mark.From, mark.To, mark.Width);
        const std::string number = std::to_string(h);
        const WheelPoint size = p.Extent(number, font);
        p.Text(mark.Number.x - size.x / 2, mark.Number.y - size.y / 2, number, font);
    }
}

void DrawWheel(Painter& p, const RadixOptions& options, const Chart& chart,
               const GlyphTable& glyphs) {
    const ChartResult& result = chart.Result;
    const WheelGeometry g = MakeWheelGeometry(options, result);
    const FontSpec font = Spec("Arial", 6, false);
    const int cell = kCellSize;
    const double half = cell / 2.0;
    const ColorRef black = RGB(0, 0, 0);

    p.Colour(black);
    for (const double r : {g.R, g.R78, g.R75, g.R25}) p.Circle(g.cx, g.cy, r);
    for (int a = 1; a <= 360; a += 30) p.Line(g.P(g.R78, a + g.rot), g.P(g.R, a + g.rot));
    for (int a = 1; a <= 360; a += 10) p.Line(g.P(g.R75, a + g.rot), g.P(g.R78, a + g.rot));
    for (int s = 0; s < 12; ++s) {
        const WheelPoint c = g.P(g.Rm, 30 * s + 195 + g.rot);
        p.Glyph(glyphs, s, c.x - half, c.y - half, cell);
    }

    const auto radii = BodyGlyphRadii(options, result, g, cell);
    const WheelBodies bodies = WheelBodiesOf(options, result);
    for (int n = 0; n < bodies.Count; ++n) {
        const int i = bodies.Index[n];
        const BodyEntry& body = result.Bodies[i];
        const double theta = body.Longitude + 181 + g.rot;
        const double x = (g.cx - half) + radii[i] * std::cos(theta * DegToRad);
        const double y = (g.cy - half) + radii[i] * std::sin((theta - 180) * DegToRad);
        p.Glyph(glyphs, GlyphCellOf(i), x, y, cell);
        p.Colour(black);
        if (body.MotionMark[0] != ' ') p.Text(x - 5, y + cell / 3.0, body.MotionMark.View(), font);
        if (IsTruePoint(i)) TrueMark(p, Round32(x + cell - 3), Round32(y - 4));
        p.Colour(black);
        p.Line(g.P(g.R75, theta), g.P(g.R75 - 6, theta));
    }

    if (options.ShowHouses) DrawHouses(p, options, result, g, SingleWheelHouses(g), font);
    if (options.ShowAscMc) {
        const double asc = result.Bodies[kAscendant].Longitude + g.rot + 1;
        p.Line(g.P(g.R75, asc), g.P(g.R75, asc - 180));
        const double mc = result.Bodies[kMC].Longitude + 181 + g.rot;
        p.Line(g.P(g.R75, mc), g.P(g.R75, mc - 180));
    }
    if (options.ShowAspects) {
        const Palette& palette = ThePalette();
        for (const AspectLine& line : AspectLinesOf(chart)) {
            const int colour = line.Colour >= 1 && line.Colour <= kAspectColours ? line.Colour : 1;
            p.Colour(palette.AspectColors[colour]);
            p.Line(g.P(g.R25, line.From + 181 + g.rot), g.P(g.R25, line.To + 181 + g.rot));
        }
    }
}

// One ring of the bi-wheel: ticks, leaders, glyphs, motion marks and t marks, as
// render/radix.cpp's.
void DrawVectorRing(Painter& p, const WheelGeometry& g, const ChartResult& chart,
                    const RingPlacement& ring, double edge, const GlyphTable& glyphs) {
    const FontSpec font = Spec("Arial", 6, false);
    const double half = kRingCellSize / 2.0;
    for (int n = 0; n < ring.Count; ++n) {
        const int i = ring.Body[static_cast<std::size_t>(n)];
        const auto k = static_cast<std::size_t>(i);
        const double own = ring.Own[k];
        const double theta = ring.Theta[k];
        p.Colour(RGB(0, 0, 0));
        p.Line(g.P(edge, own), g.P(edge - kRingTick, own));
        if (std::fabs(std::remainder(theta - own, 360.0)) > 0.5)
            p.Line(g.P(edge - kRingTick, own), g.P(ring.Radius + half, theta));
        const WheelPoint centre = g.P(ring.Radius, theta);
        p.Glyph(glyphs, GlyphCellOf(i), centre.x - half, centre.y - half, kRingCellSize);
        const double along = half + 3;
        const double ax = along * std::sin(theta * DegToRad);
        const double ay = along * std::cos(theta * DegToRad);
        if (chart.Bodies[k].MotionMark[0] != ' ') {
            p.Colour(RGB(0, 0, 0));
            p.Text(centre.x - ax - 2.5, centre.y - ay - 4, chart.Bodies[k].MotionMark.View(), font);
        }
        if (IsTruePoint(i)) TrueMark(p, Round32(centre.x + ax - 2), Round32(centre.y + ay - 3));
    }
}

// The bi-wheel with its top-left corner at (0, 0): what render/radix.cpp's DrawBiWheel draws.
void DrawBiWheelVector(Painter& p, const RadixOptions& options, const Chart& outer,
                       const Chart& inner, std::span<const AspectLine> lines,
                       const GlyphTable& glyphs) {
    const ChartResult& birth = inner.Result;
    const WheelGeometry g = MakeWheelGeometry(options, birth);
    const BiWheelRadii r = MakeBiWheelRadii(g, kRingCellSize);
    const FontSpec font = Spec("Arial", 6, false);
    const double half = kCellSize / 2.0;
    p.Colour(RGB(0, 0, 0));
    for (const double radius : {g.R, g.R78, g.R75, r.Divider, r.Aspects})
        p.Circle(g.cx, g.cy, radius);
    for (int a = 1; a <= 360; a += 30) p.Line(g.P(g.R78, a + g.rot), g.P(g.R, a + g.rot));
    for (int a = 1; a <= 360; a += 10) p.Line(g.P(g.R75, a + g.rot), g.P(g.R78, a + g.rot));
    for (int s = 0; s < 12; ++s) {
        const WheelPoint c = g.P(g.Rm, 30 * s + 195 + g.rot);
        p.Glyph(glyphs, s, c.x - half, c.y - half, kCellSize);
    }
    if (options.ShowHouses) DrawHouses(p, options, birth, g, BiWheelHouses(r), font);
    if (options.ShowAscMc) {
        p.Colour(RGB(0, 0, 0));
        const double asc = birth.Bodies[kAscendant].Longitude + g.rot + 1;
        p.Line(g.P(r.Divider, asc), g.P(r.Divider, asc - 180));
        const double mc = birth.Bodies[kMC].Longitude + 181 + g.rot;
        p.Line(g.P(r.Divider, mc), g.P(r.Divider, mc - 180));
    }
    const int slots = WheelSlotCount(options);
    DrawVectorRing(p, g, birth, PlaceRing(birth, g, r.InnerGlyphs, slots, kRingCellSize), r.Divider,
                   glyphs);
    DrawVectorRing(p, g, outer.Result,
                   PlaceRing(outer.Result, g, r.OuterGlyphs, slots, kRingCellSize), g.R75, glyphs);
    if (options.ShowAspects) {
        const Palette& palette = ThePalette();
        for (const AspectLine& line : lines) {
            const int colour = line.Colour >= 1 && line.Colour <= 6 ? line.Colour : 1;
            p.Colour(palette.AspectColors[colour]);
            p.Line(g.P(r.Aspects, line.From + 181 + g.rot), g.P(r.Aspects, line.To + 181 + g.rot));
        }
    }
}

// The caption line on the strip below the picture, as ChartScene::ComposeInto sets it: the
// largest of 12 to 9 pixels at which the whole line fits, else 9 and cut with an ellipsis.
void DrawCaption(Painter& p, std::string text) {
    constexpr int kMargin = 4;
    const double room = kChartPictureWidth - 2 * kMargin;
    const FontSpec arial = Spec("Arial", 9, false);
    cairo_t* cr = p.Context();
    for (int pixels = 12; pixels >= 9; --pixels) {
        if (pixels == 9 && p.Advance(text, arial, pixels) > room) {
            const std::string ellipsis = "\u2026";
            while (!text.empty() && p.Advance(text + ellipsis, arial, pixels) > room) {
                // One character off the end, all its bytes.
                while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
                    text.pop_back();
                if (!text.empty()) text.pop_back();
            }
            text += ellipsis;
        }
        if (p.Advance(text, arial, pixels) > room) continue;
        cairo_font_extents_t font;
        p.Advance("", arial, pixels);  // the face and size set
        cairo_font_extents(cr, &font);
        const double top = kWindowHeight + std::floor((kCaptionHeight - font.height) / 2);
        p.Colour(RGB(0, 0, 0));
        p.Words(kMargin, top + font.ascent, text, arial, pixels);
        return;
    }
}

// The table and the wheel side by side over the backdrop's grey, 443 x 330 units, as the
// composed raster picture; with a birth chart the bi-wheel; with a caption line, 443 x 348
// with the line below them.
void DrawPicture(Painter& p, const ChartDocument& document, const Chart& chart,
                 const ReferenceData& data, const VectorSetup& setup,
                 const std::string& caption = {}) {
    p.FillRectangle(0, 0, kChartPictureWidth,
                    kWindowHeight + (caption.empty() ? 0 : kCaptionHeight), PaletteColor(7));
    DrawPositionsTable(p, chart.Result, data.Glyphs);
    cairo_save(p.Context());
    cairo_translate(p.Context(), kRadixLeft - kPositionsLeft, 0);
    if (setup.Birth) {
        std::vector<AspectLine> lines;
        ContactLinesOf(chart.Result, setup.Birth->Result, chart.AspectKinds, setup.Contacts,
                       document.Options, lines);
        DrawBiWheelVector(p, RadixOptionsOf(document.Options), chart, *setup.Birth, lines,
                          data.Glyphs);
    } else {
        DrawWheel(p, RadixOptionsOf(document.Options), chart, data.Glyphs);
    }
    cairo_restore(p.Context());
    if (!caption.empty()) DrawCaption(p, caption);
}

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string SignName(const AstroData& astro, int sign) {
    return sign >= 1 && sign <= 12 ? Trimmed(astro.Signs[sign].Name.Str()) : "?";
}

// Degrees and minutes of an angle, "51°05′ N".
std::string Coordinate(double degrees, const char* positive, const char* negative) {
    const double whole = std::fabs(degrees);
    int d = static_cast<int>(whole);
    int m = static_cast<int>(std::lround((whole - d) * 60));
    if (m == 60) {
        ++d;
        m = 0;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%d\xC2\xB0%02d\xE2\x80\xB2 %s", d, m,
                  degrees < 0 ? negative : positive);
    return text;
}

// The widths of a table's columns: each at least its minimum, and wide enough for its widest
// cell and a gap (a row of one cell, the "none" of an empty table, spans them all).
std::vector<double> ColumnWidths(Painter& p, const std::vector<std::vector<std::string>>& rows,
                                 std::vector<double> widths, double size) {
    const FontSpec plain = Spec("Arial", 10, false);
    for (const auto& row : rows) {
        if (row.size() < 2) continue;
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], p.Advance(row[c], plain, size) + size * 0.7);
    }
    return widths;
}

// A table of rows of cells at (x, y) with its title, in the columns' widths; the y below it.
double Table(Painter& p, double x, double y, const std::string& title,
             const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths,
             double size) {
    const FontSpec bold = Spec("Arial", 10, true);
    const FontSpec plain = Spec("Arial", 10, false);
    p.Colour(RGB(0, 0, 0));
    p.Words(x, y, title, bold, size * 1.15);
    y += size * 1.6;
    for (const auto& row : rows) {
        double cx = x;
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            p.Words(cx, y, row[c], plain, size);
            cx += widths[c];
        }
        y += size * 1.35;
    }
    return y;
}

}  // namespace

Result<PaperSize> ReadPaperName(std::string_view name) {
    if (name == "a4") return PaperSize::A4;
    if (name == "letter") return PaperSize::Letter;
    return Fail("not a4 or letter");
}

PaperSize LocalePaperSize() {
#ifdef _NL_PAPER_WIDTH
    // glibc gives the width in millimetres as the pointer's value.
    const auto width = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH));
    if (width == 216) return PaperSize::Letter;
#endif
    return PaperSize::A4;
}

std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string extension(path.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png") return PictureFormat::Png;
    if (extension == "svg") return PictureFormat::Svg;
    if (extension == "pdf") return PictureFormat::Pdf;
    return std::nullopt;
}

std::vector<std::string> CaptionLines(const ChartDocument& document, const Chart& chart,
                                      const std::string& title) {
    std::vector<std::string> lines;
    if (!title.empty()) lines.push_back(title);
    std::string zone = OffsetLabel(document.OffsetSeconds);
    if (!document.ZoneName.empty()) {
        const std::optional<ZoneReading> reading = ZoneReadingOf(document);
        zone += " (" + document.ZoneName +
                (reading ? ", " + reading->Abbreviation : std::string()) + ")";
    }
    char moment[120];
    std::snprintf(moment, sizeof moment, "%02d/%02d/%04d %02d.%02d, zone %s", document.Local.Day,
                  document.Local.Month, document.Local.Year, document.Local.Hour,
                  document.Local.Minute, zone.c_str());
    lines.push_back(moment);
    std::string place = Coordinate(document.LatitudeDegrees, "N", "S") + ", " +
                        Coordinate(document.LongitudeDegrees, "E", "W");
    if (!document.PlaceName.empty()) place = document.PlaceName + ", " + place;
    lines.push_back(place);
    const std::string ephemeris = chart.Ephemeris == EphemerisChoice::Precise
                                      ? "Swiss Ephemeris (precise)"
                                      : "the program's orbital-element model";
    const Zodiac zodiac = chart.Positions.ZodiacKind;
    const std::string zodiacText =
        IsSidereal(zodiac)
            ? "sidereal zodiac (" + std::string(TermOf(ZodiacTerms(), zodiac).Label) +
                  " ayanamsa " + DegreesMinutesSeconds(chart.Positions.AyanamsaDegrees) + ")"
            : std::string("tropical zodiac");
    lines.push_back("Positions from " + ephemeris + "; " +
                    std::string(HouseSystemName(chart.Positions.Houses)) + " houses; " +
                    zodiacText);
    return lines;
}

std::string SvgPicture(const ChartDocument& document, const Chart& chart, const ReferenceData& data,
                       const VectorSetup& setup) {
    std::string out;
    const double scale = setup.Scale > 0 && std::isfinite(setup.Scale) ? setup.Scale : 1;
    const std::string caption = setup.Caption ? CaptionLine(document, setup.Title) : std::string();
    const int height = kWindowHeight + (caption.empty() ? 0 : kCaptionHeight);
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(
        Collect, &out, kChartPictureWidth * scale, height * scale);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    {
        Fonts fonts;
        Painter painter(cr, fonts);
        cairo_scale(cr, scale, scale);
        DrawPicture(painter, document, chart, data, setup, caption);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
    }
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? out : std::string();
}

std::string PdfChart(const ChartDocument& document, const Chart& chart, const ReferenceData& data,
                     const VectorSetup& setup) {
    const bool letter = setup.Paper == PaperSize::Letter;
    const double pageWidth = letter ? 612 : 210 * kPointsPerMm;
    const double pageHeight = letter ? 792 : 297 * kPointsPerMm;
    const double margin = 15 * kPointsPerMm;
    std::string out;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(Collect, &out, pageWidth, pageHeight);
    const std::string title = setup.Title.empty() ? "Chart" : setup.Title;
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Zodivex");
    cairo_t* cr = cairo_create(surface);
    {
        Fonts fonts;
        Painter p(cr, fonts);
        const FontSpec bold = Spec("Arial", 10, true);
        const FontSpec plain = Spec("Arial", 10, false);
        double y = margin;
        if (setup.Caption) {
            std::vector<std::string> lines = CaptionLines(document, chart, setup.Title);
            if (setup.Birth && setup.BirthDocument) {
                const ChartDocument& b = *setup.BirthDocument;
                char moment[64];
                std::snprintf(moment, sizeof moment, "%02d/%02d/%04d %02d:%02d, ", b.Local.Day,
                              b.Local.Month, b.Local.Year, b.Local.Hour, b.Local.Minute);
                static const char* const kRings[] = {"transits", "its progression",
                                                     "a second chart"};
                lines.push_back("Inside: the birth chart " +
                                (setup.BirthName.empty() ? std::string() : setup.BirthName + ", ") +
                                moment + OffsetLabel(b.OffsetSeconds) +
                                "; outside: " + kRings[static_cast<int>(setup.Ring)]);
            }
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const bool head = k == 0 && !setup.Title.empty();
                const double size = head ? 16 : 10;
                y += size * 1.25;
                p.Colour(RGB(0, 0, 0));
                p.Words(margin, y, lines[k], head ? bold : plain, size);
            }
            y += 10;
        }
        // The picture across the page's width.
        const double scale = (pageWidth - 2 * margin) / kChartPictureWidth;
        cairo_save(cr);
        cairo_translate(cr, margin, y);
        cairo_scale(cr, scale, scale);
        cairo_rectangle(cr, 0, 0, kChartPictureWidth, kWindowHeight);
        cairo_clip(cr);
        DrawPicture(p, document, chart, data, setup);
        cairo_restore(cr);
        y += kWindowHeight * scale + 22;

        const AstroData& astro = data.Astro;
        const double size = 8.5;
        std::vector<std::vector<std::string>> positions;
        for (int i = 1; i <= kLastPoint; ++i) {
            if (!HasBody(chart.Result.Points, i)) continue;
            const BodyEntry& b = chart.Result.Bodies[i];
            const std::string mark = b.MotionMark[0] == 'R'   ? "retrograde"
                                     : b.MotionMark[0] == 'D' ? "stationary"
                                                              : "";
            positions.push_back({Latin1ToUtf8(BodyLabel(astro, i)),
                                 Latin1ToUtf8(b.PositionText.View()), SignName(astro, b.Sign),
                                 mark});
        }
        // The houses the wheel draws: with a birth chart inside, its own.
        const Chart& housed = setup.Birth ? *setup.Birth : chart;
        std::vector<std::vector<std::string>> houses;
        for (int k = 1; k <= kHouseCount; ++k) {
            const HouseEntry& h = housed.Result.Houses[k];
            houses.push_back(
                {std::to_string(k), Latin1ToUtf8(h.PositionText.View()), SignName(astro, h.Sign)});
        }
        // Each pair and aspect once, as the text report lists them.
        std::vector<std::vector<std::string>> aspects;
        for (const Contact& c : setup.Birth ? setup.Contacts : std::span<const Contact>{}) {
            char orbText[32];
            std::snprintf(orbText, sizeof orbText, "%.2f\xC2\xB0%s", std::fabs(c.Orb),
                          c.Applying ? " a" : " s");
            aspects.push_back({Latin1ToUtf8(BodyLabel(astro, c.Outer)),
                               Latin1ToUtf8(Trimmed(
                                   chart.AspectKinds.Kinds[static_cast<std::size_t>(c.Kind)].Name)),
                               Latin1ToUtf8(BodyLabel(astro, c.Inner)), orbText});
        }
        for (const AspectMatch& m :
             setup.Birth ? std::vector<AspectMatch>{} : DistinctAspects(chart)) {
            const AspectKind& kind = chart.AspectKinds.Kinds[m.Kind];
            char orbText[32];
            std::snprintf(orbText, sizeof orbText, "%.2f\xC2\xB0",
                          AspectOrbOf(chart.Result, chart.AspectKinds, m));
            aspects.push_back({Latin1ToUtf8(BodyLabel(astro, m.i)),
                               Latin1ToUtf8(Trimmed(kind.Name)),
                               Latin1ToUtf8(BodyLabel(astro, m.j)), orbText});
        }
        const double column = (pageWidth - 2 * margin) / 3;
        const double top = y;
        Table(p, margin, top, "Positions", positions,
              ColumnWidths(p, positions, {55, 45, 55}, size), size);
        Table(p, margin + column * 1.05, top,
              std::string(setup.Birth ? "Houses of the birth chart (" : "Houses (") +
                  std::string(HouseSystemName(housed.Positions.Houses)) + ")",
              houses, {18, 45, 55}, size);
        // The aspects in the third column, going on over as many pages as they need; moved
        // left as far as their widest names need, within the page's margin.
        const double rowHeight = size * 1.35;
        const double bottom = pageHeight - margin;
        std::size_t next = 0;
        const std::vector<double> aspectWidths = ColumnWidths(p, aspects, {44, 54, 56, 32}, size);
        double aspectsWidth = 0;
        for (const double w : aspectWidths) aspectsWidth += w;
        double x = std::min(margin + column * 2.0, pageWidth - margin - aspectsWidth);
        y = top;
        std::string heading = setup.Birth ? "Contacts (a applying, s separating)" : "Aspects";
        if (aspects.empty()) aspects.push_back({"none within their orbs"});
        while (next < aspects.size()) {
            const std::size_t room = static_cast<std::size_t>(
                std::max(1.0, std::floor((bottom - y - size * 1.6) / rowHeight)));
            const std::size_t end = std::min(aspects.size(), next + room);
            Table(p, x, y, heading, {aspects.begin() + next, aspects.begin() + end}, aspectWidths,
                  size);
            next = end;
            if (next < aspects.size()) {
                cairo_show_page(cr);
                x = margin;
                y = margin;
                heading = setup.Birth ? "Contacts (continued)" : "Aspects (continued)";
            }
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
    }
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? out : std::string();
}

VectorSetup WithBirthChart(VectorSetup setup, const ChartEditor& editor) {
    if (!editor.Birth()) return setup;
    setup.Birth = editor.BirthChartShown();
    setup.BirthDocument = &editor.Birth()->Document;
    setup.BirthName = editor.Birth()->Name;
    setup.Ring = editor.Ring();
    setup.Contacts = editor.Contacts();
    return setup;
}

Result<void> WriteSvgPicture(const std::string& path, const ChartDocument& document,
                             const Chart& chart, const ReferenceData& data,
                             const VectorSetup& setup) {
    const std::string svg = SvgPicture(document, chart, data, setup);
    if (svg.empty()) return Fail(Printable(path) + ": the SVG picture could not be drawn");
    return WriteOutputFile(path, svg);
}

Result<void> WritePdfChart(const std::string& path, const ChartDocument& document,
                           const Chart& chart, const ReferenceData& data,
                           const VectorSetup& setup) {
    const std::string pdf = PdfChart(document, chart, data, setup);
    if (pdf.empty()) return Fail(Printable(path) + ": the PDF document could not be drawn");
    return WriteOutputFile(path, pdf);
}

}  // namespace zv
