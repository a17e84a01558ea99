#pragma once
// A document's chart as text: a table for people, one JSON object for programs.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart.h"
#include "chart/chart_editor.h"
#include "chart/chart_setup.h"
#include "chart/natal.h"
#include "data/astro.h"

namespace zv {

// A birth chart inside the wheel, as the reports give it: the birth chart with its document
// and name, what the outer ring is, the contacts and, for a progression, how it was formed.
struct NatalReport {
    const ChartDocument* Document = nullptr;
    const Chart* Birth = nullptr;
    std::string Name;
    OuterRing Ring = OuterRing::Transits;
    std::span<const Contact> Contacts;
    const Progression* Progressed = nullptr;
};
// The editor's birth chart and contacts; none (Birth null) without a birth chart.
NatalReport NatalReportOf(const ChartEditor& editor);

// A header with the moment, the place and the chart's set-up (ChartSetup), a table like the
// positions panel (mark, body, position, sign) with the points the chart holds, the twelve
// cusps and the aspects found, then one line for each note (FallbackNotes: where the
// positions or the houses fell back). With a birth chart, chart is the outer ring; then the
// birth chart's positions and the contacts, one a line: the outer body, the aspect, the birth
// chart's body, the orb in degrees and minutes, applying or separating.
std::string ChartText(const ChartDocument& document, const Chart& chart, const AstroData& astro,
                      const std::vector<SetupLine>& setup,
                      const std::vector<std::string>& notes = {},
                      const NatalReport* natal = nullptr);

// One JSON object, UTF-8: the input as typed and in plain units, the derived time values,
// the set-up, the bodies with the points, the houses and the aspects found. Numbers are the
// shortest texts that read back the same. With a birth chart, chart is the outer ring, and
// the object gains "ring" (transits, progressed or synastry), "natal" (the birth chart's name,
// input and bodies, as the chart's own), "contacts" ({"outer", "aspect", "inner", "orb" in
// degrees, "applying"}) and for a progression "progressed" (its Julian day UT, the solar arc
// and the RAMC, degrees); "derived" is then the progressed moment's.
std::string ChartJson(const ChartDocument& document, const Chart& chart, const AstroData& astro,
                      const std::vector<SetupLine>& setup, const NatalReport* natal = nullptr);

}  // namespace zv
