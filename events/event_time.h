#pragma once
// The moments of events as the chart's zone shows them, and the chart moved to one.

#include <optional>
#include <string>

#include "base/calendar.h"
#include "base/result.h"
#include "chart/chart_document.h"
#include "chart/moment.h"
#include "places/civil_time.h"

namespace zv {

// The moment of a Julian day (UT) to the nearest second: base/calendar.h's JulianDayOf read
// backwards.
UniversalSeconds SecondsOfJulianDay(double jdUT);

// The clock of a document's zone: a named zone's offset in force at each moment (at the
// document's place, where the zone kept local mean time), or the fixed offset.
class EventClock {
  public:
    explicit EventClock(const ChartDocument& document);

    // The offset in force at a moment (local time minus universal time, seconds).
    std::int32_t OffsetAt(UniversalSeconds moment) const;
    // The local clock time of a moment, to the nearest second.
    CivilTime LocalAt(double jdUT) const;
    // The minute the clock shows then (its seconds dropped).
    DateTime LocalMinuteAt(double jdUT) const;
    // The first whole minute at or after a moment, with the offset in force then: the minute
    // whose chart shows an event of that moment as having happened (the Moon in the sign it
    // entered half a minute before).
    struct Minute {
        DateTime Local;
        std::int32_t OffsetSeconds = 0;
    };
    Minute MinuteAfter(double jdUT) const;
    // "2024-03-20T03:06:24Z": universal time to the nearest second.
    static std::string UtcText(double jdUT);
    // "20/03/2024 04.06.24": the local clock to the nearest second.
    std::string LocalText(double jdUT) const;

  private:
    std::int32_t fixedOffset_;
    double longitude_;
    std::optional<TimeZone> zone_;
};

// The document at the first whole minute at or after a moment (MinuteAfter), in its zone: a
// fixed offset stays; a named zone takes the offset in force then. Refused outside the years
// 1 to 9999.
Result<ChartDocument> DocumentAt(const ChartDocument& document, double jdUT);

// A document's minute shows the events of the minute before it, up to and with its own
// start: the Julian days (UT) after which an event comes next, and before which one came
// earlier (half a second of rounding to the second either way).
double NextEventsAfter(const ChartDocument& document);
double EarlierEventsBefore(const ChartDocument& document);

}  // namespace zv
