#pragma once
// When things happen in the sky: aspects becoming exact, bodies entering signs, planets
// turning, the Moon's phases and the eclipses, found over a span of time with the chart's
// own ephemeris, so that the chart at the moment found shows the event exact.
//
// Aspects are those of the chart's aspect set, between the Sun, the Moon, the planets and
// the node, and with the Ascendant and MC where they are asked for. The moments are found
// to a tenth of a second. Eclipses come from the Swiss Ephemeris' own eclipse search where
// it computes the chart; the element model estimates them from its new and full moons near
// the node (Estimated says so).

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "chart/aspects.h"
#include "data/astro.h"
#include "ephemeris/ephemeris.h"

namespace zv {

enum class EventKind : unsigned char {
    Aspect,    // two bodies at an angle of the aspect set
    Ingress,   // a body enters a sign
    Station,   // a planet turns retrograde or direct
    Lunation,  // new moon, first quarter, full moon, last quarter
    Eclipse,   // of the Sun or the Moon
    Return,    // the Sun or the Moon back at its birth longitude (with a birth chart)
};
inline constexpr int kEventKindCount = 6;

// A set of event kinds.
class EventKinds {
  public:
    constexpr EventKinds() = default;
    static constexpr EventKinds All() {
        EventKinds all;
        all.bits_ = (1u << kEventKindCount) - 1;
        return all;
    }
    constexpr bool Has(EventKind kind) const { return (bits_ & Bit(kind)) != 0; }
    constexpr EventKinds& Set(EventKind kind, bool on = true) {
        bits_ = on ? bits_ | Bit(kind) : bits_ & ~Bit(kind);
        return *this;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(EventKinds, EventKinds) = default;

  private:
    static constexpr unsigned Bit(EventKind kind) { return 1u << static_cast<unsigned>(kind); }
    unsigned bits_ = 0;
};

enum class LunarPhase : unsigned char { New, FirstQuarter, Full, LastQuarter };
enum class Turn : unsigned char { Retrograde, Direct };

// ---- The names, one table each, read both ways: what the companion's options, its JSON and
// the window's settings write.

// "aspect", "ingress", "station", "lunation", "eclipse", "return".
std::string_view EventKindName(EventKind kind);
std::optional<EventKind> EventKindOfName(std::string_view name);
// A comma list of kind names, or "all"; refused naming a name that is none, or an empty list.
Result<EventKinds> ReadEventKinds(std::string_view list);
// "aspect,ingress": the names of a set, in the table's order.
std::string EventKindsText(EventKinds kinds);

// "new", "first quarter", "full", "last quarter".
std::string_view LunarPhaseName(LunarPhase phase);
// "retrograde", "direct".
std::string_view TurnName(Turn turn);
// "solar total", "solar annular", "solar hybrid", "solar partial", "lunar total", "lunar
// partial", "lunar penumbral".
std::string_view EclipseKindName(EclipseKind kind);

// The bodies as the events name them: the body names of astro.dat in lower case ("sun",
// "moon", ..., "pluto", "node", "ascendant", "mc"), index as ChartPositions::Bodies.
std::string_view EventBodyName(int body);
std::optional<int> EventBodyOfName(std::string_view name);

// A set of bodies, indexed as ChartPositions::Bodies (bit 0 unused).
using BodySet = std::bitset<kBodyCount + 1>;
// The Sun, the Moon, the planets and the node: the bodies of a search unless others are asked.
BodySet DefaultEventBodies();
// A comma list of body names; refused naming a name that is none, or an empty list.
Result<BodySet> ReadEventBodies(std::string_view list);

// ---- The events

struct Event {
    EventKind Kind = EventKind::Aspect;
    double JulianDayUT = 0;           // the exact moment, Julian day in universal time
    std::int8_t Body = 0;             // the body of an ingress or a station, the first body of an
                                      // aspect, the Moon of a lunation or an eclipse
    std::int8_t Other = 0;            // the second body of an aspect, the Sun of a lunation or an
                                      // eclipse; 0 none
    std::int8_t Aspect = -1;          // an aspect: the index of its kind in the aspect set
    std::int8_t Sign = 0;             // an ingress: the sign entered, 1..12
    bool Backward = false;            // an ingress: the sign entered moving retrograde
    Turn Station = Turn::Retrograde;  // a station: how it turns
    LunarPhase Phase = LunarPhase::New;               // a lunation: which phase
    EclipseKind Eclipse = EclipseKind::SolarPartial;  // an eclipse: its kind
    bool Estimated = false;  // an eclipse estimated from a new or full moon near the node
    double Longitude = 0;    // Body's longitude then, degrees, [0, 360)
    PositionSource Source = PositionSource::Model;  // where Body's position came from
    bool Natal = false;  // against the birth chart: an aspect's Other is the birth chart's body
                         // (1..13); a return is Body's to its birth longitude

    friend bool operator==(const Event&, const Event&) = default;
};

// What a person reads of an event (UTF-8): "Sun square Moon", "Mars enters Taurus", "Mercury turns
// retrograde", "Full moon", "Total solar eclipse", "Mars square natal Sun", "Solar return"; an
// estimated eclipse says so.
std::string EventDescription(const Event& event, const AstroData& astro, const AspectSet& aspects);
// A longitude as degrees and minutes in its sign: "15°42′ Aries" (UTF-8).
std::string LongitudeText(double longitude, const AstroData& astro);

// The points of a birth chart that the moving bodies reach: its longitudes, indexed as
// ChartResult::Bodies (1 Sun .. 13 MC).
struct NatalPoints {
    std::array<double, kBodyCount + 1> Longitude{};

    friend bool operator==(const NatalPoints&, const NatalPoints&) = default;
};

struct EventQuery {
    EventKinds Kinds = EventKinds::All();
    // The bodies whose events are wanted: an aspect is wanted when either of its bodies is.
    // The Ascendant and MC take part only when they are in the set (aspects and ingresses).
    BodySet Bodies = DefaultEventBodies();
    // With a birth chart, the aspects also take in the moving bodies' exact aspects to every
    // point of it (an aspect wanted when the moving body is), and the returns are found.
    std::optional<NatalPoints> Natal;
};

// The first Julian day (UT) of year 1 and the last moment of year 9999: no search goes
// beyond them.
inline constexpr double kFirstEventDay = 1721425.5;
inline constexpr double kLastEventDay = 5373484.5;

// Every event of the query in (from, to] (Julian days UT), in the order of time. place gives
// the place of the Ascendant and MC and the house system; aspects the aspect set.
std::vector<Event> FindEvents(const Ephemeris& ephemeris, const ChartInput& place,
                              const AspectSet& aspects, const EventQuery& query, double from,
                              double to);

// The first event of the query after jdUT (forward) or the last one before it, looked for
// as far as limitDays away; none when there is none so near.
std::optional<Event> NearestEvent(const Ephemeris& ephemeris, const ChartInput& place,
                                  const AspectSet& aspects, const EventQuery& query, double jdUT,
                                  bool forward, double limitDays = 3660);

// The events of a birth chart's secondary progression (chart/natal.h: a day after birth for
// each year of life): the sky's events between the progressed moments of from and to, each
// given at the moment (JulianDayUT) whose progression shows it. Eclipses are the sky's and the
// angles a progression advances by the solar arc, so neither is looked for.
std::vector<Event> FindProgressedEvents(const Ephemeris& ephemeris, const ChartInput& place,
                                        const AspectSet& aspects, const EventQuery& query,
                                        double birthJD, double from, double to);
// As NearestEvent, for the progression; limitDays counts the moments' days.
std::optional<Event> NearestProgressedEvent(const Ephemeris& ephemeris, const ChartInput& place,
                                            const AspectSet& aspects, const EventQuery& query,
                                            double birthJD, double jdUT, bool forward,
                                            double limitDays = 3660);

}  // namespace zv
