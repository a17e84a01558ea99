#pragma once
// A document's chart as text: a table for people, one JSON object for programs.

#include <string>
#include <string_view>
#include <vector>

#include "chart/chart.h"
#include "chart/chart_setup.h"
#include "data/astro.h"

namespace zv {

// A header with the moment, the place and the chart's set-up (ChartSetup), a table like the
// positions panel (mark, body, position, sign) with the points the chart holds, the twelve
// cusps and the aspects found, then one line for each note (FallbackNotes: where the
// positions or the houses fell back).
std::string ChartText(const ChartDocument& document, const Chart& chart, const AstroData& astro,
                      const std::vector<SetupLine>& setup,
                      const std::vector<std::string>& notes = {});

// One JSON object, UTF-8: the input as typed and in plain units, the derived time values,
// the set-up, the bodies with the points, the houses and the aspects found. Numbers are the
// shortest texts that read back the same.
std::string ChartJson(const ChartDocument& document, const Chart& chart, const AstroData& astro,
                      const std::vector<SetupLine>& setup);

}  // namespace zv
