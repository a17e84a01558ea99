/*
 * Keeps the table of known aspects, builds and checks aspect sets, and tests pairs of a chart's
 * bodies against them. A set comes from DefaultAspectSet or from kinds made with KindOf;
 * CheckAspectSet judges its orbs and keys. FindAspects then measures the angle from one body to a
 * later one and asks AspectOrb how far each kind may stray. Its matches hold indices, so
 * AspectOrbOf needs the same chart and set that produced them.
 */
#include "chart/aspects.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "ephemeris/angles.h"

namespace zv {
namespace {

struct AspectFacts {
    double Angle;
    std::int8_t Colour;
    double Orb;
};

// The enumerator's value is the row number, so the rows must keep the order of Aspect: Square is 2
// and finds {90, 3, 2}. A value outside the enumeration has no row.
const AspectFacts& FactsOf(Aspect aspect) {
    static constexpr AspectFacts kFacts[] = {
        {0, 1, 2},  {180, 2, 2}, {90, 3, 2},  {60, 4, 2}, {150, 5, 2}, {120, 6, 2},
        {30, 4, 1}, {45, 3, 1},  {135, 3, 1}, {72, 7, 1}, {144, 7, 1},
    };
    return kFacts[static_cast<int>(aspect)];
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    return text;
}

}  // namespace

std::span<const Term<Aspect>> AspectTerms() {
    static constexpr Term<Aspect> kTerms[] = {
        {Aspect::Conjunction, "conjunction", "Conjunction"},
        {Aspect::Opposition, "opposition", "Opposition"},
        {Aspect::Square, "square", "Square"},
        {Aspect::Sextile, "sextile", "Sextile"},
        {Aspect::Quincunx, "quincunx", "Quincunx"},
        {Aspect::Trine, "trine", "Trine"},
        {Aspect::Semisextile, "semisextile", "Semisextile"},
        {Aspect::Semisquare, "semisquare", "Semisquare"},
        {Aspect::Sesquiquadrate, "sesquiquadrate", "Sesquiquadrate"},
        {Aspect::Quintile, "quintile", "Quintile"},
        {Aspect::Biquintile, "biquintile", "Biquintile"},
    };
    return kTerms;
}

double AspectAngle(Aspect aspect) {
    return FactsOf(aspect).Angle;
}

std::int8_t AspectColour(Aspect aspect) {
    return FactsOf(aspect).Colour;
}

double DefaultOrb(Aspect aspect) {
    return FactsOf(aspect).Orb;
}

AspectKind KindOf(Aspect aspect, double orb) {
    const double angle = AspectAngle(aspect);
    return AspectKind{std::string(TermOf(AspectTerms(), aspect).Label),
                      angle,
                      angle == 0 ? 360 : 360 - angle,
                      orb,
                      AspectColour(aspect),
                      aspect};
}

std::string AspectKeyOf(const AspectKind& kind) {
    if (kind.Code) return std::string(TermOf(AspectTerms(), *kind.Code).Key);
    // Trimming comes first so that padding does not turn into dashes: "Aspect 40  " becomes
    // "aspect-40".
    std::string key = Trimmed(kind.Name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c == ' ') c = '-';
    }
    return key;
}

AspectSet DefaultAspectSet(const AstroData& astro) {
    AspectSet set;
    // The slot number doubles as the colour, so the third aspect is drawn in colour 3.
    for (int a = 1; a <= 6; ++a) {
        AspectKind kind{astro.AspectLabels[a],       astro.AspectAngleA[a],
                        astro.AspectAngleB[a],       2,
                        static_cast<std::int8_t>(a), std::nullopt};
        // The angles are compared exactly. An angle that no term has leaves Code empty, and the
        // key then comes from the label.
        for (const Term<Aspect>& term : AspectTerms()) {
            if (AspectAngle(term.Value) == kind.AngleA) kind.Code = term.Value;
        }
        set.Kinds.push_back(std::move(kind));
    }
    return set;
}

Result<void> CheckAspectSet(const AspectSet& set) {
    const auto orbText = [](double orb) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", orb);
        return std::string(text);
    };
    for (std::size_t k = 0; k < set.Kinds.size(); ++k) {
        const AspectKind& kind = set.Kinds[k];
        const std::string key = AspectKeyOf(kind);
        // Put as a negated range so that a NaN orb, which fails both comparisons, is refused too.
        if (!(kind.Orb >= 0 && kind.Orb <= kWidestOrb)) {
            return Fail("the orb of the " + key + ", " + orbText(kind.Orb) + ", is not 0 to " +
                        orbText(kWidestOrb));
        }
        // Keys are compared rather than codes, so a kind without a Code also clashes with one of
        // the same name.
        for (std::size_t j = 0; j < k; ++j) {
            if (AspectKeyOf(set.Kinds[j]) == key) return Fail("the " + key + " is given twice");
        }
    }
    for (const auto& [orb, who] : {std::pair{set.SunOrb, "Sun"}, std::pair{set.MoonOrb, "Moon"}}) {
        if (!(orb >= 0 && orb <= kWidestOrb)) {
            return Fail(std::string("the orb of the ") + who + ", " + orbText(orb) +
                        ", is not 0 to " + orbText(kWidestOrb));
        }
    }
    return {};
}

// The Moon is asked first: with a MoonOrb of 4 and a SunOrb of 5, Sun and Moon together get 4. At
// a MoonOrb of 0 that pair falls through to the Sun's 5.
double AspectOrb(const AspectSet& set, const AspectKind& kind, int i, int j) {
    if ((i == kMoon || j == kMoon) && set.MoonOrb > 0) return set.MoonOrb;
    if ((i == kSun || j == kSun) && set.SunOrb > 0) return set.SunOrb;
    return kind.Orb;
}

void FindAspects(const ChartResult& chart, const AspectSet& set, std::vector<AspectMatch>& out) {
    out.clear();
    const int kinds = static_cast<int>(set.Kinds.size());
    // The bodies that take part: the Sun to the node, then the points the chart holds.
    int bodies[kLastPoint];
    int count = 0;
    for (int i = kSun; i <= kNode; ++i) bodies[count++] = i;
    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        if (HasBody(chart.Points, i)) bodies[count++] = i;
    }
    for (int a = 0; a < count - 1; ++a) {
        const int i = bodies[a];
        for (int b = a + 1; b < count; ++b) {
            const int j = bodies[b];
            // The angle is measured one way round, so a sextile from 10 to 310 degrees gives 300
            // and is caught by AngleB.
            const double d = Normalize360(chart.Bodies[j].Longitude - chart.Bodies[i].Longitude);
            for (const bool second : {false, true}) {
                for (int k = 0; k < kinds; ++k) {
                    const AspectKind& kind = set.Kinds[k];
                    const double angle = second ? kind.AngleB : kind.AngleA;
                    // The rounded difference meets an unrounded orb, so an orb of 1.5 admits no
                    // more than an orb of 1. An opposition with 180 as both angles is pushed
                    // twice, once in each pass.
                    if (std::abs(RoundHalfEven(d - angle)) <= AspectOrb(set, kind, i, j)) {
                        out.push_back({static_cast<std::int8_t>(i), static_cast<std::int8_t>(j),
                                       static_cast<std::int8_t>(k)});
                    }
                }
            }
        }
    }
}

double AspectOrbOf(const ChartResult& chart, const AspectSet& set, const AspectMatch& match) {
    const AspectKind& kind = set.Kinds[match.Kind];
    const double d =
        Normalize360(chart.Bodies[match.j].Longitude - chart.Bodies[match.i].Longitude);
    // Nothing is rounded here, so a pair found with an orb of 2 can report 2.5. For a conjunction
    // at d = 359 the nearer angle is 360, which gives 1.
    const double from = std::min(std::fabs(d - kind.AngleA), std::fabs(d - kind.AngleB));
    return std::min(from, 360 - from);
}

}  // namespace zv
