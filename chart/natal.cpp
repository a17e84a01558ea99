#include "chart/natal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "ephemeris/angles.h"
#include "ephemeris/vocabulary.h"
#include "platform/text_rules.h"

namespace zv {
namespace {

// x reduced to (-180, 180].
double Wrap180(double x) {
    return x - 360 * std::ceil(x / 360 - 0.5);
}

// The Sun's mean daily motion in longitude, degrees: where its arc over a span lies.
constexpr double kSunMeanMotion = 0.9856474;

// A name of astro.dat (Latin-1, padded) as UTF-8 without its blanks.
std::string Trimmed(std::string_view name) {
    std::string text = Latin1ToUtf8(name);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    return text;
}

}  // namespace

std::string_view OuterRingName(OuterRing ring) {
    return NameIn(kOuterRingNames, ring);
}

Result<OuterRing> ReadOuterRingName(std::string_view name) {
    if (const std::optional<OuterRing> ring = CodeIn(kOuterRingNames, name)) return *ring;
    return Fail("not " + NamesText(kOuterRingNames));
}

double ProgressedJulianDay(double birthJD, double momentJD) {
    return birthJD + (momentJD - birthJD) / kProgressionYearDays;
}

double RightAscensionOf(double longitudeDegrees, double latitudeRadians, double obliquityDegrees) {
    const double l = longitudeDegrees * DegToRad;
    const double e = obliquityDegrees * DegToRad;
    return Normalize360(
        std::atan2(std::sin(l) * std::cos(e) - std::tan(latitudeRadians) * std::sin(e),
                   std::cos(l)) *
        RadToDeg);
}

Progression ComputeProgressed(const Ephemeris& ephemeris, const ChartInput& birthInput,
                              const Chart& birth, double momentJD, const AspectSet& aspects,
                              Chart& out) {
    Progression p;
    p.JulianDayUT = ProgressedJulianDay(birthInput.JulianDayUT, momentJD);
    ChartInput input = birthInput;
    input.JulianDayUT = p.JulianDayUT;
    ephemeris.Compute(input, out.Positions);

    // The arc in right ascension, counted on from the Sun's mean motion so that it holds
    // over any span of days (a life of more than 180 years, too).
    const ChartTime& at = out.Positions.Time;
    const BodyPosition& birthSun = birth.Positions.Bodies[kSun];
    const BodyPosition& sun = out.Positions.Bodies[kSun];
    const double birthRA = RightAscensionOf(birthSun.Longitude, birthSun.Latitude,
                                            birth.Positions.Time.ObliquityDegrees);
    const double nowRA = RightAscensionOf(sun.Longitude, sun.Latitude, at.ObliquityDegrees);
    const double mean = kSunMeanMotion * (p.JulianDayUT - birthInput.JulianDayUT);
    p.SolarArcDegrees = mean + Wrap180(nowRA - birthRA - mean);
    p.RAMCDegrees = Normalize360(birth.Positions.Time.RAMCDegrees + p.SolarArcDegrees);

    // The angles and cusps of that RAMC: the bodies are geocentric, so the same moment at a
    // longitude turned by the difference gives the birthplace's houses under that meridian.
    if (const double shift = Wrap180(p.RAMCDegrees - at.RAMCDegrees); shift != 0) {
        input.LongitudeDegrees = Wrap180(birthInput.LongitudeDegrees + shift);
        ephemeris.Compute(input, out.Positions);
    }
    out.Ephemeris = birth.Ephemeris;
    out.Input = input;
    FormChartResult(out.Positions, out.Result);
    out.AspectKinds = aspects;
    FindAspects(out.Result, out.AspectKinds, out.Aspects);
    return p;
}

void FindContacts(const ChartResult& outer, const ChartResult& inner, const AspectSet& set,
                  bool outerAngles, std::vector<Contact>& out) {
    out.clear();
    // The bodies of each ring in their order: the outer ring's angles only when asked.
    std::array<int, kLastPoint> outerBodies{}, innerBodies{};
    int outerCount = 0, innerCount = 0;
    for (int i = kSun; i <= kLastPoint; ++i) {
        if (HasBody(outer.Points, i) && (outerAngles || (i != kAscendant && i != kMC)))
            outerBodies[static_cast<std::size_t>(outerCount++)] = i;
        if (HasBody(inner.Points, i)) innerBodies[static_cast<std::size_t>(innerCount++)] = i;
    }
    // Each aspect by its angle within a half turn (60 for a sextile's 60 and 300), with its
    // orbs: its own, with the Moon and with the Sun (AspectOrb).
    struct Angle {
        double Degrees;
        double Own, Moon, Sun;
    };
    std::array<Angle, 32> angles{};
    const std::size_t kinds = std::min(set.Kinds.size(), angles.size());
    for (std::size_t k = 0; k < kinds; ++k) {
        const AspectKind& kind = set.Kinds[k];
        const double a = Normalize360(kind.AngleA);
        angles[k] = {std::min(a, 360 - a), AspectOrb(set, kind, kNode, kNode),
                     AspectOrb(set, kind, kMoon, kNode), AspectOrb(set, kind, kSun, kNode)};
    }
    for (int oi = 0; oi < outerCount; ++oi) {
        const int o = outerBodies[static_cast<std::size_t>(oi)];
        const double from = outer.Bodies[o].Longitude;
        for (int ni = 0; ni < innerCount; ++ni) {
            const int n = innerBodies[static_cast<std::size_t>(ni)];
            // The separation within a half turn; the orb counted along d, the angle from the
            // outer body to the inner one, so that it moves as d does.
            const double d = Normalize360(inner.Bodies[n].Longitude - from);
            const bool back = d > 180;
            const double separation = back ? 360 - d : d;
            const bool moon = o == kMoon || n == kMoon;
            const bool sun = o == kSun || n == kSun;
            for (std::size_t k = 0; k < kinds; ++k) {
                const Angle& a = angles[k];
                const double off = separation - a.Degrees;
                const double orb = moon ? a.Moon : (sun ? a.Sun : a.Own);
                if (std::fabs(off) <= orb) {
                    out.push_back({static_cast<std::int8_t>(o), static_cast<std::int8_t>(n),
                                   static_cast<std::int8_t>(k), back ? -off : off, false});
                }
            }
        }
    }
}

void MarkApplying(std::vector<Contact>& contacts, const BodyRates& outerRates,
                  const BodyRates& innerRates) {
    for (Contact& c : contacts) {
        // The orb is the inner longitude less the outer one, less a constant.
        const double rate = innerRates[static_cast<std::size_t>(c.Inner)] -
                            outerRates[static_cast<std::size_t>(c.Outer)];
        c.Applying = c.Orb * rate < 0;
    }
}

std::vector<Contact> ContactsOf(const std::vector<Contact>& contacts, int outerBody) {
    std::vector<Contact> of;
    for (const Contact& c : contacts) {
        if (c.Outer == outerBody) of.push_back(c);
    }
    std::stable_sort(of.begin(), of.end(), [](const Contact& a, const Contact& b) {
        return std::fabs(a.Orb) < std::fabs(b.Orb);
    });
    return of;
}

std::string ContactOrbText(double orb) {
    const long minutes = std::lround(std::fabs(orb) * 60);
    char text[32];
    std::snprintf(text, sizeof text, "%ld\u00b0%02ld\u2032", minutes / 60, minutes % 60);
    return text;
}

std::string ContactText(const Contact& contact, const AstroData& astro, const AspectSet& set) {
    std::string aspect = "aspect";
    if (contact.Kind >= 0 && static_cast<std::size_t>(contact.Kind) < set.Kinds.size()) {
        aspect = Trimmed(set.Kinds[static_cast<std::size_t>(contact.Kind)].Name);
        for (char& c : aspect) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string body = "?";
    if (contact.Inner >= 1 && contact.Inner <= kBodyCount)
        body = Trimmed(astro.BodyNames[static_cast<std::size_t>(contact.Inner)]);
    else if (contact.Inner >= kFirstPoint && contact.Inner <= kLastPoint)
        body = std::string(PointLabel(PointOfBody(contact.Inner)));
    return aspect + " natal " + body + " " + ContactOrbText(contact.Orb) +
           (contact.Applying ? " applying" : " separating");
}

}  // namespace zv
