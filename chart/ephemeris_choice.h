#pragma once
// What a chart says where its positions did not come from the ephemeris chosen. (The
// choices' names are in chart/vocabulary.h.)

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "chart/chart.h"
#include "chart/vocabulary.h"
#include "data/astro.h"

namespace zv {

// Where a body's position came from, when that is a fallback of the precise ephemeris: the
// library's Moshier model where its files end, or the element model after AD 3000. Empty
// for the element model itself and for positions from the files.
std::string SourceNote(const Chart& chart, const Ephemerides& ephemerides, int body);
// Why the cusps are not of the system asked for; empty when they are.
std::string HouseSystemNote(const Chart& chart);
// Every fallback of a chart, one line each, naming the bodies it applies to.
std::vector<std::string> FallbackNotes(const Chart& chart, const Ephemerides& ephemerides,
                                       const AstroData& astro);

}  // namespace zv
