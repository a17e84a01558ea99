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

// Chooses the reader that ReadBox calls, so that one table can hold rows for all three boxes.
enum class Box { Longitude, Latitude, Zone };

// One shape for what the three readers return, so that accepted and refused texts are compared in
// the same way.
struct Verdict {
    std::optional<double> Value;  // decimal degrees, or offset seconds; empty: refused
    std::string Text;             // the note of an accepted text, or the reason of a refusal
};

// Turns a reader's result into a Verdict: a refusal becomes an empty value with its reason, an
// accepted text its value with its note. The value is read only after the check, as a refused
// result holds none.
Verdict ReadBox(Box box, const std::string& text, Reading how) {
    if (box == Box::Zone) {
        const auto read = ReadZoneText(text, how);
        if (!read) return {std::nullopt, read.Reason()};
        return {read->Value, read->Note};
    }
    // The conditional needs one common type from both calls, which the two degree readers share;
    // the zone has its own branch above.
    const auto read =
        box == Box::Longitude ? ReadLongitudeText(text, how) : ReadLatitudeText(text, how);
    if (!read) return {std::nullopt, read.Reason()};
    return {read->Value, read->Note};
}

// The sign is taken from the degrees, so Deg(-33, 52) is -33.8667. Zero carries no sign: for a
// place just west or south of zero the minutes must be negative, as in Deg(0, -7), which is
// -0.1167.
constexpr double Deg(int degrees, int minutes) {
    return degrees < 0 ? degrees - minutes / 60.0 : degrees + minutes / 60.0;
}

// Each row is read twice, once in each reading, and both the value and the text must match. Most
// rows expect the same verdict from both, which is what keeps the window and the companion in
// step.
TEST(BoxTexts, BothReadingsShareTheirRulesAndReasons) {
    // Refused for its length alone, with "too long" as the reason. The rows with 20 nines are
    // short enough to pass that check and get "the number is too large" instead.
    const std::string huge(400, '9');  // beyond the range of a double
    const std::optional<double> refused;
    const std::string notLatitude =
        "not a latitude (51.30, 33.52S, 51\u00B030\u2032N, 51 30 N, 51N30 or 51.5074\u00B0)";
    const std::string notLongitude =
        "not a longitude (2.20, 0.07W, 151.13E, 2\u00B020\u2032E, "
        "0 7 W, 0W07 or -0.1278\u00B0)";
    const std::string notZone = "not a time zone (5.30, 5:30, +5:30, -3:30, UTC+5:30 or +0530)";
    // Only two rows spell out a companion verdict of their own, " 2.4" and the one of two blanks:
    // Reading::Leading passes over outer blanks, while Reading::Whole refuses them.
    struct Case {
        Box box;
        std::string text;
        Verdict window;     // Reading::Leading
        Verdict companion;  // Reading::Whole; when left out, as the window
    };
    // Writes one verdict into both fields, so a row can't expect different results by a slip of
    // typing.
    const auto same = [](Box box, std::string text, Verdict verdict) {
        return Case{box, std::move(text), verdict, verdict};
    };
    // Builds on same with the empty value, so a refused row needs only its text and its reason.
    const auto refusedBoth = [&](Box box, std::string text, std::string reason) {
        return same(box, std::move(text), {refused, std::move(reason)});
    };
    // Decimals are minutes, and a single one counts tens: 2.4 is 2 degrees 40 minutes, and the
    // zone 5.5 is 5:50. A third decimal is a tenth of a minute, so 2.405 is 40.5 minutes and
    // rounds up to 41. Seconds count as well: 51:30:36 is 51.5 plus 36/3600, or 51.51, and 30.6
    // minutes gives the same. In 1e5 the e is a direction, not an exponent, which is why the
    // latitude box answers with the reason about E.
    const Case cases[] = {
        // Degrees.minutes, the program's own notation.
        same(Box::Longitude, "2.40", {Deg(2, 40), ""}),
        same(Box::Longitude, "120.30", {Deg(120, 30), ""}),
        same(Box::Longitude, "-0.30", {-0.5, ""}),
        same(Box::Longitude, "-180", {-180, ""}),
        same(Box::Longitude, "2.405", {Deg(2, 41), ""}),  // a tenth, half up
        same(Box::Longitude, "2.59", {Deg(2, 59), ""}),
        same(Box::Latitude, "90", {90, ""}),
        same(Box::Latitude, "51,05", {Deg(51, 5), ""}),  // a decimal comma
        {Box::Longitude,
         " 2.4",
         {Deg(2, 40), ""},  // as the box writes it
         {refused, "a blank before or after the value does not belong in it"}},
        refusedBoth(Box::Longitude, "180.01", "180.01 lies beyond 180 degrees east or west"),
        refusedBoth(Box::Longitude, "179.99",
                    "minute 99 does not exist in degrees.minutes (0 to 59)"),
        refusedBoth(Box::Longitude, "2.60",
                    "minute 60 does not exist in degrees.minutes (0 to 59)"),
        refusedBoth(Box::Latitude, "-90.01", "-90.01 lies beyond 90 degrees north or south"),
        // Four decimals are decimal degrees pasted from a map, not minutes: a hint, no guess.
        refusedBoth(Box::Latitude, "51.5074",
                    "51.5074 has more decimals than degrees.minutes holds; decimal degrees take "
                    "a degree sign: 51.5074\u00B0"),
        // A direction instead of the sign, where people write it.
        same(Box::Latitude, "51.30N", {Deg(51, 30), ""}),
        same(Box::Latitude, "33.52S", {Deg(-33, 52), ""}),
        same(Box::Latitude, "33.52 s", {Deg(-33, 52), ""}),
        same(Box::Latitude, "S33.52", {Deg(-33, 52), ""}),
        same(Box::Latitude, "33S52", {Deg(-33, 52), ""}),
        same(Box::Longitude, "0.07W", {Deg(0, -7), ""}),
        same(Box::Longitude, "151.13E", {Deg(151, 13), ""}),
        same(Box::Longitude, "0W07", {Deg(0, -7), ""}),
        same(Box::Longitude, "151e13", {Deg(151, 13), ""}),
        refusedBoth(Box::Latitude, "151.13E", "E is a longitude's direction; a latitude is N or S"),
        refusedBoth(Box::Longitude, "33.52S", "S is a latitude's direction; a longitude is E or W"),
        refusedBoth(Box::Latitude, "-33.52S", "a sign and S both: give only one of them"),
        refusedBoth(Box::Latitude, "N33.52S", notLatitude),
        refusedBoth(Box::Latitude, "95N", "95N lies beyond 90 degrees north or south"),
        // Degrees, minutes and seconds.
        same(Box::Latitude, "51\u00B030\u2032N", {Deg(51, 30), ""}),
        same(Box::Latitude, "51\u00B0 30' N", {Deg(51, 30), ""}),
        same(Box::Latitude, "51\u00B030", {Deg(51, 30), ""}),
        same(Box::Latitude, "51 30 N", {Deg(51, 30), ""}),
        same(Box::Latitude, "51 30", {Deg(51, 30), ""}),
        same(Box::Latitude, "-51:30:36", {-(51.5 + 0.01), ""}),
        same(Box::Latitude, "51\u00B030\u203236\u2033N", {51.51, ""}),
        same(Box::Latitude, "51\u00B030'36\"", {51.51, ""}),
        same(Box::Latitude, "51\u00B030.6'", {51.51, ""}),
        same(Box::Longitude, "\u22122\u00B020\u2032", {Deg(-2, 20), ""}),  // a minus sign
        refusedBoth(Box::Latitude, "51\u00B075\u2032", "minute 75 does not exist (0 to 59)"),
        refusedBoth(Box::Latitude, "51 30 60", "second 60 does not exist (0 to 59)"),
        refusedBoth(Box::Latitude, "51.5 30", "51.5 has decimals, and minutes follow it"),
        refusedBoth(Box::Latitude, "51\u2032", notLatitude),  // minutes without degrees
        refusedBoth(Box::Latitude, "51 30 15 10", notLatitude),
        // Decimal degrees, marked by the degree sign.
        same(Box::Latitude, "51.5074\u00B0", {51.5074, ""}),
        same(Box::Latitude, "51.5074\u00B0N", {51.5074, ""}),
        same(Box::Longitude, "-0.1278\u00B0", {-0.1278, ""}),
        same(Box::Longitude, "180\u00B0", {180, ""}),
        refusedBoth(Box::Longitude, "180.5\u00B0",
                    "180.5\u00B0 lies beyond 180 degrees east or west"),
        // Everything else is refused, and says which forms there are.
        refusedBoth(Box::Latitude, "abc", notLatitude),
        refusedBoth(Box::Latitude, "1e5", "E is a longitude's direction; a latitude is N or S"),
        refusedBoth(Box::Latitude, "51.05x", notLatitude),
        refusedBoth(Box::Latitude, "nan", notLatitude),
        refusedBoth(Box::Latitude, "51..05", notLatitude),
        refusedBoth(Box::Latitude, "", "no latitude given"),
        {Box::Latitude,
         "  ",
         {refused, "no latitude given"},
         {refused, "a blank before or after the value does not belong in it"}},
        refusedBoth(Box::Latitude, huge, "too long for a latitude"),
        refusedBoth(Box::Latitude, std::string(20, '9'), "the number is too large"),
        // Zones, as offsets in seconds.
        same(Box::Zone, "1", {3600, ""}),
        same(Box::Zone, "5.30", {5.5 * 3600, ""}),
        same(Box::Zone, "-3.30", {-3.5 * 3600, ""}),
        same(Box::Zone, "5.45", {(5 * 60 + 45) * 60, ""}),
        same(Box::Zone, "12.45", {(12 * 60 + 45) * 60, ""}),
        same(Box::Zone, "5.5", {(5 * 60 + 50) * 60, ""}),  // 5:50
        same(Box::Zone, "5,30", {5.5 * 3600, ""}),
        same(Box::Zone, "-14", {-14 * 3600, ""}),
        same(Box::Zone, "5:30", {5.5 * 3600, ""}),
        same(Box::Zone, "+5:30", {5.5 * 3600, ""}),
        same(Box::Zone, "+10:30", {10.5 * 3600, ""}),
        same(Box::Zone, "-3:30", {-3.5 * 3600, ""}),
        same(Box::Zone, "\u22123:30", {-3.5 * 3600, ""}),
        same(Box::Zone, "+05:45", {(5 * 60 + 45) * 60, ""}),
        same(Box::Zone, "UTC+5:30", {5.5 * 3600, ""}),
        same(Box::Zone, "utc -3", {-3 * 3600, ""}),
        same(Box::Zone, "GMT+1", {3600, ""}),  // east, as people mean it
        same(Box::Zone, "UTC", {0, ""}),
        same(Box::Zone, "+0530", {5.5 * 3600, ""}),
        same(Box::Zone, "UTC-0330", {-3.5 * 3600, ""}),
        refusedBoth(Box::Zone, "14.01", "14.01 is not a time zone (-14.00 to +14.00)"),
        refusedBoth(Box::Zone, "+14:30", "+14:30 is not a time zone (-14.00 to +14.00)"),
        refusedBoth(Box::Zone, "5.60", "minute 60 does not exist in hours.minutes (0 to 59)"),
        refusedBoth(Box::Zone, "5:60", "minute 60 does not exist (0 to 59)"),
        refusedBoth(Box::Zone, "+0575", "minute 75 does not exist (0 to 59)"),
        refusedBoth(Box::Zone, "530", "530 is not a time zone (-14.00 to +14.00)"),
        refusedBoth(Box::Zone, "5:3", notZone),
        refusedBoth(Box::Zone, "5.5:30", notZone),
        refusedBoth(Box::Zone, "UTC5", notZone),
        refusedBoth(Box::Zone, "x3", notZone),
        refusedBoth(Box::Zone, "5h", notZone),
        refusedBoth(Box::Zone, "", "no time zone given"),
        refusedBoth(Box::Zone, huge, "too long for a time zone"),
        refusedBoth(Box::Zone, std::string(20, '9'), "the number is too large"),
    };
    for (const Case& c : cases) {
        // Cut to 20 characters so that the text of 400 nines does not flood the failure message.
        SCOPED_TRACE(testing::Message() << "\"" << c.text.substr(0, 20) << "\"");
        // Pairs each reading with the verdict expected of it, so both go through the same checks
        // below.
        for (const auto& [how, expected] :
             {std::pair{Reading::Leading, c.window}, std::pair{Reading::Whole, c.companion}}) {
            SCOPED_TRACE(how == Reading::Leading ? "window" : "companion");
            const Verdict got = ReadBox(c.box, c.text, how);
            // Must be an ASSERT: the next lines read both values, which is valid only if both are
            // there or both are not. A failure ends the whole test, so later rows are not run.
            ASSERT_EQ(got.Value.has_value(), expected.Value.has_value()) << got.Text;
            if (expected.Value) {
                // Degrees are sums of fractions such as 52/60, so they are compared within a tiny
                // margin instead of exactly.
                EXPECT_NEAR(*got.Value, *expected.Value, 1e-9);
            }
            // Checked for accepted texts too: every one in the table expects an empty note, so a
            // reading that starts to add a remark fails here.
            EXPECT_EQ(got.Text, expected.Text);
        }
    }
}

// Every form the help shows and a refusal lists reads as what it is said to mean, in the
// window and in the companion.
TEST(BoxTexts, EveryFormShownReadsAsItsMeaning) {
    // The list comes from the program itself, so a form added to it is tested without a change
    // here.
    for (const TextForm& form : TextForms()) {
        SCOPED_TRACE(form.Example);
        // Whatever is neither a zone nor a longitude is read as a latitude, so a new TextKind
        // would need a branch of its own here.
        const Box box = form.Kind == TextKind::Zone        ? Box::Zone
                        : form.Kind == TextKind::Longitude ? Box::Longitude
                                                           : Box::Latitude;
        for (const Reading how : {Reading::Leading, Reading::Whole}) {
            const Verdict got = ReadBox(box, form.Example, how);
            // Stops before the value is read if the form was refused, and prints the reason.
            ASSERT_TRUE(got.Value) << got.Text;
            EXPECT_NEAR(*got.Value, form.Value, 1e-9);
        }
    }
}

TEST(BoxTexts, ValuesWrittenBackReadAsThemselves) {
    // A value that is not negative is written with a blank where the minus would stand, and a last
    // zero is dropped: 2 degrees 40 minutes becomes " 2.4", which reads back as 40 minutes, not 4.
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
        // The longitude reader serves every row, latitudes too, because its range goes up to 180.
        // It has to be Reading::Leading, since Reading::Whole would refuse the blank in front.
        const auto back = ReadLongitudeText(c.text, Reading::Leading);
        ASSERT_TRUE(back);
        // 1/120 of a degree is half a minute, the most that rounding to whole minutes can take
        // away.
        EXPECT_NEAR(back->Value, c.degrees, 1 / 120.0);
    }
    // Each offset has two texts: the box's hours.minutes, without a plus or seconds, and the
    // label, which has a sign and adds seconds when there are some. 561 seconds are 9 minutes 21,
    // so the box shows 0.09 and the label +0:09:21.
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
        // Unlike a place, a zone's text has no blank in front, so even the strict reading accepts
        // it.
        const auto back = ReadZoneText(z.text, Reading::Whole);
        ASSERT_TRUE(back);
        // The box drops the seconds, so what comes back is the whole minutes: 561 / 60 * 60 is 540
        // in integer arithmetic. The other rows are whole minutes already and come back unchanged.
        EXPECT_EQ(back->Value, z.seconds / 60 * 60);
    }
}

// The zone box and --tz: a text that starts with a letter names a zone; a number is a fixed
// offset again.
TEST(ZoneTexts, NamesOrFixedOffsets) {
    // A row expects a name, an offset or a refusal. "UTC" alone is a name, while "UTC+5:30" is a
    // fixed offset although it starts with a letter. "Etc/GMT+5" stays a name and is not read as
    // five hours east.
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
        {"UTC+5:30", Reading::Leading, "", 19800, ""},
        {"Etc/GMT+5", Reading::Leading, "Etc/GMT+5", 0, ""},  // the name's own sense: -5:00
        {"", Reading::Leading, "", 0, "no time zone given"},
        {"Europe/Pari", Reading::Leading, "", 0,
         "no time zone is called Europe/Pari (nearest: Europe/Paris"},
        {"x3", Reading::Leading, "", 0, "no time zone is called x3"},
        {"../../etc/passwd", Reading::Leading, "", 0, "not a time zone"},  // no letter first
        {"Europe/../../etc/passwd", Reading::Leading, "", 0,
         "no time zone is called Europe/../../etc/passwd"},
        {"15", Reading::Leading, "", 0, "15 is not a time zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<ZoneEntry> read = ReadZoneEntry(c.text, c.how);
        // A refusal that isn't empty marks a row that must fail.
        if (*c.refusal) {
            ASSERT_FALSE(read);
            // rfind with position 0 looks only at the very start, so this asks whether the reason
            // begins with the expected words. The rest, such as further nearest names, may change
            // with the zone list.
            EXPECT_EQ(read.Reason().rfind(c.refusal, 0), 0u) << read.Reason();
            // A refused result holds no entry, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(read) << read.Reason();
        EXPECT_EQ(read->Name, c.name);
        // Both fields are checked in each accepted row: a named zone leaves the offset at 0, and a
        // fixed offset leaves the name empty.
        EXPECT_EQ(read->OffsetSeconds, c.offset);
    }
    // The answer is in the database's spelling, whatever the case typed. A number names no zone,
    // even 5.45, the offset that Kathmandu keeps.
    EXPECT_EQ(ReadZoneName("asia/kathmandu"), std::string("Asia/Kathmandu"));
    EXPECT_FALSE(ReadZoneName("5.45"));

    // A box that still shows the offset written for a named zone keeps the zone.
    EXPECT_TRUE(ZoneBoxShows(" 2 ", "Europe/Paris", 7200));
    // Without a zone name there is nothing to keep: "2" read afresh gives the same 7200 seconds.
    EXPECT_FALSE(ZoneBoxShows("2", "", 7200));
    // -57364 seconds are -15:56:04, beyond the -14.00 that the box accepts. Reading the text again
    // would refuse it, so it has to be recognised as the offset already shown.
    EXPECT_TRUE(ZoneBoxShows("-15.56", "", -57364));  // no text gives it
    // A text other than the one written for 7200 seconds means that something new was typed, so
    // the named zone is not kept.
    EXPECT_FALSE(ZoneBoxShows("3", "Europe/Paris", 7200));
    // 47.36667 degrees are 47 degrees 22 minutes and a trace more, which is written " 47.22". The
    // comparison is with that written text, so a place finer than a minute still counts as shown,
    // while 47.23 is a new entry.
    EXPECT_TRUE(PlaceBoxShows(" 47.22", 47.36667));
    EXPECT_FALSE(PlaceBoxShows(" 47.23", 47.36667));
}

}  // namespace
}  // namespace zv
