#pragma once
// What the texts of the window's boxes and the companion's options mean: how each is read
// into the chart document, what is refused and why, and how the document's values are
// written back. The window and the companion read differently (below), but share every
// range rule and every reason, so that both give the same verdict on the same value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/datetime.h"

namespace zv {

// How a text is taken. Both readings take the same forms of text (TextForms) and refuse
// the same texts for the same reasons; nothing is read as something it does not say.
enum class Reading {
    Leading,  // the window's boxes: blanks before and after the value are the box's own
    Whole,    // the companion's options: nothing but the value may stand in the text
};

// A value read from a text. Note is what a reading has to say of a text it took; empty
// when the text says its value plainly, as every form does now.
template <class T>
struct TextValue {
    T Value;
    std::string Note;
};

// The kinds of text that the boxes and options read.
enum class TextKind { Latitude, Longitude, Zone };

// One form of text that a box and its option take, by an example: what a refusal lists,
// what the help shows, and what a test reads through both readings.
struct TextForm {
    TextKind Kind;
    const char* Example;  // UTF-8
    double Value;         // decimal degrees, east and north positive; an offset in seconds
    const char* Meaning;  // as a person says it (UTF-8)
};
const std::vector<TextForm>& TextForms();
// The examples of a kind as a reason lists them: "51.30, 33.52S, ... or 51.5074°".
std::string TextFormsList(TextKind kind);

// A longitude or latitude, east and north positive, as decimal degrees. Taken:
// - degrees.minutes, the program's own notation: 51.30 is 51 deg 30 min, a third decimal a
//   tenth of a minute (rounded half up to the minute), and more decimals are refused;
// - a direction letter after it, before it or between degrees and minutes (51.30N, 33.52S,
//   N51.30, 51N30, 0W07; either case), instead of a sign;
// - degrees, minutes and seconds with their marks or set apart by blanks or colons
//   (51°30′N, 51°30'15"N, 51 30 N, 51:30:15), the last of them with decimals if need be;
// - decimal degrees, marked by the degree sign (51.5074°, -0.1278°).
// A decimal comma stands for the point. Refused: a minute or second of 60 or more, a
// place beyond 180 degrees east or west or 90 north or south, a letter of the other
// coordinate (E in a latitude), a sign and a letter both, and every other text.
Result<TextValue<double>> ReadLongitudeText(std::string_view text, Reading how);
Result<TextValue<double>> ReadLatitudeText(std::string_view text, Reading how);

// A time zone east of Greenwich, as the offset in seconds: hours.minutes ("1" one hour,
// "5.30" +5:30, "-3.30" -3:30, "5.45" +5:45), hours:minutes ("5:30", "+5:30", "-3:30"),
// +hhmm ("+0530"), any of these after UTC or GMT ("UTC+5:30", east positive), and "UTC"
// alone. Refused: a minute of 60 or more, an offset beyond -14:00 or +14:00, every other
// text.
Result<TextValue<std::int32_t>> ReadZoneText(std::string_view text, Reading how);

// What the zone box holds: a text that starts with a letter names an IANA zone
// ("Europe/Paris", "utc"; case does not matter), refused with the nearest names when tzdata
// has none of that name; UTC or GMT with an offset after it ("UTC+5:30") and any other text
// is a fixed offset, read as ReadZoneText reads it.
struct ZoneEntry {
    std::string Name;                // the zone as tzdata spells it; empty: a fixed offset
    std::int32_t OffsetSeconds = 0;  // the fixed offset
    std::string Note;                // as TextValue's
};
Result<ZoneEntry> ReadZoneEntry(std::string_view text, Reading how);
// The companion's --tz: a zone name only, as tzdata spells it.
Result<std::string> ReadZoneName(std::string_view text);
// Whether a box still shows what was written into it for a value, so that Enter keeps the
// value as it is (a named zone, a fixed offset beyond ±14 h, or a place to more than whole
// minutes) instead of taking the box's rounded text for it.
bool ZoneBoxShows(std::string_view text, std::string_view zoneName, std::int32_t offsetSeconds);
bool PlaceBoxShows(std::string_view text, double degrees);

// The window's date box: "dd/mm/yyyy hh.nn" and the other forms ParseDateText reads
// ("21.03.1990", "1990-03-21 12:00").
Result<DateTime> ReadDateTimeText(std::string_view text);
// The companion's --date (a date, "dd/mm/yyyy" or "yyyy-mm-dd" and the other forms the date
// box takes, with or without its time) and --time ("hh.mm" or "hh:mm"): each sets its part
// of base. Nothing but the value may stand around the text, not even a blank.
struct DateOption {
    DateTime Moment;
    bool HasTime = false;  // the text gave the time too
};
Result<DateOption> ReadDateOption(std::string_view text, const DateTime& base);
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
