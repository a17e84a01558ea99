/*
 * Converts event moments, given as Julian days UT, into clock times of a chart's zone, and moves a
 * chart document to such a moment. The local clock methods round through SecondsOfJulianDay first
 * and only then look up the offset. The last two functions give search bounds that match the way
 * MinuteAfter rounds up.
 */
#include "events/event_time.h"

#include <cmath>
#include <cstdio>

namespace zv {

UniversalSeconds SecondsOfJulianDay(double jdUT) {
    // Floor keeps the fraction from going negative before 1970: a quarter day before it gives -1
    // and 0.75, so -86400 + 64800 = -21600 seconds.
    const double days = std::floor(jdUT - kJulianDayOf1970);
    const double fraction = (jdUT - kJulianDayOf1970) - days;
    return static_cast<UniversalSeconds>(days) * 86400 + std::llround(fraction * 86400);
}

EventClock::EventClock(const ChartDocument& document)
    : fixedOffset_(document.OffsetSeconds), longitude_(document.LongitudeDegrees) {
    if (document.ZoneName.empty()) return;
    // A zone that does not load leaves zone_ empty, and OffsetAt then uses the fixed offset.
    if (Result<TimeZone> zone = TimeZone::Load(document.ZoneName)) zone_ = *zone;
}

std::int32_t EventClock::OffsetAt(UniversalSeconds moment) const {
    return zone_ ? zone_->ReadingAtPlace(moment, longitude_).OffsetSeconds : fixedOffset_;
}

CivilTime EventClock::LocalAt(double jdUT) const {
    const UniversalSeconds moment = SecondsOfJulianDay(jdUT);
    return CivilTimeOf(moment, OffsetAt(moment));
}

DateTime EventClock::LocalMinuteAt(double jdUT) const {
    return LocalAt(jdUT).Local;
}

EventClock::Minute EventClock::MinuteAfter(double jdUT) const {
    UniversalSeconds moment = SecondsOfJulianDay(jdUT);
    const int second = CivilTimeOf(moment, OffsetAt(moment)).Second;
    if (second > 0) moment += 60 - second;
    Minute minute;
    // Read again, since the zone's offset may change between the moment and the next whole minute.
    minute.OffsetSeconds = OffsetAt(moment);
    minute.Local = CivilTimeOf(moment, minute.OffsetSeconds).Local;
    return minute;
}

std::string EventClock::UtcText(double jdUT) {
    const CivilTime utc = CivilTimeOf(SecondsOfJulianDay(jdUT), 0);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.Local.Year,
                  utc.Local.Month, utc.Local.Day, utc.Local.Hour, utc.Local.Minute, utc.Second);
    return text;
}

std::string EventClock::LocalText(double jdUT) const {
    const CivilTime local = LocalAt(jdUT);
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d.%02d.%02d", local.Local.Day,
                  local.Local.Month, local.Local.Year, local.Local.Hour, local.Local.Minute,
                  local.Second);
    return text;
}

Result<ChartDocument> DocumentAt(const ChartDocument& document, double jdUT) {
    const EventClock::Minute minute = EventClock(document).MinuteAfter(jdUT);
    if (const Result<void> exists = CheckDateTime(minute.Local); !exists) {
        return Fail("the calendar holds the years 1 to 9999 only");
    }
    ChartDocument moved = document;
    moved.Local = minute.Local;
    moved.OffsetSeconds = minute.OffsetSeconds;
    return moved;
}

}  // namespace zv

namespace zv {

double NextEventsAfter(const ChartDocument& document) {
    // An event that rounds to second 0 of this minute already belongs to this chart, so the next
    // one starts half a second later.
    return JulianDayOf(UniversalOf(document)) + 0.5 / 86400;
}

double EarlierEventsBefore(const ChartDocument& document) {
    // For a chart of 10:00 this is 09:59:00.5: events before it round to 09:59:00 or earlier and
    // so belong to an earlier minute.
    return JulianDayOf(UniversalOf(document)) - 59.5 / 86400;
}

}  // namespace zv
