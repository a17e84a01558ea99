/*
 * Takes a document through input, positions and formed result, leaving each stage in out; Of
 * ignores the choice and gives the one element model.
 */
#include "document/chart.h"

namespace zv {

Ephemerides::Ephemerides(const ReferenceData& data) : model_(data.Astro.Elements) {}

const Ephemeris& Ephemerides::Of(EphemerisChoice) const {
    return model_;
}

void Ephemerides::Compute(const ChartDocument& document, Chart& out) const {
    out.Input = InputOf(document);
    Of(document.Ephemeris).Compute(out.Input, out.Positions);
    FormChartResult(out.Positions, out.Result);
}

}  // namespace zv
