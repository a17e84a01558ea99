#pragma once
// The companion's command line: strict, every value checked before anything is written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "chart/chart_document.h"
#include "chart/chart_editor.h"
#include "chart/moment.h"
#include "chart/vocabulary.h"
#include "events/events.h"
#include "files/chart_file.h"
#include "output/animation.h"
#include "output/vector_picture.h"
#include "places/atlas.h"
#include "platform/datetime.h"

namespace zv {

// What the command line asks for. The options that set the chart keep their texts as given:
// EditChart applies them through the chart editor, which judges them as it judges the
// window's boxes (strictly, Reading::Whole).
struct CliOptions {
    bool Json = false;
    std::string PngPath;                  // empty: no picture
    std::string SvgPath;                  // empty: no SVG picture
    std::string PdfPath;                  // empty: no PDF page
    PaperSize Paper = LocalePaperSize();  // of the PDF page
    bool Caption = true;                  // the pictures' and the PDF page's caption line
    std::optional<std::uint32_t> Seed;    // backdrop specks; empty: from the clock
    std::string SheetPath;                // empty: no glyph sheet
    std::string SavePath;                 // empty: no chart file written
    std::string AnimatePath;              // empty: no animation
    AnimationPlan Animation{{1, TimeUnit::Day}, 365, 30};
    bool Help = false;
    bool Version = false;
    std::string PlacesQuery;  // --places: list the atlas's matches instead of a chart
    std::string ZoneHistory;  // --zone-history: list a zone's changes instead of a chart

    // --events: the events from the moment on, instead of the chart.
    std::optional<EventKinds> Events;
    std::optional<DateTime> Until;       // --until, local time in the document's zone; empty:
                                         // one year on
    std::optional<BodySet> EventBodies;  // --bodies; empty: DefaultEventBodies()

    // A birth chart inside the wheel: the chart the other options give is the outer ring.
    std::string NatalPath;                 // --natal: the birth chart's file; empty: none
    std::optional<std::string> NatalPick;  // --natal-pick
    bool Progressed = false;               // --progressed: the outer ring is its progression
    std::string SecondPath;  // --second: the outer ring is a second person's chart, read as
                             // --chart reads its file

    // The chart, as typed.
    std::string ChartPath;                 // --chart: the chart file read first; empty: none
    std::optional<std::string> Pick;       // --pick, of --chart's or --second's file
    std::optional<std::string> Date;       // --date
    std::optional<std::string> Time;       // --time
    std::optional<std::string> Zone;       // --zone: a fixed offset
    std::optional<std::string> ZoneName;   // --tz
    Fold Reading = Fold::Ask;              // --fold
    std::string PlaceQuery;                // --place; empty: none
    std::optional<std::string> Longitude;  // --lon
    std::optional<std::string> Latitude;   // --lat
    std::optional<EphemerisChoice> Ephemeris;
    // How the chart is set up: --house-system, --zodiac, --points, --aspects (read at once).
    std::optional<HouseSystem> Houses;
    std::optional<Zodiac> ZodiacKind;
    std::optional<PointSet> Points;
    std::optional<AspectSet> Aspects;
    // The wheel's options the switches set (--houses, --no-ascmc, ...), in the order given.
    std::vector<std::pair<DisplayOption, bool>> Switches;
};

// args excludes the program name. A refusal is one line naming the option and why: an
// unknown option, one without its value, options that do not go together, a value that is
// not one of an option's names or numbers. The chart's own values are judged by EditChart.
Result<CliOptions> ParseCliOptions(const std::vector<std::string>& args);

// The chart of the options, applied to the editor's document (the start's: the moment now,
// the system's zone): the birth chart (--natal, --natal-pick), the chart file (--chart or
// --second, --pick), then the zone, the place (the
// town --place names, PlaceOfQuery: its coordinates, name and zone, each unless --lon, --lat,
// --tz or --zone gives it), the local time in that zone at that place, the ephemeris and the
// wheel's options. Refused, naming the value and why: a value the window's boxes would refuse
// too, a place the atlas lacks (with the nearest spellings, and the nearest towns where --lon
// and --lat are given), one several places answer about equally (naming each with the query
// that picks it), a local time that never came in its zone, or came twice and --fold does
// not say which. Last the outer ring's mode (--progressed). Done, what reading the chart
// files noted and refused, one line each, each after its file's name. read, when given, gets
// the chart file's chart as the file gave it (for what saving it keeps: its abbreviation).
Result<std::vector<std::string>> EditChart(ChartEditor& editor, const CliOptions& options,
                                           const Atlas* atlas, ChartEntry* read = nullptr);

// The span of --events, Julian days UT: from the document's moment to --until (in the
// document's zone, as --date and --time are), or to one year on. Refused when --until does not
// lie after the moment, or names a local time that never came or came twice (without --fold).
struct EventSpan {
    double From = 0;
    double To = 0;
};
Result<EventSpan> EventSpanOf(const CliOptions& options, const ChartDocument& document);

// The lines of --places: name, region, country, latitude, longitude, zone, population and
// the spelling that matched of each match, best first, set off by tabs; refused with the
// nearest spellings when nothing matches.
Result<std::string> PlacesListing(const Atlas& atlas, std::string_view query);

// The atlas with the user's own places (places/own_places.h); what the places file has that
// cannot be read is added to remarks, one line each.
Result<Atlas> LoadAtlasWithOwnPlaces(std::vector<std::string>& remarks);

const char* CliUsage();

// Whether the command line asks for --help or --version (the first of them), found before
// anything is read: the clock, the zone files, a chart file. An option's value that happens
// to read "--help" is a value.
enum class CliAnswer { None, Help, Version };
CliAnswer QuickAnswer(const std::vector<std::string>& args);

}  // namespace zv
