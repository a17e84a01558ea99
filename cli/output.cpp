/*
 * Writes a calculated chart in two text forms: an aligned table for reading, and one JSON object
 * for programs. Both take the chart input from the options through ChartInputOf and walk the body
 * and house tables from index 1, because slot 0 is not an entry. The JSON form also works out the
 * time values again from that input. The small helpers settle how numbers, quoted strings and sign
 * names look. Position texts are taken as Latin-1 and leave as UTF-8.
 */
#include "cli/output.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zv {
namespace {

// The shortest text that reads back as the same double or float; always with a point or
// an exponent, so that it reads as a floating number.
template <typename Floating>
std::string Number(Floating value) {
    // JSON has no notation for infinity or not-a-number, so such a value becomes the bare word
    // null. The table uses the same helper and would show the same word.
    if (!std::isfinite(value)) return "null";
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // A whole value comes out of to_chars without a point: 5 gives "5" and becomes "5.0", while
    // "1e+20" already holds an "e" and stays as it is.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Converts to UTF-8 first and escapes afterwards, so the argument has to be Latin-1; text already
// in UTF-8 would be encoded twice.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : Latin1ToUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string SignName(const AstroData& astro, int sign) {
    // The number indexes a table whose entries run from 1 to 12, so anything else gives "?"
    // instead of a read of slot 0 or past the end.
    if (sign < 1 || sign > 12) return "?";
    std::string name = astro.Signs[sign].Name.Str();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough: the
            // top two bits go into the lead byte and the low six into the next. 0xE9 becomes 0xC3
            // 0xA9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string ChartText(const CliOptions& o, const ChartResult& chart, const AstroData& astro) {
    const ChartInput in = ChartInputOf(o);
    std::string out;
    char line[160];
    // The clock time is padded with zeros to five characters, so 9.5 reads "09.50". snprintf cuts
    // a line that would not fit the buffer rather than overrun it.
    std::snprintf(line, sizeof line,
                  "Chart for %02d/%02d/%04d %05.2f, zone %+d, longitude %s, latitude %s\n\n",
                  in.Day, in.Month, in.Year, ClockTimeOf(o.Moment), o.ZoneHours,
                  Number(o.Longitude).c_str(), Number(o.Latitude).c_str());
    out += line;
    for (int i = 1; i <= kBodyCount; ++i) {
        const BodyEntry& b = chart.Bodies[i];
        std::snprintf(line, sizeof line, "%c  %-10s %s  %s\n", b.MotionMark[0],
                      astro.BodyNames[i].c_str(), Latin1ToUtf8(b.PositionText.View()).c_str(),
                      SignName(astro, b.Sign).c_str());
        out += line;
    }
    out += "\nHouse cusps (Koch)\n";
    for (int k = 1; k <= kHouseCount; ++k) {
        const HouseEntry& h = chart.Houses[k];
        std::snprintf(line, sizeof line, "%2d  %s  %s\n", k,
                      Latin1ToUtf8(h.PositionText.View()).c_str(), SignName(astro, h.Sign).c_str());
        out += line;
    }
    return out;
}

std::string ChartJson(const CliOptions& o, const ChartResult& chart, const AstroData& astro) {
    const ChartInput in = ChartInputOf(o);
    const ChartTime t = ComputeChartTime(in);
    std::string out = "{\"input\":{";
    out += "\"Day\":" + std::to_string(in.Day) + ",\"Month\":" + std::to_string(in.Month) +
           ",\"Year\":" + std::to_string(in.Year) + ",\"ClockTime\":" + Number(ClockTimeOf(o.Moment)) +
           ",\"ExtraOffset\":0" + ",\"ZoneHours\":" + std::to_string(o.ZoneHours) +
           ",\"PlaceLongitude\":" + Number(o.Longitude) +
           ",\"PlaceLatitude\":" + Number(o.Latitude) + "},\n";
    out += " \"derived\":{\"UT\":" + Number(t.UT) + ",\"days\":" + Number(t.days) +
           ",\"T\":" + Number(t.T) + ",\"GMST\":" + Number(t.GMST) + ",\"LST\":" + Number(t.LST) +
           ",\"RAMCDegrees\":" + Number(t.RAMCDegrees) +
           ",\"ObliquityDegrees\":" + Number(t.ObliquityDegrees) + "},\n";
    out += " \"bodies\":[";
    for (int i = 1; i <= kBodyCount; ++i) {
        const BodyEntry& b = chart.Bodies[i];
        // The separator goes before an entry, not after it, so the list ends without a trailing
        // comma, which JSON does not allow.
        out += i == 1 ? "\n  " : ",\n  ";
        out += "{\"index\":" + std::to_string(i) + ",\"name\":" + Quote(astro.BodyNames[i]) +
               ",\"Longitude\":" + Number(b.Longitude) + ",\"Latitude\":" + Number(b.Latitude) +
               ",\"MotionMark\":" + Quote(b.MotionMark.View()) +
               ",\"PositionText\":" + Quote(b.PositionText.View()) +
               ",\"Sign\":" + std::to_string(b.Sign) + ",\"HelioX\":" + Number(b.HelioX) +
               ",\"HelioY\":" + Number(b.HelioY) + ",\"HelioZ\":" + Number(b.HelioZ) + "}";
    }
    out += "],\n \"houses\":[";
    for (int k = 1; k <= kHouseCount; ++k) {
        const HouseEntry& h = chart.Houses[k];
        out += k == 1 ? "\n  " : ",\n  ";
        out += "{\"index\":" + std::to_string(k) +
               ",\"OppositeLongitude\":" + Number(h.OppositeLongitude) +
               ",\"PositionText\":" + Quote(h.PositionText.View()) +
               ",\"Sign\":" + std::to_string(h.Sign) + "}";
    }
    out += "]}\n";
    return out;
}

}  // namespace zv
