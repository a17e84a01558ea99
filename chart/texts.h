#pragma once
// What the texts of the window's boxes and the companion's options mean: how each is read
// into the chart document, what is refused and why, and how the document's values are
// written back. The window and the companion read differently (below), but share every
// range rule and every reason, so that both give the same verdict on the same value.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/datetime.h"

namespace zv {

// How a number is taken from a text.
enum class Reading {
    Leading,  // the window's boxes: the number the text starts with ("51,05" is 51, "abc" 0)
    Whole,    // the companion's options: only a text that is wholly a plain number
};

// A value read from a text. Note is set when the text was not wholly a number, so the user
// can see what the box was taken as ("read as 51").
template <class T>
struct TextValue {
    T Value;
    std::string Note;
};

// A longitude or latitude in degrees.minutes (51.05 is 51 deg 05 min; a third decimal is a
// tenth of a minute, rounded half up), east and north positive, as decimal degrees. Refused:
// a minute of 60 or more, a place beyond 180 degrees east or west or 90 north or south once
// its minutes are counted, a number too large to be one.
Result<TextValue<double>> ReadLongitudeText(std::string_view text, Reading how);
Result<TextValue<double>> ReadLatitudeText(std::string_view text, Reading how);

// A time zone in hours.minutes east of Greenwich ("1" one hour, "5.30" +5:30, "-3.30"
// -3:30, "5.45" +5:45), as the offset in seconds. Refused: a minute of 60 or more, an
// offset beyond -14:00 or +14:00.
Result<TextValue<std::int32_t>> ReadZoneText(std::string_view text, Reading how);

// What the zone box holds: a text that starts with a letter names an IANA zone
// ("Europe/Paris", "utc"; case does not matter), refused with the nearest names when tzdata
// has none of that name; any other text is a fixed offset, read as ReadZoneText reads it.
struct ZoneEntry {
    std::string Name;                // the zone as tzdata spells it; empty: a fixed offset
    std::int32_t OffsetSeconds = 0;  // the fixed offset
    std::string Note;                // as TextValue's
};
Result<ZoneEntry> ReadZoneEntry(std::string_view text, Reading how);
// The companion's --tz: a zone name only, as tzdata spells it.
Result<std::string> ReadZoneName(std::string_view text);
// Whether a box still shows what was written into it for a value, so that Enter keeps the
// value as it is (a named zone, or a place to more than whole minutes) instead of taking
// the box's rounded text for it.
bool ZoneBoxShows(std::string_view text, std::string_view zoneName, std::int32_t offsetSeconds);
bool PlaceBoxShows(std::string_view text, double degrees);

// The window's date box: "dd/mm/yyyy hh.nn" and the other forms ParseDateText reads.
Result<DateTime> ReadDateTimeText(std::string_view text);
// The companion's --date (a date alone, "dd/mm/yyyy") and --time ("hh.mm"): each sets its
// part of base. Nothing but the value may stand in the text, not even a blank.
Result<DateTime> ReadDateOption(std::string_view text, const DateTime& base);
Result<DateTime> ReadTimeOption(std::string_view text, const DateTime& base);

// Decimal degrees as degrees.minutes, to the nearest whole minute (2.6667 is 2.40).
double DegreesMinutesOf(double degrees);
// The place boxes' text of a longitude or latitude: degrees.minutes as NumberText writes
// it, with its leading blank (" 2.4", " 51.05", "-33.52").
std::string PlaceText(double degrees);
// The zone box's text of an offset: hours.minutes without a leading blank ("1", "-5",
// "5.30", "-3.30", "0.09"); seconds are dropped.
std::string ZoneText(std::int32_t offsetSeconds);
// An offset as a person reads it: "+1:00", "-3:30", "+0:09:21".
std::string OffsetLabel(std::int32_t offsetSeconds);

}  // namespace zv
