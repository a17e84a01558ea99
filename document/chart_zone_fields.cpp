/*
 * Keeps a zone only as its offset: no names are given out, and a zone name taken in yields a note
 * while the document stays unchanged.
 */
#include "document/chart_zone_fields.h"

#include "document/texts.h"

namespace zv {

ZoneAndPlace ZoneAndPlaceOf(const ChartDocument&) {
    return {};
}

std::string TakeZoneAndPlace(const ZoneAndPlace& names, ChartDocument& document) {
    if (names.TimeZone) {
        return "the zone " + *names.TimeZone + " is kept as its offset " +
               OffsetLabel(document.OffsetSeconds) + " at the chart's moment";
    }
    return {};
}

}  // namespace zv
