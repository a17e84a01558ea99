#pragma once
// The picture of a chart as the window shows it right of its controls: the positions table
// and the wheel over the backdrop. The window shows the scene's pictures; the companion,
// the golden tests and the animations compose them into one picture.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "chart/chart.h"
#include "chart/chart_document.h"
#include "chart/natal.h"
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
// The caption line's strip under a captioned picture.
inline constexpr int kCaptionHeight = 18;

// The line that says which chart a picture shows: its name (when it has one), the local date
// and time with the zone, and the place, as "Anna · 21/03/1990 12.00 +1:00 Europe/Paris (CET) ·
// 48°52′N 2°20′E Paris, Île-de-France, France". UTF-8.
std::string CaptionLine(const ChartDocument& document, std::string_view name);
// The same as a window's title says it, shorter: the name (the caller's "New chart" for one
// without), the town (else the coordinates) and the moment with its offset, as "Anna — Paris —
// 21/03/1990 12.00 +1:00". UTF-8.
std::string TitleLine(const ChartDocument& document, std::string_view name);

// The wheel's settings for display options, with the wheel's size; the font is the scene's.
RadixOptions RadixOptionsOf(const DisplayOptions& options);

// The aspect lines of a chart as the wheel draws them, into out (which is cleared first).
void AspectLinesOf(const Chart& chart, std::vector<AspectLine>& out);
std::vector<AspectLine> AspectLinesOf(const Chart& chart);

// The contact lines of a bi-wheel as the wheel draws them: a chord between the outer body's
// longitude and the inner one's in the aspect's colour; those of an Ascendant or MC only where
// the options show them.
void ContactLinesOf(const ChartResult& outer, const ChartResult& inner, const AspectSet& set,
                    std::span<const Contact> contacts, const DisplayOptions& options,
                    std::vector<AspectLine>& out);

// Everything a drawing of the panels reads besides the chart, made once: the backdrop
// (drawn a little wider than the window, so that the wheel's last columns have it too),
// the glyph sheet and the fonts.
class ChartScene {
  public:
    // The reference data must outlive the scene. The same seed gives the same specks.
    ChartScene(const ReferenceData& data, std::uint32_t seed);

    // The wheel, the table, or both, into their pictures. The wheel takes its rings from the
    // outside in: one ring is the single wheel with the chart's own aspects; two are the
    // bi-wheel, the first (the moving chart) around the second (a birth chart), with the
    // contacts between them as its lines. The table shows the first ring's chart.
    void DrawRadix(std::span<const Chart* const> rings, const DisplayOptions& options,
                   std::span<const Contact> contacts = {});
    void DrawRadix(const Chart& chart, const DisplayOptions& options);
    // The table; the rows of its picture, from top to bottom - 1, that may differ from the
    // table drawn before (none when top == bottom: the same rows again; all at the first).
    struct RowSpan {
        int Top = 0;
        int Bottom = 0;
    };
    RowSpan DrawPositions(const ChartResult& chart);
    void Draw(const Chart& chart, const DisplayOptions& options);
    void Draw(std::span<const Chart* const> rings, const DisplayOptions& options,
              std::span<const Contact> contacts = {});

    // The table and the wheel over the backdrop, 443 x 330, as the window shows them; into
    // picture, which keeps its pixels' storage from call to call.
    Surface Compose() const;
    void ComposeInto(Surface& picture) const;
    // The same with a caption line (UTF-8) on the backdrop below, 443 x 348; the text is set
    // smaller where it is long, and cut with an ellipsis where even that is too long. An
    // empty caption gives the picture without it.
    Surface Compose(std::string_view caption) const;
    void ComposeInto(Surface& picture, std::string_view caption) const;

    // The window's kept image: backdrop and title, 634 x 330.
    const Surface& WindowImage() const { return windowImage_; }
    const Surface& Positions() const { return positions_; }
    const Surface& Radix() const { return radix_; }
    const GlyphSheet& Sheet() const { return sheet_; }
    // The settings of the last wheel drawn, with its font.
    const RadixOptions& Options() const { return options_; }
    const FontSpec& PosFont() const { return posFont_; }
    const GlyphSheet& RingSheet() const { return ringSheet_; }
    PanelSources Sources() const { return {&windowImage_, &sheet_, &data_.Astro, &ringSheet_}; }

  private:
    // The table and the wheel into the top 330 rows of picture.
    void ComposePanels(Surface& picture) const;

    const ReferenceData& data_;
    Surface windowImage_;
    Surface tile_;
    GlyphSheet sheet_;
    GlyphSheet rowSheet_;   // the smaller glyphs of a table with points, drawn when first needed
    GlyphSheet ringSheet_;  // the bi-wheel's glyphs
    Surface positions_;
    Surface radix_;
    Surface radixBase_;  // what never moves of the wheel (DrawRadixBase, DrawBiWheelBase)
    // What the base was drawn for: none yet, a single wheel's zodiac, or a bi-wheel's birth
    // chart with the options it shows.
    struct BaseKey {
        int Kind = -1;  // -1 none, 0 single, 1 bi-wheel
        RadixOptions Options;
        ChartResult Inner;
    };
    BaseKey baseKey_;
    RadixOptions options_;
    FontSpec posFont_;
    std::vector<AspectLine> aspectLines_;  // of the last wheel drawn, kept for its capacity
    // What each row of the table showed at its last drawing (mark, position, sign).
    struct ShownRow {
        FixedText<1> MotionMark;
        FixedText<5> PositionText;
        std::int16_t Sign = -1;
        friend bool operator==(const ShownRow&, const ShownRow&) = default;
    };
    std::array<ShownRow, kLastPoint + 1> shownRows_{};  // by table row
    PointSet shownPoints_ = 0;                          // the points the rows were laid out for
    bool positionsShown_ = false;
};

// The glyph sheet above its mask sheet, as a PNG file.
Result<void> WriteGlyphSheetPng(const ReferenceData& data, const std::string& path);

}  // namespace zv
