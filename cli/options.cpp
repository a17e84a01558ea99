#include "cli/options.h"

#include <filesystem>
#include <functional>
#include <map>

#include "data/plain_number.h"
#include "document/texts.h"
#include "platform/printable.h"

namespace zv {
namespace {

std::string Show(const std::string& option, const std::string& value) {
    return option + " " + (value.empty() ? "\"\"" : Printable(value));
}

// Whether two paths name the same file, as far as the file system can tell before either
// is written.
bool SamePath(const std::string& a, const std::string& b) {
    std::error_code error;
    const auto canonical = [&error](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    };
    const auto canonicalA = canonical(a);
    const auto canonicalB = canonical(b);
    if (error) return a == b;
    return canonicalA == canonicalB;
}

}  // namespace

const char* CliUsage() {
    return "Usage: zodivex-chart [--date DD/MM/YYYY] [--time HH.MM] [--zone H.MM]\n"
           "                     [--lon DEG.MIN] [--lat DEG.MIN] [--json]\n"
           "                     [--png FILE [--houses] [--no-ascmc] [--no-aspects]\n"
           "                      [--fixed-zodiac] [--common-radius] [--seed N]]\n"
           "                     [--sheet FILE] [--help] [--version]\n"
           "\n"
           "Computes the horoscope chart of one moment and place and prints its positions.\n"
           "\n"
           "  --date DD/MM/YYYY  local date (default: today); years 1 to 9999\n"
           "  --time HH.MM       local clock time, hours.minutes (default: now)\n"
           "  --zone H.MM        time zone, hours.minutes east of Greenwich, -14.00 to 14.00\n"
           "                     (5.30 is +5:30, -3.30 is -3:30; default: the system's zone now)\n"
           "  --lon DEG.MIN      longitude, degrees.minutes, east positive (default 2.40)\n"
           "  --lat DEG.MIN      latitude, degrees.minutes, north positive (default 51.05)\n"
           "  --json             print the chart as one JSON object\n"
           "  --png FILE         draw the positions table and the wheel into a PNG picture\n"
           "    --houses           with house lines and numbers\n"
           "    --no-ascmc         without the Ascendant and MC glyphs and axes\n"
           "    --no-aspects       without aspect lines\n"
           "    --fixed-zodiac     0 degrees Aries on the right instead of the Ascendant on the left\n"
           "    --common-radius    all body glyphs on one circle\n"
           "    --seed N           seed of the backdrop's specks (default: from the clock)\n"
           "  --sheet FILE       write the glyph sheet above its mask sheet as a PNG picture\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "\n"
           "Bad input exits with status 2 and one line on standard error.\n";
}

Result<CliOptions> ParseCliOptions(const std::vector<std::string>& args, const LocalClock& now) {
    CliOptions o;
    o.Document = StartDocument(now);
    std::optional<std::string> date;
    std::optional<std::string> time;
    std::string pictureSwitch;  // the last option that only a picture takes

    // Each returns a refusal, or "" when the value is taken.
    using Handler = std::function<std::string(const std::string&)>;
    const auto place = [&](const char* option, double& into, auto read) -> Handler {
        return [&into, option, read](const std::string& v) -> std::string {
            const auto value = read(v, Reading::Whole);
            if (!value) return Show(option, v) + ": " + value.Reason();
            into = value->Value;
            return {};
        };
    };
    const std::map<std::string, Handler> valued = {
        {"--date", [&](const std::string& v) { date = v; return std::string(); }},
        {"--time", [&](const std::string& v) { time = v; return std::string(); }},
        {"--zone",
         [&](const std::string& v) -> std::string {
             const auto zone = ReadZoneText(v, Reading::Whole);
             if (!zone) return Show("--zone", v) + ": " + zone.Reason();
             o.Document.OffsetSeconds = zone->Value;
             return {};
         }},
        {"--lon", place("--lon", o.Document.LongitudeDegrees, ReadLongitudeText)},
        {"--lat", place("--lat", o.Document.LatitudeDegrees, ReadLatitudeText)},
        {"--png",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--png needs a file name";
             o.PngPath = v;
             return {};
         }},
        {"--sheet",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--sheet needs a file name";
             o.SheetPath = v;
             return {};
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             const auto whole = PlainWhole(v);
             if (!whole || *whole < 0 || *whole > 0xFFFFFFFFLL) {
                 return Show("--seed", v) + ": not a whole number from 0 to 4294967295";
             }
             o.Seed = static_cast<std::uint32_t>(*whole);
             pictureSwitch = "--seed";
             return {};
         }},
    };
    DisplayOptions& display = o.Document.Options;
    // A switch and the value it sets.
    const std::map<std::string, std::pair<bool*, bool>> switches = {
        {"--json", {&o.Json, true}},
        {"--help", {&o.Help, true}},
        {"--version", {&o.Version, true}},
        {"--houses", {&display.Houses, true}},
        {"--no-ascmc", {&display.AscMc, false}},
        {"--no-aspects", {&display.Aspects, false}},
        {"--fixed-zodiac", {&display.FixedZodiac, true}},
        {"--common-radius", {&display.VariantRadii, false}},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (const auto s = switches.find(name); s != switches.end()) {
            if (inlineValue) return Fail(Printable(name) + " takes no value");
            *s->second.first = s->second.second;
            if (name != "--json" && name != "--help" && name != "--version") pictureSwitch = name;
            continue;
        }
        const auto v = valued.find(name);
        if (v == valued.end()) {
            if (name.rfind("-", 0) == 0) return Fail("unknown option " + Printable(name) + " (see --help)");
            return Fail("unexpected argument " + Printable(name) + " (see --help)");
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) return Fail(name + " needs a value");
            value = args[++i];
        }
        if (std::string error = v->second(value); !error.empty()) return Fail(error);
    }

    if (!pictureSwitch.empty() && o.PngPath.empty()) {
        return Fail(pictureSwitch + " only applies with --png FILE");
    }
    if (!o.PngPath.empty() && !o.SheetPath.empty() && SamePath(o.PngPath, o.SheetPath)) {
        return Fail("--png and --sheet name the same file " + Printable(o.PngPath) +
                    "; give each its own");
    }

    // The moment: the date first, so that a bad time is reported as the time's fault.
    if (date) {
        const Result<DateTime> d = ReadDateOption(*date, o.Document.Local);
        if (!d) return Fail(Show("--date", *date) + ": " + d.Reason());
        o.Document.Local = *d;
    }
    if (time) {
        const Result<DateTime> t = ReadTimeOption(*time, o.Document.Local);
        if (!t) return Fail(Show("--time", *time) + ": " + t.Reason());
        o.Document.Local = *t;
    }
    return o;
}

}  // namespace zv
