/*
 * Finds the astrological events of a span of time, and reads and writes the names they go by.
 * FindEvents clamps the span, lets a Searcher turn the wanted kinds into angle searches and
 * eclipse queries, and sorts what these append to one shared list. NearestEvent calls it on ever
 * longer spans outward from a moment until one holds an event. The progressed variants map moments
 * of life onto progressed days, run the same searches and map the times back. Event.Aspect is an
 * index into the aspect set, so EventDescription needs the set the search was given.
 */
#include "events/events.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "chart/natal.h"
#include "ephemeris/angles.h"
#include "events/eclipses.h"
#include "events/search.h"
#include "events/sky.h"
#include "platform/printable.h"
#include "platform/text_rules.h"

namespace zv {
namespace {

// Indexed by EventKind, so the order must follow the enum; ReadEventKinds and EventKindsText both
// use these spellings.
constexpr std::array<std::string_view, kEventKindCount> kKindNames = {
    "aspect", "ingress", "station", "lunation", "eclipse", "return"};
constexpr std::array<std::string_view, 4> kPhaseNames = {"new", "first quarter", "full",
                                                         "last quarter"};
constexpr std::array<std::string_view, 2> kTurnNames = {"retrograde", "direct"};
constexpr std::array<std::string_view, 7> kEclipseNames = {
    "solar total", "solar annular", "solar hybrid",   "solar partial",
    "lunar total", "lunar partial", "lunar penumbral"};
// Bodies count from 1, so entry 0 is a filler that the lookups skip.
constexpr std::array<std::string_view, kBodyCount + 1> kBodyNames = {
    "",       "sun",    "moon",    "mercury", "venus", "mars",      "jupiter",
    "saturn", "uranus", "neptune", "pluto",   "node",  "ascendant", "mc"};

// Days between two samples of a body's longitude: short enough that its rate changes sign
// at most once between them (Mercury stays retrograde three weeks at the least, the outer
// planets for months) and that it moves well under half a turn. The Ascendant and MC go
// round once a day; the mean node never turns.
constexpr std::array<double, kBodyCount + 1> kBodyStep = {0, 4, 1, 1, 2, 2,        4,
                                                          4, 6, 6, 6, 8, 1.0 / 48, 1.0 / 48};

// The moments are found to this, days (about a tenth of a second).
constexpr double kTolerance = 1e-6;

// The lunations are searched in this step, days: the Moon gains on the Sun 11 to 15 degrees
// a day and never turns back.
constexpr double kLunationStep = 2;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Each item of a comma list, trimmed.
template <class Take>
Result<void> EachItem(std::string_view list, const char* what, Take take) {
    if (Trim(list).empty()) return Fail(std::string("no ") + what + " given");
    std::size_t start = 0;
    // The test is <= so that a trailing comma is caught: in "sun," the second pass starts at 4,
    // the list's size, and finds an empty item. After a proper last item start is size + 1 and the
    // loop ends.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view item = Trim(list.substr(start, end - start));
        if (item.empty()) return Fail(std::string("an empty ") + what + " in the list");
        if (Result<void> taken = take(item); !taken) return taken;
        start = end + 1;
    }
    return {};
}

// What the search of one query needs everywhere.
struct Searcher {
    // What the references name must outlive the Searcher, which FindEvents keeps for a single
    // call. It clamps from and to beforehand, and out is appended to unsorted.
    const Ephemeris& ephemeris;
    const Sky sky;
    const AspectSet& aspects;
    const EventQuery& query;
    double from, to;
    std::vector<Event>& out;

    // The position is computed anew at t. For an aspect, Longitude and Source are thus those of
    // the first body, not of Other; callers then fill in the fields special to their kind.
    Event Make(EventKind kind, double t, int body) const {
        Event e;
        e.Kind = kind;
        e.JulianDayUT = t;
        e.Body = static_cast<std::int8_t>(body);
        const BodyPosition position = sky.Position(body, t);
        e.Longitude = Reduce360(position.Longitude);
        e.Source = position.Source;
        return e;
    }

    bool Taking(int body) const { return query.Bodies.test(static_cast<std::size_t>(body)); }

    // One search serves both ingresses and stations: the levels are the twelve sign edges, and
    // Turns asks for the moments where the motion reverses as well.
    void Ingresses(int body, bool stations) {
        static constexpr std::array<double, 12> kEdges = {0,   30,  60,  90,  120, 150,
                                                          180, 210, 240, 270, 300, 330};
        AngleSearch search;
        search.Levels = kEdges;
        search.Step = kBodyStep[body];
        search.Tolerance = kTolerance;
        search.Turns = stations;
        search.Monotonic = body == kSun || body == kMoon;
        std::vector<AngleEvent> found;
        const bool ingresses = query.Kinds.Has(EventKind::Ingress);
        if (!ingresses) search.Levels = {};
        SearchAngle(BodyAngle(sky, body), from, to, search, found);
        for (const AngleEvent& f : found) {
            // A station crosses no level and comes back with a negative one; its direction is that
            // of the motion after the turn.
            if (f.Level < 0) {
                Event e = Make(EventKind::Station, f.Time, body);
                e.Station = f.Direction > 0 ? Turn::Direct : Turn::Retrograde;
                out.push_back(e);
            } else {
                Event e = Make(EventKind::Ingress, f.Time, body);
                // Level k is the edge at 30k degrees, where sign k + 1 begins. Forward over level
                // 1 (30 degrees) enters sign 2; backward over it enters (1 + 11) % 12 + 1 = 1, and
                // backward over level 0 enters sign 12.
                e.Sign = static_cast<std::int8_t>(f.Direction > 0 ? f.Level + 1
                                                                  : (f.Level + 11) % 12 + 1);
                e.Backward = f.Direction < 0;
                // The exact edge replaces the computed longitude, which the search tolerance may
                // leave a hair to either side of it.
                e.Longitude = kEdges[static_cast<std::size_t>(f.Level)];
                out.push_back(e);
            }
        }
    }

    // Each pair of bodies is searched at most once, as i < j, on the angle between them. An event
    // names i as Body and j as Other, whichever of the two was asked for.
    void Aspects() {
        // The distinct angles of the set, each with the first aspect that has it.
        std::vector<double> angles;
        std::vector<int> kindOf;
        for (std::size_t k = 0; k < aspects.Kinds.size(); ++k) {
            for (const double angle : {aspects.Kinds[k].AngleA, aspects.Kinds[k].AngleB}) {
                // An aspect whose two angles coincide, say 0 and 360, reduces to one level, so its
                // events are not found twice. kindOf runs parallel to angles and leads from a
                // level back to the aspect.
                const double a = Reduce360(angle);
                if (std::find(angles.begin(), angles.end(), a) == angles.end()) {
                    angles.push_back(a);
                    kindOf.push_back(static_cast<int>(k));
                }
            }
        }
        if (angles.empty()) return;
        // The bodies up to the node are partners even when not asked for: a query for the Moon
        // alone still finds its aspects to Saturn. The Ascendant and MC, searched in steps of half
        // an hour, take part only when asked for.
        const auto inSearch = [&](int body) { return body <= kNode || Taking(body); };
        for (int i = kSun; i <= kMC; ++i) {
            for (int j = i + 1; j <= kMC; ++j) {
                if (!inSearch(i) || !inSearch(j) || (i == kAscendant && j == kMC)) continue;
                if (!Taking(i) && !Taking(j)) continue;
                AngleSearch search;
                search.Levels = angles;
                // The shorter step rules the pair: the Moon (1 day) with Saturn (4 days) steps by
                // 1 day, the MC with any planet by 1/48 day.
                search.Step = std::min(kBodyStep[i], kBodyStep[j]);
                search.Tolerance = kTolerance;
                // The Moon outruns every body but the Ascendant and MC.
                search.Monotonic = (i == kMoon || j == kMoon) && j <= kNode;
                std::vector<AngleEvent> found;
                SearchAngle(PairAngle(sky, i, j), from, to, search, found);
                for (const AngleEvent& f : found) {
                    Event e = Make(EventKind::Aspect, f.Time, i);
                    e.Other = static_cast<std::int8_t>(j);
                    e.Aspect = static_cast<std::int8_t>(kindOf[static_cast<std::size_t>(f.Level)]);
                    out.push_back(e);
                }
            }
        }
    }

    // The moving bodies' exact aspects to the birth chart's points, and the returns: for each
    // moving body one search of its longitude, at every natal point less every angle of the
    // set, and for the Sun and the Moon at their own birth longitude.
    void NatalContacts() {
        const NatalPoints& natal = *query.Natal;
        const bool aspectsWanted = query.Kinds.Has(EventKind::Aspect);
        const bool returns = query.Kinds.Has(EventKind::Return);
        std::vector<double> angles;
        std::vector<int> kindOf;
        // For a query of returns alone the list of angles stays empty, and with it the aspect
        // levels below.
        for (std::size_t k = 0; aspectsWanted && k < aspects.Kinds.size(); ++k) {
            for (const double angle : {aspects.Kinds[k].AngleA, aspects.Kinds[k].AngleB}) {
                const double a = Reduce360(angle);
                if (std::find(angles.begin(), angles.end(), a) == angles.end()) {
                    angles.push_back(a);
                    kindOf.push_back(static_cast<int>(k));
                }
            }
        }
        for (int body = kSun; body <= kMC; ++body) {
            if (!Taking(body)) continue;
            // Level -> (natal point, angle), or a return.
            struct Target {
                int Point;
                int Angle;  // index into angles; -1 a return
            };
            // Parallel lists: the search answers with an index into levels, and targets at that
            // index tells which point and angle, or which return, it stands for.
            std::vector<double> levels;
            std::vector<Target> targets;
            for (int point = kSun; point <= kMC; ++point) {
                for (std::size_t a = 0; a < angles.size(); ++a) {
                    // The moving body stands the angle before the natal point: with the point at
                    // 10 degrees, an angle of 90 is exact at 280 and one of 270 at 100. The natal
                    // points stay put, so one search of the body's longitude covers them all.
                    levels.push_back(
                        Reduce360(natal.Longitude[static_cast<std::size_t>(point)] - angles[a]));
                    targets.push_back({point, static_cast<int>(a)});
                }
            }
            if (returns && (body == kSun || body == kMoon)) {
                // A conjunction with the body's own birth longitude may already be a level here;
                // the separate entry keeps the return apart from that aspect.
                levels.push_back(Reduce360(natal.Longitude[static_cast<std::size_t>(body)]));
                targets.push_back({body, -1});
            }
            if (levels.empty()) continue;
            AngleSearch search;
            search.Levels = levels;
            search.Step = kBodyStep[body];
            search.Tolerance = kTolerance;
            search.Monotonic = body == kSun || body == kMoon;
            std::vector<AngleEvent> found;
            SearchAngle(BodyAngle(sky, body), from, to, search, found);
            for (const AngleEvent& f : found) {
                const Target& target = targets[static_cast<std::size_t>(f.Level)];
                Event e =
                    Make(target.Angle < 0 ? EventKind::Return : EventKind::Aspect, f.Time, body);
                e.Natal = true;
                if (target.Angle >= 0) {
                    e.Other = static_cast<std::int8_t>(target.Point);
                    e.Aspect =
                        static_cast<std::int8_t>(kindOf[static_cast<std::size_t>(target.Angle)]);
                }
                out.push_back(e);
            }
        }
    }

    // The new and full moons, and the quarters when asked; the eclipses estimated from the
    // new and full moons when the ephemeris finds none itself.
    void Lunations() {
        const bool lunations = query.Kinds.Has(EventKind::Lunation);
        const bool eclipses = query.Kinds.Has(EventKind::Eclipse);
        // From where on each kind of eclipse is estimated.
        std::array<double, 2> estimateFrom = {to, to};
        // For solar and lunar eclipses in turn, the moment after which the ephemeris gave nothing
        // and the lunations must serve; a value of to means no estimate is needed.
        if (eclipses) estimateFrom = LibraryEclipses();
        if (!lunations && estimateFrom[0] >= to && estimateFrom[1] >= to) return;

        static constexpr std::array<double, 4> kPhases = {0, 90, 180, 270};
        static constexpr std::array<double, 2> kSyzygies = {0, 180};
        AngleSearch search;
        // The quarters are searched only for lunations; eclipses need just 0 and 180. What a level
        // means follows the list: 180 is level 2 in kPhases, where the level is the phase itself,
        // but level 1 in kSyzygies, hence the two readings below.
        search.Levels = lunations ? std::span<const double>(kPhases) : kSyzygies;
        search.Step = kLunationStep;
        search.Tolerance = kTolerance;
        search.Monotonic = true;
        std::vector<AngleEvent> found;
        // Eclipses near the ends of the span are found from the lunations just beyond them.
        const double margin = eclipses ? 0.5 : 0;
        SearchAngle(PairAngle(sky, kSun, kMoon), std::max(from - margin, kFirstEventDay),
                    std::min(to + margin, kLastEventDay), search, found);
        for (const AngleEvent& f : found) {
            const LunarPhase phase = lunations
                                         ? static_cast<LunarPhase>(f.Level)
                                         : (f.Level == 0 ? LunarPhase::New : LunarPhase::Full);
            // Drops the lunations found only in the margin. The span is open at from and closed at
            // to, so adjoining spans do not report one twice.
            if (lunations && f.Time > from && f.Time <= to) {
                Event e = Make(EventKind::Lunation, f.Time, kMoon);
                e.Other = kSun;
                e.Phase = phase;
                out.push_back(e);
            }
            const bool solar = phase == LunarPhase::New;
            // The greatest eclipse can come a little after the lunation, so a lunation up to a day
            // before the start of the estimates is still tried; the test on the eclipse's own time
            // below decides.
            if (eclipses && (solar || phase == LunarPhase::Full) &&
                f.Time > estimateFrom[solar ? 0 : 1] - 1) {
                const std::optional<Eclipse> eclipse = EstimateEclipse(sky, f.Time, solar);
                // Only a time past the ephemeris' own coverage counts, so an eclipse it already
                // reported does not appear again as an estimate.
                if (eclipse && eclipse->JulianDayUT > std::max(from, estimateFrom[solar ? 0 : 1]) &&
                    eclipse->JulianDayUT <= to) {
                    Event e = Make(EventKind::Eclipse, eclipse->JulianDayUT, kMoon);
                    e.Other = kSun;
                    e.Eclipse = eclipse->Kind;
                    e.Estimated = true;
                    out.push_back(e);
                }
            }
        }
    }

    // The eclipses of the ephemeris' own search; for the Sun and the Moon, the moment from
    // which it found none (to where it covered the whole span).
    std::array<double, 2> LibraryEclipses() {
        std::array<double, 2> covered = {to, to};
        for (const bool solar : {true, false}) {
            double t = from;
            while (t < to) {
                const std::optional<Eclipse> eclipse = ephemeris.FindEclipse(t, solar, false);
                // No answer, or one not later than t, hands the rest of the span to the estimate;
                // the second test also guarantees that t advances. If the very first call fails,
                // covered is from and the whole span is estimated.
                if (!eclipse || !(eclipse->JulianDayUT > t)) {
                    covered[solar ? 0 : 1] = t;
                    break;
                }
                // An eclipse beyond the span means the ephemeris covered all of it, so covered
                // stays at to.
                if (eclipse->JulianDayUT > to) break;
                Event e = Make(EventKind::Eclipse, eclipse->JulianDayUT, kMoon);
                e.Other = kSun;
                e.Eclipse = eclipse->Kind;
                out.push_back(e);
                t = eclipse->JulianDayUT + 1;  // eclipses of one kind lie weeks apart
            }
        }
        return covered;
    }

    void Run() {
        const bool ingresses = query.Kinds.Has(EventKind::Ingress);
        const bool stations = query.Kinds.Has(EventKind::Station);
        for (int body = kSun; body <= kMC; ++body) {
            if (!Taking(body)) continue;
            // Stations are sought for Mercury to Pluto alone; the other bodies are searched here
            // only for ingresses.
            const bool turns = stations && body >= kMercury && body <= kPluto;
            if (ingresses || turns) Ingresses(body, turns);
        }
        if (query.Kinds.Has(EventKind::Aspect)) Aspects();
        if (query.Natal &&
            (query.Kinds.Has(EventKind::Aspect) || query.Kinds.Has(EventKind::Return)))
            NatalContacts();
        // Lunations and eclipses involve both the Sun and the Moon, so asking for either is
        // enough.
        if ((query.Kinds.Has(EventKind::Lunation) || query.Kinds.Has(EventKind::Eclipse)) &&
            (Taking(kSun) || Taking(kMoon))) {
            Lunations();
        }
    }
};

}  // namespace

std::string_view EventKindName(EventKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<EventKind> EventKindOfName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) return static_cast<EventKind>(i);
    }
    return std::nullopt;
}

Result<EventKinds> ReadEventKinds(std::string_view list) {
    // The word "all" counts only as the whole list; as one item among others it is refused as an
    // unknown kind.
    if (Trim(list) == "all") return EventKinds::All();
    EventKinds kinds;
    const Result<void> read = EachItem(list, "kind", [&](std::string_view item) -> Result<void> {
        const std::optional<EventKind> kind = EventKindOfName(item);
        if (!kind) {
            return Fail("\"" + Printable(item) + "\" is no kind of event (aspect, ingress, " +
                        "station, lunation, eclipse, return or all)");
        }
        kinds.Set(*kind);
        return {};
    });
    if (!read) return Fail(read.Reason());
    return kinds;
}

// Written in enum order without blanks, in the form ReadEventKinds takes back; an empty set gives
// an empty text, which that function refuses.
std::string EventKindsText(EventKinds kinds) {
    std::string text;
    for (int k = 0; k < kEventKindCount; ++k) {
        if (!kinds.Has(static_cast<EventKind>(k))) continue;
        if (!text.empty()) text += ",";
        text += kKindNames[static_cast<std::size_t>(k)];
    }
    return text;
}

std::string_view LunarPhaseName(LunarPhase phase) {
    return kPhaseNames[static_cast<std::size_t>(phase)];
}

std::string_view TurnName(Turn turn) {
    return kTurnNames[static_cast<std::size_t>(turn)];
}

std::string_view EclipseKindName(EclipseKind kind) {
    return kEclipseNames[static_cast<std::size_t>(kind)];
}

std::string_view EventBodyName(int body) {
    if (body < 1 || body > kBodyCount) return {};
    return kBodyNames[static_cast<std::size_t>(body)];
}

std::optional<int> EventBodyOfName(std::string_view name) {
    for (int i = 1; i <= kBodyCount; ++i) {
        if (kBodyNames[static_cast<std::size_t>(i)] == name) return i;
    }
    return std::nullopt;
}

// The Sun to the node; the Ascendant and MC must be asked for by name.
BodySet DefaultEventBodies() {
    BodySet bodies;
    for (int i = kSun; i <= kNode; ++i) bodies.set(static_cast<std::size_t>(i));
    return bodies;
}

Result<BodySet> ReadEventBodies(std::string_view list) {
    BodySet bodies;
    const Result<void> read = EachItem(list, "body", [&](std::string_view item) -> Result<void> {
        const std::optional<int> body = EventBodyOfName(Lower(item));
        if (!body) {
            return Fail("\"" + Printable(item) +
                        "\" is no body (sun, moon, mercury, venus, mars, jupiter, saturn, "
                        "uranus, neptune, pluto, node, ascendant or mc)");
        }
        bodies.set(static_cast<std::size_t>(*body));
        return {};
    });
    if (!read) return Fail(read.Reason());
    return bodies;
}

namespace {

// A name of astro.dat (Latin-1) as UTF-8, without its trailing blanks.
std::string Trimmed(const std::string& name) {
    std::string text = Latin1ToUtf8(name);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string SignNameOf(const AstroData& astro, int sign) {
    if (sign < 1 || sign > 12) return "?";
    return Trimmed(astro.Signs[static_cast<std::size_t>(sign)].Name.Str());
}

std::string BodyNameOf(const AstroData& astro, int body) {
    if (body < 1 || body > kBodyCount) return "?";
    return Trimmed(astro.BodyNames[static_cast<std::size_t>(body)]);
}

}  // namespace

std::string EventDescription(const Event& event, const AstroData& astro, const AspectSet& aspects) {
    const std::string body = BodyNameOf(astro, event.Body);
    switch (event.Kind) {
        case EventKind::Aspect: {
            std::string aspect = "aspect";
            // A set with fewer kinds than the one searched, or an event without an aspect index,
            // falls back to the plain word "aspect".
            if (event.Aspect >= 0 && static_cast<std::size_t>(event.Aspect) < aspects.Kinds.size())
                aspect = Lower(Trimmed(aspects.Kinds[static_cast<std::size_t>(event.Aspect)].Name));
            return body + " " + aspect + (event.Natal ? " natal " : " ") +
                   BodyNameOf(astro, event.Other);
        }
        case EventKind::Return:
            return event.Body == kSun ? "Solar return"
                                      : (event.Body == kMoon ? "Lunar return" : body + " return");
        case EventKind::Ingress:
            return body + " enters " + SignNameOf(astro, event.Sign) +
                   (event.Backward ? " (retrograde)" : "");
        case EventKind::Station:
            return body + " turns " + std::string(TurnName(event.Station));
        case EventKind::Lunation: {
            static constexpr std::array<const char*, 4> kTexts = {"New moon", "First quarter",
                                                                  "Full moon", "Last quarter"};
            return kTexts[static_cast<std::size_t>(event.Phase)];
        }
        case EventKind::Eclipse: {
            static constexpr std::array<const char*, 7> kTexts = {
                "Total solar eclipse",    "Annular solar eclipse", "Hybrid solar eclipse",
                "Partial solar eclipse",  "Total lunar eclipse",   "Partial lunar eclipse",
                "Penumbral lunar eclipse"};
            std::string text = kTexts[static_cast<std::size_t>(event.Eclipse)];
            if (event.Estimated) {
                text += IsSolar(event.Eclipse) ? " (estimated from the new moon near the node)"
                                               : " (estimated from the full moon near the node)";
            }
            return text;
        }
    }
    return {};
}

std::string LongitudeText(double longitude, const AstroData& astro) {
    // To the nearest minute; 60 minutes carry into the next degree and sign.
    long minutes = std::lround(Reduce360(longitude) * 60);
    // 359.995 degrees rounds to 21600 minutes, a full circle, which would give sign 13; it becomes
    // 0 degrees of the first sign. 29.995 needs no such care: its 1800 minutes already divide into
    // sign 2, 0 degrees.
    if (minutes >= 360 * 60) minutes = 0;
    const int sign = static_cast<int>(minutes / (30 * 60)) + 1;
    const long inSign = minutes % (30 * 60);
    char text[32];
    std::snprintf(text, sizeof text, "%2ld\u00b0%02ld\u2032 ", inSign / 60, inSign % 60);
    return text + SignNameOf(astro, sign);
}

std::vector<Event> FindEvents(const Ephemeris& ephemeris, const ChartInput& place,
                              const AspectSet& aspects, const EventQuery& query, double from,
                              double to) {
    std::vector<Event> out;
    from = std::max(from, kFirstEventDay);
    to = std::min(to, kLastEventDay);
    // Written as !(to > from) so that a NaN bound ends here as well as an empty or reversed span.
    if (!(to > from) || query.Kinds.Empty()) return out;
    Searcher searcher{ephemeris, Sky(ephemeris, place), aspects, query, from, to, out};
    searcher.Run();
    // Stable, so events of the same moment keep the order in which Run appended them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Event& a, const Event& b) { return a.JulianDayUT < b.JulianDayUT; });
    return out;
}

std::optional<Event> NearestEvent(const Ephemeris& ephemeris, const ChartInput& place,
                                  const AspectSet& aspects, const EventQuery& query, double jdUT,
                                  bool forward, double limitDays) {
    // Spans growing fourfold: the nearest of most queries lies within hours, an eclipse
    // within half a year.
    double reached = 0;
    for (double span = 2; reached < limitDays; span *= 4) {
        // The windows reach from 0 to 2, 2 to 8, 8 to 32 days and so on, each starting where the
        // last ended. The final one is cut to limitDays, and a limit of 0 or less searches
        // nothing.
        const double next = std::min(span, limitDays);
        const double from = forward ? jdUT + reached : jdUT - next;
        const double to = forward ? jdUT + next : jdUT - reached;
        std::vector<Event> found = FindEvents(ephemeris, place, aspects, query, from, to);
        // Backwards, an event at jdUT itself does not count; the list is sorted, so such events
        // stand at its end.
        if (!forward) {
            while (!found.empty() && !(found.back().JulianDayUT < jdUT)) found.pop_back();
        }
        if (!found.empty()) return forward ? found.front() : found.back();
        reached = next;
        // Past the first or last day FindEvents would clamp each further span to nothing.
        if ((forward && jdUT + reached >= kLastEventDay) ||
            (!forward && jdUT - reached <= kFirstEventDay)) {
            break;
        }
    }
    return std::nullopt;
}

namespace {

EventQuery ProgressedQuery(EventQuery query) {
    // Eclipses, the Ascendant and the MC take no part in progressed searches; a query for eclipses
    // alone is left without kinds and finds nothing. The query is a copy, so the caller's stays as
    // it was.
    query.Kinds.Set(EventKind::Eclipse, false);
    query.Bodies.reset(kAscendant).reset(kMC);
    return query;
}

// The moment whose progression is the progressed moment of the event.
Event AtMoment(Event event, double birthJD) {
    // One day after the birth stands for one year of life: an event found 10 days after the birth
    // lands 10 * kProgressionYearDays days after it.
    event.JulianDayUT = birthJD + (event.JulianDayUT - birthJD) * kProgressionYearDays;
    return event;
}

}  // namespace

std::vector<Event> FindProgressedEvents(const Ephemeris& ephemeris, const ChartInput& place,
                                        const AspectSet& aspects, const EventQuery& query,
                                        double birthJD, double from, double to) {
    std::vector<Event> found =
        FindEvents(ephemeris, place, aspects, ProgressedQuery(query),
                   ProgressedJulianDay(birthJD, from), ProgressedJulianDay(birthJD, to));
    // Stretching the times by one factor about the birth keeps the list in order.
    for (Event& event : found) event = AtMoment(event, birthJD);
    return found;
}

std::optional<Event> NearestProgressedEvent(const Ephemeris& ephemeris, const ChartInput& place,
                                            const AspectSet& aspects, const EventQuery& query,
                                            double birthJD, double jdUT, bool forward,
                                            double limitDays) {
    // limitDays counts days of life while the search runs in progressed days, so it is divided by
    // the length of the year: a limit of ten years becomes ten days.
    std::optional<Event> found =
        NearestEvent(ephemeris, place, aspects, ProgressedQuery(query),
                     ProgressedJulianDay(birthJD, jdUT), forward, limitDays / kProgressionYearDays);
    if (found) found = AtMoment(*found, birthJD);
    return found;
}

}  // namespace zv
