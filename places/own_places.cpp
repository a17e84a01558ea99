/*
 * Reads and extends the user's text file of places. ReadOwnPlaces cuts the file into lines,
 * ReadLine turns one line into a CityRecord or a reason, and a refused line does not stop the
 * lines after it. AddOwnPlace works on the raw text instead and does not parse it, so remarks and
 * refused lines survive an addition. Both apply the same size limit to the file.
 */
#include "places/own_places.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "places/civil_time.h"
#include "platform/whole_file.h"

namespace zv {
namespace {

constexpr char kHeader[] =
    "# Zodivex: places of your own, one a line: name, region, country, latitude, longitude\n"
    "# (decimal degrees, north and east positive) and IANA time zone, set off by tabs.\n";

// A number as the file writes it: a sign, digits, at most one point; nothing else.
bool ReadNumber(std::string_view text, double& value) {
    // A sign is stepped over once, so "+-5" fails in the loop below at its second sign.
    std::size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (std::size_t j = i; j < text.size(); ++j) {
        // Letters are refused here, which keeps out the forms from_chars would take by itself:
        // "1e5", "inf" and "nan".
        if (text[j] >= '0' && text[j] <= '9') {
            digit = true;
        } else if (text[j] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // An empty text ends here too, having no digit, so text[0] below exists.
    if (!digit || text.size() > 32) return false;
    // from_chars takes a leading minus but no plus: "+12.5" goes to it as "12.5".
    if (text[0] == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool CleanUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Control characters are refused, a carriage return inside a line among them.
        if (c < 0x20 || c == 0x7F) return false;
        std::size_t length = c < 0x80                ? 1
                             : c >= 0xF0 && c < 0xF5 ? 4
                             : c >= 0xE0             ? 3
                             : c >= 0xC2             ? 2
                                                     : 0;
        // Length 0 is a byte that cannot begin a character: a continuation byte, or C0 and C1. The
        // test against the end keeps text[i + k] below within the text.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // With no tab left, substr takes the rest of the line. Empty fields are kept: "a\t\tb"
        // gives three, so the field count stays meaningful.
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

// A line's place, or why it is none.
Result<CityRecord> ReadLine(std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 6) {
        return Fail(
            "a place has six fields set off by tabs (name, region, country, latitude, "
            "longitude, zone), this line " +
            std::to_string(fields.size()));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (fields[i].size() > 200 || !CleanUtf8(fields[i]))
            return Fail("the name, region or country is not UTF-8 text of at most 200 bytes");
    }
    // Only the name has to hold something; region and country may be empty.
    if (fields[0].find_first_not_of(' ') == std::string_view::npos)
        return Fail("the place has no name");
    CityRecord record;
    City& city = record.Shown;
    if (!ReadNumber(fields[3], city.Latitude) || std::fabs(city.Latitude) > 90)
        return Fail("the latitude is not a number of degrees from -90 to 90");
    if (!ReadNumber(fields[4], city.Longitude) || std::fabs(city.Longitude) > 180)
        return Fail("the longitude is not a number of degrees from -180 to 180");
    const Result<TimeZone> zone = TimeZone::Load(fields[5]);
    if (!zone) return zone.Error();
    city.Name = std::string(fields[0]);
    city.Region = std::string(fields[1]);
    city.Country = std::string(fields[2]);
    // The name the loaded zone reports is kept, not the field's text.
    city.Zone = zone->Name();
    city.Own = true;
    return record;
}

}  // namespace

std::string DefaultOwnPlacesPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as the XDG base directory rule asks, and HOME
    // decides.
    if (data && *data == '/') return std::string(data) + "/zodivex/places.tsv";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/zodivex/places.tsv";
    return {};
}

OwnPlaces ReadOwnPlaces(const std::string& path) {
    OwnPlaces own;
    std::error_code error;
    // No file yet is the usual first state, so it gives an empty result without a refusal.
    if (path.empty() || !std::filesystem::exists(path, error)) return own;
    const Result<std::string> text = ReadWholeFile(path, kMaxOwnPlacesBytes);
    if (!text) {
        own.Refused.push_back(text.Reason());
        return own;
    }
    std::string_view rest = *text;
    // The number grows for blank lines and remarks as well, so a refusal names the line an editor
    // shows.
    for (int number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A file saved with CR LF line ends leaves the CR here, which would otherwise end up in
        // the zone field.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // Tested after blanks and remarks are skipped: 10000 places followed by remarks alone give
        // no refusal.
        if (own.Places.size() == kMaxOwnPlaces) {
            own.Refused.push_back("line " + std::to_string(number) + " and after: more than " +
                                  std::to_string(kMaxOwnPlaces) + " places are not read");
            break;
        }
        Result<CityRecord> place = ReadLine(line);
        if (place) {
            own.Places.push_back(std::move(*place));
        } else {
            own.Refused.push_back("line " + std::to_string(number) + ": " + place.Reason());
        }
    }
    return own;
}

// Six decimals of a degree are about 0.1 m of latitude. Nothing is escaped, so the place's texts
// must hold no tab or line break.
std::string OwnPlaceLine(const City& place) {
    char coordinates[64];
    std::snprintf(coordinates, sizeof coordinates, "%.6f\t%.6f", place.Latitude, place.Longitude);
    return place.Name + "\t" + place.Region + "\t" + place.Country + "\t" + coordinates + "\t" +
           place.Zone;
}

Result<void> AddOwnPlace(const std::string& path, const City& place) {
    if (path.empty())
        return Fail("no folder for the places file (neither XDG_DATA_HOME nor HOME is set)");
    std::string text;
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        Result<std::string> old = ReadWholeFile(path, kMaxOwnPlacesBytes);
        if (!old) return Fail("the places file " + path + " cannot be read: " + old.Reason());
        text = std::move(*old);
        // Without this a last line lacking its line break would run together with the new place.
        if (!text.empty() && text.back() != '\n') text += '\n';
    } else {
        text = kHeader;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        if (error) return Fail("the folder of " + path + " cannot be made: " + error.message());
    }
    text += OwnPlaceLine(place) + "\n";
    // Checked before writing, so the file is not grown past what the two reads accept.
    if (text.size() > kMaxOwnPlacesBytes) return Fail("the places file " + path + " is full");
    return WriteWholeFile(path, text);
}

}  // namespace zv
