/*
 * Moves a document to a new place and turns place queries into one atlas match or a refusal that
 * tells the user what to type instead. The two moving functions edit the document passed in and
 * hand back the result of settling its zone or offset. A query is ranked by the atlas and cut down
 * by EqualMatches; PlaceOfQuery accepts a single survivor and otherwise words the reason.
 * QualifiedQuery runs its suggestions through EqualMatches again, so they are judged by the rule
 * that judges typed queries. The atlas is only read, and nothing is kept between calls.
 */
#include "chart/place.h"

#include <cmath>
#include <cstdio>

#include "places/civil_time.h"
#include "places/fold.h"
#include "platform/printable.h"

namespace zv {
namespace {

// Counted in bytes, as string_view::size gives them, so a name with multi-byte letters reaches the
// limit with fewer than 200 letters.
constexpr std::size_t kLongestPlaceName = 200;

std::string Shown(std::string_view text) {
    return Printable(text, 80);
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The name part of a query: what stands before its first comma, as typed.
std::string_view NamePart(std::string_view query) {
    // Without a comma find returns npos, and substr then takes the whole query.
    return Trimmed(query.substr(0, query.find(',')));
}

// "48°15′ N 13°02′ E": a point to the minute of arc.
std::string PointText(const GeoPoint& point) {
    const auto arc = [](double degrees, char positive, char negative) {
        // Rounded to whole minutes before the split, so that a carry reaches the degrees: 12.9999
        // gives 780 minutes and reads 13°00′, not 12°60′. The letter comes from the unrounded
        // sign, so -0.001 reads 0°00′ S.
        const long minutes = std::lround(std::fabs(degrees) * 60);
        char text[32];
        std::snprintf(text, sizeof text, "%ld\u00B0%02ld\u2032 %c", minutes / 60, minutes % 60,
                      degrees < 0 ? negative : positive);
        return std::string(text);
    };
    return arc(point.Latitude, 'N', 'S') + " " + arc(point.Longitude, 'E', 'W');
}

std::string Thousands(std::uint32_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so an inserted comma never shifts a position still to come: 1234567
    // takes one at 4, then one at 1. The index is signed because it drops to 0 or below, which
    // ends the loop.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

bool SaneText(std::string_view text) {
    for (const char c : text) {
        // The cast matters where char is signed: the bytes of accented letters would be negative
        // there and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

MomentResult MoveToCity(ChartDocument& document, const City& city, Fold fold,
                        std::string_view spelling) {
    // The coordinates go in before either zone call, since the document is the only way the new
    // place reaches them.
    document.LongitudeDegrees = city.Longitude;
    document.LatitudeDegrees = city.Latitude;
    document.PlaceName = MatchLabel(city, spelling);
    if (city.Zone.empty() || city.Zone == document.ZoneName) {
        // The same zone: the clock's offset at this place (its own local mean time).
        return SettleOffsetAtPlace(document, fold);
    }
    return SetZoneKeepingClock(document, city.Zone, fold);
}

MomentResult FollowPlace(ChartDocument& document, const Atlas* atlas, Fold fold) {
    // An empty zone name means a fixed offset, which a move leaves alone.
    if (document.ZoneName.empty()) return {};
    if (atlas) {
        const std::optional<std::size_t> nearest =
            atlas->Nearest(document.LatitudeDegrees, document.LongitudeDegrees, kNearestCityKm);
        if (nearest) {
            const std::string& zone = (*atlas)[*nearest].Zone;
            if (!zone.empty() && zone != document.ZoneName)
                return SetZoneKeepingClock(document, zone, fold);
        }
    }
    // Reached with no atlas, no city in range, a city without a zone, or one in the document's own
    // zone.
    return SettleOffsetAtPlace(document, fold);
}

std::string MatchLabel(const City& city, std::string_view spelling) {
    if (spelling.empty() || FoldName(spelling) == FoldName(city.Name)) return CityLabel(city);
    // CityLabel takes a whole City, so a copy carries the joined name. That name no longer equals
    // the region, hence the test below against the original city.
    City shown = city;
    shown.Name = std::string(spelling) + " (" + city.Name + ")";
    // The region is still left out where it is the city's own name.
    if (city.Region == city.Name) shown.Region.clear();
    return CityLabel(shown);
}

std::string PeopleText(const City& city) {
    if (city.Own) return "a place of your own";
    return Thousands(city.Population) + (city.Population == 1 ? " person" : " people");
}

std::vector<AtlasMatch> EqualMatches(const Atlas& atlas, std::string_view query) {
    std::vector<AtlasMatch> found = atlas.Find(query, kMostCandidates);
    if (found.empty()) return found;
    // Relies on Find giving the heaviest match first: with weights 50, 6 and 4 the bar is 5, the
    // scan stops at the third and two are kept.
    const double least = found.front().Weight * kAboutEqually;
    std::size_t equal = 1;
    while (equal < found.size() && found[equal].Weight >= least) ++equal;
    found.resize(equal);
    return found;
}

std::string QualifiedQuery(const Atlas& atlas, std::string_view query, std::size_t city) {
    const City& c = atlas[city];
    // Any qualifier already typed is dropped, so the tries below don't pile a second region or
    // country onto it.
    const std::string name(NamePart(query));
    std::vector<std::string> tries;
    if (!c.Region.empty() && c.Region != c.Name) tries.push_back(name + ", " + c.Region);
    if (!c.Country.empty()) tries.push_back(name + ", " + c.Country);
    if (!c.Region.empty() && c.Region != c.Name && !c.Country.empty())
        tries.push_back(name + ", " + c.Region + ", " + c.Country);
    for (const std::string& qualified : tries) {
        // A try counts only if it finds this very city and no other; a lone match that is a
        // different city is passed over.
        const std::vector<AtlasMatch> found = EqualMatches(atlas, qualified);
        if (found.size() == 1 && found.front().City == city) return qualified;
    }
    return {};
}

Result<AtlasMatch> PlaceOfQuery(const Atlas& atlas, std::string_view query,
                                const std::optional<GeoPoint>& near) {
    // The point near serves only the refusal for no match; it does not choose among several.
    const std::vector<AtlasMatch> found = EqualMatches(atlas, query);
    if (found.empty()) return Fail(NoPlaceReason(atlas, query, near));
    if (found.size() == 1) return found.front();
    std::string reason = std::to_string(found.size()) + " places answer about equally; name one:";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const City& city = atlas[found[i].City];
        const std::string qualified = QualifiedQuery(atlas, query, found[i].City);
        reason += i == 0 ? " " : "; ";
        // No wording singles this city out, so its coordinates are offered instead.
        if (qualified.empty()) {
            char point[64];
            std::snprintf(point, sizeof point, "at --lat %.4f --lon %.4f", city.Latitude,
                          city.Longitude);
            reason += point;
        } else {
            reason += "\"" + qualified + "\"";
        }
        reason += " (" + MatchLabel(city, found[i].Spelling) + ", " + PeopleText(city) + ")";
    }
    return Fail(reason);
}

std::vector<std::string> NearestTownsText(const Atlas& atlas, const GeoPoint& point,
                                          std::size_t count) {
    std::vector<std::string> towns;
    for (const Atlas::Nearby& near :
         atlas.NearestTowns(point.Latitude, point.Longitude, count, kNearestCityKm)) {
        // Whole kilometres, so a town 0.4 km away reads 0 km.
        towns.push_back(CityLabel(atlas[near.City]) + ", " + std::to_string(std::lround(near.Km)) +
                        " km");
    }
    return towns;
}

std::string NoPlaceReason(const Atlas& atlas, std::string_view query,
                          const std::optional<GeoPoint>& near) {
    std::string reason = "no place in the atlas is called " + Shown(query);
    const std::vector<std::size_t> spellings = atlas.NearestSpellings(query, 3);
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        reason += i == 0 ? " (nearest: " : "; ";
        reason += CityLabel(atlas[spellings[i]]);
    }
    if (!spellings.empty()) reason += ")";
    if (near) {
        const std::vector<std::string> towns = NearestTownsText(atlas, *near, 3);
        // Either this sentence or the list below is added, never both: the loop does nothing when
        // there are no towns.
        if (towns.empty()) {
            reason += "; no town of the atlas lies within " +
                      std::to_string(static_cast<int>(kNearestCityKm)) + " km of " +
                      PointText(*near);
        }
        for (std::size_t i = 0; i < towns.size(); ++i) {
            reason += (i == 0 ? "; nearest towns to " + PointText(*near) + ": " : "; ") + towns[i];
        }
    }
    return reason;
}

Result<CityRecord> OwnPlace(std::string_view name, std::string_view region,
                            std::string_view country, const GeoPoint& point,
                            std::string_view zone) {
    name = Trimmed(name);
    region = Trimmed(region);
    country = Trimmed(country);
    // Tested on the folded name, so one that folds away to nothing is refused even if it isn't
    // blank.
    if (FoldName(name).empty()) return Fail("a place needs a name");
    for (const std::string_view text : {name, region, country}) {
        if (text.size() > kLongestPlaceName)
            return Fail("a place's name, region or country is at most 200 bytes");
        if (!SaneText(text))
            return Fail("a place's name, region or country holds no tabs or line breaks");
    }
    // Written as a negated <= so that NaN, which fails every comparison, is refused too.
    if (!(std::fabs(point.Latitude) <= 90) || !(std::fabs(point.Longitude) <= 180))
        return Fail("the place lies beyond the poles or the date line");
    const Result<TimeZone> known = TimeZone::Load(Trimmed(zone));
    if (!known) return known.Error();
    CityRecord record;
    record.Shown.Name = std::string(name);
    record.Shown.Region = std::string(region);
    record.Shown.Country = std::string(country);
    // The name the loaded zone reports is stored, not the text passed in.
    record.Shown.Zone = known->Name();
    record.Shown.Latitude = point.Latitude;
    record.Shown.Longitude = point.Longitude;
    record.Shown.Own = true;
    return record;
}

}  // namespace zv
