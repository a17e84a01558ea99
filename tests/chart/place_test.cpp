// The document's place: a town's own mean time, the zone's facts, names several towns
// answer, towns the atlas lacks, a place of the user's own, the map keeping the clock.

#include "chart/place.h"

#include <gtest/gtest.h>

#include "chart/moment.h"
#include "places/civil_time.h"

namespace zv {
namespace {

// Fills only Shown; the rest of CityRecord keeps its defaults. The empty fourth value is where the
// Cologne label further down has "DE".
CityRecord Town(const char* name, const char* region, const char* country, const char* zone,
                double latitude, double longitude, std::uint32_t population) {
    CityRecord record;
    record.Shown = City{name, region, country, "", zone, latitude, longitude, population};
    return record;
}

// Positions in the list that Towns() builds, in the same order: a town added to one must go into
// the other at the same place, or kUlm and the expected matches name a neighbour. Unscoped, so
// that the values serve directly as indices and compare with AtlasMatch::City.
enum : std::size_t {
    kBerlin,
    kUlm,
    kSpringfieldMO,
    kSpringfieldMA,
    kSpringfieldIL,
    kPortlandOR,
    kPortlandME,
    kParis,
    kParisTX,
    kTwinA,
    kTwinB,
    kLondon,
};

const Atlas& Towns() {
    // Built on the first call and shared by the tests, which can't change it. The figures matter
    // to the queries: Portland in Maine has just over a tenth of Oregon's people, Paris in Texas
    // far less than a tenth of the French one's, and the Twins differ only in coordinates and
    // people.
    static const Atlas atlas({
        Town("Berlin", "Berlin", "Germany", "Europe/Berlin", 52.52, 13.405, 3426354),
        Town("Ulm", "Baden-Württemberg", "Germany", "Europe/Berlin", 48.39841, 9.99155, 126329),
        Town("Springfield", "Missouri", "United States", "America/Chicago", 37.2, -93.3, 166810),
        Town("Springfield", "Massachusetts", "United States", "America/New_York", 42.1, -72.6,
             154341),
        Town("Springfield", "Illinois", "United States", "America/Chicago", 39.8, -89.6, 116565),
        Town("Portland", "Oregon", "United States", "America/Los_Angeles", 45.5, -122.7, 652503),
        Town("Portland", "State of Maine", "United States", "America/New_York", 43.7, -70.3, 66881),
        Town("Paris", "Île-de-France Region", "France", "Europe/Paris", 48.85, 2.35, 2138551),
        Town("Paris", "Texas", "United States", "America/Chicago", 33.66, -95.56, 24782),
        Town("Twin", "Same", "Land", "Europe/Paris", 10, 10, 1000),
        Town("Twin", "Same", "Land", "Europe/Paris", 11, 11, 900),
        Town("London", "England", "United Kingdom", "Europe/London", 51.51, -0.13, 8961989),
    });
    return atlas;
}

// Longitude and zone must be set before the time, because SetLocalTime works out the offset from
// them.
ChartDocument InBerlin(DateTime local) {
    ChartDocument document;
    document.LongitudeDegrees = 13.405;
    document.ZoneName = "Europe/Berlin";
    // EXPECT, not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a document.
    EXPECT_TRUE(SetLocalTime(document, local, Fold::Ask));
    return document;
}

// A birth in Ulm in 1879 was timed by Ulm's own clock, not Berlin's: a town picked, a place
// moved in the same zone, every way the place changes gives the clock its place's offset.
TEST(PlaceTime, ATownKeepsItsOwnMeanTime) {
    ChartDocument document = InBerlin({1879, 3, 14, 11, 30});
    // 13.405 degrees at 240 seconds a degree is 3217.2, kept as 3217. The time-zone database gives
    // Berlin 0:53:28, or 3208, so this value can only come from the longitude.
    EXPECT_EQ(document.OffsetSeconds, 3217);  // Berlin's own, 13°24′18″ E
    ASSERT_TRUE(MoveToCity(document, Towns()[kUlm], Fold::Ask));
    EXPECT_EQ(document.Local, (DateTime{1879, 3, 14, 11, 30}));
    // 9.99155 times 240 is 2397.97, rounded to the nearest second, not cut to 2397. With the clock
    // reading kept, the moment itself moves 819 seconds later.
    EXPECT_EQ(document.OffsetSeconds, 2398);  // +0:39:58
    const ZoneFacts facts = ZoneFactsOf(document);
    EXPECT_TRUE(facts.LocalMeanTime);
    EXPECT_EQ(facts.Abbreviation, "LMT");
    EXPECT_EQ(ZoneFactsLine(facts, document.LongitudeDegrees),
              "Europe/Berlin: LMT, +0:39:58, the local mean time of 9°59′30″ E; tzdata " +
                  TzdataVersion());
    EXPECT_EQ(facts.HistoryNote,
              "Before 1970 the time-zone database keeps one history for Europe/Berlin, "
              "Berlin's, and this place's clocks may have been set otherwise then.");

    // The place typed or clicked: the same.
    document.LongitudeDegrees = -0.1275;
    // The new longitude alone leaves the old offset standing until this call settles it. -0.1275
    // times 240 is -30.6, rounded to -31; west is negative, and the zone is still Europe/Berlin.
    ASSERT_TRUE(SettleOffsetAtPlace(document, Fold::Ask));
    EXPECT_EQ(document.OffsetSeconds, -31);

    // From standard time on, the place is the zone's.
    ChartDocument modern = InBerlin({1990, 3, 21, 12, 0});
    ASSERT_TRUE(MoveToCity(modern, Towns()[kUlm], Fold::Ask));
    // Summer time had not yet begun on 21 March 1990, so the whole zone keeps one hour and Ulm's
    // longitude no longer counts.
    EXPECT_EQ(modern.OffsetSeconds, 3600);
    const ZoneFacts standard = ZoneFactsOf(modern);
    EXPECT_FALSE(standard.LocalMeanTime);
    EXPECT_EQ(standard.HistoryNote, "");
    EXPECT_EQ(ZoneFactsLine(standard, modern.LongitudeDegrees),
              "Europe/Berlin: CET, +1:00, standard time; tzdata " + TzdataVersion());
    ChartDocument fixed;
    EXPECT_EQ(ZoneFactsLine(ZoneFactsOf(fixed), 0), "+1:00, a fixed offset");
    EXPECT_EQ(ZoneFactsOf(fixed).HistoryNote, "");

    // A clock time the town's jump to standard time passed over is refused there.
    ChartDocument jump = InBerlin({1893, 3, 31, 23, 50});
    document = jump;
    // The database ends Berlin's mean time at 23:06:32 UTC. Ulm's clock, at +0:39:58, then read
    // 23:46:30 and leapt to 0:06:32, so 23:50 never came there, while Berlin's clock did show it.
    EXPECT_FALSE(MoveToCity(document, Towns()[kUlm], Fold::Ask));
    // A refused move must leave the document's offset as it was; jump is the untouched copy to
    // compare with.
    EXPECT_EQ(document.OffsetSeconds, jump.OffsetSeconds);
}

// A map click, like a town picked, keeps the clock time; in the nearest town's zone.
TEST(PlaceTime, TheMapKeepsTheClockTime) {
    ChartDocument document;
    document.ZoneName = "Europe/Paris";
    ASSERT_TRUE(SetLocalTime(document, {1990, 3, 21, 12, 0}, Fold::Ask));
    document.LatitudeDegrees = 52;
    document.LongitudeDegrees = 0;
    // London lies about 55 km from this point and Paris several hundred, so London's zone is
    // taken.
    ASSERT_TRUE(FollowPlace(document, &Towns(), Fold::Ask));
    EXPECT_EQ(document.ZoneName, "Europe/London");
    EXPECT_EQ(document.Local, (DateTime{1990, 3, 21, 12, 0}));
    EXPECT_EQ(document.OffsetSeconds, 0);
    // Far from any town, or with no atlas, the zone stays.
    document.LatitudeDegrees = 0;
    document.LongitudeDegrees = -30;
    // Finding no town is a success that changes nothing, not an error; the same holds for a null
    // atlas below.
    ASSERT_TRUE(FollowPlace(document, &Towns(), Fold::Ask));
    EXPECT_EQ(document.ZoneName, "Europe/London");
    ASSERT_TRUE(FollowPlace(document, nullptr, Fold::Ask));
    EXPECT_EQ(document.ZoneName, "Europe/London");
    // A time that came twice in the new zone asks, and the zone stays until answered.
    document.Local = {2026, 10, 25, 2, 30};
    document.OffsetSeconds = 0;
    document.LatitudeDegrees = 48.85;
    document.LongitudeDegrees = 2.35;
    // Paris sets its clocks back from 3:00 to 2:00 that night, so 2:30 comes twice there. In
    // London, at offset 0, it came once, which makes the starting document a valid one.
    const MomentResult asked = FollowPlace(document, &Towns(), Fold::Ask);
    ASSERT_FALSE(asked);
    EXPECT_TRUE(asked.Error().Twice);
    EXPECT_EQ(document.ZoneName, "Europe/London");
    // The second 2:30 is the one in standard time, hence 3600; the first would have been in summer
    // time, at 7200.
    ASSERT_TRUE(FollowPlace(document, &Towns(), Fold::Second));
    EXPECT_EQ(document.ZoneName, "Europe/Paris");
    EXPECT_EQ(document.OffsetSeconds, 3600);
}

// Towns that answer a query about equally are said, each with the query that picks it.
TEST(PlaceQuery, AmbiguityIsSaidWithTheQualifierThatPicksEach) {
    const Atlas& atlas = Towns();
    // The expected towns are listed with the most people first, and the vectors are compared in
    // order, so the ranking is tested too.
    struct Case {
        const char* query;
        std::vector<std::size_t> equal;
    } const cases[] = {
        {"Springfield", {kSpringfieldMO, kSpringfieldMA, kSpringfieldIL}},
        {"Portland", {kPortlandOR, kPortlandME}},  // 66,881 is more than a tenth of 652,503
        {"Paris", {kParis}},                       // 24,782 is not a tenth of 2,138,551
        {"London", {kLondon}},
        {"Nowhere", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> equal;
        for (const AtlasMatch& match : EqualMatches(atlas, c.query)) equal.push_back(match.City);
        EXPECT_EQ(equal, c.equal) << c.query;
    }
    // The query's own spelling is kept, and the region is added because it differs among the
    // three.
    EXPECT_EQ(QualifiedQuery(atlas, "springfield", kSpringfieldIL), "springfield, Illinois");
    // A qualifier already in the query is replaced, not added to: "US" would fit both Portlands.
    EXPECT_EQ(QualifiedQuery(atlas, "Portland, US", kPortlandME), "Portland, State of Maine");
    EXPECT_EQ(QualifiedQuery(atlas, "Berlin", kBerlin), "Berlin, Germany");  // region = name
    // No name, region or country separates the Twins, so no query can pick one and the answer is
    // empty.
    EXPECT_EQ(QualifiedQuery(atlas, "Twin", kTwinA), "");

    const Result<AtlasMatch> springfield = PlaceOfQuery(atlas, "Springfield");
    ASSERT_FALSE(springfield);
    EXPECT_EQ(springfield.Reason(),
              "3 places answer about equally; name one: \"Springfield, Missouri\" "
              "(Springfield, Missouri, United States, 166,810 people); \"Springfield, "
              "Massachusetts\" (Springfield, Massachusetts, United States, 154,341 people); "
              "\"Springfield, Illinois\" (Springfield, Illinois, United States, 116,565 people)");
    const Result<AtlasMatch> twins = PlaceOfQuery(atlas, "Twin");
    ASSERT_FALSE(twins);
    // With no qualifier to offer, the refusal names each Twin by its coordinates. Both are listed,
    // as 900 people is well over a tenth of 1,000.
    EXPECT_NE(
        twins.Reason().find("at --lat 10.0000 --lon 10.0000 (Twin, Same, Land, 1,000 people)"),
        std::string::npos)
        << twins.Reason();

    // A qualifier settles the query even for the smallest of the three Springfields.
    const Result<AtlasMatch> picked = PlaceOfQuery(atlas, "Springfield, Illinois");
    ASSERT_TRUE(picked) << picked.Reason();
    EXPECT_EQ(picked->City, kSpringfieldIL);
    ASSERT_TRUE(PlaceOfQuery(atlas, "Paris"));
}

// A town the atlas lacks: the nearest spellings, and with a point, the towns nearest it.
TEST(PlaceQuery, TownsTheAtlasLacks) {
    const Atlas& atlas = Towns();
    EXPECT_EQ(PlaceOfQuery(atlas, "Ulme").Reason(),
              "no place in the atlas is called Ulme (nearest: Ulm, Baden-Württemberg, Germany)");
    // Given a point, the refusal lists towns by distance instead of spelling. Only Ulm appears,
    // since Berlin and the others lie beyond the 300 km that the next refusal names.
    EXPECT_EQ(PlaceOfQuery(atlas, "Blaubeuren", GeoPoint{48.41, 9.78}).Reason(),
              "no place in the atlas is called Blaubeuren; nearest towns to 48°25′ N 9°47′ E: "
              "Ulm, Baden-Württemberg, Germany, 16 km");
    EXPECT_EQ(PlaceOfQuery(atlas, "Atlantis", GeoPoint{0, -30}).Reason(),
              "no place in the atlas is called Atlantis; no town of the atlas lies within 300 km "
              "of 0°00′ N 30°00′ W");
}

TEST(PlaceQuery, LabelsAndPeople) {
    City cologne{"Cologne", "North Rhine-Westphalia", "Germany", "DE", "Europe/Berlin", 50.9, 6.9,
                 963395};
    // The spelling asked for comes first and the town's own name follows in brackets. If the two
    // differ only in case, or nothing was asked, the town's name stands alone.
    EXPECT_EQ(MatchLabel(cologne, "Köln"), "Köln (Cologne), North Rhine-Westphalia, Germany");
    EXPECT_EQ(MatchLabel(cologne, "cologne"), "Cologne, North Rhine-Westphalia, Germany");
    EXPECT_EQ(MatchLabel(cologne, ""), "Cologne, North Rhine-Westphalia, Germany");
    City vienna{"Vienna", "Vienna", "Austria", "AT", "Europe/Vienna", 48.2, 16.4, 1691468};
    // A region that repeats the town's name is left out.
    EXPECT_EQ(MatchLabel(vienna, "Wien"), "Wien (Vienna), Austria");
    EXPECT_EQ(PeopleText(vienna), "1,691,468 people");
    // The flag alone decides the text; the population is still set and no longer shown.
    vienna.Own = true;
    EXPECT_EQ(PeopleText(vienna), "a place of your own");
}

TEST(PlaceQuery, APlaceOfTheUsersOwn) {
    // The blanks around the name are trimmed, and the zone is found whatever its case and stored
    // in the database's spelling.
    const Result<CityRecord> own =
        OwnPlace(" Braunau am Inn ", "Upper Austria", "", {48.2566, 13.0343}, "europe/vienna");
    ASSERT_TRUE(own) << own.Reason();
    EXPECT_EQ(own->Shown.Name, "Braunau am Inn");
    EXPECT_EQ(own->Shown.Zone, "Europe/Vienna");
    EXPECT_TRUE(own->Shown.Own);
    // Each row has one fault and is otherwise valid, so the reason can only come from that fault.
    // The first name is nothing but blanks and counts as empty once trimmed.
    struct Case {
        const char* name;
        GeoPoint point;
        const char* zone;
        const char* reason;
    } const cases[] = {
        {"  ", {0, 0}, "UTC", "a place needs a name"},
        {"Tab\there",
         {0, 0},
         "UTC",
         "a place's name, region or country holds no tabs or line breaks"},
        {"North", {91, 0}, "UTC", "the place lies beyond the poles or the date line"},
        {"Town", {0, 0}, "Europe/Nowhere", "no time zone is called Europe/Nowhere"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OwnPlace(c.name, "", "", c.point, c.zone).Reason(), c.reason) << c.name;
    }
    // A name of 201 letters is refused for its length; the wording of the reason is left open
    // here.
    EXPECT_FALSE(OwnPlace(std::string(201, 'a'), "", "", {0, 0}, "UTC"));
}

}  // namespace
}  // namespace zv
