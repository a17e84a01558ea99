#pragma once
// The chart a window starts with when it kept the last one's place and zone: the moment now
// on that zone's clock, at that place.

#include <cstdint>
#include <optional>

#include "document/chart_document.h"
#include "platform/datetime.h"

namespace zv {

// now's moment on the clock of a zone offsetSeconds east of Greenwich (seconds dropped);
// none beyond years 1 to 9999.
std::optional<DateTime> ClockInOffset(const LocalClock& now, std::int32_t offsetSeconds);

// StartDocument(now), moved to the zone and place kept.
ChartDocument RestoredStart(const LocalClock& now, std::int32_t offsetSeconds, double longitudeDegrees,
                            double latitudeDegrees);

}  // namespace zv
