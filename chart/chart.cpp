/*
 * Computes a document's chart in a fixed order, since the display record is formed from the
 * positions and the aspects are sought in that record.
 */
#include "chart/chart.h"

#include <utility>

namespace zv {

// Members are built in declaration order, so model_ receives the address of precise_ before that
// object exists and must not use it while being constructed.
Ephemerides::Ephemerides(const ReferenceData& data, PreciseOptions precise)
    : defaultAspects_(DefaultAspectSet(data.Astro)),
      model_(data.Astro.Elements, &precise_),
      precise_(data.Astro.Elements, std::move(precise)) {}

const Ephemeris& Ephemerides::Of(EphemerisChoice choice) const {
    if (choice == EphemerisChoice::Precise) return precise_;
    return model_;
}

void Ephemerides::Compute(const ChartDocument& document, Chart& out) const {
    out.Ephemeris = document.Ephemeris;
    out.Input = InputOf(document);
    Of(document.Ephemeris).Compute(out.Input, out.Positions);
    FormChartResult(out.Positions, out.Result);
    out.AspectKinds = AspectsOf(document);
    FindAspects(out.Result, out.AspectKinds, out.Aspects);
}

const AspectSet& Ephemerides::AspectsOf(const ChartDocument& document) const {
    return document.Settings.Aspects ? *document.Settings.Aspects : defaultAspects_;
}

}  // namespace zv
