#include "output/chart_scene.h"

#include "platform/raster.h"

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
    zv::DrawRadix(radix_, kRadixLeft, 0, options_, chart.Result, aspectLines_, Sources());
}

void ChartScene::DrawRadix(const Chart& chart, const DisplayOptions& options) {
    const Chart* rings[] = {&chart};
    DrawRadix(rings, options);
}

void ChartScene::DrawPositions(const ChartResult& chart) {
    zv::DrawPositions(positions_, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight, posFont_,
                      chart, Sources());
}

void ChartScene::Draw(const Chart& chart, const DisplayOptions& options) {
    DrawPositions(chart.Result);
    DrawRadix(chart, options);
}

Surface ChartScene::Compose() const {
    Surface picture(kChartPictureWidth, kWindowHeight);
    BlitSurface(picture, 0, 0, kChartPictureWidth, kWindowHeight, windowImage_, kPositionsLeft, 0,
                SRCCOPY);
    BlitSurface(picture, 0, 0, kPositionsWidth, kPositionsHeight, positions_, 0, 0, SRCCOPY);
    BlitSurface(picture, kRadixLeft - kPositionsLeft, 0, kRadixSize, kRadixSize, radix_, 0, 0,
                SRCCOPY);
    return picture;
}

Result<void> WriteGlyphSheetPng(const ReferenceData& data, const std::string& path) {
    GlyphSheet sheet;
    SetupGlyphSheet(sheet, data.Glyphs, kCellSize);
    return WriteSheetPng(sheet, path);
}

}  // namespace zv
