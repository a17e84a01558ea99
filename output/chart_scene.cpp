/*
 * Draws a chart's positions table and wheel into two kept pictures and joins them over a backdrop,
 * with a caption strip if wanted. A Draw call must come first, since Compose and ComposeInto only
 * copy what was last drawn. The scene keeps the still part of the wheel with a key of what it was
 * drawn for, and the contents of each table row, so that a moving chart costs little to redraw and
 * a caller can learn which rows changed. The caption, title and line-list functions work without a
 * scene.
 */
#include "output/chart_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "chart/moment.h"
#include "chart/texts.h"
#include "platform/raster.h"
#include "render/wheel_layout.h"

namespace zv {

// The font stays at its default here, which is why DrawRadix puts the scene's font back after
// calling this.
RadixOptions RadixOptionsOf(const DisplayOptions& options) {
    RadixOptions o;
    o.Width = kRadixSize;
    o.Height = kRadixSize;
    o.ShowAscMc = options.AscMc;
    o.ShowHouses = options.Houses;
    o.ShowAspects = options.Aspects;
    o.FixedZodiac = options.FixedZodiac;
    o.VariantRadii = options.VariantRadii;
    return o;
}

// Bodies and colours are looked up by the indices in each match, so the matches must belong to
// this chart's own Result and AspectKinds.
void AspectLinesOf(const Chart& chart, std::vector<AspectLine>& out) {
    out.clear();
    for (const AspectMatch& match : chart.Aspects) {
        out.push_back({chart.Result.Bodies[match.i].Longitude,
                       chart.Result.Bodies[match.j].Longitude,
                       chart.AspectKinds.Kinds[match.Kind].Colour});
    }
}

std::vector<AspectLine> AspectLinesOf(const Chart& chart) {
    std::vector<AspectLine> lines;
    AspectLinesOf(chart, lines);
    return lines;
}

// Each contact's Kind is an index into set, so set must be the one the contacts were found with;
// DrawRadix passes the outer chart's.
void ContactLinesOf(const ChartResult& outer, const ChartResult& inner, const AspectSet& set,
                    std::span<const Contact> contacts, const DisplayOptions& options,
                    std::vector<AspectLine>& out) {
    out.clear();
    for (const Contact& c : contacts) {
        const auto angle = [](int body) { return body == kAscendant || body == kMC; };
        // One end is enough to drop the line: with AscMc off, a contact from an outer Sun to the
        // inner MC is not drawn.
        if (!options.AscMc && (angle(c.Outer) || angle(c.Inner))) continue;
        if (c.Kind < 0 || static_cast<std::size_t>(c.Kind) >= set.Kinds.size()) continue;
        out.push_back({outer.Bodies[static_cast<std::size_t>(c.Outer)].Longitude,
                       inner.Bodies[static_cast<std::size_t>(c.Inner)].Longitude,
                       set.Kinds[static_cast<std::size_t>(c.Kind)].Colour});
    }
}

namespace {

// Whether two rings of a bi-wheel's base draw alike: the bodies' and points' longitudes and
// marks, the cusps.
bool SameRing(const ChartResult& a, const ChartResult& b) {
    // With equal point sets, the one HasBody test below holds for both rings.
    if (a.Points != b.Points) return false;
    for (int i = 1; i <= kLastPoint; ++i) {
        if (!HasBody(a.Points, i)) continue;
        // Exact comparison is enough, as an unchanged birth chart gives the same values each time;
        // the least difference only costs a redraw of the base.
        if (a.Bodies[i].Longitude != b.Bodies[i].Longitude ||
            a.Bodies[i].MotionMark[0] != b.Bodies[i].MotionMark[0])
            return false;
    }
    for (int k = 1; k <= kHouseCount; ++k) {
        if (a.Houses[k].OppositeLongitude != b.Houses[k].OppositeLongitude) return false;
    }
    return true;
}

// An option that changes what DrawBiWheelBase draws must be compared here, or switching it would
// leave the old base in use.
bool SameBase(const RadixOptions& a, const RadixOptions& b) {
    return a.Width == b.Width && a.Height == b.Height && a.ShowHouses == b.ShowHouses &&
           a.ShowAscMc == b.ShowAscMc && a.FixedZodiac == b.FixedZodiac;
}

}  // namespace

// The surfaces are made in the initialiser list because the font and backdrop calls in the body
// take them. rowSheet_ and radixBase_ are filled only when a drawing first needs them.
ChartScene::ChartScene(const ReferenceData& data, std::uint32_t seed)
    : data_(data),
      windowImage_(kRadixLeft + kRadixSize, kWindowHeight),
      tile_(128, 128),
      positions_(kPositionsWidth, kPositionsHeight),
      radix_(kRadixSize, kRadixSize),
      options_(RadixOptionsOf(DisplayOptions{})) {
    SetupGlyphSheet(sheet_, data.Glyphs, kCellSize);
    SetupGlyphSheet(ringSheet_, data.Glyphs, kRingCellSize);
    MakeFontSpec(radix_, options_.Font, "Arial", 6, false, false);
    MakeFontSpec(positions_, posFont_, "Courier New", 10, true, false);
    DrawBackdrop(windowImage_, tile_, seed);
}

// Works in two layers: the base is drawn again only when baseKey_ no longer fits, then the Over
// call makes radix_ from that base and the current chart. A null second ring gives the single
// wheel, and rings past the second are ignored.
void ChartScene::DrawRadix(std::span<const Chart* const> rings, const DisplayOptions& options,
                           std::span<const Contact> contacts) {
    if (rings.empty() || !rings.front()) return;
    const Chart& chart = *rings.front();
    const FontSpec font = options_.Font;
    options_ = RadixOptionsOf(options);
    options_.Font = font;
    if (rings.size() >= 2 && rings[1]) {
        const Chart& inner = *rings[1];
        ContactLinesOf(chart.Result, inner.Result, chart.AspectKinds, contacts, options,
                       aspectLines_);
        // The outer chart is not part of the key, as it is drawn over the base each time. An
        // animation around one birth chart with steady options therefore draws this base once.
        if (baseKey_.Kind != 1 || !SameBase(baseKey_.Options, options_) ||
            !SameRing(baseKey_.Inner, inner.Result)) {
            DrawBiWheelBase(radixBase_, kRadixLeft, 0, options_, inner.Result, Sources());
            // The key holds a copy of the inner result, so a birth chart changed in place, behind
            // the same pointer, is still noticed.
            baseKey_ = {1, options_, inner.Result};
        }
        DrawBiWheelOver(radix_, radixBase_, options_, inner.Result, chart.Result, aspectLines_,
                        Sources());
        return;
    }
    AspectLinesOf(chart, aspectLines_);
    // FixedZodiac alone decides here, so turning houses or aspect lines on or off keeps the base.
    if (baseKey_.Kind != 0 || baseKey_.Options.FixedZodiac != options_.FixedZodiac) {
        DrawRadixBase(radixBase_, kRadixLeft, 0, options_, Sources());
        // Inner may still hold an earlier birth chart; Kind 0 makes the next bi-wheel draw its
        // base without looking at it.
        baseKey_.Kind = 0;
        baseKey_.Options = options_;
    }
    DrawRadixOver(radix_, radixBase_, options_, chart.Result, aspectLines_, Sources());
}

void ChartScene::DrawRadix(const Chart& chart, const DisplayOptions& options) {
    const Chart* rings[] = {&chart};
    DrawRadix(rings, options);
}

// The whole table is drawn on every call. The row comparison only works out which part of the
// picture differs from the last one, for a caller that repaints no more than that.
ChartScene::RowSpan ChartScene::DrawPositions(const ChartResult& chart) {
    PanelSources sources = Sources();
    const TableRows rows = TableRowsOf(chart.Points);
    if (rows.CellSize != sheet_.CellSize) {
        // The rows of a table with points take glyphs of their own size, drawn once.
        if (rowSheet_.CellSize != rows.CellSize)
            SetupGlyphSheet(rowSheet_, data_.Glyphs, rows.CellSize);
        sources.Sheet = &rowSheet_;
    }
    // The zv:: is needed, because the member function of the same name hides the free one.
    zv::DrawPositions(positions_, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight, posFont_,
                      chart, sources);
    // Row r draws within pixel rows pitch (r - 1) + 2 to pitch r + 1 (DrawPositions); the
    // span is taken from the row's top, pitch (r - 1). Other points lay every row out anew.
    if (positionsShown_ && chart.Points != shownPoints_) positionsShown_ = false;
    shownPoints_ = chart.Points;
    // Starts inverted, so the first changed row sets both ends and no change leaves Bottom below
    // Top. With a pitch of 20, changes in rows 3 and 5 give 40 to 102, with row 4 inside the span.
    RowSpan changed{kPositionsHeight, 0};
    for (int r = 1; r <= rows.Count; ++r) {
        const BodyEntry& body = chart.Bodies[rows.Body[r]];
        const ShownRow row{body.MotionMark, body.PositionText, body.Sign};
        if (positionsShown_ && row == shownRows_[r]) continue;
        shownRows_[r] = row;
        changed.Top = std::min(changed.Top, rows.Pitch * (r - 1));
        changed.Bottom = std::max(changed.Bottom, rows.Pitch * r + 2);
    }
    // A first or newly laid out table counts as changed over its full height, since the area
    // outside the present rows may differ too.
    if (!positionsShown_) changed = {0, kPositionsHeight};
    positionsShown_ = true;
    if (changed.Bottom <= changed.Top) return {0, 0};
    return changed;
}

void ChartScene::Draw(const Chart& chart, const DisplayOptions& options) {
    DrawPositions(chart.Result);
    DrawRadix(chart, options);
}

void ChartScene::Draw(std::span<const Chart* const> rings, const DisplayOptions& options,
                      std::span<const Contact> contacts) {
    // Checked here as well as in DrawRadix, because the table reads the first ring before
    // DrawRadix is called.
    if (rings.empty() || !rings.front()) return;
    DrawPositions(rings.front()->Result);
    DrawRadix(rings, options, contacts);
}

Surface ChartScene::Compose() const {
    Surface picture(kChartPictureWidth, kWindowHeight);
    ComposeInto(picture);
    return picture;
}

void ChartScene::ComposeInto(Surface& picture) const {
    if (picture.Width() != kChartPictureWidth || picture.Height() != kWindowHeight)
        picture.Resize(kChartPictureWidth, kWindowHeight);
    ComposePanels(picture);
}

// Window columns are shifted left by 191: the table takes 0 to 109, the backdrop 304 - 191 - 110 =
// 3 columns, the wheel the rest from 113. Together they cover all 443 columns, so a reused picture
// needs no clearing.
void ChartScene::ComposePanels(Surface& picture) const {
    // The backdrop shows only in the gap between the two panels.
    BlitSurface(picture, kPositionsWidth, 0, kRadixLeft - kPositionsLeft - kPositionsWidth,
                kWindowHeight, windowImage_, kPositionsLeft + kPositionsWidth, 0, SRCCOPY);
    BlitSurface(picture, 0, 0, kPositionsWidth, kPositionsHeight, positions_, 0, 0, SRCCOPY);
    BlitSurface(picture, kRadixLeft - kPositionsLeft, 0, kRadixSize, kRadixSize, radix_, 0, 0,
                SRCCOPY);
}

namespace {

// Degrees and minutes of a coordinate: "48°52′N".
std::string CaptionCoordinate(double degrees, char positive, char negative) {
    // Rounded to whole minutes before the split, so that 48.9999 becomes 2940 minutes and reads
    // 49°00′, never 48°60′.
    const long minutes = std::lround(std::fabs(degrees) * 60);
    char text[40];
    std::snprintf(text, sizeof text, "%ld\xC2\xB0%02ld\xE2\x80\xB2%c", minutes / 60, minutes % 60,
                  degrees < 0 ? negative : positive);
    return text;
}

}  // namespace

std::string CaptionLine(const ChartDocument& document, std::string_view name) {
    const std::string dot = " \xC2\xB7 ";  // a middle dot between the parts
    std::string line;
    if (!name.empty()) line = std::string(name) + dot;
    char moment[40];
    std::snprintf(moment, sizeof moment, "%02d/%02d/%04d %02d.%02d", document.Local.Day,
                  document.Local.Month, document.Local.Year, document.Local.Hour,
                  document.Local.Minute);
    line += std::string(moment) + " " + OffsetLabel(document.OffsetSeconds);
    // A document without a zone name shows its offset alone; one whose zone gives no reading or
    // abbreviation shows the name without brackets.
    if (!document.ZoneName.empty()) {
        line += " " + document.ZoneName;
        if (const std::optional<ZoneReading> reading = ZoneReadingOf(document);
            reading && !reading->Abbreviation.empty()) {
            line += " (" + reading->Abbreviation + ")";
        }
    }
    // The coordinates before the town's name, so that a line cut short keeps them.
    line += dot + CaptionCoordinate(document.LatitudeDegrees, 'N', 'S') + " " +
            CaptionCoordinate(document.LongitudeDegrees, 'E', 'W');
    if (!document.PlaceName.empty()) line += " " + document.PlaceName;
    return line;
}

std::string TitleLine(const ChartDocument& document, std::string_view name) {
    const std::string dash = " \xE2\x80\x94 ";
    // Keeps what stands before the first comma and space: "Paris, Île-de-France, France" gives
    // "Paris". Without one, find returns npos and the whole name stays.
    std::string place = document.PlaceName.substr(0, document.PlaceName.find(", "));
    if (place.empty()) {
        place = CaptionCoordinate(document.LatitudeDegrees, 'N', 'S') + " " +
                CaptionCoordinate(document.LongitudeDegrees, 'E', 'W');
    }
    char moment[40];
    std::snprintf(moment, sizeof moment, "%02d/%02d/%04d %02d.%02d", document.Local.Day,
                  document.Local.Month, document.Local.Year, document.Local.Hour,
                  document.Local.Minute);
    return std::string(name) + dash + place + dash + moment + " " +
           OffsetLabel(document.OffsetSeconds);
}

Surface ChartScene::Compose(std::string_view caption) const {
    Surface picture;
    ComposeInto(picture, caption);
    return picture;
}

// Tries the line at falling font sizes and draws it at the first that fits; only at 9 pixels is
// the text itself shortened.
void ChartScene::ComposeInto(Surface& picture, std::string_view caption) const {
    if (caption.empty()) {
        ComposeInto(picture);
        return;
    }
    if (picture.Width() != kChartPictureWidth || picture.Height() != kWindowHeight + kCaptionHeight)
        picture.Resize(kChartPictureWidth, kWindowHeight + kCaptionHeight);
    ComposePanels(picture);
    // The strip: the backdrop's tile, as the window's grey goes on below it.
    for (int x = 0; x < kChartPictureWidth; x += tile_.Width()) {
        // The last tile is cut to the picture: at x = 384 only 443 - 384 = 59 of its 128 columns
        // are copied.
        BlitSurface(picture, x, kWindowHeight, std::min(tile_.Width(), kChartPictureWidth - x),
                    kCaptionHeight, tile_, 0, 0, SRCCOPY);
    }
    Dc target(picture);
    SetBkMode(target, TRANSPARENT);
    SetTextColor(target, RGB(0, 0, 0));
    constexpr int kMargin = 4;
    const int room = kChartPictureWidth - 2 * kMargin;
    std::u16string text = Utf16Of(caption);
    // The largest of 12 to 9 pixels at which the whole line fits, else 9 and cut.
    for (int pixels = 12; pixels >= 9; --pixels) {
        FontSpec spec;
        // A negative height asks for the size of the characters, not of the cell with its leading,
        // as GDI has it.
        spec.Height = -pixels;
        spec.Weight = FW_NORMAL;
        spec.Quality = ANTIALIASED_QUALITY;
        std::strncpy(spec.FaceName, "Arial", sizeof spec.FaceName - 1);
        Font font = CreateFontIndirectA(spec);
        // The old font must be selected again on both ways out of this pass, since font ends with
        // the loop body while target lives on.
        const Font* old = SelectObject(target, font);
        Size size;
        GetTextExtentPoint32W(target, text, &size);
        if (size.cx > room && pixels == 9) {
            const std::u16string ellipsis = u"\u2026";
            // Measured with the ellipsis attached, so size ends as the extent of what is drawn and
            // the test below can pass. If nothing else fits, the ellipsis stands alone.
            while (!text.empty() && size.cx > room) {
                text.pop_back();
                if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
                    text.pop_back();  // no half of a pair left behind
                GetTextExtentPoint32W(target, text + ellipsis, &size);
            }
            text += ellipsis;
        }
        if (size.cx <= room) {
            // Centred in the strip: a text 14 pixels high starts at row 330 + (18 - 14) / 2 = 332.
            TextOutW(target, kMargin, kWindowHeight + (kCaptionHeight - size.cy) / 2, text);
            SelectObject(target, *old);
            break;
        }
        SelectObject(target, *old);
    }
}

// Builds a sheet of its own with the cell size of the scene's main sheet, so no backdrop or font
// has to be made.
Result<void> WriteGlyphSheetPng(const ReferenceData& data, const std::string& path) {
    GlyphSheet sheet;
    SetupGlyphSheet(sheet, data.Glyphs, kCellSize);
    return WriteSheetPng(sheet, path);
}

}  // namespace zv
