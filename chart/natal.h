#pragma once
// A birth chart inside the wheel, and what the outer ring is against it: the sky at the
// document's moment (transits), the birth chart's secondary progression to the moment, or a
// second person's chart (synastry); and the contacts between the two rings.
//
// Secondary progression: a day after birth for each year of life, a year being the mean
// tropical year (kProgressionYearDays). The bodies are the ephemeris' at the progressed
// moment. The angles and the house cusps are the birth chart's advanced by the solar arc in
// right ascension: the meridian's right ascension (RAMC) at birth plus the distance the
// progressed Sun has moved from the birth Sun in right ascension, with the Ascendant and
// cusps of that RAMC at the birthplace, in the obliquity of the progressed moment.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "chart/aspects.h"
#include "chart/chart.h"
#include "chart/chart_document.h"
#include "chart/vocabulary.h"
#include "data/astro.h"

namespace zv {

// What the outer ring of a wheel with a birth chart inside is.
enum class OuterRing : unsigned char {
    Transits,    // the document's chart: the sky at its moment and place (the default)
    Progressed,  // the birth chart progressed to the document's moment
    Synastry,    // the document's chart is a second person's, opened from a file
};

// The names the settings file, the chart files and the JSON report give the rings.
inline constexpr std::array<CodeName<OuterRing>, 3> kOuterRingNames{{
    {OuterRing::Transits, "transits"},
    {OuterRing::Progressed, "progressed"},
    {OuterRing::Synastry, "synastry"},
}};
std::string_view OuterRingName(OuterRing ring);
Result<OuterRing> ReadOuterRingName(std::string_view name);

// The days of a year of life in a secondary progression: the mean tropical year.
inline constexpr double kProgressionYearDays = 365.24219;

// The moment a birth at birthJD is progressed to for a moment momentJD (Julian days UT): a
// day after birth for each year of life.
double ProgressedJulianDay(double birthJD, double momentJD);

// The right ascension of an ecliptic longitude (degrees) and latitude (radians), degrees
// [0, 360), in the obliquity given (degrees): the progressions' solar arc is measured in it.
double RightAscensionOf(double longitudeDegrees, double latitudeRadians, double obliquityDegrees);

// The birth chart (computed from birthInput, as birth) progressed to momentJD, into out;
// aspects is the set the outer ring's aspects are looked for with. SolarArc is set to the arc
// the angles were advanced by, degrees.
struct Progression {
    double JulianDayUT = 0;      // the progressed moment
    double SolarArcDegrees = 0;  // in right ascension, from the birth Sun to the progressed one
    double RAMCDegrees = 0;      // the birth RAMC advanced by the arc, [0, 360)
};
Progression ComputeProgressed(const Ephemeris& ephemeris, const ChartInput& birthInput,
                              const Chart& birth, double momentJD, const AspectSet& aspects,
                              Chart& out);

// One aspect between a body of the outer ring and one of the birth chart.
struct Contact {
    std::int8_t Outer = 0;  // the outer ring's body, 1 Sun .. 13 MC, or a point 14 .. 17
    std::int8_t Inner = 0;  // the birth chart's body, 1 Sun .. 13 MC, or a point 14 .. 17
    std::int8_t Kind = 0;   // index into the aspect set's Kinds
    double Orb = 0;         // degrees: the angle from the outer body to the inner less the
                            // aspect's angle, within the orb either way
    bool Applying = false;  // the orb is shrinking: the aspect is yet to be exact

    friend bool operator==(const Contact&, const Contact&) = default;
};

// Every aspect of the set between a body of outer (1 to 11, and with outerAngles the
// Ascendant and MC too, then the points outer holds) and a body of inner (1 to 13, then the
// points inner holds) within its orb (AspectOrb, the outer body first; a point takes the
// aspect's own orb): |angle - aspect| <= orb, exactly. A pair at two aspects of the set counts
// at each. In the order of the outer body, then the inner, then the set; Applying is false
// (see MarkApplying).
void FindContacts(const ChartResult& outer, const ChartResult& inner, const AspectSet& set,
                  bool outerAngles, std::vector<Contact>& out);

// How fast each body's and point's longitude moves, degrees a day (indices as
// ChartResult::Bodies; 0 for a point the chart lacks).
using BodyRates = std::array<double, kLastPoint + 1>;

// The rates of a chart that the function computes for any Julian day: from the charts
// half a step either side of jd.
template <class ComputeAt>
BodyRates RatesAround(double jd, double step, const ComputeAt& computeAt) {
    Chart before, after;
    computeAt(jd - step / 2, before);
    computeAt(jd + step / 2, after);
    BodyRates rates{};
    for (int i = 1; i <= kLastPoint; ++i) {
        if (!HasBody(after.Result.Points, i)) continue;
        double change = after.Result.Bodies[i].Longitude - before.Result.Bodies[i].Longitude;
        change -= 360 * std::round(change / 360);
        rates[i] = change / step;
    }
    return rates;
}

// Applying or separating, from how fast each ring's bodies move (a birth chart that stands
// still has rates of 0): applying where the orb moves towards 0.
void MarkApplying(std::vector<Contact>& contacts, const BodyRates& outerRates,
                  const BodyRates& innerRates);

// The contacts of one outer body, tightest first.
std::vector<Contact> ContactsOf(const std::vector<Contact>& contacts, int outerBody);

// "1°15′": an orb's size in degrees and minutes (UTF-8), the minutes rounded.
std::string ContactOrbText(double orb);

// "square natal Sun 1°15′ applying" (UTF-8): the aspect, the birth chart's body or point
// ("natal Chiron"), the orb and whether it applies or separates.
std::string ContactText(const Contact& contact, const AstroData& astro, const AspectSet& set);

}  // namespace zv
