/*
 * Starts a document from the clock's reading and turns a document into the input an ephemeris
 * takes.
 */
#include "chart/chart_document.h"

#include "places/civil_time.h"

namespace zv {

ChartDocument StartDocument(const LocalClock& now) {
    ChartDocument document;
    document.Local = now.Local;
    document.OffsetSeconds = now.OffsetSeconds;
    return document;
}

ChartDocument StartDocument(const LocalClock& now, std::string_view zoneName) {
    ChartDocument document = StartDocument(now);
    if (zoneName.empty()) return document;
    const Result<TimeZone> zone = TimeZone::Load(zoneName);
    if (!zone) return document;
    const UniversalSeconds moment = UniversalOf(now.Local, now.OffsetSeconds);
    // The name is kept only if the zone agrees with the clock at this moment; otherwise naming it
    // would contradict the stored offset.
    if (zone->ReadingAt(moment).OffsetSeconds == now.OffsetSeconds)
        document.ZoneName = zone->Name();
    return document;
}

ChartInput InputOf(const ChartDocument& document) {
    ChartInput input;
    // The offset is local minus universal time, so 12:00 at 3600 seconds becomes 11:00 UT.
    input.JulianDayUT = JulianDayOf(UniversalOf(document.Local, document.OffsetSeconds));
    input.LongitudeDegrees = document.LongitudeDegrees;
    input.LatitudeDegrees = document.LatitudeDegrees;
    input.Houses = document.Settings.Houses;
    input.ZodiacKind = document.Settings.ZodiacKind;
    input.Points = document.Settings.Points;
    return input;
}

}  // namespace zv
