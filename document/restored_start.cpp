/*
 * Starts a document at the present moment and moves it to a kept zone and place. RestoredStart
 * tries the kept zone name first and falls back to ClockInOffset when the name is empty or
 * refused; the place is set either way.
 */
#include "document/restored_start.h"

#include "document/chart_file_internal.h"
#include "document/moment.h"

namespace zv {

std::optional<DateTime> ClockInOffset(const LocalClock& now, std::int32_t offsetSeconds) {
    // Taking off the clock's own offset gives universal time: 12:00 at 3600 becomes 13:00 at 7200.
    const std::int64_t seconds = chart_file::LocalSeconds(now.Local) - now.OffsetSeconds + offsetSeconds;
    // Division cuts towards zero, so negative values are shifted to get the floor: -1 gives (-1 -
    // 59) / 60 = -1, not 0.
    const std::int64_t minutes = seconds >= 0 ? seconds / 60 : (seconds - 59) / 60;
    const std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
    DateTime moment;
    chart_file::CivilFromDays(days, moment.Year, moment.Month, moment.Day);
    moment.Hour = static_cast<int>((minutes - days * 1440) / 60);
    moment.Minute = static_cast<int>((minutes - days * 1440) % 60);
    if (!CheckDateTime(moment)) return std::nullopt;
    return moment;
}

ChartDocument RestoredStart(const LocalClock& now, const KeptPlace& kept) {
    ChartDocument document = StartDocument(now);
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
