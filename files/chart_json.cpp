// The program's own chart file: one JSON object, UTF-8 (CHART_FILES.md).

#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "chart/vocabulary.h"
#include "ephemeris/vocabulary.h"
#include "files/aspect_json.h"
#include "files/chart_file.h"
#include "files/chart_file_internal.h"
#include "files/chart_zone_fields.h"

namespace zv {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormatName = "zodivex-chart-file";
// Version 2 added each chart's "Settings"; a file of version 1 is read with the default ones.
// Version 3 added "BiWheel", a birth chart and a second chart kept together; only a file that
// holds one is written as version 3, so that other files stay readable where version 2 is.
constexpr int kVersion = 3;
constexpr int kVersionWithoutPair = 2;
constexpr int kMaxDepth = 16;
constexpr int kLongestOffset = kLongestKeptOffsetSeconds;

// What the text's structure says before it is parsed: the nesting is bounded (so that no
// parser or destructor recurses deeply), and the line each chart object starts on.
Result<std::vector<int>> ScanJson(std::string_view text) {
    std::vector<int> chartLines;
    int depth = 0;
    int line = 1;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) {
                return Fail("line " + std::to_string(line) + ": nested deeper than " +
                            std::to_string(kMaxDepth) + " levels");
            }
            // The file's object, its "Charts" array, then each chart.
            if (depth == 3 && c == '{') chartLines.push_back(line);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return chartLines;
}

int LineAt(std::string_view text, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// A chart's "Settings": {"HouseSystem": "koch", "Zodiac": "tropical", "Points": [],
// "Aspects": null or an aspect set}.
Result<void> ReadSettings(const Json& value, ChartSettings& settings) {
    if (!value.is_object()) return Fail("\"Settings\" is an object");
    static const char* const kFields[] = {"HouseSystem", "Zodiac", "Points", "Aspects"};
    for (const auto& [key, item] : value.items()) {
        bool known = false;
        for (const char* field : kFields) known |= key == field;
        if (!known) return Fail("unknown field " + Quoted(key) + " in \"Settings\"");
    }
    for (const char* field : kFields) {
        if (!value.contains(field)) return Fail("the setting " + Quoted(field) + " is missing");
    }
    const auto name = [&value](const char* field) -> Result<std::string> {
        const Json& item = value.at(field);
        if (!item.is_string() || item.get_ref<const std::string&>().size() > 64) {
            return Fail(Quoted(field) + " is a name");
        }
        return item.get<std::string>();
    };
    const Result<std::string> houses = name("HouseSystem");
    if (!houses) return houses.Error();
    const Result<HouseSystem> system = ReadHouseSystemKey(*houses);
    if (!system) return Fail("\"HouseSystem\": " + system.Reason());
    const Result<std::string> zodiacName = name("Zodiac");
    if (!zodiacName) return zodiacName.Error();
    const Result<Zodiac> zodiac = ReadZodiacName(*zodiacName);
    if (!zodiac) return Fail("\"Zodiac\": " + zodiac.Reason());
    const Json& points = value.at("Points");
    if (!points.is_array() || points.size() > kPointCount) {
        return Fail("\"Points\" is a list of at most " + std::to_string(kPointCount) + " names");
    }
    PointSet set = 0;
    for (const Json& point : points) {
        if (!point.is_string()) return Fail("\"Points\" is a list of names");
        const Result<PointSet> one = ReadPointList(point.get_ref<const std::string&>());
        if (!one || *one == 0) {
            return Fail("\"Points\": " +
                        (one ? std::string("\"none\" is not a point") : one.Reason()));
        }
        set |= *one;
    }
    std::optional<AspectSet> aspects;
    if (!value.at("Aspects").is_null()) {
        Result<AspectSet> read = aspect_json::Read(value.at("Aspects"), {}, false);
        if (!read) return Fail("\"Aspects\": " + read.Reason());
        aspects = std::move(*read);
    }
    settings.Houses = *system;
    settings.ZodiacKind = *zodiac;
    settings.Points = set;
    settings.Aspects = std::move(aspects);
    return {};
}

Json SettingsObject(const ChartSettings& settings) {
    Json points = Json::array();
    for (const Term<ChartPoint>& term : PointTerms()) {
        if (HasPoint(settings.Points, term.Value)) points.push_back(std::string(term.Key));
    }
    Json object;
    object["HouseSystem"] = std::string(HouseSystemKey(settings.Houses));
    object["Zodiac"] = std::string(ZodiacName(settings.ZodiacKind));
    object["Points"] = points;
    object["Aspects"] = settings.Aspects ? aspect_json::Write(*settings.Aspects) : Json(nullptr);
    return object;
}

// Every field of a chart, its reading, and what it becomes in the entry. A file of version
// 1 has no "Settings".
Result<std::string> ReadChart(const Json& chart, ChartEntry& entry, long long version) {
    if (!chart.is_object()) return Fail("a chart is a JSON object {...}");
    static const char* const kFields[] = {"Name",     "Date",         "Time",      "OffsetSeconds",
                                          "TimeZone", "Abbreviation", "Place",     "Longitude",
                                          "Latitude", "Options",      "Ephemeris", "Settings"};
    const std::size_t fieldCount = version >= 2 ? std::size(kFields) : std::size(kFields) - 1;
    for (const auto& [key, value] : chart.items()) {
        bool known = false;
        for (std::size_t f = 0; f < fieldCount; ++f) known |= key == kFields[f];
        if (!known) return Fail("unknown field " + Quoted(key));
    }
    for (std::size_t f = 0; f < fieldCount; ++f) {
        if (!chart.contains(kFields[f]))
            return Fail("the field " + Quoted(kFields[f]) + " is missing");
    }
    if (version >= 2) {
        if (const Result<void> settings =
                ReadSettings(chart.at("Settings"), entry.Document.Settings);
            !settings) {
            return settings.Error();
        }
    }
    const auto text = [&chart](const char* field, std::size_t longest, bool nullable,
                               std::optional<std::string>& out) -> Result<void> {
        const Json& value = chart.at(field);
        if (value.is_null() && nullable) {
            out.reset();
            return {};
        }
        if (!value.is_string()) {
            return Fail(Quoted(field) + (nullable ? " is a text or null" : " is a text"));
        }
        const std::string& s = value.get_ref<const std::string&>();
        if (s.size() > longest) {
            return Fail(Quoted(field) + " is longer than " + std::to_string(longest) + " bytes");
        }
        if (!chart_file::IsCleanUtf8(s)) return Fail(Quoted(field) + " holds a control character");
        out = s;
        return {};
    };

    std::optional<std::string> name, date, time, zone, abbreviation, place, ephemeris;
    if (auto r = text("Name", kMaxChartNameBytes, false, name); !r) return r.Error();
    if (auto r = text("Date", 10, false, date); !r) return r.Error();
    if (auto r = text("Time", 5, false, time); !r) return r.Error();
    if (auto r = text("TimeZone", 64, true, zone); !r) return r.Error();
    if (auto r = text("Abbreviation", 16, true, abbreviation); !r) return r.Error();
    if (auto r = text("Place", kMaxChartNameBytes, true, place); !r) return r.Error();
    if (auto r = text("Ephemeris", 16, false, ephemeris); !r) return r.Error();

    ChartDocument& document = entry.Document;
    entry.Name = *name;
    entry.ZoneAbbreviation = abbreviation.value_or("");

    // "YYYY-MM-DD" and "HH:MM", digits where digits belong.
    const auto digits = [](const std::string& s, std::initializer_list<int> at) {
        for (const int i : at) {
            if (s[i] < '0' || s[i] > '9') return false;
        }
        return true;
    };
    if (date->size() != 10 || (*date)[4] != '-' || (*date)[7] != '-' ||
        !digits(*date, {0, 1, 2, 3, 5, 6, 8, 9})) {
        return Fail("\"Date\" " + Quoted(*date) + " is not of the form YYYY-MM-DD");
    }
    if (time->size() != 5 || (*time)[2] != ':' || !digits(*time, {0, 1, 3, 4})) {
        return Fail("\"Time\" " + Quoted(*time) + " is not of the form HH:MM");
    }
    document.Local.Year = std::stoi(date->substr(0, 4));
    document.Local.Month = std::stoi(date->substr(5, 2));
    document.Local.Day = std::stoi(date->substr(8, 2));
    document.Local.Hour = std::stoi(time->substr(0, 2));
    document.Local.Minute = std::stoi(time->substr(3, 2));
    if (const Result<void> exists = CheckDateTime(document.Local); !exists) {
        return Fail(*date + " " + *time + ": " + exists.Reason());
    }

    const Json& offset = chart.at("OffsetSeconds");
    if (!offset.is_number_integer()) return Fail("\"OffsetSeconds\" is a whole number");
    const long long seconds =
        offset.is_number_unsigned()
            ? static_cast<long long>(std::min<std::uint64_t>(offset.get<std::uint64_t>(), 1u << 30))
            : offset.get<long long>();
    if (seconds < -kLongestOffset || seconds > kLongestOffset) {
        return Fail("\"OffsetSeconds\" " + std::to_string(seconds) +
                    " is not an offset (-86399 to 86399, less than a day)");
    }
    document.OffsetSeconds = static_cast<std::int32_t>(seconds);

    const auto degrees = [&chart](const char* field, double limit, double& out) -> Result<void> {
        const Json& value = chart.at(field);
        if (!value.is_number()) return Fail(Quoted(field) + " is a number of degrees");
        const double v = value.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > limit) {
            char reason[120];
            std::snprintf(reason, sizeof reason, "\"%s\" %.17g lies beyond %g degrees", field, v,
                          limit);
            return Fail(reason);
        }
        out = v;
        return {};
    };
    if (auto r = degrees("Longitude", 180, document.LongitudeDegrees); !r) return r.Error();
    if (auto r = degrees("Latitude", 90, document.LatitudeDegrees); !r) return r.Error();

    const Json& options = chart.at("Options");
    if (!options.is_object()) return Fail("\"Options\" is an object of true and false values");
    for (const auto& [key, value] : options.items()) {
        if (!DisplayOptionOfKey(key)) return Fail("unknown option " + Quoted(key));
    }
    for (const DisplayOptionName& option : kDisplayOptionNames) {
        const std::string key(option.Key);
        if (!options.contains(key) || !options.at(key).is_boolean()) {
            return Fail("the option " + Quoted(key) + " is true or false");
        }
        SetOn(document.Options, option.Option, options.at(key).get<bool>());
    }

    const Result<EphemerisChoice> choice = ReadEphemerisName(*ephemeris);
    if (!choice) {
        std::string names;
        for (const auto& known : kEphemerisNames)
            names += (names.empty() ? "\"" : " or \"") + std::string(known.Name) + "\"";
        return Fail("\"Ephemeris\" " + Quoted(*ephemeris) + " is " + names);
    }
    document.Ephemeris = *choice;
    return TakeZoneAndPlace(ZoneAndPlace{zone, place}, document);
}

Json ChartObject(const ChartEntry& entry) {
    const ChartDocument& d = entry.Document;
    const ZoneAndPlace names = ZoneAndPlaceOf(d);
    char date[16];
    char time[8];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.Local.Year, d.Local.Month, d.Local.Day);
    std::snprintf(time, sizeof time, "%02d:%02d", d.Local.Hour, d.Local.Minute);
    const auto orNull = [](const std::optional<std::string>& s) {
        return s ? Json(*s) : Json(nullptr);
    };
    Json chart;
    chart["Name"] = entry.Name;
    chart["Date"] = date;
    chart["Time"] = time;
    chart["OffsetSeconds"] = d.OffsetSeconds;
    chart["TimeZone"] = orNull(names.TimeZone);
    chart["Abbreviation"] =
        entry.ZoneAbbreviation.empty() ? Json(nullptr) : Json(entry.ZoneAbbreviation);
    chart["Place"] = orNull(names.Place);
    chart["Longitude"] = d.LongitudeDegrees;
    chart["Latitude"] = d.LatitudeDegrees;
    Json options = Json::object();
    for (const DisplayOptionName& option : kDisplayOptionNames)
        options[std::string(option.Key)] = IsOn(d.Options, option.Option);
    chart["Options"] = std::move(options);
    chart["Ephemeris"] = std::string(EphemerisName(d.Ephemeris));
    chart["Settings"] = SettingsObject(d.Settings);
    return chart;
}

}  // namespace

Result<ChartFileContents> ParseJsonChartFile(std::string_view text) {
    const Result<std::vector<int>> lines = ScanJson(text);
    if (!lines) return lines.Error();
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        std::string what = error.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        if (const std::size_t colon = what.find(": "); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        return Fail("line " + std::to_string(LineAt(text, error.byte)) + ": not JSON (" + what +
                    ")");
    } catch (const Json::exception& error) {
        // A number beyond a double's range: "[json.exception.out_of_range.406] number overflow ..."
        std::string what = error.what();
        if (const std::size_t bracket = what.find("] "); bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        return Fail("not JSON that can be read (" + what + ")");
    }
    if (!root.is_object() || !root.contains("Format") || root.at("Format") != kFormatName) {
        return Fail("not a Zodivex chart file (no \"Format\": \"" + std::string(kFormatName) +
                    "\")");
    }
    const Json& version = root.contains("Version") ? root.at("Version") : Json();
    if (!version.is_number_integer() || version.get<long long>() < 1) {
        return Fail("the chart file has no \"Version\" of 1 or more");
    }
    if (version.get<long long>() > kVersion) {
        return Fail("written by a later version of Zodivex (file version " +
                    std::to_string(version.get<long long>()) + "; this one reads version " +
                    std::to_string(kVersion) + ")");
    }
    for (const auto& [key, value] : root.items()) {
        const bool pairField = key == "BiWheel" && version.get<long long>() >= 3;
        if (key != "Format" && key != "Version" && key != "Charts" && !pairField) {
            return Fail("unknown field " + Quoted(key) + " in the chart file");
        }
    }
    if (!root.contains("Charts") || !root.at("Charts").is_array()) {
        return Fail("the chart file has no \"Charts\" array");
    }
    const Json& charts = root.at("Charts");
    // The pair: {"Birth": N, "Outer": M, "Ring": "transits"}, charts counted from 1.
    std::optional<std::array<std::size_t, 2>> pairIn;  // indices into the file's charts
    OuterRing pairRing = OuterRing::Transits;
    if (root.contains("BiWheel")) {
        const Json& pair = root.at("BiWheel");
        const auto index = [&](const char* field) -> Result<std::size_t> {
            if (!pair.contains(field) || !pair.at(field).is_number_unsigned())
                return Fail("\"BiWheel\" has no \"" + std::string(field) + "\" chart number");
            const auto n = pair.at(field).get<std::uint64_t>();
            if (n < 1 || n > charts.size()) {
                return Fail("\"BiWheel\" \"" + std::string(field) + "\" " + std::to_string(n) +
                            " is not a chart of the file (1 to " + std::to_string(charts.size()) +
                            ")");
            }
            return static_cast<std::size_t>(n - 1);
        };
        if (!pair.is_object()) return Fail("\"BiWheel\" is an object");
        for (const auto& [key, value] : pair.items()) {
            if (key != "Birth" && key != "Outer" && key != "Ring")
                return Fail("unknown field " + Quoted(key) + " in \"BiWheel\"");
        }
        const Result<std::size_t> birth = index("Birth");
        if (!birth) return birth.Error();
        const Result<std::size_t> outer = index("Outer");
        if (!outer) return outer.Error();
        if (*birth == *outer) return Fail("\"BiWheel\" takes two charts, not one twice");
        if (!pair.contains("Ring") || !pair.at("Ring").is_string())
            return Fail("\"BiWheel\" has no \"Ring\"");
        const Result<OuterRing> ring = ReadOuterRingName(pair.at("Ring").get<std::string>());
        if (!ring) return Fail("\"BiWheel\" \"Ring\": " + ring.Reason());
        pairIn = std::array<std::size_t, 2>{*birth, *outer};
        pairRing = *ring;
    }
    ChartFileContents contents;
    std::vector<std::optional<std::size_t>> readAs(charts.size());  // file index -> Charts
    for (std::size_t i = 0; i < charts.size(); ++i) {
        const int line = lines->size() == charts.size() ? (*lines)[i] : 0;
        const std::string which = "chart " + std::to_string(i + 1);
        if (contents.Charts.size() == kMaxChartsPerFile) {
            chart_file::Refuse(contents, line,
                               "charts " + std::to_string(i + 1) + " to " +
                                   std::to_string(charts.size()) +
                                   " are not read: a file holds at most " +
                                   std::to_string(kMaxChartsPerFile) + " charts");
            break;
        }
        ChartEntry entry;
        const Result<std::string> read = ReadChart(charts[i], entry, version.get<long long>());
        if (!read) {
            chart_file::Refuse(contents, line, which + ": " + read.Reason());
            continue;
        }
        if (!read->empty()) chart_file::Note(contents, line, which + ": " + *read);
        readAs[i] = contents.Charts.size();
        contents.Charts.push_back(std::move(entry));
        contents.Lines.push_back(line);
    }
    if (pairIn) {
        const std::optional<std::size_t> birth = readAs[(*pairIn)[0]];
        const std::optional<std::size_t> outer = readAs[(*pairIn)[1]];
        if (birth && outer) {
            contents.Pair = ChartPair{*birth, *outer, pairRing};
        } else {
            chart_file::Refuse(contents, 0,
                               "the birth chart and the second chart are not kept together: one "
                               "of them could not be read");
        }
    }
    return contents;
}

std::string JsonChartFileText(const std::vector<ChartEntry>& charts,
                              const std::optional<ChartPair>& pair) {
    const bool paired = pair && pair->Birth < charts.size() && pair->Outer < charts.size() &&
                        pair->Birth != pair->Outer;
    Json root;
    root["Format"] = kFormatName;
    root["Version"] = paired ? kVersion : kVersionWithoutPair;
    root["Charts"] = Json::array();
    for (const ChartEntry& entry : charts) root["Charts"].push_back(ChartObject(entry));
    if (paired) {
        Json biWheel;
        biWheel["Birth"] = pair->Birth + 1;
        biWheel["Outer"] = pair->Outer + 1;
        biWheel["Ring"] = std::string(OuterRingName(pair->Ring));
        root["BiWheel"] = std::move(biWheel);
    }
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace zv
