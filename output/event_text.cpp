/*
 * Writes events as a table for people (EventsTable) or as one JSON object a line (EventJsonLine).
 * Moments arrive as Julian days in universal time, and an EventClock made from a document turns
 * them into local time. EventsTable makes its own clock and writes the whole list in the order
 * given; EventJsonLine takes the caller's clock and one event, so a caller can use the same clock
 * for a run of lines.
 */
#include "output/event_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "chart/texts.h"
#include "chart/vocabulary.h"
#include "output/json_text.h"
#include "platform/text_rules.h"

namespace zv {
namespace {

// The text argument is worked out by the caller even when present is false, so it must be harmless
// to evaluate for an event of another kind.
std::string QuoteOrNull(bool present, std::string_view text) {
    return present ? JsonString(text) : "null";
}

// Only the letters A to Z are lowered. The bytes of a non-ASCII character in UTF-8 are all 0x80 or
// above, so the loop leaves them whole.
std::string LowerLatin1(const std::string& text) {
    std::string lower = Latin1ToUtf8(text);
    while (!lower.empty() && lower.back() == ' ') lower.pop_back();
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The empty entry at 0 lets signs 1 to 12 index the array directly.
constexpr std::array<std::string_view, 13> kSignNames = {
    "",      "aries",   "taurus",      "gemini",    "cancer",   "leo",   "virgo",
    "libra", "scorpio", "sagittarius", "capricorn", "aquarius", "pisces"};

std::string ZoneHeading(const ChartDocument& document) {
    std::string zone = OffsetLabel(document.OffsetSeconds);
    if (!document.ZoneName.empty()) zone = document.ZoneName;
    return zone;
}

std::string LocalMinuteText(const DateTime& local) {
    return FormatDateText(local);
}

// The span's end, which the calendar's end may cut: in a zone east of Greenwich that end falls
// on a local date after 9999, which no date box or option could be given.
std::string SpanEndText(const EventClock& clock, double toJD) {
    const DateTime local = clock.LocalMinuteAt(toJD);
    if (local.Year > 9999) return "the calendar's end (31/12/9999 24.00 UT)";
    return LocalMinuteText(local);
}

}  // namespace

std::string EventsTable(const ChartDocument& document, const std::vector<Event>& events,
                        const AstroData& astro, const AspectSet& aspects, double fromJD,
                        double toJD, bool progressed) {
    const EventClock clock(document);
    std::string out =
        std::string(progressed ? "Events of the birth chart's progression from " : "Events from ") +
        LocalMinuteText(clock.LocalMinuteAt(fromJD)) + " to " + SpanEndText(clock, toJD) +
        ", zone " + ZoneHeading(document) +
        (document.Ephemeris == EphemerisChoice::Precise
             ? ", precise positions (Swiss Ephemeris)\n\n"
             : ", the program's model\n\n");
    bool estimated = false;
    char line[400];
    for (const Event& event : events) {
        // Remembers whether at least one event was estimated, for the note below the table.
        estimated = estimated || event.Estimated;
        // EventKindName's result is copied into a std::string because %s needs a terminated text,
        // which a string view does not promise.
        std::snprintf(line, sizeof line, "%s  %-8s  %-44s  %s\n",
                      clock.LocalText(event.JulianDayUT).c_str(),
                      std::string(EventKindName(event.Kind)).c_str(),
                      EventDescription(event, astro, aspects).c_str(),
                      LongitudeText(event.Longitude, astro).c_str());
        out += line;
    }
    if (events.empty()) out += "No events.\n";
    if (estimated) {
        out +=
            "\nNote: the model estimates eclipses from its new and full moons near the node; "
            "--ephemeris precise finds them with the Swiss Ephemeris.\n";
    }
    return out;
}

std::string EventJsonLine(const Event& event, const EventClock& clock, const AspectSet& aspects,
                          bool progressed) {
    std::string bodies = "[" + JsonString(EventBodyName(event.Body));
    // Other is 0 when the event has no second body; the array then holds one name.
    if (event.Other != 0) bodies += "," + JsonString(EventBodyName(event.Other));
    bodies += "]";
    // The range is checked here because the flag guards the index into aspects.Kinds below; an
    // aspect outside it is written as null.
    const bool aspect = event.Kind == EventKind::Aspect && event.Aspect >= 0 &&
                        static_cast<std::size_t>(event.Aspect) < aspects.Kinds.size();
    const bool ingress = event.Kind == EventKind::Ingress;
    const bool station = event.Kind == EventKind::Station;
    // A station gives the way the body turns, an ingress the way it moves into the sign, and other
    // kinds keep null.
    std::string direction = "null";
    if (station) direction = JsonString(TurnName(event.Station));
    if (ingress) direction = JsonString(event.Backward ? "retrograde" : "direct");

    std::string out = "{\"kind\":" + JsonString(EventKindName(event.Kind));
    out += ",\"utc\":" + JsonString(EventClock::UtcText(event.JulianDayUT));
    out += ",\"jd_ut\":" + JsonNumber(event.JulianDayUT);
    out += ",\"local\":" + JsonString(FormatDateText(clock.LocalMinuteAt(event.JulianDayUT)));
    out += ",\"bodies\":" + bodies;
    out +=
        ",\"aspect\":" +
        QuoteOrNull(aspect,
                    aspect ? LowerLatin1(aspects.Kinds[static_cast<std::size_t>(event.Aspect)].Name)
                           : std::string());
    // The index is formed for every kind, so it falls to 0 unless the event is an ingress, and the
    // remainder keeps it inside the 13 entries. A sign of 14 would reach entry 1, but the range
    // test still makes it null.
    out += ",\"sign\":" +
           QuoteOrNull(ingress && event.Sign >= 1 && event.Sign <= 12,
                       kSignNames[static_cast<std::size_t>(ingress ? event.Sign : 0) % 13]);
    out += ",\"direction\":" + direction;
    out +=
        ",\"phase\":" + QuoteOrNull(event.Kind == EventKind::Lunation, LunarPhaseName(event.Phase));
    out += ",\"eclipse\":" +
           QuoteOrNull(event.Kind == EventKind::Eclipse, EclipseKindName(event.Eclipse));
    out += ",\"longitude\":" + JsonNumber(event.Longitude);
    out += event.Natal ? ",\"natal\":true" : ",\"natal\":false";
    out += progressed ? ",\"progressed\":true" : ",\"progressed\":false";
    out += ",\"source\":" + JsonString(SourceName(event.Source));
    out += "}\n";
    return out;
}

}  // namespace zv
