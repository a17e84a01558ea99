// The events of both ephemerides against positions computed on their own: each event exact at
// the moment found, none missed by a dense scan, and the published moments of 2024.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chart/aspects.h"
#include "chart/natal.h"
#include "data/astro.h"
#include "events/event_time.h"
#include "events/events.h"
#include "places/civil_time.h"
#include "precise/precise_ephemeris.h"

namespace zv {
namespace {

constexpr int kJupiter = 6;

double Wrap180(double x) {
    return x - 360 * std::round(x / 360);
}

// The Julian day UT of a UTC date and time.
double Day(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return JulianDayOf(UniversalOf(DateTime{year, month, day, hour, minute}, 0) + second);
}

class Events : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto loaded = LoadAstroData(ZV_ASSETS_DIR, astro_);
        ASSERT_TRUE(loaded) << loaded.Reason();
        aspects_ = DefaultAspectSet(astro_);
        model_ = std::make_unique<ElementModel>(astro_.Elements);
        precise_ = std::make_unique<PreciseEphemeris>(astro_.Elements);
        ASSERT_TRUE(precise_->FilesFound());
        place_.LongitudeDegrees = 2 + 40 / 60.0;
        place_.LatitudeDegrees = 51 + 5 / 60.0;
    }

    ChartInput InputAt(double jdUT) const {
        ChartInput in = place_;
        in.JulianDayUT = jdUT;
        return in;
    }

    // Every body's longitude at a moment, from the whole chart.
    std::array<double, kBodyCount + 1> Longitudes(const Ephemeris& e, double jdUT) const {
        ChartPositions p;
        e.Compute(InputAt(jdUT), p);
        std::array<double, kBodyCount + 1> out{};
        for (int i = 1; i <= kBodyCount; ++i) out[i] = p.Bodies[i].Longitude;
        return out;
    }

    AstroData astro_;
    AspectSet aspects_;
    std::unique_ptr<ElementModel> model_;
    std::unique_ptr<PreciseEphemeris> precise_;
    ChartInput place_;
};

// At the moment found, from the whole chart computed on its own: the two bodies stand at the
// aspect's angle, the body on the sign's edge and in the sign entered just after, the
// planet's longitude at its turn (the same side a quarter of an hour either way, its rate
// nil), the Moon at the phase's angle from the Sun; an eclipse falls at a new or full moon.
TEST_F(Events, EachEventIsExactAtTheMomentFound) {
    const double from = Day(2024, 1, 1), to = Day(2025, 1, 1);
    EventQuery withAngles;
    withAngles.Bodies.reset();
    for (const int b : {kSun, kMoon, kMercury, kAscendant, kMC}) withAngles.Bodies.set(b);
    withAngles.Kinds.Set(EventKind::Station, false).Set(EventKind::Eclipse, false);

    for (const Ephemeris* e : {static_cast<const Ephemeris*>(model_.get()),
                               static_cast<const Ephemeris*>(precise_.get())}) {
        SCOPED_TRACE(e == model_.get() ? "model" : "precise");
        std::vector<Event> events = FindEvents(*e, place_, aspects_, EventQuery{}, from, to);
        const std::vector<Event> angles =
            FindEvents(*e, place_, aspects_, withAngles, from, from + 3);
        std::size_t withAngleCount = 0;
        for (const Event& a : angles) {
            if (a.Body >= kAscendant || a.Other >= kAscendant) ++withAngleCount;
        }
        EXPECT_GT(withAngleCount, 100u);  // each angle meets each aspect twice a day
        events.insert(events.end(), angles.begin(), angles.end());
        ASSERT_GT(events.size(), 1500u);

        double worstDegrees = 0, worstRate = 0;
        std::map<EventKind, int> counts;
        for (const Event& ev : events) {
            ++counts[ev.Kind];
            const double t = ev.JulianDayUT;
            const auto lon = Longitudes(*e, t);
            SCOPED_TRACE(::testing::Message()
                         << EventKindName(ev.Kind) << " " << EventClock::UtcText(t) << " "
                         << EventDescription(ev, astro_, aspects_));
            double off = 0;
            switch (ev.Kind) {
                case EventKind::Aspect: {
                    const AspectKind& kind = aspects_.Kinds[static_cast<std::size_t>(ev.Aspect)];
                    const double d = lon[ev.Other] - lon[ev.Body];
                    off = std::min(std::fabs(Wrap180(d - kind.AngleA)),
                                   std::fabs(Wrap180(d - kind.AngleB)));
                    EXPECT_NEAR(Wrap180(ev.Longitude - lon[ev.Body]), 0, 1e-9);
                    break;
                }
                case EventKind::Ingress: {
                    const double edge = 30.0 * ((ev.Sign - (ev.Backward ? 0 : 1) + 12) % 12);
                    off = std::fabs(Wrap180(lon[ev.Body] - edge));
                    const double after = Longitudes(*e, t + 1e-4)[ev.Body];
                    EXPECT_EQ(static_cast<int>(after / 30) + 1, ev.Sign);
                    break;
                }
                case EventKind::Station: {
                    const double h = 1.0 / 96;
                    const double before = Wrap180(Longitudes(*e, t - h)[ev.Body] - lon[ev.Body]);
                    const double after = Wrap180(Longitudes(*e, t + h)[ev.Body] - lon[ev.Body]);
                    // Retrograde from a greatest longitude, direct from a least.
                    const int side = ev.Station == Turn::Retrograde ? -1 : 1;
                    EXPECT_GT(side * before, 0);
                    EXPECT_GT(side * after, 0);
                    const double rate = std::fabs(after - before) / (2 * h);
                    worstRate = std::max(worstRate, rate);
                    EXPECT_LT(rate, 1e-4);  // degrees a day
                    break;
                }
                case EventKind::Lunation:
                    off = std::fabs(
                        Wrap180(lon[kMoon] - lon[kSun] - 90.0 * static_cast<int>(ev.Phase)));
                    break;
                case EventKind::Eclipse: {
                    const double phase = IsSolar(ev.Eclipse) ? 0 : 180;
                    // Within three hours of the syzygy: the Moon gains 1.5 degrees on the Sun.
                    EXPECT_LT(std::fabs(Wrap180(lon[kMoon] - lon[kSun] - phase)), 1.7);
                    EXPECT_EQ(ev.Estimated, e == model_.get());
                    break;
                }
                case EventKind::Return:
                    ADD_FAILURE() << "a return without a birth chart";
                    break;
            }
            worstDegrees = std::max(worstDegrees, off);
            EXPECT_LT(off, 1e-4);  // degrees: a fifth of a second of the Moon's motion
        }
        // Every kind in a year: 2024 has two eclipses of the Sun and two of the Moon, seven
        // stations of Mercury, none of Venus, one each of Mars and Jupiter, two each of the
        // planets beyond, and fifty phases of the Moon.
        EXPECT_EQ(counts[EventKind::Eclipse], 4);
        EXPECT_EQ(counts[EventKind::Station], 7 + 0 + 1 + 1 + 2 + 2 + 2 + 2);
        EXPECT_EQ(counts[EventKind::Lunation], 50);
        std::printf("worst: %.2e degrees off, %.2e degrees a day at a station\n", worstDegrees,
                    worstRate);
    }
}

// What a dense scan sees: at every step of the span (an hour, or a day for the slow bodies),
// the sign of each angle less each value it is looked at for; a change of sign between two
// steps is an event there. The search must find each of them within that step; an event it
// finds besides must be one of two of the same kind within a step (two passes that the
// scan's step holds both of).
struct Key {
    EventKind Kind;
    int A = 0, B = 0, Level = 0;  // bodies, and the aspect kind, the sign edge or the phase
    friend auto operator<=>(const Key&, const Key&) = default;
};

TEST_F(Events, NothingIsMissedThatADenseScanFinds) {
    struct Span {
        const Ephemeris* ephemeris;
        double from, to;
        double step;    // days
        int firstBody;  // the bodies from this one to the node
    };
    // Every body in the model over two years with the triple conjunction of Jupiter and
    // Pluto in 2020, and with the Swiss Ephemeris over one; the bodies from Mars out, whose
    // steps are days long, in the model over two centuries.
    const std::vector<Span> spans = {
        {model_.get(), Day(2019, 7, 1), Day(2021, 7, 1), 1 / 24.0, kSun},
        {precise_.get(), Day(2020, 1, 1), Day(2021, 1, 1), 1 / 24.0, kSun},
        {model_.get(), Day(1900, 1, 1), Day(2100, 1, 1), 1, kMercury + 2}};
    std::vector<std::pair<double, int>> angles;  // each distinct angle with its aspect
    for (std::size_t k = 0; k < aspects_.Kinds.size(); ++k) {
        for (const double a : {aspects_.Kinds[k].AngleA, aspects_.Kinds[k].AngleB}) {
            const double reduced = std::fmod(a, 360);
            if (std::none_of(angles.begin(), angles.end(),
                             [&](const auto& x) { return x.first == reduced; })) {
                angles.push_back({reduced, static_cast<int>(k)});
            }
        }
    }
    for (const Span& span : spans) {
        SCOPED_TRACE(span.ephemeris == model_.get() ? "model" : "precise");
        const int steps = static_cast<int>(std::lround((span.to - span.from) / span.step));
        std::vector<std::array<double, kBodyCount + 1>> lon;
        for (int k = 0; k <= steps; ++k)
            lon.push_back(Longitudes(*span.ephemeris, span.from + k * span.step));

        // Each scanned event as its key and the hours it lies between.
        std::vector<std::tuple<Key, double, double>> scanned;
        const auto crossing = [&](double a, double b) {
            return std::fabs(a - b) < 90 && (a < 0) != (b < 0);
        };
        for (int k = 0; k < steps; ++k) {
            const double t0 = span.from + k * span.step, t1 = t0 + span.step;
            const auto& p = lon[k];
            const auto& q = lon[k + 1];
            for (int i = span.firstBody; i <= kNode; ++i) {
                for (int edge = 0; edge < 12; ++edge) {
                    if (crossing(Wrap180(p[i] - 30 * edge), Wrap180(q[i] - 30 * edge)))
                        scanned.push_back({Key{EventKind::Ingress, i, 0, edge}, t0, t1});
                }
                for (int j = i + 1; j <= kNode; ++j) {
                    for (const auto& [angle, kind] : angles) {
                        if (crossing(Wrap180(p[j] - p[i] - angle), Wrap180(q[j] - q[i] - angle)))
                            scanned.push_back({Key{EventKind::Aspect, i, j, kind}, t0, t1});
                    }
                }
            }
            for (int phase = 0; phase < 4 && span.firstBody <= kMoon; ++phase) {
                if (crossing(Wrap180(p[kMoon] - p[kSun] - 90 * phase),
                             Wrap180(q[kMoon] - q[kSun] - 90 * phase)))
                    scanned.push_back({Key{EventKind::Lunation, kMoon, kSun, phase}, t0, t1});
            }
            if (k + 2 <= steps) {
                for (int i = std::max(span.firstBody, static_cast<int>(kMercury)); i <= kPluto;
                     ++i) {
                    const double d0 = Wrap180(q[i] - p[i]), d1 = Wrap180(lon[k + 2][i] - q[i]);
                    if ((d0 < 0) != (d1 < 0))
                        scanned.push_back({Key{EventKind::Station, i, 0, 0}, t0, t1 + span.step});
                }
            }
        }

        EventQuery query;
        query.Kinds.Set(EventKind::Eclipse, false);
        query.Bodies.reset();
        for (int i = span.firstBody; i <= kNode; ++i) query.Bodies.set(i);
        const std::vector<Event> found =
            FindEvents(*span.ephemeris, place_, aspects_, query, span.from, span.to);
        // The events found by key, each in the order of time, with whether a scanned one
        // took it.
        std::map<Key, std::vector<std::pair<double, bool>>> keys;
        std::size_t kept = 0;
        for (const Event& e : found) {
            if (e.Body < span.firstBody || (e.Other != 0 && e.Other < span.firstBody)) continue;
            Key key{e.Kind, e.Body, e.Other, 0};
            if (e.Kind == EventKind::Aspect) key.Level = e.Aspect;
            if (e.Kind == EventKind::Ingress) key.Level = (e.Sign - (e.Backward ? 0 : 1) + 12) % 12;
            if (e.Kind == EventKind::Lunation) key.Level = static_cast<int>(e.Phase);
            keys[key].push_back({e.JulianDayUT, false});
            ++kept;
        }
        int missed = 0;
        for (const auto& [key, t0, t1] : scanned) {
            bool matched = false;
            for (auto& [t, used] : keys[key]) {
                if (!used && t >= t0 - 1e-5 && t <= t1 + 1e-5) {
                    used = matched = true;
                    break;
                }
            }
            if (!matched && ++missed <= 10) {
                ADD_FAILURE() << "missed " << EventKindName(key.Kind) << " " << key.A << " "
                              << key.B << " " << key.Level << " at " << EventClock::UtcText(t0);
            }
        }
        int extra = 0, pairs = 0;
        for (const auto& [key, times] : keys) {
            for (std::size_t f = 0; f < times.size(); ++f) {
                if (times[f].second) continue;
                const bool partner =
                    (f > 0 && times[f].first - times[f - 1].first < span.step) ||
                    (f + 1 < times.size() && times[f + 1].first - times[f].first < span.step);
                if (partner) {
                    ++pairs;
                } else if (++extra <= 10) {
                    ADD_FAILURE() << "found but not scanned: " << EventKindName(key.Kind) << " at "
                                  << EventClock::UtcText(times[f].first);
                }
            }
        }
        EXPECT_GT(scanned.size(), 1500u);
        std::printf("%zu scanned, %zu found, %d missed, %d within a step of their twin\n",
                    scanned.size(), kept, missed, pairs);
    }
}

// Jupiter passed Pluto three times in 2020, in April, June and November, turning twice in
// between: each ephemeris finds the three conjunctions.
TEST_F(Events, ATriplePassOfTheOuterPlanets) {
    for (const Ephemeris* e : {static_cast<const Ephemeris*>(model_.get()),
                               static_cast<const Ephemeris*>(precise_.get())}) {
        SCOPED_TRACE(e == model_.get() ? "model" : "precise");
        EventQuery query;
        query.Kinds = EventKinds().Set(EventKind::Aspect);
        query.Bodies.reset();
        query.Bodies.set(kJupiter);
        std::vector<double> conjunctions;
        for (const Event& ev :
             FindEvents(*e, place_, aspects_, query, Day(2020, 1, 1), Day(2021, 1, 1))) {
            if (ev.Other == kPluto && ev.Aspect == 0) conjunctions.push_back(ev.JulianDayUT);
        }
        ASSERT_EQ(conjunctions.size(), 3u);
        // 5 April, 30 June, 12 November 2020, within a day.
        EXPECT_NEAR(conjunctions[0], Day(2020, 4, 5, 2), 1);
        EXPECT_NEAR(conjunctions[1], Day(2020, 6, 30, 6), 1);
        EXPECT_NEAR(conjunctions[2], Day(2020, 11, 12, 22), 1);
    }
}

// Published moments of 2024 and of March 2025, in universal time to the minute: the
// equinoxes and solstices and the new and full moons as the almanacs give them (the US Naval
// Observatory's tables), Mercury's stations as the ephemerides for astrologers list them, the
// greatest eclipse of 8 April 2024 and of 14 March 2025 as NASA's eclipse pages give it
// (terrestrial time less a delta T of 69 seconds). The Swiss Ephemeris' moments lie within a
// minute of them (the published ones are rounded); the model's within its own margins.
struct Published {
    EventKind kind;
    int body;
    int level;  // the sign entered, the phase, 0 retrograde 1 direct, the eclipse kind
    double ut;  // Julian day
};

TEST_F(Events, PublishedMomentsOf2024) {
    std::vector<Published> table;
    const auto add = [&](EventKind kind, int body, int level, int y, int mo, int d, int h, int mi) {
        table.push_back({kind, body, level, Day(y, mo, d, h, mi)});
    };
    add(EventKind::Ingress, kSun, 1, 2024, 3, 20, 3, 6);     // equinox
    add(EventKind::Ingress, kSun, 4, 2024, 6, 20, 20, 51);   // solstice
    add(EventKind::Ingress, kSun, 7, 2024, 9, 22, 12, 44);   // equinox
    add(EventKind::Ingress, kSun, 10, 2024, 12, 21, 9, 21);  // solstice
    const int newMoons[][4] = {{1, 11, 11, 57}, {2, 9, 22, 59},  {3, 10, 9, 0},   {4, 8, 18, 21},
                               {5, 8, 3, 22},   {6, 6, 12, 38},  {7, 5, 22, 57},  {8, 4, 11, 13},
                               {9, 3, 1, 55},   {10, 2, 18, 49}, {11, 1, 12, 47}, {12, 1, 6, 21},
                               {12, 30, 22, 27}};
    for (const auto& m : newMoons) add(EventKind::Lunation, kMoon, 0, 2024, m[0], m[1], m[2], m[3]);
    const int fullMoons[][4] = {{1, 25, 17, 54},  {2, 24, 12, 30},  {3, 25, 7, 0},
                                {4, 23, 23, 49},  {5, 23, 13, 53},  {6, 22, 1, 8},
                                {7, 21, 10, 17},  {8, 19, 18, 26},  {9, 18, 2, 34},
                                {10, 17, 11, 26}, {11, 15, 21, 28}, {12, 15, 9, 2}};
    for (const auto& m : fullMoons)
        add(EventKind::Lunation, kMoon, 2, 2024, m[0], m[1], m[2], m[3]);
    const int stations[][5] = {{4, 1, 22, 14, 0},  {4, 25, 12, 54, 1}, {8, 5, 4, 56, 0},
                               {8, 28, 21, 14, 1}, {11, 26, 2, 42, 0}, {12, 15, 20, 56, 1}};
    for (const auto& m : stations)
        add(EventKind::Station, kMercury, m[4], 2024, m[0], m[1], m[2], m[3]);
    add(EventKind::Eclipse, kMoon, static_cast<int>(EclipseKind::SolarTotal), 2024, 4, 8, 18, 17);
    add(EventKind::Eclipse, kMoon, static_cast<int>(EclipseKind::LunarTotal), 2025, 3, 14, 6, 59);

    struct Margin {
        EventKind kind;
        double precise, model;  // minutes
    };
    // The model: its Sun is good to a few arc seconds, its Moon to a few arc minutes.
    const Margin margins[] = {{EventKind::Ingress, 1, 8},
                              {EventKind::Lunation, 1, 14},
                              {EventKind::Station, 1, 12},
                              {EventKind::Eclipse, 1.5, 6}};
    for (const Ephemeris* e : {static_cast<const Ephemeris*>(precise_.get()),
                               static_cast<const Ephemeris*>(model_.get())}) {
        const bool precise = e == precise_.get();
        SCOPED_TRACE(precise ? "precise" : "model");
        EventQuery query;
        query.Kinds.Set(EventKind::Aspect, false);
        query.Bodies.reset();
        query.Bodies.set(kSun).set(kMoon).set(kMercury);
        const std::vector<Event> found =
            FindEvents(*e, place_, aspects_, query, Day(2024, 1, 1), Day(2025, 4, 1));
        for (const Published& p : table) {
            SCOPED_TRACE(::testing::Message()
                         << EventKindName(p.kind) << " near " << EventClock::UtcText(p.ut));
            const Event* nearest = nullptr;
            for (const Event& ev : found) {
                const int level = ev.Kind == EventKind::Ingress    ? ev.Sign
                                  : ev.Kind == EventKind::Lunation ? static_cast<int>(ev.Phase)
                                  : ev.Kind == EventKind::Station  ? static_cast<int>(ev.Station)
                                                                   : static_cast<int>(ev.Eclipse);
                if (ev.Kind != p.kind || ev.Body != p.body || level != p.level) continue;
                if (!nearest ||
                    std::fabs(ev.JulianDayUT - p.ut) < std::fabs(nearest->JulianDayUT - p.ut)) {
                    nearest = &ev;
                }
            }
            ASSERT_NE(nearest, nullptr);
            double margin = 0;
            for (const Margin& m : margins) {
                if (m.kind == p.kind) margin = precise ? m.precise : m.model;
            }
            const double minutes = (nearest->JulianDayUT - p.ut) * 1440;
            EXPECT_LT(std::fabs(minutes), margin) << EventClock::UtcText(nearest->JulianDayUT);
        }
    }
}

// The Swiss Ephemeris' own search for the moment the Sun or the Moon reaches a longitude:
// the ingresses of the precise ephemeris are its moments to the second.
TEST_F(Events, IngressesAgreeWithTheLibrarysOwnCrossings) {
    EventQuery query;
    query.Kinds = EventKinds().Set(EventKind::Ingress);
    query.Bodies.reset();
    query.Bodies.set(kSun).set(kMoon);
    const std::vector<Event> found =
        FindEvents(*precise_, place_, aspects_, query, Day(2024, 1, 1), Day(2024, 4, 1));
    ASSERT_GT(found.size(), 35u);
    char error[AS_MAXCH] = "";
    swe_set_ephe_path(precise_->Folder().c_str());
    for (const Event& ev : found) {
        SCOPED_TRACE(EventDescription(ev, astro_, aspects_));
        const double edge = 30.0 * (ev.Sign - 1);
        const double start = ev.JulianDayUT - (ev.Body == kSun ? 20 : 1);
        const double library = ev.Body == kSun ? swe_solcross_ut(edge, start, SEFLG_SWIEPH, error)
                                               : swe_mooncross_ut(edge, start, SEFLG_SWIEPH, error);
        EXPECT_NEAR((ev.JulianDayUT - library) * 86400, 0, 1) << error;  // seconds
    }
}

// Against a birth chart: the returns of the Sun (five years, with the Swiss Ephemeris: the Sun
// within an arcsecond of its birth longitude by the library's own position) and of the Moon,
// and every moving body's exact aspects to the birth chart's points, exact at the moment found
// and none missed by an hourly scan.
TEST_F(Events, ReturnsAndTransitsToABirthChartAreExact) {
    ChartInput birthPlace = place_;
    birthPlace.JulianDayUT = Day(1970, 9, 27, 10, 4);
    birthPlace.LongitudeDegrees = 8 + 11 / 60.0;
    birthPlace.LatitudeDegrees = 49 + 5 / 60.0;
    ChartPositions birth;
    precise_->Compute(birthPlace, birth);
    NatalPoints natal;
    for (int i = 1; i <= kBodyCount; ++i) natal.Longitude[i] = birth.Bodies[i].Longitude;

    EventQuery returns;
    returns.Kinds = EventKinds().Set(EventKind::Return);
    returns.Natal = natal;
    const std::vector<Event> found =
        FindEvents(*precise_, place_, aspects_, returns, Day(2020, 1, 1), Day(2025, 1, 1));
    std::vector<double> solar;
    int lunar = 0;
    swe_set_ephe_path(const_cast<char*>(ZV_SWE_EPHE_DIR));
    for (const Event& ev : found) {
        ASSERT_EQ(ev.Kind, EventKind::Return);
        EXPECT_TRUE(ev.Natal);
        double x[6] = {};
        char error[AS_MAXCH] = "";
        ASSERT_GE(
            swe_calc_ut(ev.JulianDayUT, ev.Body == kSun ? SE_SUN : SE_MOON, SEFLG_SWIEPH, x, error),
            0);
        const double off = Wrap180(x[0] - natal.Longitude[ev.Body]) * 3600;
        if (ev.Body == kSun) {
            solar.push_back(ev.JulianDayUT);
            EXPECT_LT(std::fabs(off), 1.0) << EventClock::UtcText(ev.JulianDayUT);
            std::printf("solar return %s: the Sun %+.1e arcseconds from its birth longitude\n",
                        EventClock::UtcText(ev.JulianDayUT).c_str(), off);
        } else {
            ++lunar;
            EXPECT_LT(std::fabs(off), 1.0);
        }
    }
    ASSERT_EQ(solar.size(), 5u);  // one a year, late in September
    for (std::size_t k = 1; k < solar.size(); ++k)
        EXPECT_NEAR(solar[k] - solar[k - 1], 365.24, 0.5);
    EXPECT_EQ(lunar, 67);  // a sidereal month is 27.3 days

    // Transits in the model: exact, and each sign change of an hourly scan found.
    EventQuery transits;
    transits.Kinds = EventKinds().Set(EventKind::Aspect);
    transits.Natal = natal;
    const double from = Day(2024, 1, 1), to = Day(2024, 7, 1);
    std::vector<Event> aspects = FindEvents(*model_, place_, aspects_, transits, from, to);
    std::map<Key, std::vector<double>> seen;
    for (const Event& ev : aspects) {
        if (!ev.Natal) continue;
        const AspectKind& kind = aspects_.Kinds[static_cast<std::size_t>(ev.Aspect)];
        const double d = natal.Longitude[ev.Other] - Longitudes(*model_, ev.JulianDayUT)[ev.Body];
        EXPECT_LT(
            std::min(std::fabs(Wrap180(d - kind.AngleA)), std::fabs(Wrap180(d - kind.AngleB))),
            1e-4);
        seen[Key{EventKind::Aspect, ev.Body, ev.Other, 0}].push_back(ev.JulianDayUT);
    }
    std::set<double> angles;
    for (const AspectKind& kind : aspects_.Kinds) {
        angles.insert(std::fmod(kind.AngleA, 360));
        angles.insert(std::fmod(kind.AngleB, 360));
    }
    int scanned = 0;
    std::array<double, kBodyCount + 1> before = Longitudes(*model_, from);
    for (double t = from + 1 / 24.0; t <= to; t += 1 / 24.0) {
        const std::array<double, kBodyCount + 1> now = Longitudes(*model_, t);
        for (int body = kSun; body <= kNode; ++body) {
            for (int point = kSun; point <= kMC; ++point) {
                for (const double angle : angles) {
                    const double a = Wrap180(natal.Longitude[point] - before[body] - angle);
                    const double b = Wrap180(natal.Longitude[point] - now[body] - angle);
                    if ((a > 0) == (b > 0) || std::fabs(a - b) > 90) continue;
                    ++scanned;
                    const std::vector<double>& times = seen[Key{EventKind::Aspect, body, point, 0}];
                    EXPECT_TRUE(std::any_of(
                        times.begin(), times.end(),
                        [&](double x) { return x > t - 1 / 24.0 - 1e-6 && x <= t + 1e-6; }))
                        << body << " to natal " << point << " at " << angle << ", "
                        << EventClock::UtcText(t);
                }
            }
        }
        before = now;
    }
    EXPECT_GT(scanned, 300);
    std::size_t natalCount = 0;
    for (const Event& ev : aspects) natalCount += ev.Natal;
    EXPECT_GE(natalCount, static_cast<std::size_t>(scanned));
}

// A progression's events: each at the moment whose progressed sky (a day after birth for each
// year of life) shows it exact, an aspect to a birth point or an ingress; no eclipse, and the
// moving angles left out, which the progression does not take from the sky (the birth
// chart's own stay points to aspect).
TEST_F(Events, ProgressedEventsAreExactInTheProgression) {
    const double birthJD = Day(1970, 9, 27, 10, 4);
    const std::array<double, kBodyCount + 1> birth = Longitudes(*model_, birthJD);
    NatalPoints natal;
    for (int i = 1; i <= kBodyCount; ++i) natal.Longitude[i] = birth[i];
    EventQuery query;
    query.Natal = natal;
    query.Bodies.set(kAscendant).set(kMC);
    const double from = Day(1990, 1, 1), to = Day(2020, 1, 1);
    const std::vector<Event> found =
        FindProgressedEvents(*model_, place_, aspects_, query, birthJD, from, to);
    int natalAspects = 0, ingresses = 0;
    for (const Event& ev : found) {
        EXPECT_NE(ev.Kind, EventKind::Eclipse);
        EXPECT_TRUE(ev.Body != kAscendant && ev.Body != kMC &&
                    (ev.Natal || (ev.Other != kAscendant && ev.Other != kMC)))
            << EventDescription(ev, astro_, aspects_);
        EXPECT_TRUE(ev.JulianDayUT > from && ev.JulianDayUT <= to);
        const std::array<double, kBodyCount + 1> sky =
            Longitudes(*model_, ProgressedJulianDay(birthJD, ev.JulianDayUT));
        if (ev.Kind == EventKind::Aspect && ev.Natal) {
            ++natalAspects;
            const AspectKind& kind = aspects_.Kinds[static_cast<std::size_t>(ev.Aspect)];
            const double d = natal.Longitude[ev.Other] - sky[ev.Body];
            EXPECT_LT(
                std::min(std::fabs(Wrap180(d - kind.AngleA)), std::fabs(Wrap180(d - kind.AngleB))),
                1e-4)
                << EventDescription(ev, astro_, aspects_);
        } else if (ev.Kind == EventKind::Ingress) {
            ++ingresses;
            EXPECT_LT(std::fabs(Wrap180(sky[ev.Body] - 30 * std::round(sky[ev.Body] / 30))), 1e-4)
                << EventDescription(ev, astro_, aspects_);
        }
    }
    // Thirty years of progression are thirty days of sky: the Moon a turn and more.
    EXPECT_GT(natalAspects, 60);
    EXPECT_GT(ingresses, 12);
}

}  // namespace
}  // namespace zv
