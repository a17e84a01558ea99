/*
 * Builds the starting document from the current clock and a kept place. The kept zone is tried
 * first, then the kept offset; the coordinates and name are taken over whichever of them holds.
 */
#include "chart/restored_start.h"

#include "chart/moment.h"
#include "places/civil_time.h"

namespace zv {

std::optional<DateTime> ClockInOffset(const LocalClock& now, std::int32_t offsetSeconds) {
    const DateTime moment =
        CivilTimeOf(UniversalOf(now.Local, now.OffsetSeconds), offsetSeconds).Local;
    if (!CheckDateTime(moment)) return std::nullopt;
    return moment;
}

ChartDocument RestoredStart(const LocalClock& now, const KeptPlace& kept) {
    ChartDocument document = StartDocument(now);
    // An empty zone name skips the call, so no zone and a refused zone both lead to the offset.
    if (kept.ZoneName.empty() || !SetZoneKeepingInstant(document, kept.ZoneName)) {
        // At the calendar's ends the clock keeps its own zone.
        if (const std::optional<DateTime> local = ClockInOffset(now, kept.OffsetSeconds)) {
            document.Local = *local;
            document.OffsetSeconds = kept.OffsetSeconds;
        }
    }
    document.LongitudeDegrees = kept.LongitudeDegrees;
    document.LatitudeDegrees = kept.LatitudeDegrees;
    document.PlaceName = kept.PlaceName;
    return document;
}

}  // namespace zv
