#pragma once
// The companion's command line: strict, every value checked before anything is written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "chart/chart_document.h"
#include "chart/moment.h"
#include "events/events.h"
#include "output/animation.h"
#include "output/vector_picture.h"
#include "places/atlas.h"
#include "platform/datetime.h"

namespace zv {

struct CliOptions {
    ChartDocument Document;  // the chart to compute, with the wheel's options
    bool Json = false;
    std::string PngPath;                  // empty: no picture
    std::optional<std::uint32_t> Seed;    // backdrop specks; empty: from the clock
    std::string SheetPath;                // empty: no glyph sheet
    std::string SvgPath;                  // empty: no SVG picture
    std::string PdfPath;                  // empty: no PDF page
    PaperSize Paper = LocalePaperSize();  // of the PDF page
    bool Caption = true;                  // the PDF page's caption
    std::string ChartPath;                // the chart file read; empty: none
    std::string ChartName;                // the name of the chart read; empty: none
    std::vector<std::string> ChartNotes;  // what reading the chart file noted and refused
    std::string SavePath;                 // empty: no chart file written
    std::string AnimatePath;              // empty: no animation
    AnimationPlan Animation{{1, TimeUnit::Day}, 365, 30};
    bool Help = false;
    bool Version = false;

    // --events: the events from the moment on, instead of the chart.
    std::optional<EventKinds> Events;
    std::optional<DateTime> Until;       // --until, local time in the document's zone; empty:
                                         // one year on
    std::optional<BodySet> EventBodies;  // --bodies; empty: DefaultEventBodies()

    // Real places and clocks: what SettleDocument needs to finish the document.
    std::string ZoneName;      // --tz; empty: --zone's fixed offset or the start's zone
    bool FixedZone = false;    // --zone was given
    Fold Reading = Fold::Ask;  // --fold
    std::string PlaceQuery;    // --place; empty: none
    std::string PlacesQuery;   // --places: list the atlas's matches instead of a chart
    std::string ZoneHistory;   // --zone-history: list a zone's changes instead of a chart
    bool LongitudeGiven = false;
    bool LatitudeGiven = false;
    bool MomentGiven = false;  // --date or --time
};

// args excludes the program name. now gives the moment and zone of an option left out.
// args excludes the program name. now gives the moment and zone of an option left out.
// --chart FILE is read first; the other options then change the chart read. A refusal is
// one line naming the value and why.
// startZone: the name of the zone the clock keeps (SystemZoneName), "" when none. Without
// --place the document is settled here; with it, SettleDocument finishes it with the atlas.
Result<CliOptions> ParseCliOptions(const std::vector<std::string>& args, const LocalClock& now,
                                   std::string_view startZone = {});

// The document's place from the atlas (--place: the city the query names, PlaceOfQuery, its
// coordinates, name and zone, each unless --lon, --lat, --tz or --zone gives it), then the
// local time in its zone at that place: refused when the atlas has no such place (naming the
// nearest spellings, and the nearest towns where --lon and --lat are given), when several
// places answer the query about equally (naming each with the query that picks it), or when
// the time never came there, or came twice and --fold does not say which.
Result<void> SettleDocument(CliOptions& options, const Atlas* atlas);

// The span of --events, Julian days UT: from the document's moment to --until (in the
// document's zone, as --date and --time are), or to one year on. Refused when --until does not
// lie after the moment, or names a local time that never came or came twice (without --fold).
struct EventSpan {
    double From = 0;
    double To = 0;
};
Result<EventSpan> EventSpanOf(const CliOptions& options);

// The lines of --places: name, region, country, latitude, longitude, zone, population and
// the spelling that matched of each match, best first, set off by tabs; refused with the
// nearest spellings when nothing matches.
Result<std::string> PlacesListing(const Atlas& atlas, std::string_view query);

// The atlas with the user's own places (places/own_places.h); what the places file has that
// cannot be read is added to remarks, one line each.
Result<Atlas> LoadAtlasWithOwnPlaces(std::vector<std::string>& remarks);

const char* CliUsage();

}  // namespace zv
