// The texts of the window's boxes and of the companion's options, read by the same rules:
// the window takes a text's leading number, the companion only a text that is wholly one,
// and both refuse the same values for the same reasons.

#include "chart/texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace zv {
namespace {

enum class Box { Longitude, Latitude, Zone };

struct Verdict {
    std::optional<double> Value;  // decimal degrees, or offset seconds; empty: refused
    std::string Text;             // the note of an accepted text, or the reason of a refusal
};

Verdict ReadBox(Box box, const std::string& text, Reading how) {
    if (box == Box::Zone) {
        const auto read = ReadZoneText(text, how);
        if (!read) return {std::nullopt, read.Reason()};
        return {read->Value, read->Note};
    }
    const auto read =
        box == Box::Longitude ? ReadLongitudeText(text, how) : ReadLatitudeText(text, how);
    if (!read) return {std::nullopt, read.Reason()};
    return {read->Value, read->Note};
}

constexpr double Deg(int degrees, int minutes) {
    return degrees < 0 ? degrees - minutes / 60.0 : degrees + minutes / 60.0;
}

TEST(BoxTexts, BothReadingsShareTheirRulesAndReasons) {
    const std::string huge(400, '9');  // beyond the range of a double
    const std::optional<double> refused;
    struct Case {
        Box box;
        std::string text;
        Verdict window;     // Reading::Leading
        Verdict companion;  // Reading::Whole
    };
    const Case cases[] = {
        // Places in degrees.minutes.
        {Box::Longitude, " 2.4", {Deg(2, 40), ""}, {refused, "not a number"}},
        {Box::Longitude, "2.40", {Deg(2, 40), ""}, {Deg(2, 40), ""}},
        {Box::Longitude, "120.30", {Deg(120, 30), ""}, {Deg(120, 30), ""}},
        {Box::Longitude, "-0.30", {-0.5, ""}, {-0.5, ""}},
        {Box::Longitude, "-180", {-180, ""}, {-180, ""}},
        {Box::Longitude,
         "180.01",
         {refused, "180.01 lies beyond 180 degrees east or west"},
         {refused, "180.01 lies beyond 180 degrees east or west"}},
        {Box::Longitude,
         "179.99",
         {refused, "minute 99 does not exist in degrees.minutes (0 to 59)"},
         {refused, "minute 99 does not exist in degrees.minutes (0 to 59)"}},
        {Box::Longitude,
         "2.60",
         {refused, "minute 60 does not exist in degrees.minutes (0 to 59)"},
         {refused, "minute 60 does not exist in degrees.minutes (0 to 59)"}},
        {Box::Longitude, "2.59", {Deg(2, 59), ""}, {Deg(2, 59), ""}},
        {Box::Longitude, "2.405", {Deg(2, 41), ""}, {Deg(2, 41), ""}},  // a tenth, half up
        {Box::Latitude,
         "89.75",
         {refused, "minute 75 does not exist in degrees.minutes (0 to 59)"},
         {refused, "minute 75 does not exist in degrees.minutes (0 to 59)"}},
        {Box::Latitude, "90", {90, ""}, {90, ""}},
        {Box::Latitude,
         "-90.01",
         {refused, "-90.01 lies beyond 90 degrees north or south"},
         {refused, "-90.01 lies beyond 90 degrees north or south"}},
        {Box::Latitude, "51,05", {51, "read as 51"}, {refused, "not a number"}},
        {Box::Latitude, "abc", {0, "read as 0"}, {refused, "not a number"}},
        {Box::Latitude, "", {0, "read as 0"}, {refused, "not a number"}},
        {Box::Latitude, "1e5", {1, "read as 1"}, {refused, "not a number"}},
        {Box::Latitude,
         huge,
         {refused, "the number is too large"},
         {refused, "the number is too large"}},
        // Zones in hours.minutes, as offsets in seconds.
        {Box::Zone, "1", {3600, ""}, {3600, ""}},
        {Box::Zone, "5.30", {5.5 * 3600, ""}, {5.5 * 3600, ""}},
        {Box::Zone, "-3.30", {-3.5 * 3600, ""}, {-3.5 * 3600, ""}},
        {Box::Zone, "5.45", {(5 * 60 + 45) * 60, ""}, {(5 * 60 + 45) * 60, ""}},
        {Box::Zone, "12.45", {(12 * 60 + 45) * 60, ""}, {(12 * 60 + 45) * 60, ""}},
        {Box::Zone, "5.5", {(5 * 60 + 50) * 60, ""}, {(5 * 60 + 50) * 60, ""}},  // 5:50
        {Box::Zone, "-14", {-14 * 3600, ""}, {-14 * 3600, ""}},
        {Box::Zone,
         "14.01",
         {refused, "14.01 is not a time zone (-14.00 to +14.00)"},
         {refused, "14.01 is not a time zone (-14.00 to +14.00)"}},
        {Box::Zone,
         "5.60",
         {refused, "minute 60 does not exist in hours.minutes (0 to 59)"},
         {refused, "minute 60 does not exist in hours.minutes (0 to 59)"}},
        {Box::Zone, "x3", {0, "read as 0"}, {refused, "not a number"}},
        {Box::Zone,
         huge,
         {refused, "the number is too large"},
         {refused, "the number is too large"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text.substr(0, 20) << "\"");
        for (const auto& [how, expected] :
             {std::pair{Reading::Leading, c.window}, std::pair{Reading::Whole, c.companion}}) {
            SCOPED_TRACE(how == Reading::Leading ? "window" : "companion");
            const Verdict got = ReadBox(c.box, c.text, how);
            ASSERT_EQ(got.Value.has_value(), expected.Value.has_value()) << got.Text;
            if (expected.Value) {
                EXPECT_NEAR(*got.Value, *expected.Value, 1e-12);
            }
            EXPECT_EQ(got.Text, expected.Text);
        }
    }
}

TEST(BoxTexts, ValuesWrittenBackReadAsThemselves) {
    struct Case {
        double degrees;
        const char* text;
    } const places[] = {{Deg(2, 40), " 2.4"},
                        {Deg(51, 5), " 51.05"},
                        {Deg(-33, 52), "-33.52"},
                        {Deg(-179, 59), "-179.59"},
                        {Deg(-89, 59), "-89.59"},
                        {0, " 0"},
                        {Deg(8, 33) + 1 / 7200.0, " 8.33"}};  // half a minute and less rounds away
    for (const Case& c : places) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlaceText(c.degrees), c.text);
        const auto back = ReadLongitudeText(c.text, Reading::Leading);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->Value, c.degrees, 1 / 120.0);
    }
    struct Zone {
        std::int32_t seconds;
        const char* text;
        const char* label;
    } const zones[] = {{3600, "1", "+1:00"},       {0, "0", "+0:00"},
                       {-5 * 3600, "-5", "-5:00"}, {19800, "5.30", "+5:30"},
                       {-12600, "-3.30", "-3:30"}, {20700, "5.45", "+5:45"},
                       {561, "0.09", "+0:09:21"},  {-14 * 3600, "-14", "-14:00"}};
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.text);
        EXPECT_EQ(ZoneText(z.seconds), z.text);
        EXPECT_EQ(OffsetLabel(z.seconds), z.label);
        const auto back = ReadZoneText(z.text, Reading::Whole);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Value, z.seconds / 60 * 60);
    }
}

// The zone box and --tz: a text that starts with a letter names a zone; a number is a fixed
// offset again.
TEST(ZoneTexts, NamesOrFixedOffsets) {
    struct Case {
        const char* text;
        Reading how;
        const char* name;     // the zone named; "" a fixed offset
        std::int32_t offset;  // the fixed offset
        const char* refusal;  // the start of the reason; "" accepted
    } const cases[] = {
        {"Europe/Paris", Reading::Whole, "Europe/Paris", 0, ""},
        {" europe/paris ", Reading::Leading, "Europe/Paris", 0, ""},
        {"UTC", Reading::Leading, "UTC", 0, ""},
        {"5.45", Reading::Leading, "", 20700, ""},
        {"-3.30", Reading::Whole, "", -12600, ""},
        {"", Reading::Leading, "", 0, ""},
        {"Europe/Pari", Reading::Leading, "", 0,
         "no time zone is called Europe/Pari (nearest: Europe/Paris"},
        {"x3", Reading::Leading, "", 0, "no time zone is called x3"},
        {"../../etc/passwd", Reading::Leading, "", 0, ""},  // no letter first: its leading number
        {"Europe/../../etc/passwd", Reading::Leading, "", 0,
         "no time zone is called Europe/../../etc/passwd"},
        {"15", Reading::Leading, "", 0, "15 is not a time zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<ZoneEntry> read = ReadZoneEntry(c.text, c.how);
        if (*c.refusal) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.Reason().rfind(c.refusal, 0), 0u) << read.Reason();
            continue;
        }
        ASSERT_TRUE(read) << read.Reason();
        EXPECT_EQ(read->Name, c.name);
        EXPECT_EQ(read->OffsetSeconds, c.offset);
    }
    EXPECT_EQ(ReadZoneName("asia/kathmandu"), std::string("Asia/Kathmandu"));
    EXPECT_FALSE(ReadZoneName("5.45"));

    // A box that still shows the offset written for a named zone keeps the zone.
    EXPECT_TRUE(ZoneBoxShows(" 2 ", "Europe/Paris", 7200));
    EXPECT_FALSE(ZoneBoxShows("2", "", 7200));
    EXPECT_FALSE(ZoneBoxShows("3", "Europe/Paris", 7200));
    EXPECT_TRUE(PlaceBoxShows(" 47.22", 47.36667));
    EXPECT_FALSE(PlaceBoxShows(" 47.23", 47.36667));
}

}  // namespace
}  // namespace zv
