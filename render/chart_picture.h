#pragma once
// The part of the window right of its controls, drawn without a window: the positions
// table and the wheel over the backdrop, as the window shows them.

#include <cstdint>

#include "data/reference.h"
#include "ephemeris/chart.h"
#include "platform/surface.h"
#include "render/glyph_sheet.h"
#include "render/panels.h"

namespace zv {

// Where the panels sit in the window, and the picture's extent.
inline constexpr int kWindowWidth = 631;
inline constexpr int kWindowHeight = 330;
inline constexpr int kPositionsLeft = 191;
inline constexpr int kPositionsWidth = 110;
inline constexpr int kPositionsHeight = 330;
inline constexpr int kRadixLeft = 304;
inline constexpr int kRadixSize = 330;
inline constexpr int kChartPictureWidth = kRadixLeft + kRadixSize - kPositionsLeft;  // 443

// The wheel's settings at start-up: Ascendant/MC and aspects on, houses off, turning
// zodiac, variant radii; font Arial 6 points.
RadixOptions StartUpRadixOptions();

// Everything a drawing of the panels reads besides the chart, made once: the backdrop
// (drawn a little wider than the window, so that the wheel's last columns have it too),
// the glyph sheet and the fonts.
class ChartScene {
public:
    ChartScene(const ReferenceData& data, std::uint32_t seed);

    RadixOptions Options;
    FontSpec PosFont;

    // Draws both panels into their pictures.
    void Draw(const ChartResult& chart);
    // The table and the wheel over the backdrop, 443 x 330, as the window shows them.
    Surface Compose() const;

    const Surface& Positions() const { return positions_; }
    const Surface& Radix() const { return radix_; }
    const GlyphSheet& Sheet() const { return sheet_; }

private:
    const ReferenceData& data_;
    Surface windowImage_;
    Surface tile_;
    GlyphSheet sheet_;
    Surface positions_;
    Surface radix_;
};

}  // namespace zv
