/*
 * Explains in words where a chart departs from what was asked: positions from a fallback source,
 * or houses of another system. SourceNote answers for one body and FallbackNotes for the whole
 * chart; both take their wording from SourceText, so the two agree. An empty text or list means
 * there is nothing to explain.
 */
#include "chart/ephemeris_choice.h"

#include "platform/printable.h"

namespace zv {
namespace {

// Where a fallback's positions came from, and why: the reason the ephemeris gave for this
// chart, else the usual one of its source.
std::string SourceText(PositionSource source, const Chart& chart, const Ephemerides& ephemerides) {
    const char* from = source == PositionSource::Moshier ? "Moshier's analytic ephemeris"
                                                         : "the program's own model";
    // A recorded reason takes precedence over the usual ones below. It belongs to the chart as a
    // whole, so bodies from either fallback source show the same reason. Positions from the files
    // are excluded, because the wording above would call them the model's.
    if (!chart.Positions.FallbackReason.empty() && source != PositionSource::Files)
        return std::string(from) + ": " + Printable(chart.Positions.FallbackReason);
    switch (source) {
        case PositionSource::Moshier:
            // Tells missing files, where the folder searched is named, from files that were found
            // but do not reach the date.
            if (!ephemerides.Precise().FilesFound()) {
                return "Moshier's analytic ephemeris: the Swiss Ephemeris files were not found "
                       "in " +
                       Printable(ephemerides.Precise().Folder());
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
    // The range test comes first because body is used as an index just below. Under the element
    // model no source counts as a fallback, so nothing is said.
    if (body < 1 || body > kBodyCount || chart.Ephemeris != EphemerisChoice::Precise) return {};
    const PositionSource source = chart.Positions.Bodies[body].Source;
    if (source == PositionSource::Files) return {};
    return "From " + SourceText(source, chart, ephemerides);
}

std::string HouseSystemNote(const Chart& chart) {
    // Goes by the systems alone, not by latitude. With Placidus asked for and Porphyry used, it
    // reads "Porphyry houses: Placidus houses are undefined beyond the polar circles".
    if (chart.Positions.Houses == chart.Input.Houses) return {};
    return std::string(HouseSystemName(chart.Positions.Houses)) +
           " houses: " + std::string(HouseSystemName(chart.Input.Houses)) +
           " houses are undefined beyond the polar circles";
}

std::vector<std::string> FallbackNotes(const Chart& chart, const Ephemerides& ephemerides,
                                       const AstroData& astro) {
    std::vector<std::string> notes;
    if (chart.Ephemeris == EphemerisChoice::Precise) {
        // One pass for each fallback source, so a chart whose bodies fell back to both gets two
        // position lines, Moshier's first.
        for (const PositionSource source : {PositionSource::Moshier, PositionSource::Model}) {
            std::string bodies;
            int count = 0;
            for (int i = 1; i <= kBodyCount; ++i) {
                if (chart.Positions.Bodies[i].Source != source) continue;
                // The count is still 0 at the first name, which therefore gets no comma before it.
                bodies += (count++ == 0 ? "" : ", ") + astro.BodyNames[i];
            }
            if (count == 0) continue;
            // When the source supplied all the bodies, the list of names gives way to "every
            // body".
            const std::string which = count == kBodyCount ? "every body" : bodies;
            notes.push_back("Positions of " + which + " from " +
                            SourceText(source, chart, ephemerides));
        }
    }
    if (std::string houses = HouseSystemNote(chart); !houses.empty()) notes.push_back(houses);
    return notes;
}

}  // namespace zv
