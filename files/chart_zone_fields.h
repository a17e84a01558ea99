#pragma once
// The zone and place names a chart file holds beside the offset and the coordinates. This is
// the one place where a file's names meet the chart document: the JSON file and AAF both
// read and write them through here. A zone name is taken when this machine's tzdata knows
// it and gives the file's offset at the chart's local time (so that a time that came twice
// keeps the reading it was saved with); otherwise the chart keeps the offset, fixed, and a
// note says why.

#include <optional>
#include <string>

#include "chart/chart_document.h"

namespace zv {

struct ZoneAndPlace {
    std::optional<std::string> TimeZone;  // an IANA name ("Europe/Paris"); none: a fixed offset
    std::optional<std::string> Place;     // the place's name; none: not named
};

// The names to write for a document.
ZoneAndPlace ZoneAndPlaceOf(const ChartDocument& document);

// Takes a file's names into a document whose local time, offset and coordinates are already
// read. Returns what the user should know about a name the document could not keep; empty
// when none.
std::string TakeZoneAndPlace(const ZoneAndPlace& names, ChartDocument& document);

}  // namespace zv
