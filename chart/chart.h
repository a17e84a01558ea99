#pragma once
// A document's chart: what went into the ephemeris, what came out of it, the display record
// the wheel and the table draw and its aspects; and the ephemerides that compute it.

#include <vector>

#include "chart/aspects.h"
#include "chart/chart_document.h"
#include "data/reference.h"
#include "ephemeris/ephemeris.h"
#include "precise/precise_ephemeris.h"

namespace zv {

struct Chart {
    EphemerisChoice Ephemeris = EphemerisChoice::Model;  // the ephemeris that computed it
    ChartInput Input;
    ChartPositions Positions;
    ChartResult Result;
    AspectSet AspectKinds;             // the aspects looked for, with their orbs
    std::vector<AspectMatch> Aspects;  // the pairs found, in the wheel's drawing order
};

// The ephemerides a document can choose from, made once from the reference data (which
// must outlive them).
class Ephemerides {
  public:
    explicit Ephemerides(const ReferenceData& data, PreciseOptions precise = {});

    // The document's chart, computed afresh into out.
    void Compute(const ChartDocument& document, Chart& out) const;
    // The ephemeris that computes a choice.
    const Ephemeris& Of(EphemerisChoice choice) const;

    // The Swiss Ephemeris behind the Precise choice.
    const PreciseEphemeris& Precise() const { return precise_; }

    // The aspects of a document: its own set, or astro.dat's.
    const AspectSet& AspectsOf(const ChartDocument& document) const;

  private:
    AspectSet defaultAspects_;
    ElementModel model_;  // its frame is precise_: both share the library's house code
    PreciseEphemeris precise_;
};

}  // namespace zv
