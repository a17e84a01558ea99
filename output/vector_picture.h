#pragma once
// The chart's picture as vectors, for print and the web: the positions table and the wheel
// laid out as the raster picture lays them (the wheel's geometry is render/wheel_layout.h's),
// in the same colours, with the body glyphs' strokes, the signs' outlines and the texts as
// shapes and text rather than pixels, so that they stay sharp at any size.
//
// SVG: the picture, 443 x 330 units of one pixel, over the backdrop's grey (the specks of the
// raster backdrop are left out), with the raster picture's caption line below it (443 x 348)
// unless the setup leaves it out. PDF: one page of A4 or Letter (more when the aspects
// need them) with a caption (name, date, time, zone, place and settings), the picture and the
// tables of positions, houses and aspects.
//
// Files are written whole (through a temporary file and a rename).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "chart/chart.h"
#include "chart/chart_document.h"
#include "chart/chart_editor.h"
#include "chart/natal.h"
#include "data/reference.h"

namespace zv {

enum class PaperSize { A4, Letter };

// "a4" or "letter"; anything else is refused.
Result<PaperSize> ReadPaperName(std::string_view name);
// The paper of the user's locale (LC_PAPER): Letter where its width is 216 mm, else A4.
PaperSize LocalePaperSize();

enum class PictureFormat { Png, Svg, Pdf };
// By the file name's extension (lower case): .png, .svg or .pdf.
std::optional<PictureFormat> PictureFormatOf(std::string_view path);

struct VectorSetup {
    std::string Title;    // the chart's name, UTF-8; empty: none
    bool Caption = true;  // SVG: the caption line below (CaptionLine); PDF: the caption above
    PaperSize Paper = PaperSize::A4;
    double Scale = 1;  // SVG: units per pixel of the raster picture (above 0)
    // A birth chart inside the wheel: the picture is the bi-wheel, the chart given its outer
    // ring, with these contacts as its lines; the PDF's caption names the birth chart and its
    // third table is the contacts. Null: the chart alone.
    const Chart* Birth = nullptr;
    const ChartDocument* BirthDocument = nullptr;
    std::string BirthName;
    OuterRing Ring = OuterRing::Transits;
    std::span<const Contact> Contacts;
};

// The picture as an SVG document, and a page of it as a PDF document, in memory.
std::string SvgPicture(const ChartDocument& document, const Chart& chart, const ReferenceData& data,
                       const VectorSetup& setup = {});
std::string PdfChart(const ChartDocument& document, const Chart& chart, const ReferenceData& data,
                     const VectorSetup& setup = {});

// The same into a file.
Result<void> WriteSvgPicture(const std::string& path, const ChartDocument& document,
                             const Chart& chart, const ReferenceData& data,
                             const VectorSetup& setup = {});
Result<void> WritePdfChart(const std::string& path, const ChartDocument& document,
                           const Chart& chart, const ReferenceData& data,
                           const VectorSetup& setup = {});

// The setup of a picture of what an editor holds: with a birth chart inside, the bi-wheel with
// its contacts (the editor must outlive the setup); draw it with the editor's OuterChart.
VectorSetup WithBirthChart(VectorSetup setup, const ChartEditor& editor);

// The caption's lines: the name (when there is one), the moment with its zone, the place, and
// the chart's settings (ephemeris, house system, zodiac). UTF-8.
std::vector<std::string> CaptionLines(const ChartDocument& document, const Chart& chart,
                                      const std::string& title);

}  // namespace zv
