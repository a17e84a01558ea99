// The atlas: the search as a user types, on a small atlas where the ranking shows, and on
// the whole atlas of libgeonames; the nearest city; the nearest spellings.

#include "places/atlas.h"

#include <geonames.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_map>

#include "places/civil_time.h"
#include "places/fold.h"
#include "places/other_names.h"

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
        {"Zurich, Schw", {kZurich}},  // the start of a spelling of the atlas's own
        {"London, Ontario, France", {}},
        {"London,", {kLondon, kLondonOntario, kLondonderry, kNewLondon}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(atlas.Search(c.query, 10), c.found) << c.query;
    }
}

// The ranking weighs each city's people by how the query meets its best name: the whole
// name counts them all, its first words a third, the start of a word a thousandth, later
// words less still.
TEST(AtlasSearch, ALargeCityTheQueryNamesOutranksASmallTownItNamesWhole) {
    CityRecord capital = Record("Washington D.C.", "District of Columbia", "United States", "US",
                                38.9, -77.04, 689545);
    CityRecord moscow = Record("Moscow", "Moscow", "Russia", "RU", 55.75, 37.62, 10381222);
    moscow.WholeNames = {"Moskva Reka"};  // a name a single catalogue gives
    const Atlas atlas({
        Record("Frankfurt am Main", "Hesse", "Germany", "DE", 50.1, 8.7, 650000),
        Record("Frankfurt", "Nowhere", "Testland", "TL", 10, 10, 250000),
        capital,
        Record("Washington", "England", "United Kingdom", "GB", 54.9, -1.5, 53526),
        Record("Washington", "Utah", "United States", "US", 37.1, -113.5, 24299),
        Record("Victoria de Durango", "Durango", "Mexico", "MX", 24.0, -104.7, 518709),
        Record("Victoria", "British Columbia", "Canada", "CA", 48.4, -123.4, 289625),
        moscow,
        Record("Moskva", "Nowhere", "Testland", "TL", 1, 1, 20000),
    });
    struct Case {
        const char* query;
        Found found;
    } const cases[] = {
        {"washington", {2, 3, 4}},  // 689,545 / 3 before 53,526
        {"washington dc", {2}},     // "D.C." folds to "dc"
        {"frankfurt", {1, 0}},      // 250,000 whole before 650,000 / 3
        {"victoria", {6, 5}},       // 289,625 whole before 518,709 / 3
        {"moskva", {8}},            // a name one catalogue gives is no start of another
        {"moskva reka", {7}},       // but finds its city whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(atlas.Search(c.query, 10), c.found) << c.query;
    }
    const std::vector<AtlasMatch> found = atlas.Find("Washington", 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Kind, MatchKind::FirstWords);
    EXPECT_DOUBLE_EQ(found[0].Weight, 689545.0 / 3);
    EXPECT_EQ(found[1].Kind, MatchKind::Whole);
    EXPECT_DOUBLE_EQ(found[1].Weight, 53526);
}

// Every spelling finds its city, and the match says which one it was; "Saint", "St" and
// "Sankt" stand for one another, and so do "ae", "oe", "ue" and the letters they write.
TEST(AtlasSearch, EverySpellingFindsItsCityAndIsNamed) {
    const Atlas atlas({
        Record("Cologne", "North Rhine-Westphalia", "Germany", "DE", 50.9, 6.9, 963395,
               {"Köln", "Colonia", "Кёльн"}, {"Nordrhein-Westfalen"}, {"Deutschland"}),
        Record("St. Gallen", "Canton of St. Gallen", "Switzerland", "CH", 47.4, 9.4, 70572),
        Record("Saint Petersburg", "Saint Petersburg", "Russia", "RU", 59.9, 30.3, 5028000),
        Record("Zürich", "Kanton Zürich", "Schweiz", "CH", 47.4, 8.55, 341730, {"Zurich"}),
    });
    struct Case {
        const char* query;
        std::size_t city;
        const char* spelling;
    } const cases[] = {
        {"Köln", 0, "Köln"},
        {"koeln", 0, "Köln"},
        {"Koln", 0, "Köln"},
        {"kol", 0, "Köln"},
        {"кёльн", 0, "Кёльн"},
        {"Cologne", 0, "Cologne"},
        {"Köln, Deutschland", 0, "Köln"},
        {"Colonia, Nordrhein", 0, "Colonia"},
        {"Sankt Gallen", 1, "St. Gallen"},
        {"Saint Gallen", 1, "St. Gallen"},
        {"St Petersburg", 2, "Saint Petersburg"},
        {"Sankt-Peterburg", 2, ""},  // another word altogether
        {"Zuerich", 3, "Zürich"},
        {"zurich", 3, "Zürich"},  // the shown name where it matches as well
    };
    for (const Case& c : cases) {
        const std::vector<AtlasMatch> found = atlas.Find(c.query, 1);
        if (*c.spelling == '\0') {
            EXPECT_TRUE(found.empty()) << c.query;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.query;
        EXPECT_EQ(found[0].City, c.city) << c.query;
        EXPECT_EQ(found[0].Spelling, c.spelling) << c.query;
    }
}

// A user's own place is found as the atlas's are, ahead of them by the same kind of match,
// and lies where the nearest towns are looked for.
TEST(Atlas, OwnPlacesAreFoundAndNear) {
    Atlas atlas = Small();
    CityRecord own = Record("Paris", "", "", "", 48.5, 2.5, 0);
    own.Shown.Own = true;
    const std::size_t index = atlas.Add(own);
    EXPECT_EQ(index, Small().Size());
    EXPECT_EQ(atlas.Search("paris", 3), (Found{index, kParis, kParisTexas}));
    EXPECT_EQ(atlas.Search("londres", 3), Found{});
    EXPECT_EQ(atlas.Search("Paris, France", 3), (Found{kParis, kCormeilles}));

    const std::vector<Atlas::Nearby> near = atlas.NearestTowns(48.6, 2.5, 3, 100);
    ASSERT_EQ(near.size(), 3u);
    EXPECT_EQ(near[0].City, index);
    EXPECT_NEAR(near[0].Km, 11.1, 0.1);
    EXPECT_EQ(near[1].City, kParis);
    EXPECT_EQ(near[2].City, kVilleparisis);
    EXPECT_LT(near[1].Km, near[2].Km);
    EXPECT_EQ(atlas.NearestTowns(0, -150, 3, 300).size(), 0u);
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

// Names in other languages, former names and short forms, whatever the locale (this test
// runs in the C locale): the city each names, by its GeoNames id.
TEST(WholeAtlas, FindsEverySpellingInAnyLanguage) {
    struct Case {
        const char* query;
        std::uint32_t id;
    } const cases[] = {
        {"Wien", 2761369},
        {"Roma", 3169070},
        {"Milano", 3173435},
        {"Sevilla", 2510911},
        {"Hannover", 2910831},
        {"Brugge", 2800931},
        {"Köln", 2886242},
        {"Koeln", 2886242},
        {"München", 2867714},
        {"Den Haag", 2747373},
        {"Antwerpen", 2803138},
        {"Firenze", 3176959},
        {"Praha", 3067696},
        {"Lisboa", 2267057},
        {"Warszawa", 756135},
        {"Moskva", 524901},
        {"Москва", 524901},
        {"Kiev", 703448},
        {"Bombay", 1275339},
        {"Peking", 1816670},
        {"北京", 1816670},
        {"Saigon", 1566083},
        {"New York City", 5128581},
        {"NYC", 5128581},
        {"Washington DC", 4140963},
        {"Washington, DC", 4140963},
        {"Leningrad", 498817},
        {"St Petersburg", 498817},
        {"Köln, Deutschland", 2886242},
        {"Frankfurt a.M.", 2925533},
    };
    for (const Case& c : cases) {
        const Found found = Whole().Search(c.query, 1);
        ASSERT_EQ(found.size(), 1u) << c.query;
        EXPECT_EQ(Whole()[found.front()].GeoNameId, c.id)
            << c.query << ": " << CityLabel(Whole()[found.front()]);
    }
}

// Each former or other name of the table belongs to the city it says, and finds it first.
// A qualifier in another language names a region or country whole; the atlas's own
// spellings and codes, and the postal abbreviations of Canada's provinces and Australia's
// states, also by their start.
TEST(WholeAtlas, QualifiersInEveryLanguage) {
    struct Case {
        const char* query;
        std::uint32_t id;
    } const cases[] = {
        {"Wien, Österreich", 2761369}, {"Springfield, MA", 4951788}, {"Victoria, BC", 6174041},
        {"Perth, WA", 2063523},        {"London, ont", 6058560},     {"Paris, Texas", 4717560},
    };
    for (const Case& c : cases) {
        const Found found = Whole().Search(c.query, 1);
        ASSERT_EQ(found.size(), 1u) << c.query;
        EXPECT_EQ(Whole()[found.front()].GeoNameId, c.id)
            << c.query << ": " << CityLabel(Whole()[found.front()]);
    }
    // "MA" is Massachusetts, not any catalogue's word that begins "ma".
    for (const std::size_t city : Whole().Search("Springfield, MA", 20)) {
        EXPECT_EQ(Whole()[city].Region, "Massachusetts") << CityLabel(Whole()[city]);
    }
}

TEST(WholeAtlas, OtherNamesNameTheirCities) {
    const Atlas& atlas = Whole();
    std::unordered_map<std::uint32_t, std::size_t> byId;
    for (std::size_t i = 0; i < atlas.Size(); ++i) byId.emplace(atlas[i].GeoNameId, i);
    for (const OtherCityName& name : OtherCityNames()) {
        const auto city = byId.find(name.GeoNameId);
        ASSERT_NE(city, byId.end()) << name.Name;
        EXPECT_EQ(atlas[city->second].Name, name.AtlasName) << name.Name;
        const Found found = atlas.Search(name.Name, 1);
        ASSERT_EQ(found.size(), 1u) << name.Name;
        EXPECT_EQ(found.front(), city->second)
            << name.Name << " finds " << CityLabel(atlas[found.front()]);
    }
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
