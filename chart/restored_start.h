#pragma once
// The chart a window starts with when it kept the last one's place and zone: the moment now
// on that zone's clock, at that place.

#include <cstdint>
#include <optional>
#include <string>

#include "chart/chart_document.h"
#include "platform/datetime.h"

namespace zv {

// now's moment on the clock of a zone offsetSeconds east of Greenwich (seconds dropped);
// none beyond years 1 to 9999.
std::optional<DateTime> ClockInOffset(const LocalClock& now, std::int32_t offsetSeconds);

// The zone and place a window kept from its last run.
struct KeptPlace {
    std::int32_t OffsetSeconds = 0;  // the offset in force when it was kept
    std::string ZoneName;            // its named zone; empty: a fixed offset
    std::string PlaceName;           // the town the place was taken from; empty: none
    double LongitudeDegrees = 0;
    double LatitudeDegrees = 0;
};

// StartDocument(now), moved to the zone and place kept: now on the clock of the named zone
// (the offset in force now, summer time or not), or of the fixed offset, which also stands
// in for a zone this machine does not know.
ChartDocument RestoredStart(const LocalClock& now, const KeptPlace& kept);

}  // namespace zv
