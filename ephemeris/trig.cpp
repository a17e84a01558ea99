/*
 * Widens the scalar kernel constants into two-lane vectors.
 */
#include "ephemeris/trig.h"

namespace zv::trig::detail {

static_assert(kLanes == 2, "each constant is written into two lanes");

// constinit forces compile-time filling, so static initializers elsewhere can already use the
// lanes.
constinit const Constants<Lanes> kLaneConstants = [] {
    Constants<Lanes> lanes{};
    for (std::size_t i = 0; i < K::Count; ++i) lanes[i] = Lanes{kConstants[i], kConstants[i]};
    return lanes;
}();

}  // namespace zv::trig::detail
