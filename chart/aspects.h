#pragma once
// Which pairs of a chart's bodies stand in aspect: the aspect set (the angles of astro.dat
// unless the chart sets its own) and the orbs, and every pair of bodies that matches.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "data/astro.h"
#include "ephemeris/chart.h"
#include "ephemeris/vocabulary.h"

namespace zv {

// The aspects a set may hold: astro.dat's six (in its order), then the minor ones.
enum class Aspect : unsigned char {
    Conjunction,
    Opposition,
    Square,
    Sextile,
    Quincunx,
    Trine,
    Semisextile,
    Semisquare,
    Sesquiquadrate,
    Quintile,
    Biquintile,
};
// Their names, read both ways (ephemeris/vocabulary.h): "conjunction" .. "biquintile".
std::span<const Term<Aspect>> AspectTerms();
// Its angle in degrees, 0 to 180; the colour of its lines, 1..7 (Palette::AspectColors):
// the minor ones in the colour of the major they are a part of, the quintiles their own.
double AspectAngle(Aspect aspect);
std::int8_t AspectColour(Aspect aspect);
// The orb a set gives an aspect that it takes up without saying: astro.dat's 2 degrees
// for its six, 1 degree for the minor ones.
double DefaultOrb(Aspect aspect);

// One aspect of a set: its name, the two angles that stand for it (60 and 300 for a
// sextile; 0 and 360 for the conjunction), the orb and the colour the wheel draws it in.
struct AspectKind {
    std::string Name;            // "Conjunction", as astro.dat labels it
    double AngleA = 0;           // degrees, [0, 360]
    double AngleB = 0;           // degrees, [0, 360]: 360 - AngleA
    double Orb = 2;              // degrees either side of the angle
    std::int8_t Colour = 1;      // the wheel's aspect colour, 1..7 (Palette::AspectColors)
    std::optional<Aspect> Code;  // which of the known aspects it is; none for an angle of
                                 // astro.dat that none of them has

    friend bool operator==(const AspectKind&, const AspectKind&) = default;
};
// The kind of a known aspect with an orb.
AspectKind KindOf(Aspect aspect, double orb);
// The key a kind is written with: its aspect's, or for an angle none has, its name in
// lower case with '-' for blanks ("aspect-40").
std::string AspectKeyOf(const AspectKind& kind);

// The aspects a chart looks for, with the orbs. A pair with the Moon takes MoonOrb, else a
// pair with the Sun takes SunOrb, else each aspect its own orb; a luminary's orb of 0 leaves
// the aspect's. (So by default the Sun and Moon together take the Moon's 4.)
struct AspectSet {
    std::vector<AspectKind> Kinds;
    double SunOrb = 5;   // degrees; 0: the aspect's own
    double MoonOrb = 4;  // degrees; 0: the aspect's own

    friend bool operator==(const AspectSet&, const AspectSet&) = default;
};

// The six aspects of astro.dat in its order, orb 2, with the Sun 5 and the Moon 4.
AspectSet DefaultAspectSet(const AstroData& astro);

// The widest orb a set may give, degrees: a third of a sign.
inline constexpr double kWidestOrb = 10;
// Whether a set can be used: orbs of 0 to kWidestOrb (the Sun's and Moon's 0 for the
// aspect's own), no aspect twice; else why not ("the orb of the square, 12, is not 0 to 10").
Result<void> CheckAspectSet(const AspectSet& set);

// The orb of a pair of bodies (indices as ChartResult::Bodies) for one aspect of a set.
double AspectOrb(const AspectSet& set, const AspectKind& kind, int i, int j);

// One pair of bodies i < j (1 Sun .. 11 node, and the points the chart holds) at one aspect
// of the set (Kind, from 0).
struct AspectMatch {
    std::int8_t i = 0;
    std::int8_t j = 0;
    std::int8_t Kind = 0;  // index into AspectSet::Kinds

    friend bool operator==(const AspectMatch&, const AspectMatch&) = default;
};

// Every test that matches counts once, in the wheel's drawing order: per pair, the first
// angles of the set's aspects, then the second angles. A pair matches an angle when the
// angle from body i to body j, less the aspect's angle, rounds (halves to even) to at most
// the orb: an orb of 2 takes 2.5 but not 2.6. The points of the chart come after the node,
// each with every body and point before it.
void FindAspects(const ChartResult& chart, const AspectSet& set, std::vector<AspectMatch>& out);

// How far a pair found is from its exact aspect, degrees, 0 to 180.
double AspectOrbOf(const ChartResult& chart, const AspectSet& set, const AspectMatch& match);

}  // namespace zv
