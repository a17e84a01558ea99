#include "places/atlas.h"

#include <geonames.h>
#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <unordered_map>

#include "places/fold.h"

namespace zv {
namespace {

constexpr double kEarthRadiusKm = 6371.0088;  // mean radius
constexpr double kKmPerDegree = kEarthRadiusKm * std::numbers::pi / 180;
constexpr std::uint8_t kNoMatch = 255;

// Great-circle distance by the haversine formula.
double DistanceKm(double latitudeA, double longitudeA, double latitudeB, double longitudeB) {
    constexpr double kRadians = std::numbers::pi / 180;
    const double dLatitude = (latitudeB - latitudeA) * kRadians;
    const double dLongitude = (longitudeB - longitudeA) * kRadians;
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(latitudeA * kRadians) * std::cos(latitudeB * kRadians) *
                         std::sin(dLongitude / 2) * std::sin(dLongitude / 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The parts of a query: the name, then what narrows it, each folded; empty parts dropped.
std::vector<std::string> QueryParts(std::string_view query) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t comma = query.find(',', start);
        if (comma == std::string_view::npos) comma = query.size();
        std::string part = FoldName(query.substr(start, comma - start));
        if (!part.empty() || parts.empty()) parts.push_back(std::move(part));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

std::string CityLabel(const City& city) {
    std::string label = city.Name;
    if (!city.Region.empty() && city.Region != city.Name) label += ", " + city.Region;
    if (!city.Country.empty()) label += ", " + city.Country;
    return label;
}

Atlas::Atlas(std::vector<CityRecord> records) {
    cities_.reserve(records.size());
    places_.reserve(records.size());
    std::vector<Key> names;
    std::vector<Key> words;
    names.reserve(records.size() * 2);
    std::unordered_map<std::string, std::string> foldedPlaces;
    for (CityRecord& record : records) {
        const auto city = static_cast<std::uint32_t>(cities_.size());
        std::vector<std::string> keys{FoldName(record.Shown.Name)};
        for (const std::string& other : record.OtherNames) keys.push_back(FoldName(other));
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (const std::string& key : keys) {
            if (key.empty()) continue;
            const auto offset = static_cast<std::uint32_t>(keyText_.size());
            const auto length = static_cast<std::uint32_t>(key.size());
            keyText_ += key;
            names.push_back({offset, length, city});
            for (std::size_t at = key.find(' '); at != std::string::npos;
                 at = key.find(' ', at + 1)) {
                const auto skip = static_cast<std::uint32_t>(at + 1);
                words.push_back({offset + skip, length - skip, city});
            }
        }
        std::string places = "|";
        const auto addPlace = [&places, &foldedPlaces](const std::string& text) {
            auto found = foldedPlaces.find(text);  // regions and countries come again and again
            if (found == foldedPlaces.end())
                found = foldedPlaces.emplace(text, FoldName(text)).first;
            if (!found->second.empty()) places += found->second + "|";
        };
        addPlace(record.Shown.Region);
        for (const std::string& region : record.OtherRegions) addPlace(region);
        addPlace(record.Shown.Country);
        addPlace(record.Shown.CountryCode);
        for (const std::string& country : record.OtherCountries) addPlace(country);
        places_.push_back(std::move(places));
        cities_.push_back(std::move(record.Shown));
    }
    const auto sorted = [this](std::vector<Key> keys) {
        std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
            const std::string_view textA = TextOf(a);
            const std::string_view textB = TextOf(b);
            return textA < textB || (textA == textB && a.City < b.City);
        });
        return keys;
    };
    names_ = sorted(std::move(names));
    words_ = sorted(std::move(words));

    byLatitude_.resize(cities_.size());
    for (std::uint32_t i = 0; i < byLatitude_.size(); ++i) byLatitude_[i] = i;
    std::sort(byLatitude_.begin(), byLatitude_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return cities_[a].Latitude < cities_[b].Latitude;
    });
}

bool Atlas::Qualifies(std::size_t city, const std::vector<std::string>& parts) const {
    const std::string& places = places_[city];
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // The start of a region's or country's spelling, or of a word in one.
        if (places.find("|" + parts[i]) == std::string::npos &&
            places.find(" " + parts[i]) == std::string::npos) {
            return false;
        }
    }
    return true;
}

void Atlas::Collect(std::string_view folded, const std::vector<std::string>& parts,
                    std::vector<std::uint8_t>& tier, std::vector<std::uint32_t>& found) const {
    if (folded.empty()) return;
    const auto mark = [&](const Key& key, std::uint8_t rank) {
        std::uint8_t& best = tier[key.City];
        if (rank >= best || !Qualifies(key.City, parts)) return;
        if (best == kNoMatch) found.push_back(key.City);
        best = rank;
    };
    const auto byText = [this](const Key& key, std::string_view text) {
        return TextOf(key) < text;
    };
    for (auto it = std::lower_bound(names_.begin(), names_.end(), folded, byText);
         it != names_.end() && StartsWith(TextOf(*it), folded); ++it) {
        mark(*it, it->Length == folded.size() ? 0 : 1);
    }
    for (auto it = std::lower_bound(words_.begin(), words_.end(), folded, byText);
         it != words_.end() && StartsWith(TextOf(*it), folded); ++it) {
        mark(*it, 2);
    }
}

std::vector<std::size_t> Atlas::Search(std::string_view query, std::size_t limit) const {
    std::vector<std::size_t> result;
    const std::vector<std::string> parts = QueryParts(query);
    if (parts.front().empty() || limit == 0) return result;
    std::vector<std::uint8_t> tier(cities_.size(), kNoMatch);
    std::vector<std::uint32_t> found;
    Collect(parts.front(), parts, tier, found);
    // A comma may belong to the name itself ("Burgdorf, Hanover").
    if (parts.size() > 1) Collect(FoldName(query), {}, tier, found);

    const auto better = [&](std::uint32_t a, std::uint32_t b) {
        if (tier[a] != tier[b]) return tier[a] < tier[b];
        if (cities_[a].Population != cities_[b].Population) {
            return cities_[a].Population > cities_[b].Population;
        }
        return a < b;
    };
    const std::size_t count = std::min(limit, found.size());
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count),
                      found.end(), better);
    result.assign(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count));
    return result;
}

std::optional<std::size_t> Atlas::Nearest(double latitude, double longitude,
                                          double withinKm) const {
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || cities_.empty())
        return std::nullopt;
    const double band = withinKm / kKmPerDegree;
    auto it = std::lower_bound(
        byLatitude_.begin(), byLatitude_.end(), latitude - band,
        [this](std::uint32_t city, double value) { return cities_[city].Latitude < value; });
    std::optional<std::size_t> nearest;
    double best = withinKm;
    for (; it != byLatitude_.end() && cities_[*it].Latitude <= latitude + band; ++it) {
        const City& city = cities_[*it];
        const double distance = DistanceKm(latitude, longitude, city.Latitude, city.Longitude);
        if (distance <= best) {
            best = distance;
            nearest = *it;
        }
    }
    return nearest;
}

std::vector<std::size_t> Atlas::NearestSpellings(std::string_view query, std::size_t count) const {
    const std::string folded = QueryParts(query).front();
    struct Scored {
        std::size_t Distance;
        std::uint32_t City;
    };
    std::vector<Scored> scored;
    scored.reserve(names_.size() + words_.size());
    for (const std::vector<Key>* keys : {&names_, &words_}) {
        for (const Key& key : *keys) {
            scored.push_back({EditDistance(folded, TextOf(key)), key.City});
        }
    }
    std::sort(scored.begin(), scored.end(), [this](const Scored& a, const Scored& b) {
        if (a.Distance != b.Distance) return a.Distance < b.Distance;
        if (cities_[a.City].Population != cities_[b.City].Population) {
            return cities_[a.City].Population > cities_[b.City].Population;
        }
        return a.City < b.City;
    });
    std::vector<std::size_t> near;
    for (const Scored& s : scored) {
        if (near.size() == count) break;
        if (std::find(near.begin(), near.end(), s.City) == near.end()) near.push_back(s.City);
    }
    return near;
}

namespace {

// Whether names may be translated: not in the C locale, where gettext gives every text as
// it is.
bool MessagesTranslated() {
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    return messages && std::strcmp(messages, "C") != 0 && std::strcmp(messages, "POSIX") != 0;
}

// The library keeps a city as the record (id, name, region code, region, country code,
// country, zone, population, latitude, longitude) and translates its names through the
// catalogues of libgeonames-common, keyed by the city's id, "country.region" and the
// country's code. Reading the record at once and asking the catalogue directly takes a
// fraction of the getters' time; the getters are the reference, and alone are used when the
// record has another shape or a sample of cities shows that they translate differently.
struct RawCity {
    const gchar* Id = nullptr;
    const gchar* Name = nullptr;
    const gchar* RegionCode = nullptr;
    const gchar* Region = nullptr;
    const gchar* CountryCode = nullptr;
    const gchar* Country = nullptr;
    const gchar* Zone = nullptr;
    guint32 Population = 0;
    gdouble Latitude = 0;
    gdouble Longitude = 0;
};

bool ReadRaw(GeonamesCity* entry, RawCity& raw) {
    if (!g_variant_is_of_type(entry, G_VARIANT_TYPE("(sssssssudd)"))) return false;
    g_variant_get(entry, "(&s&s&s&s&s&s&sudd)", &raw.Id, &raw.Name, &raw.RegionCode, &raw.Region,
                  &raw.CountryCode, &raw.Country, &raw.Zone, &raw.Population, &raw.Latitude,
                  &raw.Longitude);
    return true;
}

std::string Text(const gchar* value) {
    return value ? std::string(value) : std::string();
}

const gchar* Translation(const gchar* key, const gchar* fallback) {
    const gchar* translated = g_dgettext("geonames", key);
    return translated && translated != key ? translated : fallback;
}

City PlainCity(const RawCity& raw) {
    return City{Text(raw.Name), Text(raw.Region), Text(raw.Country), Text(raw.CountryCode),
                Text(raw.Zone), raw.Latitude,     raw.Longitude,     raw.Population};
}

City TranslatedCity(const RawCity& raw) {
    gchar* regionKey = g_strdup_printf("%s.%s", raw.CountryCode, raw.RegionCode);
    City city{Translation(raw.Id, raw.Name),
              Translation(regionKey, raw.Region),
              Translation(raw.CountryCode, raw.Country),
              Text(raw.CountryCode),
              Text(raw.Zone),
              raw.Latitude,
              raw.Longitude,
              raw.Population};
    g_free(regionKey);
    return city;
}

City CityByGetters(GeonamesCity* entry) {
    return City{
        Text(geonames_city_get_name(entry)),     Text(geonames_city_get_state(entry)),
        Text(geonames_city_get_country(entry)),  Text(geonames_city_get_country_code(entry)),
        Text(geonames_city_get_timezone(entry)), geonames_city_get_latitude(entry),
        geonames_city_get_longitude(entry),      geonames_city_get_population(entry)};
}

bool SameNames(const City& a, const City& b) {
    return a.Name == b.Name && a.Region == b.Region && a.Country == b.Country;
}

}  // namespace

Result<Atlas> LoadAtlas() {
    const gint count = geonames_get_n_cities();
    if (count <= 0) return Fail("the atlas of libgeonames holds no cities");
    // Names as UTF-8 whatever the locale's character set.
    bind_textdomain_codeset("geonames", "UTF-8");
    const bool translated = MessagesTranslated();

    // Every 500th city read both ways decides whether the catalogue is asked directly.
    bool direct = true;
    for (gint i = 0; i < count && direct; i += 500) {
        GeonamesCity* entry = geonames_get_city(i);
        if (!entry) continue;
        RawCity raw;
        direct = ReadRaw(entry, raw) &&
                 SameNames(translated ? TranslatedCity(raw) : PlainCity(raw), CityByGetters(entry));
        geonames_city_free(entry);
    }

    std::vector<CityRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (gint i = 0; i < count; ++i) {
        GeonamesCity* entry = geonames_get_city(i);
        if (!entry) continue;
        CityRecord record;
        City& city = record.Shown;
        RawCity raw;
        if (direct && ReadRaw(entry, raw)) {
            if (translated) {
                city = TranslatedCity(raw);
                // The atlas's own spellings find the city too.
                if (city.Name != raw.Name) record.OtherNames.push_back(raw.Name);
                if (city.Region != raw.Region) record.OtherRegions.push_back(raw.Region);
                if (city.Country != raw.Country) record.OtherCountries.push_back(raw.Country);
            } else {
                city = PlainCity(raw);
            }
            // Letter codes only: the numbered ones ("11" for Île-de-France) name nothing.
            if (g_ascii_isalpha(raw.RegionCode[0])) record.OtherRegions.push_back(raw.RegionCode);
        } else {
            city = CityByGetters(entry);
        }
        geonames_city_free(entry);
        if (city.CountryCode == "GB") record.OtherCountries.push_back("UK");
        if (city.CountryCode == "US") record.OtherCountries.push_back("USA");
        if (city.Name.empty()) continue;
        records.push_back(std::move(record));
    }
    if (records.empty()) return Fail("the atlas of libgeonames holds no cities");
    return Atlas(std::move(records));
}

AtlasLoader::~AtlasLoader() {
    if (future_.valid()) future_.wait();
}

void AtlasLoader::Start() {
    if (future_.valid()) return;
    future_ = std::async(std::launch::async, [] {
                  return std::make_shared<const Result<Atlas>>(LoadAtlas());
              }).share();
}

bool AtlasLoader::Ready() const {
    return future_.valid() &&
           future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const Result<Atlas>& AtlasLoader::Wait() {
    Start();
    return *future_.get();
}

}  // namespace zv
