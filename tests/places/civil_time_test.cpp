// Civil time over the system's tzdata: what a local clock time meant in a zone, names, and
// the system's own zone.

#include "places/civil_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace zv {
namespace {

TimeZone Zone(const char* name) {
    Result<TimeZone> zone = TimeZone::Load(name);
    EXPECT_TRUE(zone) << name << ": " << (zone ? "" : zone.Reason());
    return *zone;
}

// The three kinds of a local time, with the readings and the jump that tell them apart.
TEST(CivilTime, LocalTimesThatCameOnceTwiceOrNever) {
    const TimeZone paris = Zone("Europe/Paris");

    const LocalTimeLookup once = paris.Lookup({2026, 7, 1, 12, 0});
    EXPECT_EQ(once.Kind, LocalTimeKind::Once);
    EXPECT_EQ(once.First, (ZoneReading{7200, "CEST", true}));
    EXPECT_EQ(once.Second, once.First);

    const LocalTimeLookup twice = paris.Lookup({2026, 10, 25, 2, 30});
    EXPECT_EQ(twice.Kind, LocalTimeKind::Twice);
    EXPECT_EQ(twice.First, (ZoneReading{7200, "CEST", true}));
    EXPECT_EQ(twice.Second, (ZoneReading{3600, "CET", false}));

    const LocalTimeLookup never = paris.Lookup({2026, 3, 29, 2, 30});
    EXPECT_EQ(never.Kind, LocalTimeKind::Never);
    EXPECT_EQ(never.First.OffsetSeconds, 3600);
    EXPECT_EQ(never.Second.OffsetSeconds, 7200);
    EXPECT_EQ(never.JumpFrom, (CivilTime{{2026, 3, 29, 2, 0}, 0}));
    EXPECT_EQ(never.JumpTo, (CivilTime{{2026, 3, 29, 3, 0}, 0}));

    // The edges of a jump: the minute before it came, its first minute did not.
    EXPECT_EQ(paris.Lookup({2026, 3, 29, 1, 59}).Kind, LocalTimeKind::Once);
    EXPECT_EQ(paris.Lookup({2026, 3, 29, 2, 0}).Kind, LocalTimeKind::Never);
    EXPECT_EQ(paris.Lookup({2026, 3, 29, 3, 0}).Kind, LocalTimeKind::Once);
    EXPECT_EQ(paris.Lookup({2026, 10, 25, 1, 59}).Kind, LocalTimeKind::Once);
    EXPECT_EQ(paris.Lookup({2026, 10, 25, 2, 0}).Kind, LocalTimeKind::Twice);
    EXPECT_EQ(paris.Lookup({2026, 10, 25, 3, 0}).Kind, LocalTimeKind::Once);

    // Amsterdam's clocks moved from +0:19:32 to +0:20 in 1937: a jump of 28 seconds.
    const LocalTimeLookup seconds = Zone("Europe/Amsterdam").Lookup({1937, 7, 1, 0, 0});
    EXPECT_EQ(seconds.Kind, LocalTimeKind::Never);
    EXPECT_EQ(seconds.JumpTo, (CivilTime{{1937, 7, 1, 0, 0}, 28}));
}

// From the first to the last minute of the calendar, in local mean time before a zone's
// first rule and in its last rule after tzdata's last year.
// Before a zone's standard time a place kept its own mean time, not the zone's city's: the
// longitude / 15 to the second, on the side of the date line the zone's own was on.
TEST(CivilTime, APlaceKeepsItsOwnMeanTime) {
    struct Case {
        const char* zone;
        double longitude;
        DateTime local;
        std::int32_t city;   // tzdata's, the zone's main city's
        std::int32_t place;  // the place's
    } const cases[] = {
        {"Europe/Berlin", 9.99155, {1879, 3, 14, 11, 30}, 3208, 2398},   // Ulm
        {"Asia/Kolkata", 69.60929, {1869, 1, 1, 12, 0}, 21200, 16706},   // Porbandar, HMT
        {"Asia/Kolkata", 80.27847, {1890, 1, 1, 12, 0}, 19270, 19267},   // Chennai, MMT
        {"Asia/Manila", 120.9822, {1800, 1, 1, 12, 0}, -57368, -57364},  // across the date line
        {"Asia/Manila", 120.9822, {1870, 1, 1, 12, 0}, 29032, 29036},    // and back
        {"America/Chicago", -92.10658, {1880, 6, 1, 12, 0}, -21036, -22106},  // Duluth
        {"Europe/Paris", 7.75, {1990, 3, 21, 12, 0}, 3600, 3600},             // standard time
        {"Europe/Paris", 7.75, {1900, 1, 1, 12, 0}, 561, 561},                // Paris Mean Time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const TimeZone zone = Zone(c.zone);
        EXPECT_EQ(zone.Lookup(c.local).First.OffsetSeconds, c.city);
        const LocalTimeLookup lookup = zone.LookupAtPlace(c.local, c.longitude);
        EXPECT_EQ(lookup.Kind, LocalTimeKind::Once);
        EXPECT_EQ(lookup.First.OffsetSeconds, c.place);
        EXPECT_EQ(lookup.First.LocalMeanTime, c.place != c.city);
        const UniversalSeconds moment = UniversalOf(c.local, c.place);
        EXPECT_EQ(zone.ReadingAtPlace(moment, c.longitude), lookup.First);
    }
    EXPECT_EQ(LocalMeanOffset(-180, -3600), -43200);
    EXPECT_EQ(LocalMeanOffset(-180, 3600), 43200);  // the nearer side of the date line
    EXPECT_EQ(LocalMeanOffset(179.99, -43000), 43198 - 86400);
    EXPECT_EQ(LocalMeanOffset(std::nan(""), 3600), 3600);
}

// Where the place's mean time gave way to the zone's standard time, its clock jumped by its
// own amount: Ulm's forward by 20 minutes in 1893, Strasbourg's back by 21 in 1891.
TEST(CivilTime, APlacesOwnJumpToStandardTime) {
    const TimeZone berlin = Zone("Europe/Berlin");
    const LocalTimeLookup skipped = berlin.LookupAtPlace({1893, 3, 31, 23, 50}, 9.99155);
    EXPECT_EQ(skipped.Kind, LocalTimeKind::Never);
    EXPECT_EQ(skipped.JumpFrom, (CivilTime{{1893, 3, 31, 23, 46}, 30}));
    EXPECT_EQ(skipped.JumpTo, (CivilTime{{1893, 4, 1, 0, 6}, 32}));
    EXPECT_EQ(berlin.Lookup({1893, 3, 31, 23, 50}).Kind, LocalTimeKind::Once);  // Berlin's

    const TimeZone paris = Zone("Europe/Paris");
    const LocalTimeLookup twice = paris.LookupAtPlace({1891, 3, 16, 0, 15}, 7.75);
    EXPECT_EQ(twice.Kind, LocalTimeKind::Twice);
    EXPECT_EQ(twice.First, (ZoneReading{1860, "LMT", false, true}));
    EXPECT_EQ(twice.Second, (ZoneReading{561, "PMT", false, false}));
}

// A zone's history from its first period on, and the facts about the database.
TEST(CivilTime, HistoryVersionAndCity) {
    const std::vector<TimeZone::Period> paris = Zone("Europe/Paris").History(-1600000000);
    ASSERT_GE(paris.size(), 4u);
    EXPECT_TRUE(paris[0].FromStart);
    EXPECT_EQ(paris[0].Reading, (ZoneReading{561, "LMT", false}));
    EXPECT_EQ(paris[1].From, -2486592561);  // 1891-03-15 23:50:39 UT
    EXPECT_EQ(paris[1].Reading, (ZoneReading{561, "PMT", false}));
    EXPECT_EQ(paris[2].Reading, (ZoneReading{0, "WET", false}));
    EXPECT_EQ(paris[3].Reading, (ZoneReading{3600, "WEST", true}));
    EXPECT_LT(paris.back().From, -1600000000);
    EXPECT_EQ(Zone("Etc/UTC").History(0).size(), 1u);

    const std::string& version = TzdataVersion();
    EXPECT_GE(version.size(), 5u);
    EXPECT_TRUE(version.rfind("20", 0) == 0) << version;
    EXPECT_EQ(ZoneCityName("America/Chicago"), "Chicago");
    EXPECT_EQ(ZoneCityName("America/Argentina/Buenos_Aires"), "Buenos Aires");
    EXPECT_EQ(ZoneCityName("UTC"), "");
    EXPECT_EQ(ZoneCityName("Etc/GMT+5"), "");
}

TEST(CivilTime, YearsOneTo9999) {
    const TimeZone paris = Zone("Europe/Paris");
    const TimeZone newYork = Zone("America/New_York");
    EXPECT_EQ(paris.Lookup({1, 1, 1, 0, 0}).First, (ZoneReading{561, "LMT", false}));
    EXPECT_EQ(newYork.Lookup({1, 1, 1, 0, 0}).First.OffsetSeconds, -17762);
    EXPECT_EQ(paris.Lookup({9999, 12, 31, 23, 59}).First, (ZoneReading{3600, "CET", false}));
    EXPECT_EQ(paris.Lookup({9999, 7, 1, 12, 0}).First, (ZoneReading{7200, "CEST", true}));

    for (const DateTime local : {DateTime{1, 1, 1, 0, 0}, DateTime{9999, 12, 31, 23, 59},
                                 DateTime{1970, 1, 1, 0, 0}, DateTime{2000, 2, 29, 13, 7}}) {
        const UniversalSeconds moment = UniversalOf(local, 561);
        EXPECT_EQ(CivilTimeOf(moment, 561), (CivilTime{local, 0})) << FormatDateText(local);
        EXPECT_EQ(paris.ReadingAt(UniversalOf(local, 0)).Abbreviation.empty(), false);
    }
    EXPECT_EQ(UniversalOf({1970, 1, 1, 1, 0}, 3600), 0);
    EXPECT_EQ(CivilTimeOf(-1, 0), (CivilTime{{1969, 12, 31, 23, 59}, 59}));
}

TEST(CivilTime, NamesAreTzdatasAndNothingElse) {
    EXPECT_EQ(Zone("europe/paris").Name(), "Europe/Paris");
    EXPECT_EQ(Zone("UTC").Name(), "UTC");
    EXPECT_EQ(Zone("US/Eastern").Name(), "US/Eastern");  // a link
    for (const char* name :
         {"Europe/Pari", "", "../../etc/passwd", "/etc/localtime", "right/Europe/Paris",
          "Europe/../Europe/Paris", "Europe/Paris\n", "tzdata.zi", "zone.tab"}) {
        const Result<TimeZone> zone = TimeZone::Load(name);
        EXPECT_FALSE(zone) << name;
        if (!zone) {
            EXPECT_EQ(zone.Reason().rfind("no time zone is called ", 0), 0u) << zone.Reason();
        }
    }
    const std::vector<std::string>& names = KnownZoneNames();
    EXPECT_GT(names.size(), 400u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "Asia/Kathmandu"));

    const std::vector<std::string> near = ZoneNamesNear("Europe/Pari", 3);
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(near.front(), "Europe/Paris");
    EXPECT_EQ(ZoneNamesNear("Kathmando", 1), std::vector<std::string>{"Asia/Kathmandu"});
    EXPECT_TRUE(ZoneNamesNear("qqqqqqqqqqqqqq", 3).empty());
}

// A name is offered when it lies within a third of the query's length (at least 2), whole or
// by its city (one more): at that bound it is still offered, one past it no longer, whether
// the query is shorter or longer than the name.
TEST(CivilTime, NearestZoneNamesAtTheirBound) {
    const struct {
        const char* query;
        bool offered;
    } cases[] = {
        {"Kathmand", true},                 // the city, 1 + 1 = 2 of 2
        {"Kathmanduxxx", true},             // the city, 3 + 1 = 4 of 4
        {"Kathmanduxxxx", false},           // the city, 4 + 1 = 5 of 4
        {"Asia/Kathmanduxxxxxxx", true},    // the whole name, 7 of 7
        {"Asia/Kathmanduxxxxxxxx", false},  // 8 of 7
    };
    for (const auto& c : cases) {
        const std::vector<std::string> near = ZoneNamesNear(c.query, 1);
        EXPECT_EQ(near, c.offered ? std::vector<std::string>{"Asia/Kathmandu"}
                                  : std::vector<std::string>{})
            << c.query;
    }
}

// The system's zone from TZ; a TZ that holds a rule names none.
TEST(CivilTime, SystemZoneFromTz) {
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> before =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    struct Case {
        const char* tz;
        const char* name;
    } const cases[] = {
        {"Asia/Kolkata", "Asia/Kolkata"},
        {":Europe/Paris", "Europe/Paris"},
        {"/usr/share/zoneinfo/America/New_York", "America/New_York"},
        {"", "UTC"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", ""},
        {"Nowhere/Land", ""},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(SystemZoneName(), c.name) << c.tz;
    }
    if (before) {
        setenv("TZ", before->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
}

}  // namespace
}  // namespace zv
