/*
 * Turns the command line's words into CliOptions, puts those options onto a ChartEditor, and words
 * the refusals met on the way. The order of calls is QuickAnswer, ParseCliOptions, EditChart, then
 * EventSpanOf on the document EditChart left. Parsing reads at once what stands on its own, such
 * as an aspect file or a frame count, but keeps the moment, zone, coordinates and picks as text
 * for EditChart to read. Refusals go back as a Result's reason for the caller to print; only a
 * mismatch between the two option tables prints and aborts here.
 */
#include "cli/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "chart/place.h"
#include "chart/texts.h"
#include "chart/zone_history.h"
#include "data/plain_number.h"
#include "events/event_time.h"
#include "files/aspect_file.h"
#include "files/chart_file.h"
#include "places/fold.h"
#include "places/own_places.h"
#include "platform/animation_file.h"
#include "platform/printable.h"

namespace zv {
namespace {

// Names an option with its value at the head of a refusal. An empty value is shown as two quotes,
// so that it does not look as if none had been given; other text goes through Printable, since it
// came from outside.
std::string Show(const std::string& option, const std::string& value) {
    return option + " " + (value.empty() ? "\"\"" : Printable(value));
}

// Whether two paths name the same file, as far as the file system can tell before either
// is written.
bool SamePath(const std::string& a, const std::string& b) {
    std::error_code error;
    const auto canonical = [&error](const std::string& path) {
        // weakly_canonical resolves the part of a path that exists and tidies the rest by its
        // text, so it serves for a file still to be written. Without absolute before it, a
        // relative path could stay relative and differ from the same file's full path.
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    };
    const auto canonicalA = canonical(a);
    const auto canonicalB = canonical(b);
    if (error) return a == b;
    return canonicalA == canonicalB;
}

// The options that take a value (whose value may itself read "--help"), for QuickAnswer;
// ParseCliOptions holds its own table to this list.
constexpr const char* kValuedOptions[] = {
    "--date",         "--time",         "--zone",   "--tz",        "--fold",       "--place",
    "--places",       "--lon",          "--lat",    "--ephemeris", "--png",        "--svg",
    "--pdf",          "--paper",        "--sheet",  "--chart",     "--pick",       "--save",
    "--animate",      "--step",         "--frames", "--fps",       "--seed",       "--batch",
    "--jobs",         "--zone-history", "--events", "--until",     "--bodies",     "--aspects",
    "--house-system", "--zodiac",       "--points", "--natal",     "--natal-pick", "--second"};

bool IsValuedOption(const std::string& name) {
    for (const char* valued : kValuedOptions) {
        // The whole word must match. --date=21/03/1990 is not found, as QuickAnswer needs: such a
        // word carries its value, and the word after it is an option again.
        if (name == valued) return true;
    }
    return false;
}

// Why a place's name cannot be searched for; empty when it can.
std::string PlaceQueryProblem(const std::string& v) {
    // The text returned is the tail of a refusal; the handlers of --place and --places put the
    // option and its value before it. The length comes first, so that FoldName is not run on more
    // than kMaxPlaceQueryBytes bytes.
    if (v.size() > kMaxPlaceQueryBytes) {
        return "longer than " + std::to_string(kMaxPlaceQueryBytes) +
               " bytes; no town's name with its region and country is";
    }
    // Judged after folding, so a text that has characters but none that FoldName keeps is refused
    // too.
    if (FoldName(v).empty()) return "no place named";
    return {};
}

}  // namespace

// Walks the words but reads no value and refuses nothing, so --help answers even beside options
// that are wrong: in "--frames x --help" the x is stepped over and --help is found. Of --help and
// --version the first one met wins.
CliAnswer QuickAnswer(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") return CliAnswer::Help;
        if (args[i] == "--version") return CliAnswer::Version;
        // In "--chart --help" the second word is a file's name, not a question. When the valued
        // option is the last word, i passes the end and the loop stops; ParseCliOptions then
        // reports the missing value.
        if (IsValuedOption(args[i])) ++i;  // its value, whatever it reads
    }
    return CliAnswer::None;
}

// The text is put together on the first call and kept in a static string, so the pointer stays
// good for the rest of the run and the caller does not free it.
const char* CliUsage() {
    static const std::string usage = [] {
        // The wheel's switches, as the one table of the options names them.
        std::string synopsis = "                     [--png FILE";
        // column is the width of the synopsis's last line so far: 21 spaces and the 11 characters
        // of "[--png FILE" make 32 here.
        std::size_t column = synopsis.size();
        std::string switches;
        const auto add = [&](const std::string& word) {
            // A word costs its length and the space before it, and a line may come to 72 at most:
            // at column 60 a word of 11 still fits (60 + 1 + 11 = 72), one of 12 starts a new
            // line.
            if (column + 1 + word.size() > 72) {
                synopsis += "\n                     ";
                column = 21;
            }
            synopsis += " " + word;
            column += 1 + word.size();
        };
        // One pass over the table fills both the synopsis's brackets and the help's lines, so a
        // display option added to the table shows in both without a change here.
        for (const DisplayOptionName& entry : kDisplayOptionNames) {
            add("[" + std::string(entry.Switch) + "]");
            std::string name(entry.Switch);
            // Pads the switch to 19 characters, which with the 4 spaces before it puts its help at
            // column 23, level with the text of --seed N below. A switch of 19 characters or more
            // gets a single space instead, so that name and help do not run together.
            name.resize(std::max<std::size_t>(name.size() + 1, 19), ' ');
            switches += "    " + name + std::string(entry.SwitchHelp) + "\n";
        }
        // The second bracket closes the one opened before --png FILE, so this must stay the last
        // word added.
        add("[--seed N]]");
        return "Usage: zodivex-chart [--date DD/MM/YYYY] [--time HH.MM] [--zone H.MM | --tz "
               "AREA/CITY]\n"
               "                     [--fold first|second] [--place NAME]\n"
               "                     [--lon DEG.MIN] [--lat DEG.MIN] [--ephemeris model|precise]\n"
               "                     [--house-system NAME] [--zodiac tropical|sidereal:NAME]\n"
               "                     [--points LIST] [--aspects FILE] [--json]\n" +
               synopsis +
               "\n"
               "                     [--svg FILE] [--pdf FILE [--paper a4|letter]] [--no-caption]\n"
               "                     [--sheet FILE] [--chart FILE [--pick N]] [--save FILE]\n"
               "                     [--animate FILE [--step NUNIT] [--frames N] [--fps N]]\n"
               "                     [--events KINDS [--until DD/MM/YYYY [HH.MM]] [--bodies "
               "LIST]]\n"
               "                     [--natal FILE [--natal-pick N] [--progressed | --second "
               "FILE]]\n"
               "                     [--help] [--version]\n"
               "       zodivex-chart --places QUERY\n"
               "       zodivex-chart --zone-history AREA/CITY\n"
               "       zodivex-chart --batch FILE|- [--jobs N] [--ephemeris model|precise]\n"
               "\n"
               "Computes the horoscope chart of one moment and place and prints its positions.\n"
               "\n"
               "  --date DD/MM/YYYY  local date (default: today); years 1 to 9999; also "
               "YYYY-MM-DD\n"
               "                     and DD.MM.YYYY, and with the time (\"1990-03-21 12:00\")\n"
               "  --time HH.MM       local clock time, hours.minutes or HH:MM (default: now)\n"
               "  --zone H.MM        time zone east of Greenwich, -14.00 to 14.00: hours.minutes\n"
               "                     (5.30 is +5:30, -3.30 is -3:30), 5:30, +5:30, UTC+5:30 or\n"
               "                     +0530 (default: the system's zone)\n"
               "  --tz AREA/CITY     an IANA time zone (Europe/Paris): the offset its clocks kept "
               "at\n"
               "                     that local time, summer time and history included\n"
               "  --fold first|second  which reading of a local time that occurred twice (the "
               "hour\n"
               "                     after the clocks went back); without it such a time is "
               "refused\n"
               "  --place NAME       the town a name names, in any language or a former name\n"
               "                     (\"Köln\", \"Bombay\", \"London, Ontario\"): its longitude,\n"
               "                     latitude and zone, unless given beside it; refused when "
               "several\n"
               "                     towns answer it about equally, each named with the query "
               "that\n"
               "                     picks it (\"Springfield, Illinois\"), or when none does, "
               "with\n"
               "                     the nearest spellings and, with --lon and --lat, towns "
               "nearby\n"
               "  --places QUERY     list the atlas's matches, best first, one a line: name, "
               "region,\n"
               "                     country, latitude, longitude, zone, population and the name\n"
               "                     that matched, set off by tabs\n"
               "  --zone-history AREA/CITY  list a zone's changes to the end of 2037, one a line:\n"
               "                     from and to (universal time), offset, abbreviation and "
               "whether\n"
               "                     it is summer time, set off by tabs\n"
               "  --lon DEG.MIN      longitude, degrees.minutes, east positive (default 2.40);\n"
               "                     also 0.07W, 151.13E, 0W07, 2°20′E, \"0 7 W\" and decimal\n"
               "                     degrees with the degree sign (-0.1278°)\n"
               "  --lat DEG.MIN      latitude, degrees.minutes, north positive (default 51.05);\n"
               "                     also 33.52S, 51N30, 51°30′N, \"51 30 N\" and 51.5074°\n"
               "  --ephemeris model|precise\n"
               "                     the program's own orbital-element model (default) or the\n"
               "                     Swiss Ephemeris: its files for 1800 to 2399, its Moshier "
               "model\n"
               "                     for 3000 BC to AD 3000, the program's model after that\n"
               "  --house-system NAME  koch (default), placidus, regiomontanus, campanus, equal "
               "(from\n"
               "                     the Ascendant), whole-sign, porphyry, alcabitius, "
               "topocentric,\n"
               "                     morinus or meridian; beyond the polar circles koch and "
               "placidus\n"
               "                     give porphyry cusps, and say so\n"
               "  --zodiac tropical|sidereal:NAME\n"
               "                     the tropical zodiac (default) or a sidereal one by its "
               "ayanamsa:\n"
               "                     lahiri, fagan-bradley, krishnamurti, raman, yukteshwar,\n"
               "                     jn-bhasin or true-citra\n"
               "  --points LIST      more points, set off by commas: true-node, mean-lilith,\n"
               "                     true-lilith, chiron (where the Swiss Ephemeris' files "
               "reach),\n"
               "                     or none (default)\n"
               "  --aspects FILE     the aspects and their orbs, from a small JSON file (see\n"
               "                     CHART_FILES.md; default: astro.dat's six)\n"
               "  --json             print the chart as one JSON object\n"
               "  --png FILE         draw the positions table and the wheel into a PNG picture\n" +
               switches +
               "    --seed N           seed of the backdrop's specks (default: from the clock)\n"
               "  --svg FILE         draw the positions table and the wheel as an SVG picture\n"
               "  --pdf FILE         a PDF page: a caption, the picture and the tables of "
               "positions,\n"
               "                     houses and aspects\n"
               "    --paper a4|letter  the page's size (default: the locale's paper)\n"
               "  --no-caption       pictures, pages and animation frames without their caption\n"
               "                     (the chart's name, moment, zone and place)\n"
               "  --sheet FILE       write the glyph sheet above its mask sheet as a PNG picture\n"
               "  --chart FILE       read the chart from a chart file (.json or .aaf); the "
               "options\n"
               "                     given beside it change what it holds\n"
               "    --pick N           the Nth chart of a file that holds several\n"
               "  --save FILE        write the chart as a chart file: .json (with the wheel's "
               "options\n"
               "                     and the ephemeris) or .aaf (the exchange format)\n"
               "  --animate FILE     write an animation (.gif or .webp) from the moment given on\n"
               "    --step NUNIT       between frames: a count and min, h, d, mo or y (default "
               "1d;\n"
               "                       15min, 1h, 1mo, 1y; -1d runs backwards)\n"
               "    --frames N         how many frames, 1 to 3660 (default 365)\n"
               "    --fps N            frames a second, 1 to 50 (default 30)\n"
               "  --batch FILE|-     many charts in (a JSON chart file, an AAF file, or one chart "
               "a\n"
               "                     line: a chart file's chart object or {\"date\": ..., "
               "\"time\": "
               "...,\n"
               "                     \"tz\"|\"zone\": ..., \"lon\": ..., \"lat\": ..., "
               "\"place\": "
               "...}),\n"
               "                     one JSON chart a line out, in the input's order; - reads\n"
               "                     standard input\n"
               "    --jobs N           threads (default: every core)\n"
               "  --events KINDS     list the events from the moment on instead of the chart: a "
               "comma\n"
               "                     list of aspect (of the aspect set, exact), ingress (a body\n"
               "                     enters a sign), station (a planet turns retrograde or "
               "direct),\n"
               "                     lunation (new moon, quarters, full moon), eclipse and, "
               "with\n"
               "                     --natal, return (the Sun and the Moon back at their "
               "birth\n"
               "                     longitudes), or all; with --natal the aspects include "
               "the\n"
               "                     moving bodies' exact aspects to the birth chart's "
               "points,\n"
               "                     with --progressed the progression's events (no eclipses);\n"
               "                     with --json one JSON object a line\n"
               "    --until DD/MM/YYYY [HH.MM]  where the list ends, local time (default: a year "
               "on)\n"
               "    --bodies LIST      only events of these bodies: sun, moon, mercury, venus, "
               "mars,\n"
               "                       jupiter, saturn, uranus, neptune, pluto, node; ascendant "
               "and\n"
               "                       mc take part only when listed (an aspect is listed when "
               "either\n"
               "                       of its bodies is)\n"
               "  --natal FILE       a birth chart inside the wheel, from a chart file: the chart "
               "the\n"
               "                     other options give is the outer ring (the sky at its "
               "moment:\n"
               "                     transits); the report adds the birth chart and the "
               "contacts,\n"
               "                     the aspects between the two rings with their orbs, "
               "applying or\n"
               "                     separating; the pictures draw both rings\n"
               "    --natal-pick N     the Nth chart of that file\n"
               "    --progressed       the outer ring is the birth chart progressed to the "
               "moment given:\n"
               "                       a day after birth for each year of life, the angles "
               "by the\n"
               "                       solar arc in right ascension\n"
               "    --second FILE      the outer ring is a second person's chart (synastry), "
               "read as\n"
               "                       --chart reads its file (--pick N for one of several)\n"
               "  --help             show this text\n"
               "  --version          show the version\n"
               "\n"
               "Bad input exits with status 2 and one line on standard error; a batch with "
               "lines\n"
               "that could not be read writes an error line for each and exits with status 3.\n";
    }();
    return usage.c_str();
}

// Reads the words from left to right into o, with one handler for each option that takes a value,
// and checks the combinations once every word is known, so that those checks do not depend on the
// options' order. The first refusal ends it.
Result<CliOptions> ParseCliOptions(const std::vector<std::string>& args) {
    CliOptions o;
    std::size_t given = 0;        // options of any kind, for --places, which stands alone
    std::string pictureSwitch;    // the last option that only a picture takes
    std::string animationSwitch;  // the last option that only an animation takes
    std::string pageSwitch;       // the last option that only a PDF page takes
    std::optional<std::string> until;
    std::optional<std::string> untilTime;  // --until's time, when given as a word of its own

    // Each returns a refusal, or "" when the value is taken.
    using Handler = std::function<std::string(const std::string&)>;
    // The last value given is taken, and judged with the chart; one it replaces is checked
    // as it is replaced, so that an option is no less refused for being given again.
    using Check = std::function<std::string(const std::string&)>;
    // Makes a handler that stores the text as it is. The handler holds a reference into o, so it
    // must not outlive this call, and option must point to text that lasts as long, as the
    // literals below do.
    const auto keep = [](const char* option, std::optional<std::string>& into,
                         Check check = {}) -> Handler {
        return [option, &into, check](const std::string& v) -> std::string {
            // Only a value about to be replaced is checked. With "--pick 0 --pick 2" the 0 is
            // refused when the 2 arrives; a single --pick 0 passes here and is refused by
            // PickedChart, which knows how many charts the file holds.
            if (into && check) {
                if (std::string why = check(*into); !why.empty())
                    return Show(option, *into) + ": " + why;
            }
            into = v;
            return {};
        };
    };
    const auto why = [](const auto& result) { return result ? std::string() : result.Reason(); };
    const Check pickCheck = [](const std::string& v) {
        const auto whole = PlainWhole(v);
        return whole && *whole >= 1 ? std::string()
                                    : std::string("not a whole number of 1 or more");
    };
    const std::map<std::string, Handler> valued = {
        {"--date", keep("--date", o.Date,
                        [&](const std::string& v) {
                            // Only a refusal is kept from this reading; the moment it yields is
                            // dropped. EditChart reads the last --date again, on the chart's own
                            // local time.
                            return why(ReadDateOption(v, DateTime{2000, 1, 1, 0, 0}));
                        })},
        {"--time", keep("--time", o.Time,
                        [&](const std::string& v) { return why(ReadTimeOption(v, DateTime{})); })},
        {"--zone",
         keep("--zone", o.Zone,
              [&](const std::string& v) { return why(ReadZoneText(v, Reading::Whole)); })},
        {"--tz",
         keep("--tz", o.ZoneName, [&](const std::string& v) { return why(ReadZoneName(v)); })},
        {"--lon",
         keep("--lon", o.Longitude,
              [&](const std::string& v) { return why(ReadLongitudeText(v, Reading::Whole)); })},
        {"--lat",
         keep("--lat", o.Latitude,
              [&](const std::string& v) { return why(ReadLatitudeText(v, Reading::Whole)); })},
        {"--pick", keep("--pick", o.Pick, pickCheck)},
        {"--natal-pick", keep("--natal-pick", o.NatalPick, pickCheck)},
        {"--natal",
         [&](const std::string& v) -> std::string {
             // An empty path means "not given" in the checks below and in the code that uses o, so
             // an empty name has to be refused here. The same goes for the other options that take
             // a file.
             if (v.empty()) return "--natal needs a file name";
             o.NatalPath = v;
             return {};
         }},
        {"--second",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--second needs a file name";
             o.SecondPath = v;
             return {};
         }},
        {"--fold",
         [&](const std::string& v) -> std::string {
             const Result<Fold> fold = ReadFold(v);
             if (!fold) return Show("--fold", v) + ": " + fold.Reason();
             // EditChart compares this with Fold::Ask to learn whether --fold was given.
             o.Reading = *fold;
             return {};
         }},
        {"--place",
         [&](const std::string& v) -> std::string {
             if (std::string problem = PlaceQueryProblem(v); !problem.empty())
                 return Show("--place", v) + ": " + problem;
             // Only the text is kept. The town is looked up in EditChart, which also knows the
             // coordinates typed beside it.
             o.PlaceQuery = v;
             return {};
         }},
        {"--zone-history",
         [&](const std::string& v) -> std::string {
             const Result<std::string> zone = ReadZoneName(v);
             if (!zone) return Show("--zone-history", v) + ": " + zone.Reason();
             // What ReadZoneName gives back is stored, not the typed text. Run answers with this
             // zone's history and ends before a chart is made.
             o.ZoneHistory = *zone;
             return {};
         }},
        {"--places",
         [&](const std::string& v) -> std::string {
             if (std::string problem = PlaceQueryProblem(v); !problem.empty())
                 return Show("--places", v) + ": " + problem;
             o.PlacesQuery = v;
             return {};
         }},
        {"--ephemeris",
         [&](const std::string& v) -> std::string {
             const auto choice = ReadEphemerisName(v);
             if (!choice) return Show("--ephemeris", v) + ": " + choice.Reason();
             o.Ephemeris = *choice;
             return {};
         }},
        {"--house-system",
         [&](const std::string& v) -> std::string {
             const Result<HouseSystem> system = ReadHouseSystemKey(v);
             if (!system) return Show("--house-system", v) + ": " + system.Reason();
             o.Houses = *system;
             return {};
         }},
        {"--zodiac",
         [&](const std::string& v) -> std::string {
             const Result<Zodiac> zodiac = ReadZodiacName(v);
             if (!zodiac) return Show("--zodiac", v) + ": " + zodiac.Reason();
             o.ZodiacKind = *zodiac;
             return {};
         }},
        {"--points",
         [&](const std::string& v) -> std::string {
             const Result<PointSet> points = ReadPointList(v);
             if (!points) return Show("--points", v) + ": " + points.Reason();
             o.Points = *points;
             return {};
         }},
        {"--aspects",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--aspects needs a file name";
             // The file is read while parsing, so a bad one is refused before a chart file is
             // opened; EditChart only copies the set into the chart's settings.
             Result<AspectSet> set = ReadAspectFile(v);
             if (!set) {
                 std::string reason = set.Reason();
                 // A reason may run over several lines but a refusal is printed as one, so line
                 // feeds become spaces before Printable sees them.
                 std::replace(reason.begin(), reason.end(), '\n', ' ');
                 return "--aspects " + Printable(reason);
             }
             o.Aspects = std::move(*set);
             return {};
         }},
        {"--png",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--png needs a file name";
             o.PngPath = v;
             return {};
         }},
        {"--svg",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--svg needs a file name";
             o.SvgPath = v;
             return {};
         }},
        {"--pdf",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--pdf needs a file name";
             o.PdfPath = v;
             return {};
         }},
        {"--paper",
         [&](const std::string& v) -> std::string {
             const Result<PaperSize> paper = ReadPaperName(v);
             if (!paper) return Show("--paper", v) + ": " + paper.Reason();
             o.Paper = *paper;
             // The option's name is kept for a check after the loop, since --pdf may still follow
             // in the line.
             pageSwitch = "--paper";
             return {};
         }},
        {"--sheet",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--sheet needs a file name";
             o.SheetPath = v;
             return {};
         }},
        {"--chart",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--chart needs a file name";
             o.ChartPath = v;
             return {};
         }},
        {"--save",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--save needs a file name";
             // The ending decides the file's format, so a name without a known one is refused now
             // and not after the chart has been computed.
             if (!ChartFileFormatOf(v))
                 return Show("--save", v) + ": a chart file's name ends in .json or .aaf";
             o.SavePath = v;
             return {};
         }},
        {"--animate",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--animate needs a file name";
             if (!AnimationFormatOf(v))
                 return Show("--animate", v) + ": an animation's name ends in .gif or .webp";
             o.AnimatePath = v;
             return {};
         }},
        {"--step",
         [&](const std::string& v) -> std::string {
             const Result<AnimationStep> step = ReadStepText(v);
             if (!step) return Show("--step", v) + ": " + step.Reason();
             o.Animation.Step = *step;
             animationSwitch = "--step";
             return {};
         }},
        {"--frames",
         [&](const std::string& v) -> std::string {
             const auto whole = PlainWhole(v);
             // The test for a value comes first because the two others dereference it. Once the
             // bounds hold, the cast to int below cannot change the number.
             if (!whole || *whole < 1 || *whole > kMaxFrames) {
                 return Show("--frames", v) + ": not a whole number from 1 to " +
                        std::to_string(kMaxFrames);
             }
             o.Animation.Frames = static_cast<int>(*whole);
             animationSwitch = "--frames";
             return {};
         }},
        {"--fps",
         [&](const std::string& v) -> std::string {
             const auto whole = PlainWhole(v);
             if (!whole || *whole < kMinFps || *whole > kMaxFps) {
                 return Show("--fps", v) + ": not a whole number from " + std::to_string(kMinFps) +
                        " to " + std::to_string(kMaxFps);
             }
             o.Animation.Fps = static_cast<int>(*whole);
             animationSwitch = "--fps";
             return {};
         }},
        {"--events",
         [&](const std::string& v) -> std::string {
             const Result<EventKinds> kinds = ReadEventKinds(v);
             if (!kinds) return Show("--events", v) + ": " + kinds.Reason();
             o.Events = *kinds;
             return {};
         }},
        {"--until",
         [&](const std::string& v) {
             // Kept as text because its time may come as the next word; the two are read together
             // after the loop.
             until = v;
             return std::string();
         }},
        {"--bodies",
         [&](const std::string& v) -> std::string {
             const Result<BodySet> bodies = ReadEventBodies(v);
             if (!bodies) return Show("--bodies", v) + ": " + bodies.Reason();
             o.EventBodies = *bodies;
             return {};
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             const auto whole = PlainWhole(v);
             // 0xFFFFFFFF is 4294967295, the largest value of 32 bits. That one passes and
             // survives the cast; 4294967296 is refused where the cast would have made it 0.
             if (!whole || *whole < 0 || *whole > 0xFFFFFFFFLL) {
                 return Show("--seed", v) + ": not a whole number from 0 to 4294967295";
             }
             o.Seed = static_cast<std::uint32_t>(*whole);
             pictureSwitch = "--seed";
             return {};
         }},
    };
    // A valued option QuickAnswer does not know would let "--help" as its value answer.
    for (const auto& entry : valued) {
        // Runs at every parse, so a handler added without its name in kValuedOptions shows on the
        // first run. The check goes one way only: --batch and --jobs are in the list without a
        // handler, because Run gives the words to ReadBatchRequest before it parses them here.
        if (!IsValuedOption(entry.first)) {
            std::fprintf(stderr, "zodivex-chart: %s is missing from the valued options\n",
                         entry.first.c_str());
            std::abort();
        }
    }
    const std::map<std::string, bool*> flags = {{"--json", &o.Json},
                                                {"--help", &o.Help},
                                                {"--version", &o.Version},
                                                {"--progressed", &o.Progressed}};

    for (std::size_t i = 0; i < args.size(); ++i) {
        // Counts options, not words: a value is stepped over within its option's round, so
        // "--places Paris" counts 1.
        ++given;
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign, and only in words that begin with two dashes:
        // --save=a=b.json gives --save and the value a=b.json. A word such as -x=1 stays whole and
        // is refused below as an unknown option.
        if (const std::size_t eq = name.find('=');
            name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (const auto flag = flags.find(name); flag != flags.end()) {
            if (inlineValue) return Fail(Printable(name) + " takes no value");
            *flag->second = true;
            continue;
        }
        // Stands outside the table of flags because it clears two fields where those each set one.
        if (name == "--no-caption") {
            if (inlineValue) return Fail(Printable(name) + " takes no value");
            o.Caption = false;  // a picture's, a page's and every frame's
            o.Animation.Caption = false;
            continue;
        }
        if (const std::optional<DisplayOption> option = DisplayOptionOfSwitch(name)) {
            if (inlineValue) return Fail(Printable(name) + " takes no value");
            // The switch is noted, not applied, since there is no document yet. EditChart goes
            // through the list in the order built here.
            o.Switches.emplace_back(*option, NameOf(*option).SwitchSets);
            // Only the last such switch is remembered; one name is enough for the refusal after
            // the loop.
            pictureSwitch = name;
            continue;
        }
        const auto v = valued.find(name);
        if (v == valued.end()) {
            // The dash only chooses the wording, as both cases are refused. A value that begins
            // with a dash does not get here, because its option has already taken it.
            if (name.rfind("-", 0) == 0)
                return Fail("unknown option " + Printable(name) + " (see --help)");
            return Fail("unexpected argument " + Printable(name) + " (see --help)");
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) return Fail(name + " needs a value");
            // The next word is taken whatever it looks like, so "--lon -0.07" and "--step -1d"
            // work without an equals sign.
            value = args[++i];
        }
        if (std::string error = v->second(value); !error.empty()) return Fail(error);
        // --until DD/MM/YYYY HH.MM: the time may follow as a word of its own.
        if (name == "--until" && !inlineValue && i + 1 < args.size() &&
            args[i + 1].rfind("-", 0) != 0 && ReadTimeOption(args[i + 1], DateTime{})) {
            // A word that does not read as a time stays for the next round, where it is refused as
            // an unexpected argument. After --until=DATE the next word is not tried, so there the
            // time has to be part of the value.
            untilTime = args[++i];
        }
    }

    // Waits until the loop is over because --png may follow the switch. --save counts as well,
    // since a .json chart file keeps the wheel's options.
    if (!pictureSwitch.empty() && o.PngPath.empty() && o.AnimatePath.empty() &&
        o.SavePath.empty() && o.SvgPath.empty() && o.PdfPath.empty()) {
        return Fail(pictureSwitch +
                    " only applies with --png, --svg, --pdf, --animate or --save FILE");
    }
    // --save does not count here, unlike above: the caption belongs to pictures, pages and frames.
    if (!o.Caption && o.PngPath.empty() && o.SvgPath.empty() && o.PdfPath.empty() &&
        o.AnimatePath.empty()) {
        return Fail("--no-caption only applies with --png, --svg, --pdf or --animate FILE");
    }
    if (!pageSwitch.empty() && o.PdfPath.empty()) {
        return Fail(pageSwitch + " only applies with --pdf FILE");
    }
    // Stricter than the check on pictureSwitch, which --seed with --svg alone would pass. Run
    // gives the seed to the PNG scene and the animation only, so beside other outputs it would
    // change nothing.
    if (o.Seed && o.PngPath.empty() && o.AnimatePath.empty()) {
        return Fail("--seed only applies with --png or --animate FILE");
    }
    if (!animationSwitch.empty() && o.AnimatePath.empty()) {
        return Fail(animationSwitch + " only applies with --animate FILE");
    }
    // EditChart relies on this: with at most one of the two files, a single branch can read it and
    // --pick can mean only one thing.
    if (!o.ChartPath.empty() && !o.SecondPath.empty())
        return Fail("give either --chart or --second, not both");
    if (o.Pick && o.ChartPath.empty() && o.SecondPath.empty())
        return Fail("--pick only applies with --chart FILE or --second FILE");
    if (o.NatalPick && o.NatalPath.empty())
        return Fail("--natal-pick only applies with --natal FILE");
    // Only --natal counts, even if the --chart file turns out to hold a birth chart as well,
    // because that file has not been opened yet.
    if (o.Progressed && o.NatalPath.empty())
        return Fail("--progressed only applies with --natal FILE");
    if (!o.SecondPath.empty() && o.NatalPath.empty())
        return Fail("--second only applies with --natal FILE");
    if (o.Progressed && !o.SecondPath.empty())
        return Fail("give either --progressed or --second, not both");
    if (!o.Events && until) return Fail("--until only applies with --events KINDS");
    if (!o.Events && o.EventBodies) return Fail("--bodies only applies with --events KINDS");
    // "all" passes without --natal, while return in a shorter list does not: someone who names the
    // returns is asking for events that need a birth chart.
    if (o.Events && o.Events->Has(EventKind::Return) && *o.Events != EventKinds::All() &&
        o.NatalPath.empty())
        return Fail("--events return: the returns are to a birth chart; give it with --natal FILE");
    // No two outputs into one file.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--png", &o.PngPath},     {"--svg", &o.SvgPath},   {"--pdf", &o.PdfPath},
        {"--sheet", &o.SheetPath}, {"--save", &o.SavePath}, {"--animate", &o.AnimatePath}};
    const std::size_t outputCount = std::size(outputs);
    // Compares each pair once: six outputs make 5 + 4 + 3 + 2 + 1 = 15 pairs. Input files are not
    // in the table, so saving to the name given with --chart is not refused here.
    for (std::size_t a = 0; a < outputCount; ++a) {
        for (std::size_t b = a + 1; b < outputCount; ++b) {
            if (outputs[a].second->empty() || outputs[b].second->empty()) continue;
            if (SamePath(*outputs[a].second, *outputs[b].second)) {
                return Fail(std::string(outputs[a].first) + " and " + outputs[b].first +
                            " name the same file " + Printable(*outputs[a].second) +
                            "; give each its own");
            }
        }
    }
    // given is 1 when the option stands alone. Giving --places twice makes it 2 and is refused as
    // well.
    if (!o.PlacesQuery.empty() && given > 1) return Fail("--places takes no other option");
    if (!o.ZoneHistory.empty() && given > 1) return Fail("--zone-history takes no other option");
    if (o.Zone && o.ZoneName) return Fail("give either --zone or --tz, not both");
    if (until) {
        // A date as --date takes it, with its time or with the time as the next word;
        // midnight without one.
        const Result<DateOption> d = ReadDateOption(*until, DateTime{2000, 1, 1, 0, 0});
        if (!d) return Fail(Show("--until", *until) + ": " + d.Reason());
        DateTime end = d->Moment;
        // For "--until 21/03/1991 12.00" the date alone gives 21/03/1991 at midnight, and the time
        // is then read onto that day. For "--until '1991-03-21 12:00' 13.00" both words carry a
        // time, which is refused since neither should win unseen.
        if (untilTime) {
            if (d->HasTime) return Fail(Show("--until", *until) + ": gives the time twice");
            const Result<DateTime> t = ReadTimeOption(*untilTime, end);
            if (!t) return Fail(Show("--until", *until + " " + *untilTime) + ": " + t.Reason());
            end = *t;
        }
        // Still a bare clock time; EventSpanOf reads it in the chart's zone once the document is
        // settled.
        o.Until = end;
    }
    return o;
}

namespace {

// Which chart of a file an option takes: the only one, or the Nth that its pick option names;
// refused for a file of several without a pick.
Result<std::size_t> PickedChart(const ChartFileContents& file, const std::string& path,
                                const std::optional<std::string>& pick, const char* pickOption,
                                bool birth) {
    // The cases without a pick come first. A given pick skips them, so it is held to its range
    // even for a file of one chart, and in a file with a pair it takes the Nth chart whatever that
    // chart's role.
    if (!pick && file.Charts.size() == 1) return std::size_t{0};
    // A birth chart and a second chart kept together: the one the option stands for.
    if (!pick && file.Pair && file.Charts.size() == 2)
        return birth ? file.Pair->Birth : file.Pair->Outer;
    if (!pick) {
        std::string names;
        // Lists at most five names, numbered as the pick option counts them: of seven charts, 1 to
        // 5 are named and ", ..." stands for the others.
        for (std::size_t k = 0; k < file.Charts.size() && k < 5; ++k) {
            names += (k ? ", " : "") + std::to_string(k + 1) + " \"" +
                     Printable(file.Charts[k].Name) + "\"";
        }
        if (file.Charts.size() > 5) names += ", ...";
        return Fail(Printable(path) + " holds " + std::to_string(file.Charts.size()) + " charts (" +
                    names + "); choose one with " + pickOption + " N");
    }
    const auto whole = PlainWhole(*pick);
    // The size is cast so that the comparison is made between signed numbers. With three charts 1
    // to 3 pass, and 0 and 4 are refused.
    if (!whole || *whole < 1 || *whole > static_cast<long long>(file.Charts.size())) {
        return Fail(Show(pickOption, *pick) + ": not a whole number from 1 to " +
                    std::to_string(file.Charts.size()));
    }
    // The option counts from 1 and the vector from 0, so 3 gives index 2; the bounds above keep
    // the index inside the file's charts.
    return static_cast<std::size_t>(*whole - 1);
}

// A chart file an option names, read, with the chart its pick option chooses (of a pair, the
// birth chart or the other as birth says), and the pair's birth chart and ring when the file
// is one and no pick was given; what reading it noted and refused into notes, each after the
// file's name.
struct ChartOption {
    ChartEntry Entry;
    // EditChart uses this for --chart only. For --natal, Entry itself is already the pair's birth
    // chart.
    std::optional<ChartEntry> PairBirth;
    OuterRing PairRing = OuterRing::Transits;
};
// The chart is chosen before the remarks are gathered, because RemarksFor needs its index. When
// this fails, nothing has been added to notes.
Result<ChartOption> ReadChartOption(const char* option, const std::string& path,
                                    const std::optional<std::string>& pick, const char* pickOption,
                                    bool birth, std::vector<std::string>& notes) {
    const Result<ChartFileContents> file = ReadChartFile(path);
    if (!file) {
        std::string reason = file.Reason();
        // Brings the reason onto one line, as for an aspect file. The number passed on with it
        // decides the exit status in Run: ENOMEM gives 1, another number 2.
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        // (Out of memory keeps its number: no fault of the input.)
        return Fail(std::string(option) + " " + Printable(reason), file.Error().Number);
    }
    const Result<std::size_t> index = PickedChart(*file, path, pick, pickOption, birth);
    // Passed on as it is, since PickedChart's refusals already name the file or the pick option.
    if (!index) return index.Error();
    // Every refusal, and the notes of this chart alone.
    const ChartFileContents remarks = RemarksFor(*file, *index);
    // The path goes in as it was given; Run puts each note through Printable when it prints it.
    for (const FileRemark& remark : remarks.Refused)
        notes.push_back(path + ": " + RemarkLine(remark));
    for (const FileRemark& remark : remarks.Notes) notes.push_back(path + ": " + remark.Text);
    if (remarks.RemarksLeftOut > 0) {
        notes.push_back(path + ": and " + std::to_string(remarks.RemarksLeftOut) + " more remarks");
    }
    ChartOption read{file->Charts[*index], std::nullopt, OuterRing::Transits};
    // The same condition by which PickedChart takes a chart of a pair, so the two must change
    // together: PairBirth is filled exactly when the pair decided the choice.
    if (!pick && file->Pair && file->Charts.size() == 2) {
        read.PairBirth = file->Charts[file->Pair->Birth];
        read.PairRing = file->Pair->Ring;
    }
    return read;
}

// A refusal of a local time: with both readings, how to choose one.
Problem MomentRefusal(const MomentProblem& problem) {
    // Twice marks a clock time that occurred two times, as when the clocks go back an hour. Only
    // then can --fold help, so other refusals do not mention it.
    if (problem.Twice)
        return Fail(problem.Reason + "; choose one with --fold first or --fold second");
    return Fail(problem.Reason);
}

}  // namespace

// Puts the options onto the editor in a fixed order: birth chart, chart file, zone and place,
// moment, settings, and the progressed ring last. Later steps read what earlier ones left, so
// moving one changes the result. The first refusal returns at once and leaves the editor with the
// steps done so far.
Result<std::vector<std::string>> EditChart(ChartEditor& editor, const CliOptions& o,
                                           const Atlas* atlas, ChartEntry* readEntry) {
    std::vector<std::string> notes;
    // The birth chart first, so that a second person's chart can be opened against it.
    if (!o.NatalPath.empty()) {
        const Result<ChartOption> birth =
            ReadChartOption("--natal", o.NatalPath, o.NatalPick, "--natal-pick", true, notes);
        if (!birth) return birth.Error();
        if (const EditResult opened =
                editor.OpenBirthChart(birth->Entry.Document, birth->Entry.Name);
            !opened)
            return Fail("--natal " + Printable(o.NatalPath) + ": " + opened.Reason());
    }
    // The chart file next, so that every other option changes what it holds.
    if (!o.ChartPath.empty() || !o.SecondPath.empty()) {
        // ParseCliOptions lets only one of the two paths through, so one branch serves both and
        // --pick belongs to the one that was given.
        const bool second = !o.SecondPath.empty();
        const char* option = second ? "--second" : "--chart";
        const std::string& path = second ? o.SecondPath : o.ChartPath;
        const Result<ChartOption> read =
            ReadChartOption(option, path, o.Pick, "--pick", false, notes);
        if (!read) return read.Error();
        const ChartEntry& entry = read->Entry;
        // Hands the caller the entry as the file held it, before the options below change the
        // chart. It is left untouched for --second.
        if (readEntry && !second) *readEntry = entry;
        // A chart kept with its birth chart opens with it, unless --natal gives another.
        const bool pair = !second && read->PairBirth && o.NatalPath.empty();
        // The birth chart goes in before the other chart, in the same order as with --natal above.
        // When --natal is given, pair is false and such a file contributes just its outer chart.
        if (pair) {
            if (const EditResult birth =
                    editor.OpenBirthChart(read->PairBirth->Document, read->PairBirth->Name);
                !birth)
                return Fail("--chart " + Printable(path) + ": " + birth.Reason());
        }
        const EditResult opened =
            second ? editor.OpenSecondChart(entry.Document, entry.Name, entry.HasSettings)
                   : editor.Open(entry.Document, entry.Name, entry.HasSettings);
        if (!opened)
            return Fail(std::string(option) + " " + Printable(path) + ": " + opened.Reason());
        // Set after Open, so that it applies to the chart just opened. With --progressed the ring
        // is chosen at the end instead, and the file's own is passed over.
        if (pair && !o.Progressed) static_cast<void>(editor.SetOuterRing(read->PairRing));
    }

    // The zone: a fixed offset now, a named one with the moment below.
    std::string zone;
    if (o.Zone) {
        const auto offset = ReadZoneText(*o.Zone, Reading::Whole);
        if (!offset) return Fail(Show("--zone", *o.Zone) + ": " + offset.Reason());
        if (const EditResult set = editor.SetFixedOffset(offset->Value); !set)
            return Fail(Show("--zone", *o.Zone) + ": " + set.Reason());
    }
    // A named zone has no single offset: Europe/Paris stands at +1:00 in winter and +2:00 in
    // summer. So its name is only checked here and held in zone until the local time is known.
    if (o.ZoneName) {
        const Result<std::string> name = ReadZoneName(*o.ZoneName);
        if (!name) return Fail(Show("--tz", *o.ZoneName) + ": " + name.Reason());
        zone = *name;
    }

    // The place: the coordinates typed, then the town's, each unless typed.
    const std::pair<const char*, const std::optional<std::string>*> typed[] = {
        {"--lon", &o.Longitude}, {"--lat", &o.Latitude}};
    for (const auto& [option, text] : typed) {
        if (!*text) continue;
        // The address tells the rows apart, not the text, which could be the same for both
        // coordinates.
        const Box box = text == &o.Longitude ? Box::Longitude : Box::Latitude;
        // The typed coordinates go in before the town is looked up, because the lookup reads them
        // back from the document.
        if (const EditResult set = editor.Type(box, **text, Reading::Whole); !set)
            return Fail(Show(option, **text) + ": " + set.Reason());
    }
    if (!o.PlaceQuery.empty()) {
        if (!atlas) return Fail("--place needs the atlas");
        const ChartDocument& d = editor.Document();
        // Where the place is given beside a name the atlas lacks, the towns near it help.
        std::optional<GeoPoint> near;
        // GeoPoint takes the latitude first, the reverse of SetPlace below. Both must be typed:
        // with one alone, the other would still be the earlier place's, and the point would be one
        // nobody meant.
        if (o.Longitude && o.Latitude) near = GeoPoint{d.LatitudeDegrees, d.LongitudeDegrees};
        const Result<AtlasMatch> found = PlaceOfQuery(*atlas, o.PlaceQuery, near);
        if (!found) return Fail(Show("--place", o.PlaceQuery) + ": " + found.Reason());
        const City& town = (*atlas)[found->City];
        // For "--place Köln --lon 2.40" the longitude is the typed one, the latitude is Köln's,
        // and the name is left empty because the point is no longer that town. With neither typed,
        // both coordinates and the name come from the match.
        const bool whole = !o.Longitude && !o.Latitude;
        if (const EditResult set =
                editor.SetPlace(o.Longitude ? d.LongitudeDegrees : town.Longitude,
                                o.Latitude ? d.LatitudeDegrees : town.Latitude,
                                whole ? MatchLabel(town, found->Spelling) : std::string());
            !set)
            return Fail(Show("--place", o.PlaceQuery) + ": " + set.Reason());
        // --tz goes before --zone, and --zone before the town. With "--zone 1 --place Paris" the
        // fixed offset stands and zone stays empty.
        if (zone.empty() && !o.Zone) zone = town.Zone;
    }
    // (--zone has made the zone a fixed offset.)
    if (o.Reading != Fold::Ask && zone.empty() && editor.Document().ZoneName.empty())
        return Fail("--fold only applies with --tz or --place");

    // The moment: the date first, so that a bad time is reported as the time's fault; then
    // the local time in its zone.
    DateTime local = editor.Document().Local;
    if (o.Date) {
        // local is the base of the reading: a date without a time keeps the chart's clock time.
        const Result<DateOption> d = ReadDateOption(*o.Date, local);
        if (!d) return Fail(Show("--date", *o.Date) + ": " + d.Reason());
        // Without this check, --time would quietly replace the time that stands in --date
        // "1990-03-21 12:00".
        if (d->HasTime && o.Time) {
            return Fail(Show("--date", *o.Date) +
                        ": gives the time, and so does --time; give it once");
        }
        local = d->Moment;
    }
    if (o.Time) {
        // Read onto local, which already has the new date: "--date 21/03/1990 --time 12.00" ends
        // as 21/03/1990 12:00.
        const Result<DateTime> t = ReadTimeOption(*o.Time, local);
        if (!t) return Fail(Show("--time", *o.Time) + ": " + t.Reason());
        local = *t;
    }
    if (!zone.empty()) {
        // Runs even when neither a date nor a time was given: --tz Asia/Tokyo alone keeps the
        // figures on the clock and reads them as Tokyo's time, which makes them another moment in
        // universal time.
        if (const EditResult set = editor.SetLocalTimeIn(local, zone, o.Reading); !set)
            return MomentRefusal(set.Error());
    } else if (o.Date || o.Time || o.Reading != Fold::Ask) {
        // --fold reads the clock time again in its zone (a chart file's, or the system's),
        // so that it applies whether or not a moment was given beside it.
        if (const EditResult set = editor.SetLocalTime(local, o.Reading); !set)
            return MomentRefusal(set.Error());
    } else if (o.Longitude) {
        // In the system's zone, or a chart file's: the offset at the place given.
        if (const EditResult set = editor.SettleOffset(o.Reading); !set)
            return MomentRefusal(set.Error());
    }

    // None of these is ever refused.
    if (o.Houses || o.ZodiacKind || o.Points || o.Aspects) {
        // Starts from a copy of the settings in force, so that what no option names stays as the
        // chart file or the starting document had it.
        ChartSettings settings = editor.Document().Settings;
        if (o.Houses) settings.Houses = *o.Houses;
        if (o.ZodiacKind) settings.ZodiacKind = *o.ZodiacKind;
        if (o.Points) settings.Points = *o.Points;
        if (o.Aspects) settings.Aspects = *o.Aspects;
        static_cast<void>(editor.SetSettings(settings));
    }
    if (o.Ephemeris) static_cast<void>(editor.SetEphemeris(*o.Ephemeris));
    // Applied in the order given, so when two switches set the same option the later one decides.
    for (const auto& [option, on] : o.Switches) static_cast<void>(editor.SetOption(option, on));
    if (o.Progressed) {
        // Comes last, when the birth chart and the moment are in place. Unlike the settings above
        // it can be refused, so its result is checked.
        if (const EditResult set = editor.SetOuterRing(OuterRing::Progressed); !set)
            return Fail("--progressed: " + set.Reason());
    }
    return notes;
}

// Gives the stretch in which events are sought, as two Julian days of universal time, with To
// after From whenever it succeeds. It needs the document as EditChart left it, since From is that
// document's moment and the end is read in its zone.
Result<EventSpan> EventSpanOf(const CliOptions& o, const ChartDocument& d) {
    EventSpan span;
    span.From = JulianDayOf(UniversalOf(d));
    // A copy, because the end is found by moving this document while d must keep the starting
    // moment.
    ChartDocument end = d;
    if (o.Until) {
        // One --fold serves both the chart's moment and this end. An end that falls in a repeated
        // hour is refused without it, even when the chart's own moment is plain.
        if (const MomentResult set = SetLocalTime(end, *o.Until, o.Reading); !set) {
            std::string reason = "--until " + FormatDateText(*o.Until) + ": " + set.Reason();
            if (set.Error().Twice) reason += "; choose one with --fold first or --fold second";
            return Fail(reason);
        }
    } else if (!StepDocument(end, TimeUnit::Year, 1)) {
        // Within a year of the calendar's end: to its end.
        span.To = kLastEventDay;
        // From June 9999 a step of one year leaves the calendar, so the span stops at
        // kLastEventDay. Only a moment already at or past that day has nothing left to search and
        // is refused.
        if (span.To > span.From) return span;
        return Fail("--events: the calendar ends with the year 9999");
    }
    span.To = JulianDayOf(UniversalOf(end));
    // An end equal to the start is refused too. Written as a negation, the test would also refuse
    // a number that does not compare.
    if (!(span.To > span.From)) {
        return Fail("--until " + FormatDateText(end.Local) + ": not after the moment " +
                    FormatDateText(d.Local));
    }
    return span;
}

Result<std::string> PlacesListing(const Atlas& atlas, std::string_view query) {
    // The limit is the number of towns in the atlas, so the listing is not cut short.
    const std::vector<AtlasMatch> found = atlas.Find(query, atlas.Size());
    if (found.empty())
        return Fail(Show("--places", std::string(query)) + ": " + NoPlaceReason(atlas, query));
    std::string out;
    char coordinates[64];
    for (const AtlasMatch& match : found) {
        const City& city = atlas[match.City];
        // The longest pair, -90.00000 and -180.00000 with the tab between, takes 20 characters,
        // well within the 64.
        std::snprintf(coordinates, sizeof coordinates, "%.5f\t%.5f", city.Latitude, city.Longitude);
        // Seven tabs set eight fields apart. An empty field keeps its tab, so a reader that splits
        // the line finds each value at the same position.
        out += city.Name + "\t" + city.Region + "\t" + city.Country + "\t" + coordinates + "\t" +
               city.Zone + "\t" + std::to_string(city.Population) + "\t" + match.Spelling + "\n";
    }
    return out;
}

// Entries refused in the places file become remarks and do not stop the loading of the others. Run
// prints the remarks before it looks at the result, so they are seen even when the atlas itself
// fails.
Result<Atlas> LoadAtlasWithOwnPlaces(std::vector<std::string>& remarks) {
    const std::string path = DefaultOwnPlacesPath();
    OwnPlaces own = ReadOwnPlaces(path);
    for (const std::string& refused : own.Refused) {
        // Path and text are escaped here because Run prints these remarks as they are, whereas it
        // escapes EditChart's notes itself.
        remarks.push_back("the places file " + Printable(path) + ": " + Printable(refused));
    }
    // The places are moved out, so own must not be read after this.
    return LoadAtlas(std::move(own.Places));
}

}  // namespace zv
