// Civil time over the system's tzdata: what a local clock time meant in a zone, names, and
// the system's own zone.

#include "places/civil_time.h"

#include <gtest/gtest.h>

#include <algorithm>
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
