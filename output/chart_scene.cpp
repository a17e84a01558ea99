#include "output/chart_scene.h"

#include <algorithm>

#include "platform/raster.h"
#include "render/wheel_layout.h"

namespace zv {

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

ChartScene::ChartScene(const ReferenceData& data, std::uint32_t seed)
    : data_(data),
      windowImage_(kRadixLeft + kRadixSize, kWindowHeight),
      tile_(128, 128),
      positions_(kPositionsWidth, kPositionsHeight),
      radix_(kRadixSize, kRadixSize),
      options_(RadixOptionsOf(DisplayOptions{})) {
    SetupGlyphSheet(sheet_, data.Glyphs, kCellSize);
    MakeFontSpec(radix_, options_.Font, "Arial", 6, false, false);
    MakeFontSpec(positions_, posFont_, "Courier New", 10, true, false);
    DrawBackdrop(windowImage_, tile_, seed);
}

void ChartScene::DrawRadix(std::span<const Chart* const> rings, const DisplayOptions& options) {
    if (rings.empty() || !rings.front()) return;
    const Chart& chart = *rings.front();
    const FontSpec font = options_.Font;
    options_ = RadixOptionsOf(options);
    options_.Font = font;
    AspectLinesOf(chart, aspectLines_);
    if (radixBaseKind_ != static_cast<int>(options_.FixedZodiac)) {
        DrawRadixBase(radixBase_, kRadixLeft, 0, options_, Sources());
        radixBaseKind_ = static_cast<int>(options_.FixedZodiac);
    }
    DrawRadixOver(radix_, radixBase_, options_, chart.Result, aspectLines_, Sources());
}

void ChartScene::DrawRadix(const Chart& chart, const DisplayOptions& options) {
    const Chart* rings[] = {&chart};
    DrawRadix(rings, options);
}

ChartScene::RowSpan ChartScene::DrawPositions(const ChartResult& chart) {
    PanelSources sources = Sources();
    const TableRows rows = TableRowsOf(chart.Points);
    if (rows.CellSize != sheet_.CellSize) {
        // The rows of a table with points take glyphs of their own size, drawn once.
        if (rowSheet_.CellSize != rows.CellSize)
            SetupGlyphSheet(rowSheet_, data_.Glyphs, rows.CellSize);
        sources.Sheet = &rowSheet_;
    }
    zv::DrawPositions(positions_, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight, posFont_,
                      chart, sources);
    // Row r draws within pixel rows pitch (r - 1) + 2 to pitch r + 1 (DrawPositions); the
    // span is taken from the row's top, pitch (r - 1). Other points lay every row out anew.
    if (positionsShown_ && chart.Points != shownPoints_) positionsShown_ = false;
    shownPoints_ = chart.Points;
    RowSpan changed{kPositionsHeight, 0};
    for (int r = 1; r <= rows.Count; ++r) {
        const BodyEntry& body = chart.Bodies[rows.Body[r]];
        const ShownRow row{body.MotionMark, body.PositionText, body.Sign};
        if (positionsShown_ && row == shownRows_[r]) continue;
        shownRows_[r] = row;
        changed.Top = std::min(changed.Top, rows.Pitch * (r - 1));
        changed.Bottom = std::max(changed.Bottom, rows.Pitch * r + 2);
    }
    if (!positionsShown_) changed = {0, kPositionsHeight};
    positionsShown_ = true;
    if (changed.Bottom <= changed.Top) return {0, 0};
    return changed;
}

void ChartScene::Draw(const Chart& chart, const DisplayOptions& options) {
    DrawPositions(chart.Result);
    DrawRadix(chart, options);
}

Surface ChartScene::Compose() const {
    Surface picture(kChartPictureWidth, kWindowHeight);
    ComposeInto(picture);
    return picture;
}

void ChartScene::ComposeInto(Surface& picture) const {
    if (picture.Width() != kChartPictureWidth || picture.Height() != kWindowHeight)
        picture.Resize(kChartPictureWidth, kWindowHeight);
    // The backdrop shows only in the gap between the two panels.
    BlitSurface(picture, kPositionsWidth, 0, kRadixLeft - kPositionsLeft - kPositionsWidth,
                kWindowHeight, windowImage_, kPositionsLeft + kPositionsWidth, 0, SRCCOPY);
    BlitSurface(picture, 0, 0, kPositionsWidth, kPositionsHeight, positions_, 0, 0, SRCCOPY);
    BlitSurface(picture, kRadixLeft - kPositionsLeft, 0, kRadixSize, kRadixSize, radix_, 0, 0,
                SRCCOPY);
}

Result<void> WriteGlyphSheetPng(const ReferenceData& data, const std::string& path) {
    GlyphSheet sheet;
    SetupGlyphSheet(sheet, data.Glyphs, kCellSize);
    return WriteSheetPng(sheet, path);
}

}  // namespace zv
