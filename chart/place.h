#pragma once
// The document's place and the atlas: a city picked, a point moved on the map, a name the
// atlas does not know.

#include <string>
#include <string_view>

#include "chart/chart_document.h"
#include "chart/moment.h"
#include "places/atlas.h"

namespace zv {

// How far the map looks for the city whose zone a moved place takes.
inline constexpr double kNearestCityKm = 300;

// The document at a city: its coordinates and name, and its zone at the same local clock
// time (the clock time of a birth is the town's). The place is set whatever the zone's
// answer; when the clock time came twice there and fold does not choose, or never came,
// the zone stays as it was and the problem says why.
MomentResult MoveToCity(ChartDocument& document, const City& city, Fold fold);

// After the place moved on the map: in a named zone, the same instant in the zone of the
// nearest city within kNearestCityKm, when there is one and its zone is another; a fixed
// offset, or no city near, keeps the zone. True when the zone changed.
bool FollowZoneOfPlace(ChartDocument& document, const Atlas& atlas);

// Why a query finds no place, with the nearest spellings the atlas has: "no place in the
// atlas is called Kathmandoo (nearest: Kathmandu, Bagmati Province, Nepal; ...)".
std::string NoPlaceReason(const Atlas& atlas, std::string_view query);

}  // namespace zv
