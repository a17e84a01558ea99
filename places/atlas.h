#pragma once
// The atlas: the cities of the GeoNames data that libgeonames ships (every city of 15,000 or
// more people and every capital, 24,361 in its Debian package), each with its region,
// country, coordinates, population and IANA time zone, and the search a user runs over
// them as they type.

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace zv {

struct City {
    std::string Name;         // in the user's language where the atlas has it ("Zürich" in
                              // German, "Zurich" in English), else as GeoNames spells it
    std::string Region;       // the first-order division ("Canton of Zurich"); may be empty
    std::string Country;      // "Switzerland"
    std::string CountryCode;  // ISO 3166 alpha-2, "CH"
    std::string Zone;         // IANA zone, "Europe/Zurich"
    double Latitude = 0;      // decimal degrees, north positive
    double Longitude = 0;     // decimal degrees, east positive
    std::uint32_t Population = 0;
};

// A city as the atlas holds it, with the other spellings a search should find it by: its
// GeoNames name, region and country where the shown ones are translations, and the codes of
// its region and country.
struct CityRecord {
    City Shown;
    std::vector<std::string> OtherNames;    // "Zurigo" shown: "Zurich"
    std::vector<std::string> OtherRegions;  // other spellings and the code of the region ("ZH")
    std::vector<std::string> OtherCountries;
};

// "Paris, Île-de-France Region, France": the name, region and country, the region left out
// when it is empty or the name itself.
std::string CityLabel(const City& city);

class Atlas {
  public:
    Atlas() = default;
    // The cities and the search keys made from them.
    explicit Atlas(std::vector<CityRecord> records);

    std::size_t Size() const { return cities_.size(); }
    const City& operator[](std::size_t index) const { return cities_[index]; }

    // The cities a query names, best first, at most limit. Names are compared folded
    // (FoldName): first those whose name is the query, then those whose name begins with it,
    // then those with a later word that begins with it ("york" finds New York City); within
    // each, the larger city first. Text after a comma narrows by region or country, each
    // part by the start of a word or by a code: "London, Ontario", "Paris, US", "Portland,
    // OR". An empty query finds nothing.
    std::vector<std::size_t> Search(std::string_view query, std::size_t limit) const;

    // The city nearest to a point, when one lies within withinKm (on a sphere of the
    // Earth's mean radius).
    std::optional<std::size_t> Nearest(double latitude, double longitude, double withinKm) const;

    // Cities whose names are the closest spellings of a query that finds nothing
    // ("Kathmandoo": Kathmandu), at most count, closest and then largest first.
    std::vector<std::size_t> NearestSpellings(std::string_view query, std::size_t count) const;

  private:
    // A folded key: its place in keyText_ (offsets, so that the atlas can be moved).
    struct Key {
        std::uint32_t Offset;
        std::uint32_t Length;
        std::uint32_t City;
    };
    std::string_view TextOf(const Key& key) const {
        return std::string_view(keyText_).substr(key.Offset, key.Length);
    }
    bool Qualifies(std::size_t city, const std::vector<std::string>& parts) const;
    void Collect(std::string_view folded, const std::vector<std::string>& parts,
                 std::vector<std::uint8_t>& tier, std::vector<std::uint32_t>& found) const;

    std::vector<City> cities_;
    std::string keyText_;              // every folded key, one after another
    std::vector<Key> names_;           // whole names, sorted by text
    std::vector<Key> words_;           // names from their second word on, sorted by text
    std::vector<std::string> places_;  // per city: folded region and country spellings and
                                       // codes, each set off by '|'
    std::vector<std::uint32_t> byLatitude_;
};

// Every city of libgeonames, keys built. Refused when the library holds none.
Result<Atlas> LoadAtlas();

// The atlas loaded once, on a thread of its own, so that a window need not wait for it.
class AtlasLoader {
  public:
    AtlasLoader() = default;
    AtlasLoader(const AtlasLoader&) = delete;
    AtlasLoader& operator=(const AtlasLoader&) = delete;
    ~AtlasLoader();

    // Starts the load; later calls do nothing.
    void Start();
    // Whether the load has finished (with the atlas or a problem); false before Start.
    bool Ready() const;
    // The atlas or why there is none, starting the load when it has not started and
    // waiting for it to end.
    const Result<Atlas>& Wait();

  private:
    std::shared_future<std::shared_ptr<const Result<Atlas>>> future_;
};

}  // namespace zv
