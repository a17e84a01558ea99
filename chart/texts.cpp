#include "chart/texts.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "data/plain_number.h"
#include "places/civil_time.h"
#include "platform/text_rules.h"

namespace zv {
namespace {

constexpr int kLongestZoneSeconds = 14 * 3600;

// A number as a reason names it: NumberText without its leading blank.
std::string Shown(double value) {
    std::string text = NumberText(value);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool HasBlank(std::string_view text) {
    return text.find_first_of(" \t") != std::string_view::npos;
}

Result<TextValue<double>> ReadNumber(std::string_view text, Reading how) {
    if (how == Reading::Whole) {
        if (const std::optional<double> value = PlainDecimal(text))
            return TextValue<double>{*value, {}};
        if (IsPlainDecimal(text)) return Fail("the number is too large");
        return Fail("not a number");
    }
    const double value = LeadingNumber(text);
    if (!std::isfinite(value)) return Fail("the number is too large");
    TextValue<double> read{value, {}};
    if (!IsPlainDecimal(Trimmed(text))) read.Note = "read as " + Shown(value);
    return read;
}

// The whole units and the minutes written after the point of a units.minutes value (its
// magnitude); refused when the minutes written are 60 or more. Minutes are rounded half
// up to a whole minute, and may then reach 60.
struct UnitsAndMinutes {
    double Units;
    double Minutes;
};
Result<UnitsAndMinutes> SplitMinutes(double value, const char* notation) {
    const double magnitude = std::fabs(value);
    const double units = std::floor(magnitude);
    // The digits after the point as typed, give or take the binary fraction: 2.60 gives
    // 60.000000000000009 here, 2.59 gives 58.999999999999986 and 2.405 40.499999999999980.
    constexpr double kSlack = 1e-9;
    const double written = (magnitude - units) * 100;
    if (written >= 60 - kSlack) {
        char reason[120];
        std::snprintf(reason, sizeof reason, "minute %d does not exist in %s (0 to 59)",
                      static_cast<int>(std::floor(written + kSlack)), notation);
        return Fail(reason);
    }
    return UnitsAndMinutes{units, std::floor(written + 0.5 + kSlack)};
}

Result<TextValue<double>> ReadPlace(std::string_view text, Reading how, double limit,
                                    const char* beyond) {
    Result<TextValue<double>> read = ReadNumber(text, how);
    if (!read) return read;
    const double value = read->Value;
    const Result<UnitsAndMinutes> split = SplitMinutes(value, "degrees.minutes");
    if (!split) return split.Error();
    const double magnitude = split->Units + split->Minutes / 60;
    if (magnitude > limit) return Fail(Shown(value) + " lies beyond " + beyond);
    read->Value = value < 0 ? -magnitude : magnitude;
    return read;
}

}  // namespace

Result<TextValue<double>> ReadLongitudeText(std::string_view text, Reading how) {
    return ReadPlace(text, how, 180, "180 degrees east or west");
}

Result<TextValue<double>> ReadLatitudeText(std::string_view text, Reading how) {
    return ReadPlace(text, how, 90, "90 degrees north or south");
}

Result<TextValue<std::int32_t>> ReadZoneText(std::string_view text, Reading how) {
    const Result<TextValue<double>> read = ReadNumber(text, how);
    if (!read) return read.Error();
    const double value = read->Value;
    const Result<UnitsAndMinutes> split = SplitMinutes(value, "hours.minutes");
    if (!split) return split.Error();
    const double seconds = split->Units * 3600 + split->Minutes * 60;
    if (seconds > kLongestZoneSeconds) {
        return Fail(Shown(value) + " is not a time zone (-14.00 to +14.00)");
    }
    const auto offset = static_cast<std::int32_t>(seconds);
    return TextValue<std::int32_t>{value < 0 ? -offset : offset, read->Note};
}

Result<std::string> ReadZoneName(std::string_view text) {
    const std::string_view name = Trimmed(text);
    if (name.empty()) return Fail("no time zone named");
    const Result<TimeZone> zone = TimeZone::Load(name);
    if (zone) return zone->Name();
    std::string reason = zone.Reason();
    if (const std::vector<std::string> near = ZoneNamesNear(name, 3); !near.empty()) {
        reason += " (nearest: ";
        for (std::size_t i = 0; i < near.size(); ++i) reason += (i ? ", " : "") + near[i];
        reason += ")";
    }
    return Fail(reason);
}

Result<ZoneEntry> ReadZoneEntry(std::string_view text, Reading how) {
    const std::string_view trimmed = Trimmed(text);
    const bool letter = !trimmed.empty() && ((trimmed[0] >= 'A' && trimmed[0] <= 'Z') ||
                                             (trimmed[0] >= 'a' && trimmed[0] <= 'z'));
    if (letter) {
        Result<std::string> name = ReadZoneName(trimmed);
        if (!name) return name.Error();
        return ZoneEntry{std::move(*name), 0, {}};
    }
    const Result<TextValue<std::int32_t>> offset = ReadZoneText(text, how);
    if (!offset) return offset.Error();
    return ZoneEntry{{}, offset->Value, offset->Note};
}

bool ZoneBoxShows(std::string_view text, std::string_view zoneName, std::int32_t offsetSeconds) {
    return !zoneName.empty() && Trimmed(text) == ZoneText(offsetSeconds);
}

bool PlaceBoxShows(std::string_view text, double degrees) {
    return Trimmed(text) == Trimmed(PlaceText(degrees));
}

Result<DateTime> ReadDateTimeText(std::string_view text) {
    return ParseDateText(text);
}

Result<DateTime> ReadDateOption(std::string_view text, const DateTime& base) {
    const Result<DateTime> read = ParseDateText(text);
    if (!read) return read.Error();
    if (HasBlank(text)) {
        if (HasBlank(Trimmed(text))) return Fail("give the time with --time");
        return Fail("not a date of the form dd/mm/yyyy (a blank does not belong in it)");
    }
    DateTime moment = base;
    moment.Year = read->Year;
    moment.Month = read->Month;
    moment.Day = read->Day;
    if (const Result<void> exists = CheckDateTime(moment); !exists) return exists.Error();
    return moment;
}

Result<DateTime> ReadTimeOption(std::string_view text, const DateTime& base) {
    const auto badForm = [] { return Fail("not a time of the form hh.mm"); };
    if (Trimmed(text).empty() || HasBlank(text)) return badForm();
    const Result<DateTime> read = ParseDateText("01/01/2000 " + std::string(text));
    if (!read) {
        // The date in front is fine, so a reason about the form is the time's form.
        if (read.Reason().find("form") != std::string::npos) return badForm();
        return read.Error();
    }
    DateTime moment = base;
    moment.Hour = read->Hour;
    moment.Minute = read->Minute;
    return moment;
}

double DegreesMinutesOf(double degrees) {
    const double minutes = std::nearbyint(std::fabs(degrees) * 60);
    const double units = std::floor(minutes / 60);
    const double value = units + (minutes - units * 60) / 100;
    return degrees < 0 ? -value : value;
}

std::string PlaceText(double degrees) {
    return NumberText(DegreesMinutesOf(degrees));
}

std::string ZoneText(std::int32_t offsetSeconds) {
    const long magnitude = std::labs(static_cast<long>(offsetSeconds)) / 60;  // whole minutes
    char text[32];
    if (magnitude % 60 == 0) {
        std::snprintf(text, sizeof text, "%s%ld", offsetSeconds < 0 ? "-" : "", magnitude / 60);
    } else {
        std::snprintf(text, sizeof text, "%s%ld.%02ld", offsetSeconds < 0 ? "-" : "",
                      magnitude / 60, magnitude % 60);
    }
    return text;
}

std::string OffsetLabel(std::int32_t offsetSeconds) {
    const long magnitude = std::labs(static_cast<long>(offsetSeconds));
    const char sign = offsetSeconds < 0 ? '-' : '+';
    char text[32];
    if (magnitude % 60 != 0) {
        std::snprintf(text, sizeof text, "%c%ld:%02ld:%02ld", sign, magnitude / 3600,
                      magnitude / 60 % 60, magnitude % 60);
    } else {
        std::snprintf(text, sizeof text, "%c%ld:%02ld", sign, magnitude / 3600,
                      magnitude / 60 % 60);
    }
    return text;
}

}  // namespace zv
