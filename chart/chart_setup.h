#pragma once
// How a chart is set up, said in one place: the answer to why it differs from another
// program's chart of the same moment and place (the ephemeris, the house system, the
// zodiac, the node, the points, the orbs, delta T, the zone and offset in force). The
// companion prints it in its header and JSON, the window in a tooltip.

#include <string>
#include <vector>

#include "chart/chart.h"
#include "data/astro.h"

namespace zv {

struct SetupLine {
    std::string Key;    // what the JSON calls it: "ephemeris", "houses", ...
    std::string Label;  // what a person reads before it: "Ephemeris"
    std::string Text;   // "the program's orbital-element model"
};

// The lines, in the order above.
std::vector<SetupLine> ChartSetup(const ChartDocument& document, const Chart& chart,
                                  const Ephemerides& ephemerides);

// The lines as text, "Label: text" one a line, each ending in a line break.
std::string ChartSetupText(const std::vector<SetupLine>& lines);

// A body's or point's name (bodies 1..13 as astro.dat names them, then the points' labels)
// and its key, the name in lower case ("sun", "node", "mc", "true-node").
std::string BodyLabel(const AstroData& astro, int body);
std::string BodyKey(const AstroData& astro, int body);

// The aspects found, each pair and aspect once, in the wheel's order.
std::vector<AspectMatch> DistinctAspects(const Chart& chart);

// Degrees as degrees, minutes and seconds of arc: "23°43′05″" (UTF-8), the seconds rounded.
std::string DegreesMinutesSeconds(double degrees);

// An orb in degrees as a person writes it: "2°", "1.5°" (UTF-8).
std::string OrbText(double degrees);

}  // namespace zv
