#include "chart/house_note.h"

#include <cmath>

#include "chart/vocabulary.h"

namespace zv {

bool BeyondPolarCircles(double latitudeDegrees, double obliquityDegrees) {
    return std::fabs(latitudeDegrees) > 90 - obliquityDegrees;
}

std::string HouseNote(const Chart& chart) {
    if (!BeyondPolarCircles(chart.Input.LatitudeDegrees, chart.Positions.Time.ObliquityDegrees)) {
        return {};
    }
    std::string note = kKochUndefinedNote;
    if (chart.Positions.Houses != HouseSystem::Koch) {
        note += ": these are ";
        note += HouseSystemName(chart.Positions.Houses);
        note += " houses";
    }
    return note;
}

}  // namespace zv
