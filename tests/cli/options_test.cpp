/*
 * Runs command lines through the option parser and then through a chart editor, and checks the
 * chart, the options or the refusal that comes out. One helper does both steps from a fixed clock
 * and passes on the first error, so the tables of refusals compare whole messages without caring
 * which step spoke. The clock's offset matters: whether the start document keeps a zone's name
 * depends on that offset agreeing with the zone. Event spans are worked out afterwards, from the
 * parsed options and the edited chart together, since a span's end is a local reading until the
 * chart's zone is known.
 */
#include "cli/options.h"
#include "tests/support/reference_data.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Offsets are seconds, positive to the east, so this is -18000. That is New York's offset in
// December but not that of Paris, a difference the zone tests below depend on; moving the date
// into summer would break them.
const LocalClock kNow{DateTime{2026, 12, 22, 17, 25}, -5 * 3600};

const ReferenceData& Data() {
    return testing::AssetsData();
}

// What a command line asks for, and the chart it gives: the start of now (in startZone, the
// system's zone) as the chart editor takes the options.
struct Asked {
    // As parsed, before the editor has seen them: switches, file names, the seed and the events
    // asked for.
    CliOptions Options;
    // The start document after the options were applied, so a field no option touched shows its
    // start value.
    ChartDocument Document;
    std::string Name;
};
// The atlas may be left out; without one, the rows that name a place can reach only the checks
// that need no atlas. Document and name are copied into the result, because the editor they come
// from ends with this function.
Result<Asked> Parse(const std::vector<std::string>& args, std::string_view startZone = {},
                    const Atlas* atlas = nullptr) {
    const Result<CliOptions> parsed = ParseCliOptions(args);
    // A malformed command line stops here, before an editor exists.
    if (!parsed) return parsed.Error();
    ChartEditor editor(Data(), StartDocument(kNow, startZone));
    // Whatever depends on the atlas has to be refused here, since the parser is given the
    // arguments alone. An unknown city such as Pariss is one case, and a clock reading that occurs
    // twice in the zone of a city is another.
    const Result<std::vector<std::string>> notes = EditChart(editor, *parsed, atlas);
    if (!notes) return notes.Error();
    return Asked{*parsed, editor.Document(), editor.Name()};
}

TEST(CliOptions, DefaultsAreTheWindowsStartUp) {
    // With no arguments the chart is the start document itself, so these expectations fix what the
    // start document holds.
    const Result<Asked> p = Parse({});
    ASSERT_TRUE(p) << p.Reason();
    const ChartDocument& d = p->Document;
    EXPECT_EQ(d.Local, (DateTime{2026, 12, 22, 17, 25}));
    EXPECT_EQ(d.OffsetSeconds, -5 * 3600);  // the system's zone now
    // Degrees are decimal with east and north positive: 2°40′ east is 2 + 40/60 = 2.6667, and
    // 51°05′ north is 51.0833.
    EXPECT_DOUBLE_EQ(d.LongitudeDegrees, 2 + 40 / 60.0);
    EXPECT_DOUBLE_EQ(d.LatitudeDegrees, 51 + 5 / 60.0);
    EXPECT_EQ(d.Options, DisplayOptions{});
    EXPECT_EQ(d.Ephemeris, EphemerisChoice::Model);
    EXPECT_FALSE(p->Options.Json || p->Options.Help || p->Options.Version || p->Options.Seed);
}

TEST(CliOptions, ValuesInBothSpellings) {
    // A value may be the next word or follow an equals sign. The next word counts as the value
    // even if it starts with a minus, as -3.30 and -73.59 do here, and is not mistaken for an
    // option.
    const Result<Asked> p =
        Parse({"--date", "21/03/1990", "--time=9.05", "--zone", "-3.30", "--lon", "-73.59",
               "--lat=40.43", "--json", "--png", "out.png", "--houses", "--seed", "42",
               "--fixed-zodiac", "--ephemeris", "precise"});
    ASSERT_TRUE(p) << p.Reason();
    const Asked& o = *p;
    // The part after the dot is minutes, not a decimal fraction: 9.05 is five minutes past nine.
    EXPECT_EQ(o.Document.Local, (DateTime{1990, 3, 21, 9, 5}));
    // The sign covers the minutes as well as the hours: -3.30 is -(10800 + 1800) = -12600 seconds,
    // not -3 hours plus 30 minutes.
    EXPECT_EQ(o.Document.OffsetSeconds, -(3 * 3600 + 30 * 60));
    // Read as degrees.minutes: -73.59 is 73°59′ west, or -73.9833, and 40.43 is 40°43′ north, or
    // 40.7167.
    EXPECT_DOUBLE_EQ(o.Document.LongitudeDegrees, -(73 + 59 / 60.0));
    EXPECT_DOUBLE_EQ(o.Document.LatitudeDegrees, 40 + 43 / 60.0);
    EXPECT_TRUE(o.Options.Json && o.Document.Options.Houses && o.Document.Options.FixedZodiac);
    // Not asked for above: these three are on by default, and the second command line below has to
    // switch them off.
    EXPECT_TRUE(o.Document.Options.AscMc && o.Document.Options.Aspects &&
                o.Document.Options.VariantRadii);
    EXPECT_EQ(o.Options.PngPath, "out.png");
    EXPECT_EQ(o.Options.Seed, 42u);
    EXPECT_EQ(o.Document.Ephemeris, EphemerisChoice::Precise);
    EXPECT_EQ(Parse({"--ephemeris=model"})->Document.Ephemeris, EphemerisChoice::Model);

    // The output file is needed for the command line to be accepted at all, because options that
    // only change the drawing are refused without one, as the table of bad input shows for
    // --houses.
    const Result<Asked> off =
        Parse({"--png", "a.png", "--no-ascmc", "--no-aspects", "--common-radius"});
    ASSERT_TRUE(off) << off.Reason();
    EXPECT_FALSE(off->Document.Options.AscMc || off->Document.Options.Aspects ||
                 off->Document.Options.VariantRadii);
}

// The forms people write, as the window's boxes take them.
TEST(CliOptions, ValuesAsPeopleWriteThem) {
    // Here --date carries the time too, so --time must not be given beside it. The W makes the
    // longitude negative without a sign, the N of 40N43 stands where the dot would, and UTC-3:30
    // lies west of Greenwich, giving -12600 seconds.
    const Result<Asked> p = Parse(
        {"--date", "1990-03-21 09:05", "--zone", "UTC-3:30", "--lon", "73°59′W", "--lat=40N43"});
    ASSERT_TRUE(p) << p.Reason();
    EXPECT_EQ(p->Document.Local, (DateTime{1990, 3, 21, 9, 5}));
    EXPECT_EQ(p->Document.OffsetSeconds, -(3 * 3600 + 30 * 60));
    EXPECT_DOUBLE_EQ(p->Document.LongitudeDegrees, -(73 + 59 / 60.0));
    EXPECT_DOUBLE_EQ(p->Document.LatitudeDegrees, 40 + 43 / 60.0);

    // A date with dots and a time with a colon mix freely with the other forms; +5:30 is 18000 +
    // 1800 = 19800 seconds.
    const Result<Asked> q = Parse({"--date", "21.03.1990", "--time", "9:05", "--zone", "+5:30"});
    ASSERT_TRUE(q) << q.Reason();
    EXPECT_EQ(q->Document.Local, (DateTime{1990, 3, 21, 9, 5}));
    EXPECT_EQ(q->Document.OffsetSeconds, 5 * 3600 + 30 * 60);
}

TEST(CliOptions, BadInputIsNamedWithItsReason) {
    // Each row is a whole command line and the complete message expected for it. Messages about a
    // value repeat the option and the value as given, with an empty value shown as a pair of
    // quotes and a tab as \x09. Values are not trimmed, so a blank before 9.05 or after a date is
    // an error.
    struct Case {
        std::vector<std::string> args;
        // The rows on either side of a limit show which rule speaks. A longitude of 2.60 fails on
        // its minute, since minutes end at 59, while -90.01 has a valid minute but lies one minute
        // past the pole. In the same way -14.01 is one minute past the last zone. Two outputs
        // clash by the file they reach, not by spelling, so same.svg and ./same.svg collide. The
        // nonexistent aspects file has to stay absent, because its row expects the system's own
        // error text.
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
        {{"--date", "1/1/10000"},
         "--date 1/1/10000: not a date and time of the form dd/mm/yyyy hh.nn or yyyy-mm-dd "
         "hh:mm"},
        {{"--date", "21/03/1990 12.00", "--time", "13.00"},
         "--date 21/03/1990 12.00: gives the time, and so does --time; give it once"},
        {{"--date", "21/03/1990 "},
         "--date 21/03/1990 : not a date of the form dd/mm/yyyy (a blank does not belong around "
         "it)"},
        {{"--lon", "2.4x"},
         "--lon 2.4x: not a longitude (2.20, 0.07W, 151.13E, 2°20′E, 0 7 W, "
         "0W07 or -0.1278°)"},
        {{"--lon", "33.52S"}, "--lon 33.52S: S is a latitude's direction; a longitude is E or W"},
        {{"--lat", "51.5074"},
         "--lat 51.5074: 51.5074 has more decimals than degrees.minutes holds; decimal degrees "
         "take a degree sign: 51.5074°"},
        {{"--zone", "+5h"},
         "--zone +5h: not a time zone (5.30, 5:30, +5:30, -3:30, UTC+5:30 or +0530)"},
        {{"--lon", "181"}, "--lon 181: 181 lies beyond 180 degrees east or west"},
        {{"--lon", "179.99"},
         "--lon 179.99: minute 99 does not exist in degrees.minutes (0 to 59)"},
        {{"--lon", "2.60"}, "--lon 2.60: minute 60 does not exist in degrees.minutes (0 to 59)"},
        {{"--lat", "-90.5"}, "--lat -90.5: -90.5 lies beyond 90 degrees north or south"},
        {{"--lat", "89.75"}, "--lat 89.75: minute 75 does not exist in degrees.minutes (0 to 59)"},
        {{"--lat", "-90.01"}, "--lat -90.01: -90.01 lies beyond 90 degrees north or south"},
        {{"--zone", "5.60"}, "--zone 5.60: minute 60 does not exist in hours.minutes (0 to 59)"},
        {{"--zone", "15"}, "--zone 15: 15 is not a time zone (-14.00 to +14.00)"},
        {{"--zone", "-14.01"}, "--zone -14.01: -14.01 is not a time zone (-14.00 to +14.00)"},
        {{"--zone", "99999999999999999999"},
         "--zone 99999999999999999999: the number is too large"},
        {{"--seed", "-1"}, "--seed -1: not a whole number from 0 to 4294967295"},
        {{"--ephemeris", "Precise"}, "--ephemeris Precise: not model or precise"},
        {{"--ephemeris", ""}, "--ephemeris \"\": not model or precise"},
        {{"--ephemeris"}, "--ephemeris needs a value"},
        {{"--house-system", "vedic"},
         "--house-system vedic: no house system is called vedic; the house systems are koch, "
         "placidus, regiomontanus, campanus, equal, whole-sign, porphyry, alcabitius, "
         "topocentric, morinus or meridian"},
        {{"--zodiac", "sidereal"},
         "--zodiac sidereal: no zodiac is called sidereal; the zodiacs are tropical, "
         "sidereal:lahiri, sidereal:fagan-bradley, sidereal:krishnamurti, sidereal:raman, "
         "sidereal:yukteshwar, sidereal:jn-bhasin or sidereal:true-citra"},
        {{"--points", "chiron,lilith"},
         "--points chiron,lilith: no point is called lilith; name true-node, mean-lilith, "
         "true-lilith or chiron, or none"},
        {{"--points", "chiron,"},
         "--points chiron,: an empty name; name true-node, mean-lilith, true-lilith or chiron, "
         "or none"},
        {{"--aspects", "/nonexistent/aspects.json"},
         "--aspects /nonexistent/aspects.json: cannot open: No such file or directory"},
        {{"--frobnicate"}, "unknown option --frobnicate (see --help)"},
        {{"chart"}, "unexpected argument chart (see --help)"},
        {{"--date"}, "--date needs a value"},
        {{"--json=yes"}, "--json takes no value"},
        {{"--houses"}, "--houses only applies with --png, --svg, --pdf, --animate or --save FILE"},
        {{"--no-caption"}, "--no-caption only applies with --png, --svg, --pdf or --animate FILE"},
        {{"--svg", "a.svg", "--paper", "a4"}, "--paper only applies with --pdf FILE"},
        {{"--pdf", "a.pdf", "--paper", "A5"}, "--paper A5: not a4 or letter"},
        {{"--svg", "same.svg", "--pdf", "./same.svg"},
         "--svg and --pdf name the same file same.svg; give each its own"},
        {{"--png", ""}, "--png needs a file name"},
        {{"--png", "same.png", "--sheet", "./same.png"},
         "--png and --sheet name the same file same.png; give each its own"},
        {{"--zone", "1", "--tz", "Europe/Paris"}, "give either --zone or --tz, not both"},
        {{"--tz", "Europe/Paris", "--fold", "third"}, "--fold third: not first or second"},
        {{"--fold", "first"}, "--fold only applies with --tz or --place"},
        {{"--places", "paris", "--json"}, "--places takes no other option"},
        {{"--place", " "}, "--place  : no place named"},
        {{"--tz", "Europe/Pari"},
         "--tz Europe/Pari: no time zone is called Europe/Pari (nearest: Europe/Paris, "
         "Europe/Madrid)"},
        {{"--tz", "Europe/Paris", "--date", "25/10/2026", "--time", "02.30"},
         "25/10/2026 02.30 occurs twice in Europe/Paris: first at +2:00 (CEST), then at +1:00 "
         "(CET); "
         "choose one with --fold first or --fold second"},
        {{"--tz", "Europe/Paris", "--date", "29/03/2026", "--time", "02.30"},
         "29/03/2026 02.30 does not exist in Europe/Paris: the clocks jumped from 02.00 to 03.00"},
    };
    for (const Case& c : cases) {
        const Result<Asked> p = Parse(c.args);
        // A row that is wrongly accepted ends the test here, because there would be no reason to
        // read; the expected message is printed to tell which row it was. A wrong text only marks
        // the test as failed, and the later rows still run.
        ASSERT_FALSE(p) << c.error;
        EXPECT_EQ(p.Reason(), c.error);
    }
}

// The chart's set-up by the names the options take; --points none clears them.
TEST(CliOptions, TheChartsSetUp) {
    // Chiron is named twice on purpose for the check below: the points form a set of bits, so
    // neither a repeat nor the order changes the result.
    const Result<Asked> p =
        Parse({"--house-system", "whole-sign", "--zodiac", "sidereal:fagan-bradley", "--points",
               "chiron,true-node,chiron"});
    ASSERT_TRUE(p) << p.Reason();
    const ChartSettings& s = p->Document.Settings;
    EXPECT_EQ(s.Houses, HouseSystem::WholeSign);
    EXPECT_EQ(s.ZodiacKind, Zodiac::FaganBradley);
    EXPECT_EQ(s.Points, PointBit(ChartPoint::Chiron) | PointBit(ChartPoint::TrueNode));
    // No aspects file was given, so the chart has no aspect settings of its own.
    EXPECT_FALSE(s.Aspects);
    // The later --points replaces the earlier one instead of adding to it, which leaves the mask
    // at 0.
    EXPECT_EQ(Parse({"--points", "chiron", "--points=none"})->Document.Settings.Points, 0);
    EXPECT_FALSE(Parse({"--house-system", "Whole-Sign"}));  // spelt as the names are
}

// A named zone gives the offset its clocks kept at the moment given; --zone a fixed one.
TEST(CliOptions, ZonesByNameAndTheirReadings) {
    // Gtest's ASSERT macros need a function that returns nothing, so this one records a failure
    // with EXPECT and hands back an empty chart. The checks after it then fail too, but no failed
    // result is dereferenced.
    const auto parse = [](std::vector<std::string> args, std::string_view startZone = {}) {
        const Result<Asked> p = Parse(args, startZone);
        EXPECT_TRUE(p) << p.Reason();
        return p ? p->Document : ChartDocument{};
    };
    // The name is matched without regard to case and stored in its proper spelling. In June 1990
    // Paris kept summer time, two hours ahead: 7200 seconds.
    ChartDocument d = parse({"--tz", "europe/paris", "--date", "21/06/1990", "--time", "12.00"});
    EXPECT_EQ(d.ZoneName, "Europe/Paris");
    EXPECT_EQ(d.OffsetSeconds, 7200);
    // On 25 October 2026 the clocks go back from 03.00 to 02.00, so 02.30 comes twice: first at
    // +2:00 (7200), then at +1:00 (3600). The fold picks one, and without it the same command line
    // is refused.
    d = parse(
        {"--tz", "Europe/Paris", "--date", "25/10/2026", "--time", "02.30", "--fold", "second"});
    EXPECT_EQ(d.OffsetSeconds, 3600);
    d = parse({"--tz", "Europe/Paris", "--date", "25/10/2026", "--time", "02.30", "--fold=first"});
    EXPECT_EQ(d.OffsetSeconds, 7200);

    // The system's zone by name: its history applies to a moment given, as --tz's would.
    d = parse({}, "America/New_York");
    EXPECT_EQ(d.ZoneName, "America/New_York");
    EXPECT_EQ(d.OffsetSeconds, -5 * 3600);
    // A new date alone makes the offset be looked up again: July falls in summer time, so -18000
    // becomes -14400.
    d = parse({"--date", "01/07/2026"}, "America/New_York");
    EXPECT_EQ(d.OffsetSeconds, -4 * 3600);
    // A fixed offset drops the named zone and its history, so the same July date stays at -18000.
    d = parse({"--date", "01/07/2026", "--zone", "-5"}, "America/New_York");
    EXPECT_EQ(d.ZoneName, "");
    EXPECT_EQ(d.OffsetSeconds, -5 * 3600);
    // A clock whose offset is not the named zone's keeps its offset, fixed.
    d = parse({}, "Europe/Paris");
    EXPECT_EQ(d.ZoneName, "");
    EXPECT_EQ(d.OffsetSeconds, -5 * 3600);
}

CityRecord City(const char* name, const char* zone, double latitude, double longitude,
                std::uint32_t population) {
    CityRecord record;
    // The type needs its namespace spelt out, since this function's own name hides it here.
    // Region, country and code are the same for each city, which is why the full place names below
    // end in "Region, Country".
    record.Shown = zv::City{name, "Region", "Country", "CC", zone, latitude, longitude, population};
    return record;
}

// --place takes the city's coordinates, name and zone, each unless given beside it.
TEST(CliOptions, PlaceFromTheAtlas) {
    const Atlas atlas({City("Paris", "Europe/Paris", 48.85341, 2.3488, 2138551),
                       City("Kathmandu", "Asia/Kathmandu", 27.70169, 85.3206, 1442271)});
    // Both returns name the same Result type, because a lambda without a declared return type must
    // deduce one type from all of them.
    const auto settle = [&atlas](std::vector<std::string> args) {
        const Result<Asked> p = Parse(args, {}, &atlas);
        if (!p) return Result<ChartDocument>(p.Error());
        return Result<ChartDocument>(p->Document);
    };
    Result<ChartDocument> d =
        settle({"--place", "kathmandu", "--date", "24/12/2026", "--time", "12.00"});
    ASSERT_TRUE(d) << d.Reason();
    EXPECT_EQ(d->PlaceName, "Kathmandu, Region, Country");
    // Exact equality is meant: the atlas's decimal degrees reach the chart unrounded, without
    // passing through the degrees.minutes form.
    EXPECT_EQ(d->LongitudeDegrees, 85.3206);
    EXPECT_EQ(d->LatitudeDegrees, 27.70169);
    EXPECT_EQ(d->ZoneName, "Asia/Kathmandu");
    // Nepal's clocks are 5 h 45 min ahead: 18000 + 2700 = 20700 seconds.
    EXPECT_EQ(d->OffsetSeconds, 20700);

    // Each option overrides only its own part. The longitude stays the city's, but with a latitude
    // of 10 the point is no longer Paris, so the name goes; the fixed zone likewise replaces the
    // city's.
    d = settle({"--place", "Paris", "--lat", "10", "--zone", "3"});
    ASSERT_TRUE(d) << d.Reason();
    EXPECT_EQ(d->PlaceName, "");  // no longer the city's place
    EXPECT_EQ(d->LongitudeDegrees, 2.3488);
    EXPECT_EQ(d->LatitudeDegrees, 10);
    EXPECT_EQ(d->ZoneName, "");
    EXPECT_EQ(d->OffsetSeconds, 3 * 3600);

    // A zone named outright wins over the city's, whichever city was chosen.
    d = settle({"--place", "Paris", "--tz", "Asia/Kathmandu"});
    ASSERT_TRUE(d) << d.Reason();
    EXPECT_EQ(d->ZoneName, "Asia/Kathmandu");

    // The zone comes from the city this time, and the repeated hour is refused just as it is with
    // --tz.
    d = settle({"--place", "Paris", "--date", "25/10/2026", "--time", "02.30"});
    ASSERT_FALSE(d);
    EXPECT_EQ(d.Reason(),
              "25/10/2026 02.30 occurs twice in Europe/Paris: first at +2:00 (CEST), "
              "then at +1:00 (CET); choose one with --fold first or --fold second");
    d = settle({"--place", "Pariss"});
    ASSERT_FALSE(d);
    EXPECT_EQ(d.Reason(),
              "--place Pariss: no place in the atlas is called Pariss (nearest: Paris, "
              "Region, Country)");

    // The search ignores case: "p" finds Paris, and Kathmandu has no such letter. Coordinates are
    // printed with five decimals, so 2.3488 becomes 2.34880.
    const Result<std::string> listing = PlacesListing(atlas, "p");
    ASSERT_TRUE(listing) << listing.Reason();
    EXPECT_EQ(*listing,
              "Paris\tRegion\tCountry\t48.85341\t2.34880\tEurope/Paris\t2138551\tParis\n");
    // A search that finds nothing is an error, not an empty listing.
    EXPECT_FALSE(PlacesListing(atlas, "x"));
}

// --events with its span and bodies: the span from the moment to --until in the chart's zone
// (its time as part of the value or as a word of its own), or a year on; and the refusals.
TEST(CliOptions, EventsWithTheirSpan) {
    const Result<Asked> p =
        Parse({"--events", "lunation,eclipse", "--date", "01/03/2024", "--time", "00.00", "--tz",
               "Europe/Paris", "--until", "01/04/2024", "12.00", "--bodies", "sun,moon", "--json"});
    ASSERT_TRUE(p) << p.Reason();
    EXPECT_EQ(EventKindsText(*p->Options.Events), "lunation,eclipse");
    EXPECT_EQ(p->Options.Until, (DateTime{2024, 4, 1, 12, 0}));
    ASSERT_TRUE(p->Options.EventBodies);
    EXPECT_EQ(p->Options.EventBodies->count(), 2u);
    // The parsed end is only a local date and time; the edited chart supplies the zone that turns
    // it into an instant, and the start as well.
    const Result<EventSpan> span = EventSpanOf(p->Options, p->Document);
    ASSERT_TRUE(span) << span.Reason();
    // 29 February 23:00 UT to 1 April 10:00 UT (summer time from 31 March).
    EXPECT_NEAR(span->From, 2460370.5 - 1 / 24.0, 1e-9);
    EXPECT_NEAR(span->To, 2460401.5 + 10 / 24.0, 1e-9);

    // The year that follows 29 February 2024 has no such day, so the span ends on the 28th, 365
    // days later; rolling over to 1 March would give 366.
    const Result<Asked> year =
        Parse({"--events", "all", "--date", "29/02/2024 06.00", "--zone", "0"});
    ASSERT_TRUE(year) << year.Reason();
    // The parser leaves the end empty when none is given; the year is filled in only when the span
    // is worked out.
    EXPECT_FALSE(year->Options.Until);
    const Result<EventSpan> yearSpan = EventSpanOf(year->Options, year->Document);
    EXPECT_NEAR(yearSpan->To - yearSpan->From, 365, 1e-9);  // to 28/02/2025
    const Result<Asked> joined = Parse({"--events", "all", "--until", "2027-01-01 06:30"});
    ASSERT_TRUE(joined) << joined.Reason();
    EXPECT_EQ(joined->Options.Until, (DateTime{2027, 1, 1, 6, 30}));

    // These fail before any span is asked for. A word after the --until date joins it only if it
    // reads as a time: 12.00 did above, while 25.00 is left over as a stray argument. If the value
    // already holds a time, a second one is refused as a repeat.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } const cases[] = {
        {{"--events", "aspects"},
         "--events aspects: \"aspects\" is no kind of event (aspect, ingress, station, lunation, "
         "eclipse, return or all)"},
        {{"--events", "all", "--bodies", "earth"},
         "--bodies earth: \"earth\" is no body (sun, moon, mercury, venus, mars, jupiter, saturn, "
         "uranus, neptune, pluto, node, ascendant or mc)"},
        {{"--until", "01/01/2027"}, "--until only applies with --events KINDS"},
        {{"--bodies", "sun"}, "--bodies only applies with --events KINDS"},
        {{"--events", "all", "--until", "31/02/2027"},
         "--until 31/02/2027: day 31 does not exist in February 2027"},
        {{"--events", "all", "--until", "01/01/2027 06.00", "07.00"},
         "--until 01/01/2027 06.00: gives the time twice"},
        {{"--events", "all", "--until", "01/01/2027", "25.00"},
         "unexpected argument 25.00 (see --help)"},
    };
    for (const Case& c : cases) {
        const Result<Asked> r = Parse(c.args);
        ASSERT_FALSE(r) << c.error;
        EXPECT_EQ(r.Reason(), c.error);
    }
    // Refused once the zone is known: an end that is not after the moment, or one that never
    // came there.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } spans[] = {
        {{"--events", "all", "--date", "01/01/2027", "--time", "12.00", "--until", "01/01/2027"},
         "--until 01/01/2027 00.00: not after the moment 01/01/2027 12.00"},
        {{"--events", "all", "--tz", "Europe/Paris", "--until", "28/03/2027", "02.30"},
         "--until 28/03/2027 02.30: 28/03/2027 02.30 does not exist in Europe/Paris: the clocks "
         "jumped from 02.00 to 03.00"},
    };
    for (const auto& c : spans) {
        const Result<Asked> r = Parse(c.args);
        // Checked first, so that a refusal at the earlier stage cannot pass for the one this table
        // is about.
        ASSERT_TRUE(r) << r.Reason();
        const Result<EventSpan> refusedSpan = EventSpanOf(r->Options, r->Document);
        ASSERT_FALSE(refusedSpan) << c.error;
        EXPECT_EQ(refusedSpan.Reason(), c.error);
    }
}

}  // namespace
}  // namespace zv
