#pragma once
// The user's own places: towns the atlas lacks, which the user adds in the Find place window
// and both the window and the companion then find as they find the atlas's. They are kept in
// a text file in the user's data folder, $XDG_DATA_HOME/zodivex/places.tsv
// (~/.local/share/zodivex/places.tsv by default), one place a line, each field set off by a
// tab: name, region, country, latitude, longitude (decimal degrees, north and east positive)
// and IANA zone; lines that begin with "#" are remarks. A person may edit it.

#include <cstddef>
#include <string>
#include <vector>

#include "base/result.h"
#include "places/atlas.h"

namespace zv {

inline constexpr std::size_t kMaxOwnPlacesBytes = 1u << 20;
inline constexpr std::size_t kMaxOwnPlaces = 10000;

// The places file of the user, from the environment as it is now; empty when neither
// XDG_DATA_HOME nor HOME gives a folder.
std::string DefaultOwnPlacesPath();

struct OwnPlaces {
    std::vector<CityRecord> Places;    // in the file's order, each City::Own
    std::vector<std::string> Refused;  // "line 4: the zone Europe/Nowhere is not known"
};

// The places a file holds. A line that cannot be read exactly is refused with its number
// and reason, and the others are still read; a file that cannot be read at all is one
// refusal. No file yet: no places and nothing refused.
OwnPlaces ReadOwnPlaces(const std::string& path);

// A place's line of the file, without its line break.
std::string OwnPlaceLine(const City& place);

// The file with one place more at its end; every line it held stays as it was, read or not.
// Written whole (WriteWholeFile), its folder made when it has none.
Result<void> AddOwnPlace(const std::string& path, const City& place);

}  // namespace zv
