#include "cli/options.h"

#include "data/plain_number.h"
#include "ephemeris/angles.h"

#include <cmath>
#include <functional>
#include <map>

namespace zv {
namespace {

// A text as it can stand in a one-line message: control bytes escaped.
std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Show(const std::string& option, const std::string& value) {
    return option + " " + (value.empty() ? "\"\"" : Printable(value));
}

}  // namespace

const char* CliUsage() {
    return "Usage: zodivex-chart [--date DD/MM/YYYY] [--time HH.MM] [--zone HOURS]\n"
           "                     [--lon DEG.MIN] [--lat DEG.MIN] [--json]\n"
           "                     [--png FILE [--houses] [--no-ascmc] [--no-aspects]\n"
           "                      [--fixed-zodiac] [--common-radius] [--seed N]]\n"
           "                     [--sheet FILE] [--help] [--version]\n"
           "\n"
           "Computes the horoscope chart of one moment and place and prints its positions.\n"
           "\n"
           "  --date DD/MM/YYYY  local date (default: today); years 1 to 9999\n"
           "  --time HH.MM       local clock time, hours.minutes (default: now)\n"
           "  --zone HOURS       time zone, whole hours east of Greenwich, -14 to 14 (default 1)\n"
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

CliParse ParseCliOptions(const std::vector<std::string>& args, const DateTime& now) {
    CliParse parse;
    CliOptions o;
    std::optional<std::string> date;
    std::optional<std::string> time;
    bool pictureSwitch = false;
    std::string pictureSwitchName;

    const auto fail = [&parse](std::string why) {
        parse.Error = std::move(why);
        return parse;
    };

    using Handler = std::function<std::string(const std::string&)>;  // returns an error or ""
    const std::map<std::string, Handler> valued = {
        {"--date", [&](const std::string& v) { date = v; return std::string(); }},
        {"--time", [&](const std::string& v) { time = v; return std::string(); }},
        {"--zone",
         [&](const std::string& v) -> std::string {
             const auto value = PlainDecimal(v);
             if (!value) return Show("--zone", v) + ": not a number";
             if (*value != std::floor(*value)) {
                 return Show("--zone", v) + ": the time zone is a whole number of hours";
             }
             if (*value < -14 || *value > 14) return Show("--zone", v) + ": outside -14 to 14 hours";
             o.ZoneHours = static_cast<std::int32_t>(*value);
             return {};
         }},
        {"--lon",
         [&](const std::string& v) -> std::string {
             const auto value = PlainDecimal(v);
             if (!value) return Show("--lon", v) + ": not a number";
             if (*value < -180 || *value > 180) return Show("--lon", v) + ": outside -180 to 180";
             o.Longitude = static_cast<float>(*value);
             return {};
         }},
        {"--lat",
         [&](const std::string& v) -> std::string {
             const auto value = PlainDecimal(v);
             if (!value) return Show("--lat", v) + ": not a number";
             if (*value < -90 || *value > 90) return Show("--lat", v) + ": outside -90 to 90";
             o.Latitude = static_cast<float>(*value);
             return {};
         }},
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
             pictureSwitch = true;
             pictureSwitchName = "--seed";
             return {};
         }},
    };
    const std::map<std::string, bool*> switches = {
        {"--json", &o.Json},         {"--houses", &o.Houses},
        {"--no-ascmc", &o.NoAscMc},  {"--no-aspects", &o.NoAspects},
        {"--fixed-zodiac", &o.FixedZodiac}, {"--common-radius", &o.CommonRadius},
        {"--help", &o.Help},         {"--version", &o.Version},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (const auto s = switches.find(name); s != switches.end()) {
            if (inlineValue) return fail(Printable(name) + " takes no value");
            *s->second = true;
            if (name != "--json" && name != "--help" && name != "--version") {
                pictureSwitch = true;
                pictureSwitchName = name;
            }
            continue;
        }
        const auto v = valued.find(name);
        if (v == valued.end()) {
            if (name.rfind("-", 0) == 0) {
                return fail("unknown option " + Printable(name) + " (see --help)");
            }
            return fail("unexpected argument " + Printable(name) + " (see --help)");
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            value = args[++i];
        }
        if (std::string error = v->second(value); !error.empty()) return fail(error);
    }

    if (pictureSwitch && o.PngPath.empty()) {
        return fail(pictureSwitchName + " only applies with --png FILE");
    }

    // The moment: the date alone first, so that a bad time is reported as the time's fault.
    DateTime moment = now;
    if (date) {
        const DateTextResult d = ParseDateText(*date);
        if (!d.Value) return fail(Show("--date", *date) + ": " + d.Reason);
        if (date->find_first_of(" \t") != std::string::npos) {
            return fail(Show("--date", *date) + ": give the time with --time");
        }
        moment.Year = d.Value->Year;
        moment.Month = d.Value->Month;
        moment.Day = d.Value->Day;
    }
    if (time) {
        const DateTextResult t = ParseDateText("01/01/2000 " + *time);
        if (!t.Value || time->empty()) {
            const bool badForm = t.Value || t.Reason.find("form") != std::string::npos;
            return fail(Show("--time", *time) + ": " +
                        (badForm ? std::string("not a time of the form hh.mm") : t.Reason));
        }
        moment.Hour = t.Value->Hour;
        moment.Minute = t.Value->Minute;
    }
    if (const std::string why = CheckDateTime(moment); !why.empty()) return fail(why);
    o.Moment = moment;
    parse.Options = o;
    return parse;
}

ChartInput ChartInputOf(const CliOptions& o) {
    ChartInput in;
    in.Day = o.Moment.Day;
    in.Month = o.Moment.Month;
    in.Year = o.Moment.Year;
    in.ClockHours = o.Moment.Hour + o.Moment.Minute / 60.0;
    in.OffsetSeconds = o.ZoneHours * 3600;
    in.LongitudeDegrees = SignedDegMinToDecimal(o.Longitude);
    in.LatitudeDegrees = SignedDegMinToDecimal(o.Latitude);
    return in;
}

}  // namespace zv
