#pragma once
// The atlas: the cities of the GeoNames data that libgeonames ships (every city of 15,000 or
// more people and every capital, 24,361 in its Debian package), each with its region,
// country, coordinates, population and IANA time zone, found by every name libgeonames'
// catalogues give it in any language and by the former and other names of
// places/other_names.h; and the user's own places beside them. places/PLACES.md states the
// search's rules.

#include <cstddef>
#include <cstdint>
#include <future>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"

namespace zv {

struct City {
    std::string Name;         // in the user's language where the atlas has it ("Zürich" in
                              // German, "Zurich" in English), else as GeoNames spells it
    std::string Region;       // the first-order division ("Canton of Zurich"); may be empty
    std::string Country;      // "Switzerland"; may be empty (a user's own place)
    std::string CountryCode;  // ISO 3166 alpha-2, "CH"; may be empty
    std::string Zone;         // IANA zone, "Europe/Zurich"
    double Latitude = 0;      // decimal degrees, north positive
    double Longitude = 0;     // decimal degrees, east positive
    std::uint32_t Population = 0;
    std::uint32_t GeoNameId = 0;  // GeoNames' id of the city; 0: none
    bool Own = false;             // one of the user's own places, not the atlas's

    friend bool operator==(const City&, const City&) = default;
};

// A city as the atlas takes it, with the other spellings a search should find it by: its
// GeoNames name and translations where the shown name is one of them, and other spellings
// and codes of its region and country.
struct CityRecord {
    City Shown;
    std::vector<std::string> OtherNames;  // "Zurigo" shown: "Zurich", "Zürich", "Цюрих"
    // Names that find the city only when typed whole: those that a single catalogue gives
    // ("York Berri", Basque for New York, is no reason to list New York for "york").
    std::vector<std::string> WholeNames;
    std::vector<std::string> OtherRegions;  // other spellings and the code of the region ("ZH")
    std::vector<std::string> OtherCountries;
    // Where PlaceSpellings holds more spellings of the region: "CH.25"; empty: none.
    std::string RegionKey;
};

// Spellings shared by many cities: of regions, by country code and GeoNames' region code
// ("DE.02"), and of countries, by code ("DE").
struct PlaceSpellings {
    std::unordered_map<std::string, std::vector<std::string>> Regions;
    std::unordered_map<std::string, std::vector<std::string>> Countries;
};

// "Paris, Île-de-France Region, France": the name, region and country, the region left out
// when it is empty or the name itself.
std::string CityLabel(const City& city);

// How a query meets a name of a city (each folded, FoldName).
enum class MatchKind : unsigned char {
    Whole,       // the query is the name: "paris" for "Paris"
    FirstWords,  // the query is the name's first words: "frankfurt" for "Frankfurt am Main"
    Start,       // the query begins the name within a word: "pari" for "Paris"
    LaterWords,  // the query is a later word or words of it: "york" for "New York City"
    LaterStart,  // the query begins a later word within it: "yor" for "New York City"
};

// The share of a city's population that a match of that kind counts: the whole name 1, its
// first words 1/3, the start of a word 1/1000, later words 1/3000, the start of a later
// word 1/10000.
double MatchShare(MatchKind kind);

// One city a query found.
struct AtlasMatch {
    std::size_t City = 0;
    MatchKind Kind = MatchKind::Whole;
    // The ranking's key: the city's population (at least 1; a user's own place counts as
    // kOwnPlaceWeight) times MatchShare(Kind).
    double Weight = 0;
    std::string Spelling;  // the name that matched as its catalogue spells it ("Köln"); the
                           // city's shown name when that matched as well as any other
};

// What a user's own place weighs in the ranking: more than any city, by the same kind of match.
inline constexpr double kOwnPlaceWeight = 1e9;

// The longest query a search or a spelling suggestion looks at, in bytes: the start of a
// longer one (at a character's end). A town's name with its region and country is far
// shorter, and the time of a search then stays that of a name.
inline constexpr std::size_t kMaxPlaceQueryBytes = 100;
std::string_view QueryStart(std::string_view query);

class Atlas {
  public:
    Atlas() = default;
    // The cities and the search keys made from them.
    explicit Atlas(std::vector<CityRecord> records, const PlaceSpellings& spellings = {});

    std::size_t Size() const { return cities_.size(); }
    const City& operator[](std::size_t index) const { return cities_[index]; }

    // The cities a query names, best first, at most limit. Every name of a city is compared
    // folded (FoldName), also as "saint", "st" or "sankt", "sainte" or "ste", "mount" or
    // "mt", "fort" or "ft" where it has one of these words, and with "ae", "oe", "ue" for
    // "ä", "ö", "ü" ("Muenchen"). Each city counts by its best match, and the highest weight
    // comes first (AtlasMatch::Weight; CityRecord::WholeNames only whole): a large city the query
    // names by its first words comes before a small town it names whole, unless the town has more
    // than a third of its people. Ties go to the larger city. Text after a comma narrows by region
    // or country, each part by the start of a word or by a code, in any language the catalogues
    // have: "London, Ontario", "Paris, US", "Köln, Deutschland". An empty query finds nothing.
    std::vector<AtlasMatch> Find(std::string_view query, std::size_t limit) const;
    // The same, the cities only.
    std::vector<std::size_t> Search(std::string_view query, std::size_t limit) const;

    // The city nearest to a point, when one lies within withinKm (on a sphere of the
    // Earth's mean radius).
    std::optional<std::size_t> Nearest(double latitude, double longitude, double withinKm) const;

    // The cities within withinKm of a point, nearest first, at most count, with their
    // distances in km.
    struct Nearby {
        std::size_t City;
        double Km;
    };
    std::vector<Nearby> NearestTowns(double latitude, double longitude, std::size_t count,
                                     double withinKm) const;

    // Cities whose names are the closest spellings of a query that finds nothing
    // ("Kathmandoo": Kathmandu), at most count, closest and then largest first; only
    // spellings within a third of the query's letters (two at least) of it.
    std::vector<std::size_t> NearestSpellings(std::string_view query, std::size_t count) const;

    // A city more (a user's own place), found as the others are; returns its index.
    std::size_t Add(CityRecord record);

  private:
    // A folded key: its place in keyText_ (offsets, so that the atlas can be moved), the
    // city, and the spelling it was made from.
    struct Key {
        std::uint32_t Offset;
        std::uint32_t Length;
        std::uint32_t City;
        std::uint32_t Spelling;
        bool WholeOnly;  // found only by the whole name
    };
    static bool KeyLess(std::string_view text, const Key& a, const Key& b);
    static void SortKeys(std::string_view text, std::vector<Key>& keys);
    struct Span {
        std::uint32_t Offset;
        std::uint32_t Length;
    };
    std::string_view TextOf(const Key& key) const {
        return std::string_view(keyText_).substr(key.Offset, key.Length);
    }
    std::string_view SpellingOf(std::uint32_t spelling) const {
        const Span& s = spellings_[spelling];
        return std::string_view(spellingText_).substr(s.Offset, s.Length);
    }
    struct KeyPart;
    void Join(KeyPart& part);
    std::uint32_t Intern(std::vector<std::string>& pool,
                         std::unordered_map<std::string, std::uint32_t>& index,
                         const std::string& group, const std::vector<std::string>& more,
                         std::initializer_list<const std::vector<std::string>*> lists,
                         std::initializer_list<const std::string*> texts);
    void AddPlaces(const CityRecord& record, const PlaceSpellings& spellings);

    struct Qualifying;
    void Collect(std::string_view folded, Qualifying* qualifying, std::vector<float>& share,
                 std::vector<std::uint32_t>& spelling, std::vector<std::uint8_t>& kind,
                 std::vector<std::uint32_t>& found) const;

    std::vector<City> cities_;
    std::string keyText_;       // every folded key, one after another
    std::string spellingText_;  // every spelling keys were made from, as written
    std::vector<Span> spellings_;
    std::vector<Key> names_;  // whole names, sorted by text
    std::vector<Key> words_;  // names from their second word on, sorted by text
    // Folded spellings and codes of regions and of countries, each set off by '|', shared by
    // the cities that lie in them.
    std::vector<std::string> regionPool_;
    std::vector<std::string> countryPool_;
    std::unordered_map<std::string, std::uint32_t> regionIndex_;
    std::unordered_map<std::string, std::uint32_t> countryIndex_;
    std::vector<std::uint32_t> regionOf_;
    std::vector<std::uint32_t> countryOf_;
    std::vector<std::uint32_t> byLatitude_;
};

// Every city of libgeonames, keys built, with every name its catalogues give it, then the
// own places given. Refused when the library holds no cities.
Result<Atlas> LoadAtlas(std::vector<CityRecord> ownPlaces = {});

// The atlas loaded once, on a thread of its own, so that a window need not wait for it.
class AtlasLoader {
  public:
    AtlasLoader() = default;
    AtlasLoader(const AtlasLoader&) = delete;
    AtlasLoader& operator=(const AtlasLoader&) = delete;
    ~AtlasLoader();

    // Starts the load, with the user's own places; later calls do nothing.
    void Start(std::vector<CityRecord> ownPlaces = {});
    // Whether the load has finished (with the atlas or a problem); false before Start.
    bool Ready() const;
    // The atlas or why there is none, starting the load when it has not started and
    // waiting for it to end.
    const Result<Atlas>& Wait();
    // A place of the user's own into the loaded atlas (waiting for it); its index. Only
    // from the thread that searches the atlas.
    Result<std::size_t> Add(CityRecord record);

  private:
    std::shared_future<std::shared_ptr<Result<Atlas>>> future_;
};

}  // namespace zv
