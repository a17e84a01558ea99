#include "places/atlas.h"

#include <geonames.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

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
            for (std::size_t at = key.find(' '); at != std::string::npos; at = key.find(' ', at + 1)) {
                const auto skip = static_cast<std::uint32_t>(at + 1);
                words.push_back({offset + skip, length - skip, city});
            }
        }
        std::string places = "|";
        const auto addPlace = [&places](const std::string& text) {
            const std::string folded = FoldName(text);
            if (!folded.empty()) places += folded + "|";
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
    const auto byText = [this](const Key& key, std::string_view text) { return TextOf(key) < text; };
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
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count), found.end(),
                      better);
    result.assign(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count));
    return result;
}

std::optional<std::size_t> Atlas::Nearest(double latitude, double longitude, double withinKm) const {
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || cities_.empty()) return std::nullopt;
    const double band = withinKm / kKmPerDegree;
    auto it = std::lower_bound(byLatitude_.begin(), byLatitude_.end(), latitude - band,
                               [this](std::uint32_t city, double value) {
                                   return cities_[city].Latitude < value;
                               });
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

Result<Atlas> LoadAtlas() {
    const gint count = geonames_get_n_cities();
    if (count <= 0) return Fail("the atlas of libgeonames holds no cities");
    const auto text = [](const gchar* value) { return value ? std::string(value) : std::string(); };
    std::vector<CityRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (gint i = 0; i < count; ++i) {
        GeonamesCity* entry = geonames_get_city(i);
        if (!entry) continue;
        CityRecord record;
        City& city = record.Shown;
        city.Name = text(geonames_city_get_name(entry));
        city.Region = text(geonames_city_get_state(entry));
        city.Country = text(geonames_city_get_country(entry));
        city.CountryCode = text(geonames_city_get_country_code(entry));
        city.Zone = text(geonames_city_get_timezone(entry));
        city.Latitude = geonames_city_get_latitude(entry);
        city.Longitude = geonames_city_get_longitude(entry);
        city.Population = geonames_city_get_population(entry);
        // The library hands a city out as the record it keeps, (id, name, region code,
        // region, country code, country, zone, population, latitude, longitude), and shows
        // names translated into the user's language; the record's own spellings are found
        // too. Only the getters are relied on when the record has another shape.
        if (g_variant_is_of_type(entry, G_VARIANT_TYPE("(sssssssudd)"))) {
            const gchar* name = nullptr;
            const gchar* regionCode = nullptr;
            const gchar* region = nullptr;
            const gchar* country = nullptr;
            g_variant_get_child(entry, 1, "&s", &name);
            g_variant_get_child(entry, 2, "&s", &regionCode);
            g_variant_get_child(entry, 3, "&s", &region);
            g_variant_get_child(entry, 5, "&s", &country);
            if (name && city.Name != name) record.OtherNames.push_back(name);
            if (region && city.Region != region) record.OtherRegions.push_back(region);
            // Letter codes only: the numbered ones ("11" for Île-de-France) name nothing.
            if (regionCode && g_ascii_isalpha(regionCode[0])) record.OtherRegions.push_back(regionCode);
            if (country && city.Country != country) record.OtherCountries.push_back(country);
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
