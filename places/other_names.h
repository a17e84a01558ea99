#pragma once
// Names people write that the atlas's catalogues do not give a city: former names (a birth
// certificate of 1950 says Leningrad or Léopoldville), short forms (NYC, CDMX) and spellings
// the catalogues leave out. Each belongs to one GeoNames city, named by its id.

#include <cstdint>
#include <span>

namespace zv {

struct OtherCityName {
    const char* Name;         // as people write it, "Saigon"
    std::uint32_t GeoNameId;  // the city's GeoNames id
    const char* AtlasName;    // the name the atlas gives the city in English, "Ho Chi Minh City"
};

// The table, documented in places/PLACES.md. A name is only taken where no other city of the
// atlas of any size bears it, or where the city it names is by far the largest that does.
std::span<const OtherCityName> OtherCityNames();

}  // namespace zv
