/*
 * Decides whether a chart's houses need a remark, and words it. HouseNote combines the two tests,
 * one on the place and one on the system asked for, and speaks only if both hold.
 */
#include "chart/house_note.h"

#include <cmath>

#include "chart/vocabulary.h"

namespace zv {

bool BeyondPolarCircles(double latitudeDegrees, double obliquityDegrees) {
    // With an obliquity of 23.44 the limit is 66.56, so latitudes 70 and -70 are both beyond it. A
    // latitude exactly on the limit is not.
    return std::fabs(latitudeDegrees) > 90 - obliquityDegrees;
}

bool UndefinedBeyondPolarCircles(HouseSystem system) {
    return system == HouseSystem::Koch || system == HouseSystem::Placidus;
}

std::string HouseNote(const Chart& chart) {
    const HouseSystem asked = chart.Input.Houses;
    if (!UndefinedBeyondPolarCircles(asked) ||
        !BeyondPolarCircles(chart.Input.LatitudeDegrees, chart.Positions.Time.ObliquityDegrees)) {
        return {};
    }
    std::string note =
        std::string(HouseSystemName(asked)) + " houses are undefined beyond the polar circles";
    // The second half is added only if the chart really has other houses; otherwise the note ends
    // with the plain statement.
    if (chart.Positions.Houses != asked) {
        note += ": these are ";
        note += HouseSystemName(chart.Positions.Houses);
        note += " houses";
    }
    return note;
}

}  // namespace zv
