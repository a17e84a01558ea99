#pragma once
// The events of a span as text: a table for people, one JSON object a line for programs.

#include <string>
#include <vector>

#include "chart/aspects.h"
#include "chart/chart_document.h"
#include "data/astro.h"
#include "events/event_time.h"
#include "events/events.h"

namespace zv {

// A heading (the span in the document's zone, and the ephemeris), then one line an event:
// the local time to the second, the kind, what happens and where the body stands; a note
// where eclipses were estimated. Progressed: the events are a birth chart's progression's.
std::string EventsTable(const ChartDocument& document, const std::vector<Event>& events,
                        const AstroData& astro, const AspectSet& aspects, double fromJD,
                        double toJD, bool progressed = false);

// One JSON object on one line, with its newline: the kind, the moment (UTC to the second,
// the Julian day UT, the local clock to the minute), the bodies in lower case, the aspect,
// sign, direction, phase or eclipse (null where the kind has none), the first body's
// longitude, whether against a birth chart, whether of the birth chart's progression (its
// moment the one whose progressed chart shows the event exact, its longitude the progressed
// body's), and the source of the positions.
std::string EventJsonLine(const Event& event, const EventClock& clock, const AspectSet& aspects,
                          bool progressed = false);

}  // namespace zv
