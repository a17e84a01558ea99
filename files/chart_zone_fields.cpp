/*
 * Moves zone and place names between a chart document and a pair of optional names. On the way in,
 * a zone name is stored only if the zone loads and yields the document's own offset at its local
 * time; otherwise the fixed offset stands alone and the returned sentence says why.
 */
#include "files/chart_zone_fields.h"

#include "chart/moment.h"
#include "chart/texts.h"
#include "places/civil_time.h"

namespace zv {

ZoneAndPlace ZoneAndPlaceOf(const ChartDocument& document) {
    ZoneAndPlace names;
    // An empty string in the document means no name, so the optional stays unset.
    if (!document.ZoneName.empty()) names.TimeZone = document.ZoneName;
    if (!document.PlaceName.empty()) names.Place = document.PlaceName;
    return names;
}

// Local, LongitudeDegrees and OffsetSeconds must be set in the document before this call, since
// the check reads them. An empty return means the zone was stored or none was given.
std::string TakeZoneAndPlace(const ZoneAndPlace& names, ChartDocument& document) {
    document.PlaceName = names.Place.value_or(std::string());
    // Cleared before the early returns, so a refused zone cannot leave an earlier name behind.
    document.ZoneName.clear();
    if (!names.TimeZone) return {};
    const std::string& name = *names.TimeZone;
    const Result<TimeZone> zone = TimeZone::Load(name);
    const std::string kept =
        " is kept as the fixed offset " + OffsetLabel(document.OffsetSeconds) + " the file gives";
    if (!zone) return "the zone " + name + " is not known here, so the chart" + kept;
    // The zone's reading of the clock time at the place that has the file's offset: once,
    // or the one of two, that the offset written beside it names.
    const LocalTimeLookup lookup = zone->LookupAtPlace(document.Local, document.LongitudeDegrees);
    // If a clock time occurs twice, at 7200 and then 3600 seconds, either offset passes and 0 is
    // refused. Any other lookup kind is refused too.
    const bool agrees = (lookup.Kind == LocalTimeKind::Once &&
                         lookup.First.OffsetSeconds == document.OffsetSeconds) ||
                        (lookup.Kind == LocalTimeKind::Twice &&
                         (lookup.First.OffsetSeconds == document.OffsetSeconds ||
                          lookup.Second.OffsetSeconds == document.OffsetSeconds));
    if (!agrees) {
        return "the zone " + zone->Name() +
               " does not give the file's offset at that time, so the chart" + kept;
    }
    document.ZoneName = zone->Name();
    return {};
}

}  // namespace zv
