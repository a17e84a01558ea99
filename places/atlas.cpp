/*
 * Finds cities by a typed name or by position, in an index built from libgeonames, its translation
 * catalogues and the user's own places. LoadAtlas gathers a record for each named city, and the
 * Atlas constructor folds the names into keys: pieces of one long text, sorted for binary search.
 * Find folds the query too, collects the keys that begin with it, tests region or country parts
 * against shared pools of spellings, and ranks by population and kind of match. A city's number is
 * its place in cities_, and the other tables refer to it, so they must grow together. AtlasLoader
 * runs the load once, on its own thread.
 */
#include "places/atlas.h"

#include <geonames.h>
#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>
#include <thread>
#include <unordered_map>

#include "places/catalogue.h"
#include "places/fold.h"
#include "places/other_names.h"
#include "platform/printable.h"

namespace zv {
namespace {

constexpr double kEarthRadiusKm = 6371.0088;  // mean radius
// About 111.195 km to a degree of latitude; NearestTowns divides by it to turn a radius into a
// band of latitudes.
constexpr double kKmPerDegree = kEarthRadiusKm * std::numbers::pi / 180;

// Great-circle distance by the haversine formula.
double DistanceKm(double latitudeA, double longitudeA, double latitudeB, double longitudeB) {
    constexpr double kRadians = std::numbers::pi / 180;
    const double dLatitude = (latitudeB - latitudeA) * kRadians;
    const double dLongitude = (longitudeB - longitudeA) * kRadians;
    // Longitudes on either side of the 180th meridian need no special case: 179 and -179 differ by
    // 358 degrees, and the squared sine of half of that, 179 degrees, equals that of 1 degree.
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(latitudeA * kRadians) * std::cos(latitudeB * kRadians) *
                         std::sin(dLongitude / 2) * std::sin(dLongitude / 2);
    // For points on opposite sides of the globe rounding can lift the root slightly above 1, where
    // asin gives NaN; the min holds it at 1.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

// A text shorter than the prefix gives false, since substr stops at the end of the text; an empty
// prefix fits every text.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The parts of a query: the name, then what narrows it, each folded; empty parts dropped.
std::vector<std::string> QueryParts(std::string_view query) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // With <= an empty query still makes one round, so there is a part to look at even then.
    while (start <= query.size()) {
        std::size_t comma = query.find(',', start);
        if (comma == std::string_view::npos) comma = query.size();
        std::string part = FoldName(query.substr(start, comma - start));
        // The first part is kept even when it is empty, so callers may take front() without a
        // check and parts[0] is the name's place: ", Hanover" gives an empty name and then
        // Hanover, not Hanover as the name.
        if (!part.empty() || parts.empty()) parts.push_back(std::move(part));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

std::string CityLabel(const City& city) {
    std::string label = city.Name;
    // A region named like its city is left out: Berlin in the region Berlin gives "Berlin,
    // Germany".
    if (!city.Region.empty() && city.Region != city.Name) label += ", " + city.Region;
    if (!city.Country.empty()) label += ", " + city.Country;
    return label;
}

// The factor by which Find multiplies a city's population. A city of 1,000,000 whose name merely
// starts with the query weighs 1000, so a town of 1,500 with exactly that name comes before it.
// The shares fall in the order of the cases, and Collect relies on them being above 0 and distinct
// to keep a city's best match.
double MatchShare(MatchKind kind) {
    switch (kind) {
        case MatchKind::Whole:
            return 1;
        case MatchKind::FirstWords:
            return 1.0 / 3;
        case MatchKind::Start:
            return 1.0 / 1000;
        case MatchKind::LaterWords:
            return 1.0 / 3000;
        case MatchKind::LaterStart:
            return 1.0 / 10000;
    }
    return 0;
}

namespace {

// "München" also as "Muenchen", as German is typed without its letters; empty without them.
std::string UmlautsWrittenOut(std::string_view text) {
    static const std::pair<std::string_view, std::string_view> kUmlauts[] = {
        {"\xC3\xA4", "ae"}, {"\xC3\xB6", "oe"}, {"\xC3\xBC", "ue"},
        {"\xC3\x84", "Ae"}, {"\xC3\x96", "Oe"}, {"\xC3\x9C", "Ue"}};
    // All six letters begin with this byte in UTF-8, so a text without it can be turned away
    // before the slow walk.
    if (text.find('\xC3') == std::string_view::npos) return {};
    std::string out;
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [umlaut, written] : kUmlauts) {
            if (text.substr(i, umlaut.size()) == umlaut) {
                out += written;
                i += umlaut.size();
                replaced = any = true;
                break;
            }
        }
        // Anything else is copied byte by byte. This cannot split or mistake a letter, since 0xC3
        // is a lead byte and does not occur inside another UTF-8 character.
        if (!replaced) out += text[i++];
    }
    // Empty tells the caller that nothing was written out, so it adds no second key equal to the
    // first.
    return any ? out : std::string();
}

// Words that stand for one another in names: "St. Gallen" is "Sankt Gallen", "Saint
// Petersburg" "St Petersburg"; an empty word ends a shorter group. Constant data with no
// destructor: the atlas may still be loading on its thread while the program ends.
constexpr std::string_view kWordGroups[][3] = {
    {"saint", "st", "sankt"}, {"sainte", "ste", ""}, {"mount", "mt", ""}, {"fort", "ft", ""}};

// A folded key with the first word of a group in it written as each other word of its group.
std::vector<std::string> WordVariants(const std::string& folded) {
    // For "st gallen" this gives "saint gallen" and "sankt gallen". Only the first word that
    // belongs to a group is exchanged: "mt st helens" gives "mount st helens" and leaves its "st"
    // alone.
    std::vector<std::string> variants;
    std::size_t start = 0;
    while (start < folded.size()) {
        std::size_t end = folded.find(' ', start);
        if (end == std::string::npos) end = folded.size();
        const std::string_view word = std::string_view(folded).substr(start, end - start);
        for (const auto& group : kWordGroups) {
            // An empty word, as two spaces in a row would give, must be passed over by hand, or it
            // would match the empty filler of the shorter groups.
            if (word.empty() ||
                std::find(std::begin(group), std::end(group), word) == std::end(group))
                continue;
            for (const std::string_view other : group) {
                if (other == word || other.empty()) continue;
                variants.push_back(folded.substr(0, start) + std::string(other) +
                                   folded.substr(end));
            }
            return variants;
        }
        start = end + 1;
    }
    return variants;
}

// The folded spellings of a region or country, each set off by '|'.
std::string PoolText(const std::vector<const std::string*>& texts) {
    std::vector<std::string> folded;
    folded.reserve(texts.size());
    for (const std::string* text : texts) folded.push_back(FoldName(*text));
    // Sorting brings equal spellings together for unique, which removes only neighbours; several
    // languages often share one spelling.
    std::sort(folded.begin(), folded.end());
    folded.erase(std::unique(folded.begin(), folded.end()), folded.end());
    // The bar at the front and after each spelling lets PoolHas recognise a whole spelling by the
    // bars on both sides. With no spellings the text is a single bar.
    std::string pool = "|";
    for (const std::string& f : folded) {
        if (!f.empty()) pool += f + "|";
    }
    return pool;
}

// A pool is the atlas's own spellings and codes, "|" between them, then "#" and the
// catalogues' spellings the same way.
bool PoolHas(const std::string& pool, const std::string& part) {
    // In "|de|germany|#|deutschland|" the part "germ" is found, as the start of one of the atlas's
    // own spellings, and so is "deutschland", as a whole catalogue spelling; "deutsch" is not.
    // Without a '#' the position is npos and the whole pool counts as the atlas's own.
    const std::size_t more = pool.find('#');
    // The start of one of the atlas's own spellings, or of a word in one.
    for (std::size_t at = pool.find(part); at != std::string::npos && at < more;
         at = pool.find(part, at + 1)) {
        // A find in the middle of a word, such as "many" in "germany", does not count, and the
        // loop goes on from the next byte.
        if (at > 0 && (pool[at - 1] == '|' || pool[at - 1] == ' ')) return true;
    }
    // A catalogue's spelling whole: "Deutschland", not any word that begins "de".
    return more != std::string::npos && pool.find("|" + part + "|", more) != std::string::npos;
}

}  // namespace

// The order that names_ and words_ are kept in, and that the binary searches in Collect depend on.
// The city breaks ties between equal texts, so the order does not hang on how the work was shared
// among threads.
bool Atlas::KeyLess(std::string_view text, const Key& a, const Key& b) {
    const std::string_view textA = text.substr(a.Offset, a.Length);
    const std::string_view textB = text.substr(b.Offset, b.Length);
    return textA < textB || (textA == textB && a.City < b.City);
}

// Keys sorted by their text, then city: by the first eight bytes of the text, big-end
// first, so that most comparisons need not look it up.
void Atlas::SortKeys(std::string_view text, std::vector<Key>& keys) {
    std::vector<std::pair<std::uint64_t, Key>> prefixed;
    prefixed.reserve(keys.size());
    for (const Key& key : keys) {
        // Short keys are filled up with zero bytes: "ab" becomes 0x6162000000000000 and sorts
        // before "abc", as the texts do. Bytes are taken as unsigned, which is also how
        // string_view compares them. Where the eight bytes are equal, KeyLess decides on the full
        // text.
        std::uint64_t prefix = 0;
        for (std::uint32_t i = 0; i < 8; ++i) {
            prefix = prefix << 8 |
                     (i < key.Length ? static_cast<unsigned char>(text[key.Offset + i]) : 0u);
        }
        prefixed.emplace_back(prefix, key);
    }
    std::sort(prefixed.begin(), prefixed.end(), [text](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return KeyLess(text, a.second, b.second);
    });
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = prefixed[i].second;
}

// The keys of some cities, made apart from the atlas (on a thread of their own) and then
// joined to it: offsets into its own texts.
struct Atlas::KeyPart {
    // Folded keys one after another without separators; a Key finds its piece by offset and
    // length. A later-word key points into the same bytes as its full name, so it costs no text of
    // its own.
    std::string KeyText;
    // The spellings as they were given, unfolded, so that a match can show the name by which the
    // city was found.
    std::string SpellingText;
    std::vector<Span> Spellings;
    std::vector<Key> Names;
    std::vector<Key> Words;

    void Add(const CityRecord& record, std::uint32_t city);
};

// Appends a part's texts and tables and moves its offsets to their new places. Both the part's
// keys and the atlas's must already be sorted by KeyLess, since they are only merged. City numbers
// are left as they are, because the parts are made with the atlas's own numbers.
void Atlas::Join(KeyPart& part) {
    const auto keyOffset = static_cast<std::uint32_t>(keyText_.size());
    const auto spellingOffset = static_cast<std::uint32_t>(spellings_.size());
    const auto textOffset = static_cast<std::uint32_t>(spellingText_.size());
    // The text must be joined before the merge below, because the comparison reads the moved keys
    // from keyText_.
    keyText_ += part.KeyText;
    spellingText_ += part.SpellingText;
    for (Span span : part.Spellings) {
        span.Offset += textOffset;
        spellings_.push_back(span);
    }
    const auto less = [this](const Key& a, const Key& b) { return KeyLess(keyText_, a, b); };
    // The base positions were taken before anything was appended. With 1000 bytes in keyText_, a
    // key at offset 20 of the part moves to 1020, and its spelling number moves by the count of
    // spellings already there.
    for (auto [keys, into] : {std::pair{&part.Names, &names_}, std::pair{&part.Words, &words_}}) {
        for (Key& key : *keys) {
            key.Offset += keyOffset;
            key.Spelling += spellingOffset;
        }
        const auto middle = static_cast<std::ptrdiff_t>(into->size());
        into->insert(into->end(), keys->begin(), keys->end());
        std::inplace_merge(into->begin(), into->begin() + middle, into->end(), less);
    }
}

// Gives the number of the pool for a group, building its text only when the group is first met.
// Thousands of cities in one country so share one string, and Qualifying can remember one answer
// for all of them. A group already known keeps its pool, whatever lists are passed this time.
std::uint32_t Atlas::Intern(std::vector<std::string>& pool,
                            std::unordered_map<std::string, std::uint32_t>& index,
                            const std::string& group, const std::vector<std::string>& more,
                            std::initializer_list<const std::vector<std::string>*> lists,
                            std::initializer_list<const std::string*> texts) {
    const auto found = index.find(group);
    if (found != index.end()) return found->second;
    std::vector<const std::string*> own(texts);
    for (const std::vector<std::string>* list : lists) {
        for (const std::string& text : *list) own.push_back(&text);
    }
    std::vector<const std::string*> translated;
    for (const std::string& text : more) translated.push_back(&text);
    const auto at = static_cast<std::uint32_t>(pool.size());
    // The parts before and after '#' are matched by different rules in PoolHas, so the atlas's own
    // spellings must come first and the catalogues' second.
    pool.push_back(PoolText(own) + "#" + PoolText(translated));
    index.emplace(group, at);
    return at;
}

// Appends one entry to regionOf_ and one to countryOf_, both indexed by city number, so it must be
// called exactly once for each city and in the order of cities_.
void Atlas::AddPlaces(const CityRecord& record, const PlaceSpellings& spellings) {
    static const std::vector<std::string> kNone;
    // An empty key has no translations to look up: cities read through the getters, for instance,
    // are given no RegionKey. The result refers into the map or to kNone, so the map must outlive
    // its use.
    const auto more = [](const auto& map,
                         const std::string& key) -> const std::vector<std::string>& {
        if (key.empty()) return kNone;
        const auto found = map.find(key);
        return found == map.end() ? kNone : found->second;
    };
    const City& city = record.Shown;
    // A group is named by everything its pool is made of, so that cities share it only where
    // their spellings are the same.
    std::string group = record.RegionKey + '\x1f' + city.Region;
    for (const std::string& region : record.OtherRegions) group += '\x1f' + region;
    regionOf_.push_back(Intern(regionPool_, regionIndex_, group,
                               more(spellings.Regions, record.RegionKey), {&record.OtherRegions},
                               {&city.Region}));
    group = city.CountryCode + '\x1f' + city.Country;
    for (const std::string& country : record.OtherCountries) group += '\x1f' + country;
    countryOf_.push_back(Intern(countryPool_, countryIndex_, group,
                                more(spellings.Countries, city.CountryCode),
                                {&record.OtherCountries}, {&city.Country, &city.CountryCode}));
}

void Atlas::KeyPart::Add(const CityRecord& record, std::uint32_t city) {
    // The city's keys and later words so far, as places in keyText_.
    std::vector<Span> seen;
    // Kept apart from the full keys, since one text may be both: a city with the names "New York"
    // and "York" needs "york" as a name and as a later word.
    std::vector<Span> seenWords;
    const auto has = [this](const std::vector<Span>& spans, std::string_view text) {
        return std::any_of(spans.begin(), spans.end(), [&](const Span& span) {
            return std::string_view(KeyText).substr(span.Offset, span.Length) == text;
        });
    };
    std::vector<std::string> keys;
    // Makes the keys of one spelling: the folded text, the text with umlauts written out, and the
    // word variants of both. A key the city already has is dropped, so the spelling added first
    // keeps it, along with its wholeOnly setting.
    const auto addSpelling = [&](const std::string& spelling, bool wholeOnly) {
        keys.clear();
        keys.push_back(FoldName(spelling));
        if (const std::string written = UmlautsWrittenOut(spelling); !written.empty())
            keys.push_back(FoldName(written));
        // The count is fixed before the loop so that variants are not varied again. WordVariants
        // returns a list of its own, so it does not matter that keys may move in memory as it
        // grows.
        for (std::size_t i = 0, n = keys.size(); i < n; ++i) {
            for (std::string& variant : WordVariants(keys[i])) keys.push_back(std::move(variant));
        }
        bool used = false;
        // The number this spelling will have if a key of it is kept; all its keys share it. The
        // spelling is stored after the loop, and a spelling that brings no new key takes no room.
        const auto spellingIndex = static_cast<std::uint32_t>(Spellings.size());
        for (const std::string& key : keys) {
            if (key.empty() || has(seen, key)) continue;
            const auto offset = static_cast<std::uint32_t>(KeyText.size());
            const auto length = static_cast<std::uint32_t>(key.size());
            KeyText += key;
            Names.push_back({offset, length, city, spellingIndex, wholeOnly});
            seen.push_back({offset, length});
            // Each space starts a later word that runs to the end of the key: "rio de janeiro"
            // gives "de janeiro" and "janeiro". Names found whole only get no such entries.
            for (std::size_t at = wholeOnly ? std::string::npos : key.find(' ');
                 at != std::string::npos; at = key.find(' ', at + 1)) {
                const auto skip = static_cast<std::uint32_t>(at + 1);
                if (has(seenWords, std::string_view(key).substr(skip))) continue;
                Words.push_back({offset + skip, length - skip, city, spellingIndex, false});
                seenWords.push_back({offset + skip, length - skip});
            }
            used = true;
        }
        if (used) {
            Spellings.push_back({static_cast<std::uint32_t>(SpellingText.size()),
                                 static_cast<std::uint32_t>(spelling.size())});
            SpellingText += spelling;
        }
    };
    // The order matters twice. The shown name gets the lowest spelling number, which wins ties in
    // Collect, and names found whole only come last, so they cannot take a key from a spelling
    // that may also be found by its start.
    addSpelling(record.Shown.Name, false);
    for (const std::string& other : record.OtherNames) addSpelling(other, false);
    for (const std::string& whole : record.WholeNames) addSpelling(whole, true);
}

// Builds all the tables from the records. The tasks read the records by reference while this
// thread reads them too, so nothing may be moved out of them until every part has been fetched.
Atlas::Atlas(std::vector<CityRecord> records, const PlaceSpellings& spellings) {
    // The keys in parts, each on a thread of its own, while the regions and countries are
    // gathered here.
    const std::size_t threads =
        records.size() < 2000 ? 1
                              : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::future<KeyPart>> parts;
    // Rounded up, so that there are no more parts than threads: 5001 records on 4 threads make
    // chunks of 1251, the last one shorter. With no records the chunk is 0, but the loop does not
    // run.
    const std::size_t chunk = (records.size() + threads - 1) / std::max<std::size_t>(threads, 1);
    for (std::size_t first = 0; first < records.size(); first += chunk) {
        const std::size_t last = std::min(records.size(), first + chunk);
        // With one thread the task is deferred and runs inside part.get() below, on this thread,
        // which saves starting another for a small atlas.
        parts.push_back(std::async(threads == 1 ? std::launch::deferred : std::launch::async,
                                   [&records, first, last] {
                                       KeyPart part;
                                       for (std::size_t i = first; i < last; ++i)
                                           part.Add(records[i], static_cast<std::uint32_t>(i));
                                       SortKeys(part.KeyText, part.Names);
                                       SortKeys(part.KeyText, part.Words);
                                       return part;
                                   }));
    }
    regionOf_.reserve(records.size());
    countryOf_.reserve(records.size());
    for (const CityRecord& record : records) AddPlaces(record, spellings);
    // The parts are joined in the order of their cities, so spelling numbers rise with city
    // numbers whichever thread finishes first.
    for (std::future<KeyPart>& part : parts) {
        KeyPart keys = part.get();
        Join(keys);
    }
    cities_.reserve(records.size());
    for (CityRecord& record : records) cities_.push_back(std::move(record.Shown));

    byLatitude_.resize(cities_.size());
    // City numbers ordered by latitude, for the binary search in NearestTowns; the cities
    // themselves stay where they are, as their numbers are used everywhere.
    for (std::uint32_t i = 0; i < byLatitude_.size(); ++i) byLatitude_[i] = i;
    std::sort(byLatitude_.begin(), byLatitude_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return cities_[a].Latitude < cities_[b].Latitude;
    });
}

// Adds one city at the end and returns its number; numbers given out earlier stay valid. No
// catalogue spellings are passed, so a region or country group not met before can be matched only
// by the record's own spellings, while a known group brings its full pool.
std::size_t Atlas::Add(CityRecord record) {
    const auto city = static_cast<std::uint32_t>(cities_.size());
    AddPlaces(record, {});
    KeyPart part;
    part.Add(record, city);
    SortKeys(part.KeyText, part.Names);
    SortKeys(part.KeyText, part.Words);
    Join(part);
    cities_.push_back(std::move(record.Shown));
    // The new city must be in cities_ by now, since its latitude is read from there. It goes
    // behind cities of the same latitude, which keeps byLatitude_ sorted without sorting it again.
    const auto at = std::upper_bound(byLatitude_.begin(), byLatitude_.end(), cities_[city].Latitude,
                                     [this](double latitude, std::uint32_t other) {
                                         return latitude < cities_[other].Latitude;
                                     });
    byLatitude_.insert(at, city);
    return city;
}

// Whether a city lies where the parts after the name say, each part a region's or a
// country's spelling; remembered for each region and country the search meets.
struct Atlas::Qualifying {
    const Atlas& Of;
    const std::vector<std::string>& Parts;  // [0] the name
    // One row for each part of the query and one cell for each pool: -1 not yet asked, 0 no, 1
    // yes. A search that meets a thousand cities of one country then searches that country's text
    // once for each part.
    std::vector<std::vector<std::int8_t>> Regions;
    std::vector<std::vector<std::int8_t>> Countries;

    Qualifying(const Atlas& atlas, const std::vector<std::string>& parts)
        : Of(atlas),
          Parts(parts),
          Regions(parts.size(), std::vector<std::int8_t>(atlas.regionPool_.size(), -1)),
          Countries(parts.size(), std::vector<std::int8_t>(atlas.countryPool_.size(), -1)) {}

    bool Has(std::vector<std::int8_t>& known, const std::vector<std::string>& pool,
             std::uint32_t at, const std::string& part) {
        if (known[at] < 0) known[at] = PoolHas(pool[at], part) ? 1 : 0;
        return known[at] == 1;
    }
    // Every part after the name must fit the region or the country, in whatever order they come:
    // "Springfield, USA, Illinois" serves as well as "Springfield, Illinois, USA".
    bool Qualifies(std::uint32_t city) {
        for (std::size_t i = 1; i < Parts.size(); ++i) {
            if (!Has(Regions[i], Of.regionPool_, Of.regionOf_[city], Parts[i]) &&
                !Has(Countries[i], Of.countryPool_, Of.countryOf_[city], Parts[i])) {
                return false;
            }
        }
        return true;
    }
};

// Marks the cities that have a key beginning with the folded text, keeping the best match of each.
// The lists share, spelling and kind are indexed by city, and a share of 0 means not found yet.
// Find may call it twice on the same lists: the second call can better a match but does not enter
// a city twice.
void Atlas::Collect(std::string_view folded, Qualifying* qualifying, std::vector<float>& share,
                    std::vector<std::uint32_t>& spelling, std::vector<std::uint8_t>& kind,
                    std::vector<std::uint32_t>& found) const {
    if (folded.empty()) return;
    const auto mark = [&](const Key& key, MatchKind how) {
        const auto s = static_cast<float>(MatchShare(how));
        const std::uint32_t c = key.City;
        // A better kind of match wins, and between equals the spelling listed first. This cheap
        // test comes before the region and country are looked at, since one city may have many
        // keys that match.
        if (s < share[c] || (s == share[c] && key.Spelling >= spelling[c])) return;
        if (qualifying && !qualifying->Qualifies(c)) return;
        if (share[c] == 0) found.push_back(c);
        share[c] = s;
        spelling[c] = key.Spelling;
        kind[c] = static_cast<std::uint8_t>(how);
    };
    const auto byText = [this](const Key& key, std::string_view text) {
        return TextOf(key) < text;
    };
    // In sorted order all keys that begin with the text lie side by side, starting at the first
    // key not less than it, so the walk can stop at the first that does not begin with it.
    for (auto it = std::lower_bound(names_.begin(), names_.end(), folded, byText);
         it != names_.end() && StartsWith(TextOf(*it), folded); ++it) {
        const std::string_view text = TextOf(*it);
        if (it->WholeOnly && text.size() != folded.size()) continue;
        // For "san" the key "san" is Whole, "san jose" FirstWords and "santiago" Start. The sizes
        // are compared first, so the byte after the query is read only where there is one.
        mark(*it, text.size() == folded.size() ? MatchKind::Whole
                  : text[folded.size()] == ' ' ? MatchKind::FirstWords
                                               : MatchKind::Start);
    }
    for (auto it = std::lower_bound(words_.begin(), words_.end(), folded, byText);
         it != words_.end() && StartsWith(TextOf(*it), folded); ++it) {
        const std::string_view text = TextOf(*it);
        mark(*it, text.size() == folded.size() || text[folded.size()] == ' '
                      ? MatchKind::LaterWords
                      : MatchKind::LaterStart);
    }
}

// Find and NearestSpellings both shorten the query here first, so a very long text cannot make
// either of them work without bound, and both see the same start of it.
std::string_view QueryStart(std::string_view query) {
    return query.substr(0, Utf8CutAt(query, kMaxPlaceQueryBytes));
}

std::vector<AtlasMatch> Atlas::Find(std::string_view query, std::size_t limit) const {
    query = QueryStart(query);
    std::vector<AtlasMatch> result;
    const std::vector<std::string> parts = QueryParts(query);
    // Without a name nothing is found, even when a region or country follows the comma.
    if (parts.front().empty() || limit == 0 || cities_.empty()) return result;
    // One entry for every city of the atlas, made afresh for each search, so that searches share
    // no state; found lists the few that were touched and spares a walk over all of them.
    std::vector<float> share(cities_.size(), 0);
    std::vector<std::uint32_t> spelling(cities_.size(), 0);
    std::vector<std::uint8_t> kind(cities_.size(), 0);
    std::vector<std::uint32_t> found;
    Qualifying qualifying(*this, parts);
    Collect(parts.front(), parts.size() > 1 ? &qualifying : nullptr, share, spelling, kind, found);
    // A comma may belong to the name itself ("Burgdorf, Hanover").
    if (parts.size() > 1) Collect(FoldName(query), nullptr, share, spelling, kind, found);

    const auto weight = [&](std::uint32_t c) {
        const City& city = cities_[c];
        // A place without a known population counts as one person, so its kind of match still
        // ranks it; the user's own places all take one fixed weight instead of their population.
        const double people = city.Own ? kOwnPlaceWeight : std::max<double>(1, city.Population);
        return people * MatchShare(static_cast<MatchKind>(kind[c]));
    };
    std::vector<std::pair<double, std::uint32_t>> ranked;
    ranked.reserve(found.size());
    for (const std::uint32_t c : found) ranked.emplace_back(weight(c), c);
    // Weight, then population, then city number: no two cities compare equal, so the same query
    // gives the same order each time.
    const auto better = [this](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        if (cities_[a.second].Population != cities_[b.second].Population)
            return cities_[a.second].Population > cities_[b.second].Population;
        return a.second < b.second;
    };
    const std::size_t count = std::min(limit, ranked.size());
    // Only the first count entries are put in order, which is cheaper than a full sort when a
    // short query meets thousands of cities.
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(count),
                      ranked.end(), better);
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = ranked[i].second;
        result.push_back({c, static_cast<MatchKind>(kind[c]), ranked[i].first,
                          std::string(SpellingOf(spelling[c]))});
    }
    return result;
}

std::vector<std::size_t> Atlas::Search(std::string_view query, std::size_t limit) const {
    std::vector<std::size_t> cities;
    for (const AtlasMatch& match : Find(query, limit)) cities.push_back(match.City);
    return cities;
}

std::optional<std::size_t> Atlas::Nearest(double latitude, double longitude,
                                          double withinKm) const {
    const std::vector<Nearby> near = NearestTowns(latitude, longitude, 1, withinKm);
    if (near.empty()) return std::nullopt;
    return near.front().City;
}

std::vector<Atlas::Nearby> Atlas::NearestTowns(double latitude, double longitude, std::size_t count,
                                               double withinKm) const {
    std::vector<Nearby> near;
    // Written as !(withinKm >= 0) so that NaN is refused along with negative radii; an infinite
    // radius is allowed and takes in every city.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !(withinKm >= 0) || count == 0)
        return near;
    // Points further apart in latitude than this are further apart than the radius, whatever their
    // longitudes: 100 km makes a band of about 0.9 degrees each way. Only the cities inside it
    // need the true distance.
    const double band = withinKm / kKmPerDegree;
    auto it = std::lower_bound(
        byLatitude_.begin(), byLatitude_.end(), latitude - band,
        [this](std::uint32_t city, double value) { return cities_[city].Latitude < value; });
    for (; it != byLatitude_.end() && cities_[*it].Latitude <= latitude + band; ++it) {
        const City& city = cities_[*it];
        const double distance = DistanceKm(latitude, longitude, city.Latitude, city.Longitude);
        if (distance <= withinKm) near.push_back({*it, distance});
    }
    std::sort(near.begin(), near.end(), [](const Nearby& a, const Nearby& b) {
        return a.Km < b.Km || (a.Km == b.Km && a.City < b.City);
    });
    if (near.size() > count) near.resize(count);
    return near;
}

// Suggestions for a misspelt name: the cities whose keys lie within a few edits of the query's
// first part. Unlike Find it walks every key, and parts after a comma are not looked at.
std::vector<std::size_t> Atlas::NearestSpellings(std::string_view query, std::size_t count) const {
    query = QueryStart(query);
    const std::string folded = QueryParts(query).front();
    // At least 2 edits are allowed, and more for longer names: 8 bytes allow 2, 12 allow 4.
    const std::size_t bound = std::max<std::size_t>(2, folded.size() / 3);
    struct Scored {
        std::size_t Distance;
        std::uint32_t City;
    };
    std::vector<Scored> scored;
    for (const std::vector<Key>* keys : {&names_, &words_}) {
        for (const Key& key : *keys) {
            // No spelling lies nearer than the difference of the lengths.
            const std::size_t length = key.Length;
            if (length + bound < folded.size() || folded.size() + bound < length) continue;
            const std::size_t distance = EditDistance(folded, TextOf(key));
            if (distance <= bound) scored.push_back({distance, key.City});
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
    // A city may be scored through several keys. The list is sorted by distance, so its first
    // entry is its best and later ones are passed over. The count is tested before adding, so a
    // count of 0 gives an empty list.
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
    // With a null second argument setlocale only reports the locale and changes nothing.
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
    // These pointers are borrowed from the library's entry and are valid only until
    // geonames_city_free; whatever is kept must be copied into a string first.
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
    // g_variant_get requires a value of the type its format names, so the shape is tested first.
    // The & before each s asks for a pointer into the value instead of a copy to be freed.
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
    // gettext hands back the key pointer itself when it has no translation, so comparing pointers
    // is enough. The fallback then stands in, or the user would see an id such as "CA.02" as a
    // region's name.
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
    // The City holds copies of its texts by now, so the key can be freed.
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

namespace {

// The abbreviations people write for the provinces and territories of Canada ("Victoria,
// BC") and the states of Australia ("Perth, WA"), whose GeoNames codes are numbers.
const char* PostalAbbreviation(std::string_view country, std::string_view region) {
    // The country is part of the look-up because codes repeat: "01" is AB in Canada and ACT in
    // Australia. A pair not in the table gives null, and the caller then adds nothing.
    struct Abbreviation {
        const char* Country;
        const char* Region;
        const char* Postal;
    };
    static constexpr Abbreviation kAbbreviations[] = {
        {"CA", "01", "AB"},  {"CA", "02", "BC"},  {"CA", "03", "MB"},  {"CA", "04", "NB"},
        {"CA", "05", "NL"},  {"CA", "07", "NS"},  {"CA", "08", "ON"},  {"CA", "09", "PE"},
        {"CA", "10", "QC"},  {"CA", "11", "SK"},  {"CA", "12", "YT"},  {"CA", "13", "NT"},
        {"CA", "14", "NU"},  {"AU", "01", "ACT"}, {"AU", "02", "NSW"}, {"AU", "03", "NT"},
        {"AU", "04", "QLD"}, {"AU", "05", "SA"},  {"AU", "06", "TAS"}, {"AU", "07", "VIC"},
        {"AU", "08", "WA"}};
    for (const Abbreviation& a : kAbbreviations) {
        if (country == a.Country && region == a.Region) return a.Postal;
    }
    return nullptr;
}

// The folder libgeonames' catalogues lie in: gettext's for the domain.
std::string CatalogueFolder() {
    // A null folder asks gettext for the present binding without changing it.
    const char* folder = bindtextdomain("geonames", nullptr);
    return folder && *folder ? folder : "/usr/share/locale";
}

bool AllDigits(std::string_view text) {
    // Ten digits are enough for the largest 32-bit number, 4294967295. The length limit keeps the
    // caller's 64-bit sum from overflowing; the caller still turns away values above 32 bits.
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Upper(char c) {
    return c >= 'A' && c <= 'Z';
}

// A name as a catalogue may give it: UTF-8 without control characters, not too long.
bool Plausible(std::string_view text) {
    // The limit is 200 bytes, not letters.
    if (text.size() > 200 ||
        !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return false;
    // The cast matters where char is signed: the bytes of accented letters would be negative
    // there, thus below 0x20, and every such name would be refused.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Every translation of every catalogue of libgeonames: the cities' names by GeoNames id,
// and the regions' and countries' spellings.
struct CatalogueNames {
    // Each text is held through a pointer so that it stays in place when this list grows; the
    // views in Cities point into it and are valid only as long as it lives.
    std::vector<std::unique_ptr<const std::string>> Files;           // the bytes the names lie in
    std::vector<std::pair<std::uint32_t, std::string_view>> Cities;  // by id, then name
    PlaceSpellings Places;
};

CatalogueNames ReadCatalogues() {
    CatalogueNames names;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With an error code given, a folder that cannot be opened yields no entries instead of an
    // exception, and the atlas is built without catalogue names.
    for (const auto& language : std::filesystem::directory_iterator(CatalogueFolder(), error)) {
        std::filesystem::path file = language.path() / "LC_MESSAGES" / "geonames.mo";
        std::error_code regular;
        if (std::filesystem::is_regular_file(file, regular)) files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end());  // the same order on every machine
    for (const std::filesystem::path& file : files) {
        Result<std::string> bytes = ReadCatalogueFile(file.string());
        if (!bytes) continue;
        names.Files.push_back(std::make_unique<const std::string>(std::move(*bytes)));
        const Result<std::vector<CatalogueMessage>> messages = ReadCatalogue(*names.Files.back());
        if (!messages) continue;  // a damaged catalogue is passed over whole
        for (const CatalogueMessage& message : *messages) {
            const std::string_view key = message.Original;
            const std::string_view text = message.Translation;
            if (!Plausible(text)) continue;
            // The form of the key tells what is named: digits only for a city, two capitals such
            // as "DE" for a country, and "DE.02" for a region. Other keys, the empty key of a
            // catalogue's header among them, are passed over.
            if (AllDigits(key)) {
                std::uint64_t id = 0;
                for (const char c : key) id = id * 10 + static_cast<std::uint64_t>(c - '0');
                if (id > 0 && id <= 0xFFFFFFFFu)
                    names.Cities.emplace_back(static_cast<std::uint32_t>(id), text);
            } else if (key.size() == 2 && Upper(key[0]) && Upper(key[1])) {
                names.Places.Countries[std::string(key)].emplace_back(text);
            } else if (key.size() > 3 && Upper(key[0]) && Upper(key[1]) && key[2] == '.') {
                names.Places.Regions[std::string(key)].emplace_back(text);
            }
        }
    }
    // Equal pairs of id and name end up side by side, which lets LoadAtlas count how many
    // catalogues give a name.
    std::sort(names.Cities.begin(), names.Cities.end());
    return names;
}

}  // namespace

// Reads the cities, adds the catalogues' names to them by id, appends the user's own places and
// builds the index. It fails only when the library gives no usable city; an unreadable catalogue
// merely means fewer names.
Result<Atlas> LoadAtlas(std::vector<CityRecord> ownPlaces) {
    const gint count = geonames_get_n_cities();
    if (count <= 0) return Fail("the atlas of libgeonames holds no cities");
    // Names as UTF-8 whatever the locale's character set.
    bind_textdomain_codeset("geonames", "UTF-8");
    const bool translated = MessagesTranslated();
    // Every language's names, read while the cities are.
    std::future<CatalogueNames> catalogues = std::async(std::launch::async, ReadCatalogues);

    // Every 500th city read both ways decides whether the catalogue is asked directly.
    bool direct = true;
    // With 1,200 cities the numbers 0, 500 and 1000 are tried, and the loop ends at the first that
    // differs. From then on every city is read through the getters.
    for (gint i = 0; i < count && direct; i += 500) {
        GeonamesCity* entry = geonames_get_city(i);
        if (!entry) continue;
        RawCity raw;
        direct = ReadRaw(entry, raw) &&
                 SameNames(translated ? TranslatedCity(raw) : PlainCity(raw), CityByGetters(entry));
        geonames_city_free(entry);
    }

    std::vector<CityRecord> records;
    // Room for the user's places is reserved as well, so appending them does not move all the
    // records again.
    records.reserve(static_cast<std::size_t>(count) + ownPlaces.size());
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
            // Letter codes only: the numbered ones ("11" for Île-de-France) name nothing;
            // Canada's and Australia's are numbered, and their postal abbreviations stand in.
            if (g_ascii_isalpha(raw.RegionCode[0])) {
                record.OtherRegions.push_back(raw.RegionCode);
            } else if (const char* postal = PostalAbbreviation(raw.CountryCode, raw.RegionCode)) {
                record.OtherRegions.push_back(postal);
            }
            // The same form as the catalogues' region keys, by which AddPlaces finds the region's
            // translations.
            record.RegionKey = Text(raw.CountryCode) + "." + Text(raw.RegionCode);
            city.GeoNameId = static_cast<std::uint32_t>(g_ascii_strtoull(raw.Id, nullptr, 10));
        } else {
            city = CityByGetters(entry);
        }
        // Everything taken from raw must be copied before this line, since its pointers end with
        // the entry.
        geonames_city_free(entry);
        if (city.CountryCode == "GB") record.OtherCountries.push_back("UK");
        if (city.CountryCode == "US") record.OtherCountries.push_back("USA");
        if (city.Name.empty()) continue;
        records.push_back(std::move(record));
    }
    if (records.empty()) return Fail("the atlas of libgeonames holds no cities");

    // Waits for the reading thread. On the failure return above, the future's destructor does the
    // waiting, as it does for any future from std::async.
    CatalogueNames names = catalogues.get();
    std::unordered_map<std::uint32_t, std::size_t> byId;
    byId.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The id 0 stands for none, as for cities read through the getters, and is left out so
        // that they do not collide. If two records had one id, emplace would keep the first.
        if (records[i].Shown.GeoNameId != 0) byId.emplace(records[i].Shown.GeoNameId, i);
    }
    // Each name once; one that two catalogues or more give is found by its start too.
    const auto& translations = names.Cities;
    for (std::size_t i = 0; i < translations.size();) {
        // The run of equal pairs from i up to next is one name, and its length is the number of
        // times it was given. A name given once goes to WholeNames and is found only when typed in
        // full; given twice or more, it goes to OtherNames.
        std::size_t next = i + 1;
        while (next < translations.size() && translations[next] == translations[i]) ++next;
        const auto found = byId.find(translations[i].first);
        if (found != byId.end()) {
            CityRecord& record = records[found->second];
            (next - i > 1 ? record.OtherNames : record.WholeNames)
                .emplace_back(translations[i].second);
        }
        i = next;
    }
    for (const OtherCityName& name : OtherCityNames()) {
        const auto found = byId.find(name.GeoNameId);
        if (found != byId.end()) records[found->second].OtherNames.emplace_back(name.Name);
    }
    // Appended after the look-ups by id, so catalogue names are not attached to the user's own
    // places; their numbers follow those of the library's cities.
    for (CityRecord& own : ownPlaces) {
        own.Shown.Own = true;
        records.push_back(std::move(own));
    }
    return Atlas(std::move(records), names.Places);
}

AtlasLoader::~AtlasLoader() {
    // A running load is waited for, so it does not outlast the loader; if none was started there
    // is nothing to wait for.
    if (future_.valid()) future_.wait();
}

void AtlasLoader::Start(std::vector<CityRecord> ownPlaces) {
    // Only the first call counts: places passed to a later one are dropped. Give the user's places
    // to Start before Ready is polled or Wait or Add is called, since those two start a load
    // without any.
    if (future_.valid()) return;
    future_ = std::async(std::launch::async, [own = std::move(ownPlaces)]() mutable {
                  // The result sits behind a shared_ptr because a shared_future hands out only
                  // const access; through the pointer, Add can still change the loaded atlas.
                  return std::make_shared<Result<Atlas>>(LoadAtlas(std::move(own)));
              }).share();
}

bool AtlasLoader::Ready() const {
    // Does not block and does not start a load; before Start it is false. A load that failed also
    // counts as ready, so the Result must still be checked.
    return future_.valid() &&
           future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Blocks until the load is done. The reference is to the loader's one shared atlas, so it is valid
// while the loader lives and shows places added later.
const Result<Atlas>& AtlasLoader::Wait() {
    Start();
    return *future_.get();
}

// Waits for the load, then puts the place into the shared atlas and returns its city number; after
// a failed load it returns that load's error. The place is marked as the user's own whatever the
// record said, which gives it the fixed weight in Find.
Result<std::size_t> AtlasLoader::Add(CityRecord record) {
    Start();
    Result<Atlas>& atlas = *future_.get();
    if (!atlas) return atlas.Error();
    record.Shown.Own = true;
    return atlas->Add(std::move(record));
}

}  // namespace zv
