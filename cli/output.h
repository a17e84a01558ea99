#pragma once
// The companion's two text forms of a chart.

#include <string>

#include "cli/options.h"
#include "data/astro.h"
#include "ephemeris/chart.h"

namespace zv {

// A table like the positions panel (mark, body, position, sign) and the twelve cusps.
std::string ChartText(const CliOptions& options, const ChartResult& chart, const AstroData& astro);

// One JSON object: input, derived time values, bodies and houses; UTF-8.
std::string ChartJson(const CliOptions& options, const ChartResult& chart, const AstroData& astro);

// A Latin-1 text as UTF-8.
std::string Latin1ToUtf8(std::string_view text);

}  // namespace zv
