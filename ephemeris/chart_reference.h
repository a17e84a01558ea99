#pragma once
// ComputeChart with the standard library's sin, cos, tan and atan in place of the trig
// kernels; every other step is the same code. The tests hold ComputeChart to it.

#include "ephemeris/chart.h"

namespace zv {

void ComputeChartWithLibraryTrig(const OrbitalElements& elements, const ChartInput& input,
                                 ChartResult& result);

}  // namespace zv
