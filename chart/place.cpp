#include "chart/place.h"

namespace zv {

MomentResult MoveToCity(ChartDocument& document, const City& city, Fold fold) {
    document.LongitudeDegrees = city.Longitude;
    document.LatitudeDegrees = city.Latitude;
    document.PlaceName = CityLabel(city);
    if (city.Zone.empty() || city.Zone == document.ZoneName) return {};
    return SetZoneKeepingClock(document, city.Zone, fold);
}

bool FollowZoneOfPlace(ChartDocument& document, const Atlas& atlas) {
    if (document.ZoneName.empty()) return false;
    const std::optional<std::size_t> nearest =
        atlas.Nearest(document.LatitudeDegrees, document.LongitudeDegrees, kNearestCityKm);
    if (!nearest) return false;
    const std::string& zone = atlas[*nearest].Zone;
    if (zone.empty() || zone == document.ZoneName) return false;
    return SetZoneKeepingInstant(document, zone).Ok();
}

std::string NoPlaceReason(const Atlas& atlas, std::string_view query) {
    std::string shown(query.substr(0, 80));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    std::string reason = "no place in the atlas is called " + shown;
    const std::vector<std::size_t> near = atlas.NearestSpellings(query, 3);
    for (std::size_t i = 0; i < near.size(); ++i) {
        reason += i == 0 ? " (nearest: " : "; ";
        reason += CityLabel(atlas[near[i]]);
    }
    if (!near.empty()) reason += ")";
    return reason;
}

}  // namespace zv
