/*
 * Renders the panels into surfaces of their own and pastes them together afterwards. The
 * constructor prepares what they share, Draw refreshes both from one chart, and Compose copies
 * whatever they hold at that moment, so Draw comes first.
 */
#include "render/chart_picture.h"

#include "platform/raster.h"

namespace zv {

RadixOptions StartUpRadixOptions() {
    RadixOptions o;
    o.Width = kRadixSize;
    o.Height = kRadixSize;
    o.ShowAscMc = -1;
    o.ShowAspects = -1;
    o.ShowHouses = 0;
    o.FixedZodiac = 0;
    o.RadiiMode = 0;
    return o;
}

// Keeps a reference to data, which must outlive the scene.
ChartScene::ChartScene(const ReferenceData& data, std::uint32_t seed)
    : Options(StartUpRadixOptions()),
      data_(data),
      windowImage_(kRadixLeft + kRadixSize, kWindowHeight),
      tile_(128, 128),
      positions_(kPositionsWidth, kPositionsHeight),
      radix_(kRadixSize, kRadixSize) {
    SetupGlyphSheet(sheet_, data.Glyphs, kCellSize);
    // Fills Options.Font, which StartUpRadixOptions does not set; replacing Options as a whole
    // later would lose it.
    MakeFontSpec(radix_, Options.Font, "Arial", 6, false, false);
    MakeFontSpec(positions_, PosFont, "Courier New", 10, true, false);
    DrawBackdrop(windowImage_, tile_, seed);
}

void ChartScene::Draw(const ChartResult& chart) {
    const PanelSources sources{&windowImage_, &sheet_, &data_.Astro};
    DrawPositions(positions_, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight, PosFont, chart,
                  sources);
    DrawRadix(radix_, kRadixLeft, 0, Options, chart, sources);
}

Surface ChartScene::Compose() const {
    Surface picture(kChartPictureWidth, kWindowHeight);
    // Window x becomes x - 191 here: the wheel's 304 lands at 113, leaving three backdrop columns
    // beside the 110-wide table.
    BlitSurface(picture, 0, 0, kChartPictureWidth, kWindowHeight, windowImage_, kPositionsLeft, 0,
                SRCCOPY);
    BlitSurface(picture, 0, 0, kPositionsWidth, kPositionsHeight, positions_, 0, 0, SRCCOPY);
    BlitSurface(picture, kRadixLeft - kPositionsLeft, 0, kRadixSize, kRadixSize, radix_, 0, 0,
                SRCCOPY);
    return picture;
}

}  // namespace zv
