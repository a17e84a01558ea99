#pragma once
// Eclipses estimated from a new or full moon near the Moon's node, where the ephemeris has
// no eclipse search of its own (the element model).

#include <optional>

#include "ephemeris/ephemeris.h"
#include "events/sky.h"

namespace zv {

// Whether the new moon (solar) or full moon at jdUT (a Julian day UT, the moment the Moon
// passes the Sun's longitude or the opposite point) is an eclipse, and if so when it is
// greatest and of which kind. From the Moon's latitude and distance of the element model's
// lunar theory, the Sun's distance of the ephemeris, and the plain geometry of the shadow
// cones: accurate to some minutes, and a borderline kind (a grazing partial eclipse, a
// hybrid) may be told wrong.
std::optional<Eclipse> EstimateEclipse(const Sky& sky, double jdUT, bool solar);

}  // namespace zv
