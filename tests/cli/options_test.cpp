#include "cli/options.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

const LocalClock kNow{DateTime{2026, 12, 22, 17, 25}, -5 * 3600};

TEST(CliOptions, DefaultsAreTheWindowsStartUp) {
    const Result<CliOptions> p = ParseCliOptions({}, kNow);
    ASSERT_TRUE(p) << p.Reason();
    const ChartDocument& d = p->Document;
    EXPECT_EQ(d.Local, (DateTime{2026, 12, 22, 17, 25}));
    EXPECT_EQ(d.OffsetSeconds, -5 * 3600);  // the system's zone now
    EXPECT_DOUBLE_EQ(d.LongitudeDegrees, 2 + 40 / 60.0);
    EXPECT_DOUBLE_EQ(d.LatitudeDegrees, 51 + 5 / 60.0);
    EXPECT_EQ(d.Options, DisplayOptions{});
    EXPECT_EQ(d.Ephemeris, EphemerisChoice::Model);
    EXPECT_FALSE(p->Json || p->Help || p->Version || p->Seed);
}

TEST(CliOptions, ValuesInBothSpellings) {
    const Result<CliOptions> p = ParseCliOptions(
        {"--date", "21/03/1990", "--time=9.05", "--zone", "-3.30", "--lon", "-73.59", "--lat=40.43",
         "--json", "--png", "out.png", "--houses", "--seed", "42", "--fixed-zodiac",
         "--ephemeris", "precise"},
        kNow);
    ASSERT_TRUE(p) << p.Reason();
    const CliOptions& o = *p;
    EXPECT_EQ(o.Document.Local, (DateTime{1990, 3, 21, 9, 5}));
    EXPECT_EQ(o.Document.OffsetSeconds, -(3 * 3600 + 30 * 60));
    EXPECT_DOUBLE_EQ(o.Document.LongitudeDegrees, -(73 + 59 / 60.0));
    EXPECT_DOUBLE_EQ(o.Document.LatitudeDegrees, 40 + 43 / 60.0);
    EXPECT_TRUE(o.Json && o.Document.Options.Houses && o.Document.Options.FixedZodiac);
    EXPECT_TRUE(o.Document.Options.AscMc && o.Document.Options.Aspects &&
                o.Document.Options.VariantRadii);
    EXPECT_EQ(o.PngPath, "out.png");
    EXPECT_EQ(o.Seed, 42u);
    EXPECT_EQ(o.Document.Ephemeris, EphemerisChoice::Precise);
    EXPECT_EQ(ParseCliOptions({"--ephemeris=model"}, kNow)->Document.Ephemeris,
              EphemerisChoice::Model);

    const Result<CliOptions> off =
        ParseCliOptions({"--png", "a.png", "--no-ascmc", "--no-aspects", "--common-radius"}, kNow);
    ASSERT_TRUE(off) << off.Reason();
    EXPECT_FALSE(off->Document.Options.AscMc || off->Document.Options.Aspects ||
                 off->Document.Options.VariantRadii);
}

TEST(CliOptions, BadInputIsNamedWithItsReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } const cases[] = {
        {{"--time", "25.00"}, "--time 25.00: hour 25 does not exist (0 to 23)"},
        {{"--time", "12.5"}, "--time 12.5: not a time of the form hh.mm"},
        {{"--time", ""}, "--time \"\": not a time of the form hh.mm"},
        {{"--time", " "}, "--time  : not a time of the form hh.mm"},
        {{"--time", "\t"}, "--time \\x09: not a time of the form hh.mm"},
        {{"--time", " 9.05"}, "--time  9.05: not a time of the form hh.mm"},
        {{"--date", "21/13/1990"}, "--date 21/13/1990: month 13 does not exist"},
        {{"--date", "31/02/1990"}, "--date 31/02/1990: day 31 does not exist in February 1990"},
        {{"--date", "1/1/10000"}, "--date 1/1/10000: not a date and time of the form dd/mm/yyyy hh.nn"},
        {{"--date", "21/03/1990 12.00"}, "--date 21/03/1990 12.00: give the time with --time"},
        {{"--lon", "2.4x"}, "--lon 2.4x: not a number"},
        {{"--lon", "1e2"}, "--lon 1e2: not a number"},
        {{"--lon", "nan"}, "--lon nan: not a number"},
        {{"--lon", "181"}, "--lon 181: 181 lies beyond 180 degrees east or west"},
        {{"--lon", "179.99"}, "--lon 179.99: minute 99 does not exist in degrees.minutes (0 to 59)"},
        {{"--lon", "2.60"}, "--lon 2.60: minute 60 does not exist in degrees.minutes (0 to 59)"},
        {{"--lat", "-90.5"}, "--lat -90.5: -90.5 lies beyond 90 degrees north or south"},
        {{"--lat", "89.75"}, "--lat 89.75: minute 75 does not exist in degrees.minutes (0 to 59)"},
        {{"--lat", "-90.01"}, "--lat -90.01: -90.01 lies beyond 90 degrees north or south"},
        {{"--zone", "5.60"}, "--zone 5.60: minute 60 does not exist in hours.minutes (0 to 59)"},
        {{"--zone", "15"}, "--zone 15: 15 is not a time zone (-14.00 to +14.00)"},
        {{"--zone", "-14.01"}, "--zone -14.01: -14.01 is not a time zone (-14.00 to +14.00)"},
        {{"--zone", "99999999999999999999"}, "--zone 99999999999999999999: 100000000000000000000 is not a time zone (-14.00 to +14.00)"},
        {{"--seed", "-1"}, "--seed -1: not a whole number from 0 to 4294967295"},
        {{"--ephemeris", "Precise"}, "--ephemeris Precise: not model or precise"},
        {{"--ephemeris", ""}, "--ephemeris \"\": not model or precise"},
        {{"--ephemeris"}, "--ephemeris needs a value"},
        {{"--frobnicate"}, "unknown option --frobnicate (see --help)"},
        {{"chart"}, "unexpected argument chart (see --help)"},
        {{"--date"}, "--date needs a value"},
        {{"--json=yes"}, "--json takes no value"},
        {{"--houses"}, "--houses only applies with --png, --animate or --save FILE"},
        {{"--png", ""}, "--png needs a file name"},
        {{"--png", "same.png", "--sheet", "./same.png"},
         "--png and --sheet name the same file same.png; give each its own"},
    };
    for (const Case& c : cases) {
        const Result<CliOptions> p = ParseCliOptions(c.args, kNow);
        ASSERT_FALSE(p) << c.error;
        EXPECT_EQ(p.Reason(), c.error);
    }
}

}  // namespace
}  // namespace zv
