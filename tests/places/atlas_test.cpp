// The atlas: the search as a user types, on a small atlas where the ranking shows, and on
// the whole atlas of libgeonames; the nearest city; the nearest spellings.

#include "places/atlas.h"

#include <geonames.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <set>

#include "places/civil_time.h"
#include "places/fold.h"

namespace zv {
namespace {

CityRecord Record(const char* name, const char* region, const char* country, const char* code,
                  double latitude, double longitude, std::uint32_t population,
                  std::vector<std::string> otherNames = {},
                  std::vector<std::string> otherRegions = {},
                  std::vector<std::string> otherCountries = {}) {
    CityRecord record;
    record.Shown = City{name, region, country, code, "Etc/UTC", latitude, longitude, population};
    record.OtherNames = std::move(otherNames);
    record.OtherRegions = std::move(otherRegions);
    record.OtherCountries = std::move(otherCountries);
    return record;
}

enum : std::size_t {
    kParis,
    kParisTexas,
    kParisville,
    kVilleparisis,
    kCormeilles,
    kLondon,
    kLondonOntario,
    kLondonderry,
    kNewLondon,
    kZurich,
    kTromso,
    kBurgdorf,
};

const Atlas& Small() {
    static const Atlas atlas({
        Record("Paris", "Île-de-France Region", "France", "FR", 48.85341, 2.3488, 2138551),
        Record("Paris", "Texas", "United States of America", "US", 33.66, -95.56, 24782, {}, {"TX"},
               {"USA"}),
        Record("Parisville", "Nowhere", "Testland", "TL", 10, 10, 5000000),
        Record("Villeparisis", "Île-de-France Region", "France", "FR", 48.94, 2.61, 26000),
        Record("Cormeilles-en-Parisis", "Île-de-France Region", "France", "FR", 48.97, 2.2, 24000),
        Record("London", "England", "United Kingdom", "GB", 51.51, -0.13, 8961989, {}, {"ENG"},
               {"UK"}),
        Record("London", "Ontario", "Canada", "CA", 42.98, -81.23, 346765),
        Record("Londonderry", "Northern Ireland", "United Kingdom", "GB", 55.0, -7.31, 83652, {},
               {}, {"UK"}),
        Record("New London", "Connecticut", "United States of America", "US", 41.36, -72.1, 27179),
        Record("Zürich", "Kanton Zürich", "Schweiz", "CH", 47.36667, 8.55, 341730, {"Zurich"},
               {"Canton of Zurich"}, {"Switzerland"}),
        Record("Tromsø", "Troms og Finnmark", "Norway", "NO", 69.65, 18.96, 38980),
        Record("Burgdorf, Hanover", "Lower Saxony", "Germany", "DE", 52.45, 10.01, 30899),
    });
    return atlas;
}

using Found = std::vector<std::size_t>;

// Exact names first, then names that begin with the query, then names with a later word
// that does; the larger city first within each.
TEST(AtlasSearch, RanksExactThenPrefixThenWordThenPopulation) {
    const Atlas& atlas = Small();
    struct Case {
        const char* query;
        Found found;
    } const cases[] = {
        {"paris", {kParis, kParisTexas, kParisville, kCormeilles}},  // not Villeparisis
        {"PARIS", {kParis, kParisTexas, kParisville, kCormeilles}},
        {"pari", {kParisville, kParis, kParisTexas, kCormeilles}},
        {"london", {kLondon, kLondonOntario, kLondonderry, kNewLondon}},
        {"new london", {kNewLondon}},
        {"lon", {kLondon, kLondonOntario, kLondonderry, kNewLondon}},
        {"zur", {kZurich}},
        {"Zürich", {kZurich}},
        {"ZURICH", {kZurich}},
        {"Tromso", {kTromso}},
        {"tromsø", {kTromso}},
        {"Burgdorf, Hanover", {kBurgdorf}},  // a comma of the name itself
        {"burgdorf", {kBurgdorf}},
        {"", {}},
        {" , ", {}},
        {"xyz", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(atlas.Search(c.query, 10), c.found) << c.query;
    }
    EXPECT_EQ(atlas.Search("paris", 2), (Found{kParis, kParisTexas}));
    EXPECT_EQ(atlas.Search("paris", 0), Found{});
}

// What follows a comma narrows by region or country, by the start of a word or a code.
TEST(AtlasSearch, QualifiersNarrowByRegionOrCountry) {
    const Atlas& atlas = Small();
    struct Case {
        const char* query;
        Found found;
    } const cases[] = {
        {"London, Ontario", {kLondonOntario}},
        {"london, ont", {kLondonOntario}},
        {"London, Canada", {kLondonOntario}},
        {"London, England", {kLondon}},
        {"London, UK", {kLondon, kLondonderry}},
        {"London, ireland", {kLondonderry}},  // a later word of the region
        {"Paris, Texas", {kParisTexas}},
        {"Paris, TX", {kParisTexas}},
        {"Paris, US", {kParisTexas}},
        {"Paris, United States", {kParisTexas}},
        {"paris, fr", {kParis, kCormeilles}},
        {"Zurich, Switzerland", {kZurich}},  // the atlas's own spelling beside a translation
        {"Zurich, Schweiz", {kZurich}},
        {"Paris, Ontario", {}},
        {"London, Ontario, Canada", {kLondonOntario}},
        {"London, Ontario, France", {}},
        {"London,", {kLondon, kLondonOntario, kLondonderry, kNewLondon}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(atlas.Search(c.query, 10), c.found) << c.query;
    }
}

TEST(Atlas, NearestCityWithinADistance) {
    const Atlas& atlas = Small();
    EXPECT_EQ(atlas.Nearest(48.9, 2.4, 300), std::optional<std::size_t>(kParis));
    EXPECT_EQ(atlas.Nearest(47.0, 8.0, 300), std::optional<std::size_t>(kZurich));
    EXPECT_EQ(atlas.Nearest(0, -150, 300), std::nullopt);
    // Zurich lies about 50 km from 47.0 N 8.3 E (0.37 degrees of latitude, 0.25 of longitude).
    EXPECT_EQ(atlas.Nearest(47.0, 8.3, 40), std::nullopt);
    EXPECT_EQ(atlas.Nearest(47.0, 8.3, 60), std::optional<std::size_t>(kZurich));
    // Across the antimeridian and near a pole the distance is still the great circle's.
    const Atlas edges(
        {Record("East", "", "", "", 10, 179.9, 1), Record("North", "", "", "", 89.9, 0, 1)});
    EXPECT_EQ(edges.Nearest(10, -179.9, 300), std::optional<std::size_t>(0));
    EXPECT_EQ(edges.Nearest(89.9, 180, 300), std::optional<std::size_t>(1));
    EXPECT_EQ(atlas.Nearest(std::nan(""), 0, 300), std::nullopt);
}

TEST(Atlas, NearestSpellingsOfAQueryThatFindsNothing) {
    const Atlas& atlas = Small();
    EXPECT_EQ(atlas.NearestSpellings("Lodnon", 2), (Found{kLondon, kLondonOntario}));
    EXPECT_EQ(atlas.NearestSpellings("Pariss", 1), Found{kParis});
    EXPECT_EQ(atlas.NearestSpellings("Zuerich", 1), Found{kZurich});
    EXPECT_EQ(atlas.NearestSpellings("Tromsoe, Norway", 1), Found{kTromso});  // the name part
}

TEST(CityLabel, NameRegionCountry) {
    const Atlas& atlas = Small();
    EXPECT_EQ(CityLabel(atlas[kParis]), "Paris, Île-de-France Region, France");
    City capital{"Singapore", "Singapore", "Singapore", "SG", "Asia/Singapore", 1.29, 103.85, 1};
    EXPECT_EQ(CityLabel(capital), "Singapore, Singapore");
    capital.Region.clear();
    EXPECT_EQ(CityLabel(capital), "Singapore, Singapore");
}

// ---- The whole atlas of libgeonames

const Atlas& Whole() {
    static AtlasLoader loader;
    const Result<Atlas>& atlas = loader.Wait();
    if (!atlas) ADD_FAILURE() << atlas.Reason();
    static const Atlas empty;
    return atlas ? *atlas : empty;
}

const City& First(const char* query) {
    static const City none;
    const Found found = Whole().Search(query, 5);
    if (found.empty()) {
        ADD_FAILURE() << "nothing found for " << query;
        return none;
    }
    return Whole()[found.front()];
}

TEST(WholeAtlas, EveryCityWithAZoneTzdataKnows) {
    const Atlas& atlas = Whole();
    ASSERT_EQ(atlas.Size(), 24361u);
    std::set<std::string> zones;
    for (std::size_t i = 0; i < atlas.Size(); ++i) {
        const City& city = atlas[i];
        ASSERT_FALSE(city.Name.empty()) << i;
        ASSERT_TRUE(city.Latitude >= -90 && city.Latitude <= 90 && city.Longitude >= -180 &&
                    city.Longitude <= 180)
            << CityLabel(city);
        zones.insert(city.Zone);
    }
    for (const std::string& zone : zones) {
        EXPECT_TRUE(TimeZone::Load(zone)) << zone;
    }
}

TEST(WholeAtlas, FindsWhatUsersType) {
    struct Case {
        const char* query;
        const char* folded;  // the first city's name, folded
        const char* code;    // its country
        const char* zone;
    } const cases[] = {
        {"zur", "zurich", "CH", "Europe/Zurich"},
        {"Zürich", "zurich", "CH", "Europe/Zurich"},
        {"Zurich", "zurich", "CH", "Europe/Zurich"},
        {"Tromso", "tromso", "NO", "Europe/Oslo"},
        {"Tromsø", "tromso", "NO", "Europe/Oslo"},
        {"Paris", "paris", "FR", "Europe/Paris"},
        {"Paris, Texas", "paris", "US", "America/Chicago"},
        {"London", "london", "GB", "Europe/London"},
        {"London, Ontario", "london", "CA", "America/Toronto"},
        {"Kathmandu", "kathmandu", "NP", "Asia/Kathmandu"},
        {"new york", "new york", "US", "America/New_York"},
        {"york", "york", "GB", "Europe/London"},
        {"kolkata", "kolkata", "IN", "Asia/Kolkata"},
    };
    for (const Case& c : cases) {
        const City& city = First(c.query);
        EXPECT_EQ(FoldName(city.Name), c.folded) << c.query;
        EXPECT_EQ(city.CountryCode, c.code) << c.query;
        EXPECT_EQ(city.Zone, c.zone) << c.query;
    }
    const City& kathmandu = First("Kathmandu");
    EXPECT_NEAR(kathmandu.Latitude, 27.70169, 1e-5);
    EXPECT_NEAR(kathmandu.Longitude, 85.3206, 1e-5);

    const Found nearest = Whole().NearestSpellings("Kathmandoo", 3);
    ASSERT_FALSE(nearest.empty());
    EXPECT_EQ(Whole()[nearest.front()].Zone, "Asia/Kathmandu");

    const std::optional<std::size_t> nearParis = Whole().Nearest(48.86, 2.35, 300);
    ASSERT_TRUE(nearParis);
    EXPECT_EQ(Whole()[*nearParis].Name, "Paris");
    EXPECT_FALSE(Whole().Nearest(-40, -120, 300));  // the South Pacific
}

// Every city's name, region and country as the library's own getters give them, in the C
// locale and in a user's language (German); translated, the atlas still finds its own
// spellings.
TEST(WholeAtlas, NamesAreTheLibrarysInTheUsersLanguage) {
    const std::string before = std::setlocale(LC_MESSAGES, nullptr);
    const char* language = std::getenv("LANGUAGE");
    const std::string savedLanguage = language ? language : "";
    for (const char* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_TRUE(std::setlocale(LC_MESSAGES, locale));
        setenv("LANGUAGE", "de", 1);
        const Result<Atlas> atlas = LoadAtlas();
        ASSERT_TRUE(atlas) << atlas.Reason();
        ASSERT_EQ(static_cast<gint>(atlas->Size()), geonames_get_n_cities());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < atlas->Size(); ++i) {
            GeonamesCity* entry = geonames_get_city(static_cast<gint>(i));
            const City& city = (*atlas)[i];
            const bool same = city.Name == geonames_city_get_name(entry) &&
                              city.Region == geonames_city_get_state(entry) &&
                              city.Country == geonames_city_get_country(entry) &&
                              city.Zone == geonames_city_get_timezone(entry) &&
                              city.Population == geonames_city_get_population(entry);
            if (!same && ++differing < 5) ADD_FAILURE() << i << ": " << CityLabel(city);
            geonames_city_free(entry);
        }
        EXPECT_EQ(differing, 0u);
        if (std::string(locale) == "C") continue;
        for (const char* query :
             {"zur", "Zurich", "Zürich", "Zurich, Switzerland", "Zürich, Schweiz", "zurich, ch"}) {
            const Found found = atlas->Search(query, 1);
            ASSERT_EQ(found.size(), 1u) << query;
            EXPECT_EQ(CityLabel((*atlas)[found.front()]), "Zürich, Kanton Zürich, Schweiz")
                << query;
        }
    }
    std::setlocale(LC_MESSAGES, before.c_str());
    if (language) {
        setenv("LANGUAGE", savedLanguage.c_str(), 1);
    } else {
        unsetenv("LANGUAGE");
    }
}

TEST(AtlasLoader, LoadsOnceOffTheCallersThread) {
    AtlasLoader loader;
    EXPECT_FALSE(loader.Ready());
    loader.Start();
    loader.Start();
    const Result<Atlas>& atlas = loader.Wait();
    EXPECT_TRUE(loader.Ready());
    ASSERT_TRUE(atlas) << atlas.Reason();
    EXPECT_EQ(atlas->Size(), 24361u);
    EXPECT_EQ(&loader.Wait(), &atlas);
}

}  // namespace
}  // namespace zv
