#include "cli/options.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

const DateTime kNow{2026, 12, 22, 17, 25};

TEST(CliOptions, DefaultsAreTheWindowsStartUp) {
    const CliParse p = ParseCliOptions({}, kNow);
    ASSERT_TRUE(p.Options) << p.Error;
    const ChartInput in = ChartInputOf(*p.Options);
    EXPECT_EQ(in.Day, 22);
    EXPECT_EQ(in.Month, 12);
    EXPECT_EQ(in.Year, 2026);
    EXPECT_DOUBLE_EQ(in.ClockHours, 17 + 25 / 60.0);
    EXPECT_EQ(in.OffsetSeconds, 3600);
    EXPECT_DOUBLE_EQ(in.LongitudeDegrees, 2 + 40 / 60.0);
    EXPECT_DOUBLE_EQ(in.LatitudeDegrees, 51 + 5 / 60.0);
}

TEST(CliOptions, ValuesInBothSpellings) {
    const CliParse p = ParseCliOptions({"--date", "21/03/1990", "--time=9.05", "--zone", "-5",
                                        "--lon", "-73.59", "--lat=40.43", "--json", "--png",
                                        "out.png", "--houses", "--seed", "42", "--fixed-zodiac"},
                                       kNow);
    ASSERT_TRUE(p.Options) << p.Error;
    const CliOptions& o = *p.Options;
    EXPECT_EQ(o.Moment, (DateTime{1990, 3, 21, 9, 5}));
    EXPECT_EQ(o.ZoneHours, -5);
    EXPECT_EQ(o.Longitude, -73.59f);
    EXPECT_EQ(o.Latitude, 40.43f);
    EXPECT_TRUE(o.Json && o.Houses && o.FixedZodiac);
    EXPECT_FALSE(o.NoAscMc || o.NoAspects || o.CommonRadius);
    EXPECT_EQ(o.PngPath, "out.png");
    EXPECT_EQ(o.Seed, 42u);
}

TEST(CliOptions, BadInputIsNamedWithItsReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } const cases[] = {
        {{"--time", "25.00"}, "--time 25.00: hour 25 does not exist (0 to 23)"},
        {{"--time", "12.5"}, "--time 12.5: not a time of the form hh.mm"},
        {{"--time", ""}, "--time \"\": not a time of the form hh.mm"},
        {{"--date", "21/13/1990"}, "--date 21/13/1990: month 13 does not exist"},
        {{"--date", "31/02/1990"}, "--date 31/02/1990: day 31 does not exist in February 1990"},
        {{"--date", "1/1/10000"}, "--date 1/1/10000: not a date and time of the form dd/mm/yyyy hh.nn"},
        {{"--date", "21/03/1990 12.00"}, "--date 21/03/1990 12.00: give the time with --time"},
        {{"--lon", "2.4x"}, "--lon 2.4x: not a number"},
        {{"--lon", "1e2"}, "--lon 1e2: not a number"},
        {{"--lon", "nan"}, "--lon nan: not a number"},
        {{"--lon", "181"}, "--lon 181: outside -180 to 180"},
        {{"--lat", "-90.5"}, "--lat -90.5: outside -90 to 90"},
        {{"--zone", "5.5"}, "--zone 5.5: the time zone is a whole number of hours"},
        {{"--zone", "15"}, "--zone 15: outside -14 to 14 hours"},
        {{"--zone", "99999999999999999999"}, "--zone 99999999999999999999: outside -14 to 14 hours"},
        {{"--seed", "-1"}, "--seed -1: not a whole number from 0 to 4294967295"},
        {{"--frobnicate"}, "unknown option --frobnicate (see --help)"},
        {{"chart"}, "unexpected argument chart (see --help)"},
        {{"--date"}, "--date needs a value"},
        {{"--json=yes"}, "--json takes no value"},
        {{"--houses"}, "--houses only applies with --png FILE"},
        {{"--png", ""}, "--png needs a file name"},
    };
    for (const Case& c : cases) {
        const CliParse p = ParseCliOptions(c.args, kNow);
        EXPECT_FALSE(p.Options) << c.error;
        EXPECT_EQ(p.Error, c.error);
    }
}

}  // namespace
}  // namespace zv
