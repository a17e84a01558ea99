#pragma once
// The document's place and the atlas: a city picked, a point moved on the map, a name the
// atlas does not know, a name that several cities answer, a place of the user's own. The
// window and the companion take every verdict from here (places/PLACES.md states them).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "chart/chart_document.h"
#include "chart/moment.h"
#include "places/atlas.h"

namespace zv {

// How far the map looks for the city whose zone a moved place takes.
inline constexpr double kNearestCityKm = 300;

// Two cities answer a query about equally when the second weighs at least this share of the
// first (AtlasMatch::Weight): people within a factor of ten, by the same kind of match.
inline constexpr double kAboutEqually = 0.1;
// The most cities an ambiguous query lists.
inline constexpr std::size_t kMostCandidates = 8;

// The document at a city: its coordinates and name, and its zone at the same local clock
// time (the clock time of a birth is the town's), with the offset the clock kept there (the
// town's own local mean time, where the zone kept one). The place is set whatever the
// zone's answer; when the clock time came twice there and fold does not choose, or never
// came, the zone stays as it was and the problem says why. spelling is the name the city
// was found by, which the place's name shows beside the atlas's (MatchLabel).
MomentResult MoveToCity(ChartDocument& document, const City& city, Fold fold,
                        std::string_view spelling = {});

// After the place moved on the map or in the boxes: in a named zone, the zone of the nearest
// city within kNearestCityKm when there is one (the zone stays without), at the same clock
// time, as a town picked does; refused as MoveToCity's zone is, the zone then unchanged. A
// fixed offset stays. atlas may be null (not loaded): the zone stays, its offset settled.
MomentResult FollowPlace(ChartDocument& document, const Atlas* atlas, Fold fold);

// A city as a list shows it found by a spelling: "Köln (Cologne), North Rhine-Westphalia,
// Germany", or CityLabel where the spelling is the city's name.
std::string MatchLabel(const City& city, std::string_view spelling);

// "166,810 people"; "a place of your own" for one.
std::string PeopleText(const City& city);

// The cities a query names about equally (kAboutEqually), best first, at most
// kMostCandidates: one alone when the query names one city clearly; none when it names none.
std::vector<AtlasMatch> EqualMatches(const Atlas& atlas, std::string_view query);

// The query that picks out one of the cities a query names: its name as typed, then the
// city's region, its country, or both, whichever is the first that names that city alone
// ("Springfield, Illinois"); empty when none does (two towns of one name in one region).
std::string QualifiedQuery(const Atlas& atlas, std::string_view query, std::size_t city);

// A point on the Earth, decimal degrees, north and east positive.
struct GeoPoint {
    double Latitude = 0;
    double Longitude = 0;
};

// The city a query names, as --place takes it: refused when it names none (with the nearest
// spellings and, where a point is given, the nearest towns to it by distance), or several
// about equally (each with the query that picks it, its region and country whole, and its
// people).
Result<AtlasMatch> PlaceOfQuery(const Atlas& atlas, std::string_view query,
                                const std::optional<GeoPoint>& near = std::nullopt);

// Why a query finds no place, with the nearest spellings the atlas has: "no place in the
// atlas is called Kathmandoo (nearest: Kathmandu, Bagmati Province, Nepal; ...)", and with
// a point, the towns nearest to it: "; nearest towns to 48°15′ N 13°02′ E: Simbach am Inn,
// Bavaria, Germany, 2 km; ...".
std::string NoPlaceReason(const Atlas& atlas, std::string_view query,
                          const std::optional<GeoPoint>& near = std::nullopt);

// The towns nearest a point within kNearestCityKm, at most count, as "Simbach am Inn,
// Bavaria, Germany, 2 km"; empty when there are none.
std::vector<std::string> NearestTownsText(const Atlas& atlas, const GeoPoint& point,
                                          std::size_t count);

// A place of the user's own, as the Find place window takes one: a name (at most 200 bytes,
// no line breaks, tabs or other control characters), a region and a country (either may be
// empty), a point, and a zone tzdata knows. Refused with the reason.
Result<CityRecord> OwnPlace(std::string_view name, std::string_view region,
                            std::string_view country, const GeoPoint& point, std::string_view zone);

}  // namespace zv
