/*
 * Turns a computed chart and its document into labelled lines of text, and supplies small
 * formatters for bodies, aspects and angles. ChartSetup calls one private helper for most lines,
 * and these set what was asked for (chart.Input, chart.Ephemeris) against what the calculation
 * delivered (chart.Positions). Only the delta T line also needs the ephemerides, and the zone line
 * depends on the document alone. ChartSetupText then joins finished lines without changing their
 * order.
 */
#include "chart/chart_setup.h"

#include <cmath>
#include <cstdio>

#include "chart/moment.h"
#include "chart/texts.h"
#include "chart/vocabulary.h"

namespace zv {
namespace {

std::string EphemerisText(const Chart& chart) {
    // The choice is tested first, so the Sun's source is consulted only when the precise ephemeris
    // was asked for. That one source then speaks for the whole chart; FallbackNotes is the place
    // where bodies are told apart.
    if (chart.Ephemeris == EphemerisChoice::Model) {
        return "the program's orbital-element model (astro.dat)";
    }
    const std::string swiss = "the Swiss Ephemeris " + SwissEphemerisVersion();
    switch (chart.Positions.Bodies[kSun].Source) {
        case PositionSource::Files:
            return swiss + ", from its files";
        case PositionSource::Moshier:
            return swiss + ", its analytic Moshier ephemeris (its files cover 1800 to 2399)";
        case PositionSource::Model:
            // Leaves the switch for the last return: the precise ephemeris was chosen, yet the
            // Sun's position came from the element model.
            break;
    }
    return "the program's orbital-element model: the Swiss Ephemeris ends at AD 3000";
}

std::string HousesText(const Chart& chart) {
    std::string text(HouseSystemName(chart.Positions.Houses));
    // The system in use comes first, and the one asked for follows in brackets only when the two
    // differ.
    if (chart.Positions.Houses != chart.Input.Houses) {
        text += " (" + std::string(HouseSystemName(chart.Input.Houses)) +
                " houses are undefined beyond the polar circles)";
    }
    return text;
}

std::string ZodiacText(const Chart& chart) {
    const Zodiac zodiac = chart.Positions.ZodiacKind;
    if (!IsSidereal(zodiac)) return "tropical";
    return "sidereal, " + std::string(TermOf(ZodiacTerms(), zodiac).Label) + " ayanamsa " +
           DegreesMinutesSeconds(chart.Positions.AyanamsaDegrees);
}

std::string PointsText(const Chart& chart) {
    std::string text;
    // Walks the points asked for, not those found, so a point without a position is still listed,
    // with the reason it is absent from the wheel.
    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        const ChartPoint point = PointOfBody(i);
        if (!HasPoint(chart.Input.Points, point)) continue;
        if (!text.empty()) text += ", ";
        text += PointLabel(point);
        if (!HasPoint(chart.Positions.Points, point)) text += " (no position for this moment)";
    }
    return text.empty() ? "none" : text;
}

std::string OrbsText(const AspectSet& set) {
    std::string text;
    for (std::size_t k = 0; k < set.Kinds.size(); ++k) {
        if (k > 0) text += ", ";
        text += AspectKeyOf(set.Kinds[k]) + " " + OrbText(set.Kinds[k].Orb);
    }
    // Runs before the Sun and Moon are added, because it replaces the text instead of extending
    // it.
    if (set.Kinds.empty()) text = "no aspects";
    for (const auto& [orb, who] : {std::pair{set.SunOrb, "Sun"}, std::pair{set.MoonOrb, "Moon"}}) {
        // An orb of zero or less adds nothing. A SunOrb of 12 adds "; every aspect with the Sun
        // 12°".
        if (orb > 0) text += std::string("; every aspect with the ") + who + " " + OrbText(orb);
    }
    return text;
}

std::string DeltaTText(const Chart& chart, const Ephemerides& ephemerides) {
    // Uses the same two tests as EphemerisText, so this line and the ephemeris line agree on
    // whether the model was used. The ephemeris is asked for its delta T only after both have
    // failed.
    if (chart.Ephemeris == EphemerisChoice::Model ||
        chart.Positions.Bodies[kSun].Source == PositionSource::Model) {
        return "none: the model reckons in universal time";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%+.1f s, the Swiss Ephemeris' own",
                  ephemerides.Precise().DeltaTSeconds(chart.Input.JulianDayUT));
    return text;
}

std::string ZoneText(const ChartDocument& document) {
    // The longitude goes along because the line names it where the zone kept local mean time.
    return ZoneFactsLine(ZoneFactsOf(document), document.LongitudeDegrees);
}

}  // namespace

std::vector<SetupLine> ChartSetup(const ChartDocument& document, const Chart& chart,
                                  const Ephemerides& ephemerides) {
    // The order here is the order in the output. The node line looks at the points found, not
    // those asked for: a true node without a position leaves "the mean node" here, while
    // PointsText reports it as missing.
    return {
        {"ephemeris", "Ephemeris", EphemerisText(chart)},
        {"houses", "Houses", HousesText(chart)},
        {"zodiac", "Zodiac", ZodiacText(chart)},
        {"node", "Node",
         HasPoint(chart.Positions.Points, ChartPoint::TrueNode)
             ? "the mean node, and the true node beside it"
             : "the mean node"},
        {"points", "Points", PointsText(chart)},
        {"orbs", "Orbs", OrbsText(chart.AspectKinds)},
        {"deltaT", "Delta T", DeltaTText(chart, ephemerides)},
        {"zone", "Zone", ZoneText(document)},
    };
}

std::string BodyLabel(const AstroData& astro, int body) {
    // Points are tested before bodies. A number in neither range, 0 included, gives an empty
    // label.
    if (body >= kFirstPoint && body <= kLastPoint)
        return std::string(PointLabel(PointOfBody(body)));
    if (body >= 1 && body <= kBodyCount) return astro.BodyNames[body];
    return {};
}

// Points have keys of their own; a body's key is derived from its label, so renaming a body in the
// data changes its key too. An unknown number gives an empty key.
std::string BodyKey(const AstroData& astro, int body) {
    if (body >= kFirstPoint && body <= kLastPoint) return std::string(PointKey(PointOfBody(body)));
    std::string key = BodyLabel(astro, body);
    for (char& c : key) {
        // Adding 32 turns an ASCII capital into its small letter ('A' is 65, 'a' is 97). Other
        // bytes, such as those of accented UTF-8 letters, stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c == ' ') c = '-';
    }
    return key;
}

std::vector<AspectMatch> DistinctAspects(const Chart& chart) {
    std::vector<AspectMatch> distinct;
    for (const AspectMatch& match : chart.Aspects) {
        bool seen = false;
        // Compares with each match already kept, so the first of several equal ones survives and
        // the order of chart.Aspects is preserved.
        for (const AspectMatch& earlier : distinct) seen = seen || earlier == match;
        if (!seen) distinct.push_back(match);
    }
    return distinct;
}

std::string ChartSetupText(const std::vector<SetupLine>& lines) {
    std::string text;
    for (const SetupLine& line : lines) text += line.Label + ": " + line.Text + "\n";
    return text;
}

std::string DegreesMinutesSeconds(double degrees) {
    const bool negative = degrees < 0;
    // Rounds to whole seconds before splitting, so that a carry reaches minutes and degrees:
    // 29.99999 becomes 108000 seconds and reads 30°00′00″, never 60 seconds. The sign is kept
    // apart, since -0.5 has 0 whole degrees and would otherwise lose its minus.
    const long long seconds = std::llround(std::fabs(degrees) * 3600);
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld\u00B0%02lld\u2032%02lld\u2033", negative ? "-" : "",
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string OrbText(double degrees) {
    char text[32];
    // %g drops trailing zeros, so 2.0 prints as 2 and 1.5 stays 1.5.
    std::snprintf(text, sizeof text, "%g\u00B0", degrees);
    return text;
}

}  // namespace zv
