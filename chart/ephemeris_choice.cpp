#include "chart/ephemeris_choice.h"

namespace zv {
namespace {

std::string SourceText(PositionSource source, const Ephemerides& ephemerides) {
    switch (source) {
        case PositionSource::Moshier:
            if (!ephemerides.Precise().FilesFound()) {
                return "Moshier's analytic ephemeris: the Swiss Ephemeris files were not found "
                       "in " +
                       ephemerides.Precise().Folder();
            }
            return "Moshier's analytic ephemeris: the Swiss Ephemeris files cover 1800 to 2399";
        case PositionSource::Model:
            return "the program's own model: the Swiss Ephemeris ends at AD 3000";
        case PositionSource::Files:
            break;
    }
    return {};
}

}  // namespace

std::string SourceNote(const Chart& chart, const Ephemerides& ephemerides, int body) {
    if (body < 1 || body > kBodyCount || chart.Ephemeris != EphemerisChoice::Precise) return {};
    const PositionSource source = chart.Positions.Bodies[body].Source;
    if (source == PositionSource::Files) return {};
    return "From " + SourceText(source, ephemerides);
}

std::string HouseSystemNote(const Chart& chart) {
    if (chart.Positions.Houses == chart.Input.Houses) return {};
    return std::string(HouseSystemName(chart.Positions.Houses)) +
           " houses: " + std::string(HouseSystemName(chart.Input.Houses)) +
           " houses are undefined beyond the polar circles";
}

std::vector<std::string> FallbackNotes(const Chart& chart, const Ephemerides& ephemerides,
                                       const AstroData& astro) {
    std::vector<std::string> notes;
    if (chart.Ephemeris == EphemerisChoice::Precise) {
        for (const PositionSource source : {PositionSource::Moshier, PositionSource::Model}) {
            std::string bodies;
            int count = 0;
            for (int i = 1; i <= kBodyCount; ++i) {
                if (chart.Positions.Bodies[i].Source != source) continue;
                bodies += (count++ == 0 ? "" : ", ") + astro.BodyNames[i];
            }
            if (count == 0) continue;
            const std::string which = count == kBodyCount ? "every body" : bodies;
            notes.push_back("Positions of " + which + " from " + SourceText(source, ephemerides));
        }
    }
    if (std::string houses = HouseSystemNote(chart); !houses.empty()) notes.push_back(houses);
    return notes;
}

}  // namespace zv
