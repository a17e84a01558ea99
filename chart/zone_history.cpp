/*
 * Lists a zone's clock periods as a table of tab-separated lines. The name is resolved first, then
 * the zone is loaded and its periods are fetched, and a failure of either of the first two steps
 * is returned as it stands. Each period ends where the next one begins, so the "to" column is
 * taken from the following period.
 */
#include "chart/zone_history.h"

#include <cstdio>

#include "chart/texts.h"

namespace zv {
namespace {

std::string MomentText(UniversalSeconds moment) {
    const CivilTime time = CivilTimeOf(moment, 0);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.Local.Year,
                  time.Local.Month, time.Local.Day, time.Local.Hour, time.Local.Minute,
                  time.Second);
    return text;
}

}  // namespace

Result<std::string> ZoneHistoryText(std::string_view zoneName, UniversalSeconds until) {
    const Result<std::string> name = ReadZoneName(zoneName);
    if (!name) return name.Error();
    const Result<TimeZone> zone = TimeZone::Load(*name);
    if (!zone) return zone.Error();
    // The second call looks 400 days past until, enough to catch a change that comes every year.
    const std::vector<TimeZone::Period> periods = zone->History(until);
    // The change after the last one listed, if the zone's clocks go on changing.
    const std::vector<TimeZone::Period> further = zone->History(until + 400LL * 86400);
    std::string text = "from (UT)\tto (UT)\toffset\tabbreviation\tsummer time\n";
    for (std::size_t i = 0; i < periods.size(); ++i) {
        const TimeZone::Period& period = periods[i];
        std::string to = "-";
        if (i + 1 < periods.size()) {
            to = MomentText(periods[i + 1].From);
        } else if (further.size() > periods.size()) {
            // The longer list begins with the same periods, so the index periods.size() is the
            // first change after until: with 12 periods listed, further[12].
            to = MomentText(further[periods.size()].From);
        }
        text += (period.FromStart ? std::string("-") : MomentText(period.From)) + "\t" + to + "\t" +
                OffsetLabel(period.Reading.OffsetSeconds) + "\t" + period.Reading.Abbreviation +
                "\t" + (period.Reading.SummerTime ? "yes" : "no") + "\n";
    }
    return text;
}

}  // namespace zv
