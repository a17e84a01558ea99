// The astrological exchange format AAF, as "AAF Format Definition" (3 Feb 1997, the English
// summary of the AAF-97 definition, with the German pages "Basisdaten AAF-A" and "Exakte
// Daten AAF-B") describes it:
//
// - A file is a stream of records; a record is an #A93 chunk and every chunk after it up to
//   the next #A93. A chunk starts in the leftmost column with '#', its ID and ':', then
//   fields separated by commas; a line that does not start with '#' continues the chunk
//   before it. "#:" chunks are comments. Fields may have white space around them (the C
//   locale's: blank, \f, \n, \r, \t, \v), which is ignored; "*" is a value not known.
// - #A93 has 7 fields: name, first name, type, date (day.month.year), local time
//   (hours:minutes, or with :seconds), place, country.
// - #B93 has 5 fields: the Julian date of the moment in universal time, the latitude
//   ("49n05": degrees, n or s, minutes), the longitude ("8e11": degrees, e or w, minutes),
//   the zone ("1he", "1he00", "0e21:48": hours, e or w, minutes and seconds east or west of
//   Greenwich) and the summer time in hours ("0", "1"). Where the Julian date and the local
//   time with zone and summer time disagree, the Julian date is taken.
// - #ZNAM has the zone's abbreviation ("CET").
//
// This reader takes those chunks; every other chunk of a record (#COM, #SRC, #LPOS, ...) is
// passed over. What it does not know it refuses, with the line and the reason: a summer time
// that is not a number of hours is read only where the Julian date gives the offset, and a
// date before 15 October 1582 only with its Julian date (its calendar is otherwise unsure).
// The writer writes #A93 (a place's commas as "/", the form of the definition's own
// "Kandel/Pfalz", since no field holds a comma), #B93 with the Julian date to 5 decimals, and
// #ZNAM when the chart has an abbreviation; the whole offset goes in the zone field and the
// summer time is 0. What would read back as something else is refused.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/moment.h"
#include "chart/texts.h"
#include "files/chart_file.h"
#include "files/chart_file_internal.h"
#include "files/chart_zone_fields.h"
#include "platform/datetime.h"
#include "platform/printable.h"
#include "platform/text_rules.h"

namespace zv {
namespace {

constexpr std::size_t kMaxChunkBytes = 64u << 10;
constexpr int kLongestOffset = kLongestKeptOffsetSeconds;

bool IsBlank(char c) {
    return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Fields(std::string_view data) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t comma = data.find(',');
        fields.push_back(Trimmed(data.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        data.remove_prefix(comma + 1);
    }
    return fields;
}

// A text field as UTF-8: kept when it is UTF-8 without control characters, else read as
// Latin-1; "*" is empty.
std::string TextField(std::string_view field) {
    if (field == "*") return {};
    if (chart_file::IsCleanUtf8(field)) return std::string(field);
    std::string latin;
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters, C0 and C1, are no text.
        latin += byte < 0x20 ? ' ' : (byte == 0x7F || (byte >= 0x80 && byte < 0xA0)) ? '?' : c;
    }
    // A control byte at either end is a blank there, which is no part of the field.
    return Latin1ToUtf8(Trimmed(latin));
}

// A field as a message quotes it: escaped, and cut after 40 bytes at a character's end.
std::string Shown(std::string_view field) {
    return "\"" + Printable(field, 40) + "\"";
}

// Reads a run of 1 to maxDigits digits at s[i].
bool Digits(std::string_view s, std::size_t& i, int maxDigits, int& value) {
    const std::size_t start = i;
    value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - start) < maxDigits) {
        value = value * 10 + (s[i] - '0');
        ++i;
    }
    return i > start;
}

// Exactly two digits at s[i].
bool TwoDigits(std::string_view s, std::size_t& i, int& value) {
    const std::size_t start = i;
    return Digits(s, i, 2, value) && i == start + 2;
}

// "27.9.1970"
Result<DateTime> ReadDate(std::string_view field) {
    if (field == "*") return Fail("the date is not known (*); a chart needs it");
    DateTime date;
    std::size_t i = 0;
    if (!Digits(field, i, 2, date.Day) || i >= field.size() || field[i++] != '.' ||
        !Digits(field, i, 2, date.Month) || i >= field.size() || field[i++] != '.' ||
        !Digits(field, i, 4, date.Year) || i != field.size()) {
        return Fail("the date " + Shown(field) + " is not of the form day.month.year");
    }
    if (const Result<void> exists = CheckDateTime(date); !exists) {
        return Fail("the date " + Shown(field) + ": " + exists.Reason());
    }
    return date;
}

// "11:04" or "11:04:30", as seconds of the day.
Result<int> ReadTime(std::string_view field) {
    if (field == "*") return Fail("the time of day is not known (*); a chart needs it");
    int hours = 0, minutes = 0, seconds = 0;
    std::size_t i = 0;
    bool good = Digits(field, i, 2, hours) && i < field.size() && field[i++] == ':' &&
                TwoDigits(field, i, minutes);
    if (good && i < field.size()) good = field[i++] == ':' && TwoDigits(field, i, seconds);
    if (!good || i != field.size())
        return Fail("the time " + Shown(field) + " is not of the form hours:minutes");
    if (hours > 23 || minutes > 59 || seconds > 59)
        return Fail("the time " + Shown(field) + " does not exist");
    return hours * 3600 + minutes * 60 + seconds;
}

// "49n05", "8e11", "49n05:30": degrees, the direction letter, minutes, seconds.
Result<double> ReadAngle(std::string_view field, const char* what, char positive, char negative,
                         int maxDegreeDigits, int limit) {
    if (field == "*")
        return Fail(std::string("the ") + what + " is not known (*); a chart needs it");
    int degrees = 0, minutes = 0, seconds = 0;
    std::size_t i = 0;
    bool good = Digits(field, i, maxDegreeDigits, degrees) && i < field.size();
    char direction = 0;
    if (good) {
        direction = static_cast<char>(field[i++] | 0x20);
        good = (direction == positive || direction == negative) && TwoDigits(field, i, minutes);
    }
    if (good && i < field.size()) good = field[i++] == ':' && TwoDigits(field, i, seconds);
    if (!good || i != field.size()) {
        return Fail(std::string("the ") + what + " " + Shown(field) +
                    " is not of the form degrees" + positive + "minutes (or " + negative + ")");
    }
    if (minutes > 59 || seconds > 59)
        return Fail(std::string("the ") + what + " " + Shown(field) + " does not exist");
    const int total = degrees * 3600 + minutes * 60 + seconds;
    if (total > limit * 3600) {
        return Fail(std::string("the ") + what + " " + Shown(field) + " lies beyond " +
                    std::to_string(limit) + " degrees");
    }
    const double value = total / 3600.0;
    return direction == negative ? -value : value;
}

// "1he", "1he00", "0e21:48", "5hw30": the offset in seconds, east positive; none for "*".
Result<std::optional<int>> ReadZone(std::string_view field) {
    if (field == "*") return std::optional<int>();
    int hours = 0, minutes = 0, seconds = 0;
    std::size_t i = 0;
    bool good = Digits(field, i, 2, hours) && i < field.size();
    if (good && (field[i] | 0x20) == 'h') ++i;
    char direction = 0;
    if (good) {
        good = i < field.size();
        if (good) direction = static_cast<char>(field[i++] | 0x20);
        good = good && (direction == 'e' || direction == 'w');
    }
    if (good && i < field.size()) good = TwoDigits(field, i, minutes);
    if (good && i < field.size()) good = field[i++] == ':' && TwoDigits(field, i, seconds);
    if (!good || i != field.size()) {
        return Fail("the zone " + Shown(field) +
                    " is not of the form hours, e or w, minutes (\"1he\", \"5hw30\")");
    }
    const int total = hours * 3600 + minutes * 60 + seconds;
    if (minutes > 59 || seconds > 59 || total > kLongestOffset) {
        return Fail("the zone " + Shown(field) + " is not a time zone (less than a day)");
    }
    return std::optional<int>(direction == 'w' ? -total : total);
}

// The Julian date as seconds from 1970-01-01 00:00 UT; none for "*".
Result<std::optional<std::int64_t>> ReadJulianDate(std::string_view field) {
    if (field == "*") return std::optional<std::int64_t>();
    std::size_t i = 0;
    int whole = 0;
    bool good = Digits(field, i, 7, whole);
    double fraction = 0;
    if (good && i < field.size()) {
        good = field[i++] == '.';
        double scale = 0.1;
        const std::size_t start = i;
        while (good && i < field.size() && field[i] >= '0' && field[i] <= '9' && i - start < 9) {
            fraction += (field[i] - '0') * scale;
            scale /= 10;
            ++i;
        }
        good = good && i > start;
    }
    if (!good || i != field.size())
        return Fail("the Julian date " + Shown(field) + " is not a number of days");
    const double seconds = (whole + fraction - kJulianDayOf1970) * 86400.0;
    return std::optional<std::int64_t>(static_cast<std::int64_t>(std::llround(seconds)));
}

std::string ClockText(std::int64_t localSeconds) {
    const std::int64_t days =
        localSeconds >= 0 ? localSeconds / 86400 : (localSeconds - 86399) / 86400;
    const int inDay = static_cast<int>(localSeconds - days * 86400);
    const CivilDate date = CivilFromDays(days);
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d %d:%02d:%02d", date.Day, date.Month, date.Year,
                  inDay / 3600, inDay / 60 % 60, inDay % 60);
    return text;
}

struct Chunk {
    std::string Id;  // without '#', as written
    std::string Data;
    int Line = 0;
};

struct Record {
    int Line = 0;
    std::vector<Chunk> Chunks;
    std::string Fault;  // a line of the record that is not a chunk
};

bool SameId(const std::string& id, const char* name) {
    if (id.size() != std::char_traits<char>::length(name)) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        if ((id[i] | 0x20) != (name[i] | 0x20)) return false;
    }
    return true;
}

// A record as a chart; the reason when it cannot be one exactly. note gets what the user
// should know of a chart that was read.
Result<ChartEntry> ReadRecord(const Record& record, std::string& note) {
    if (!record.Fault.empty()) return Fail(record.Fault);
    const Chunk* a93 = nullptr;
    const Chunk* b93 = nullptr;
    const Chunk* znam = nullptr;
    for (const Chunk& chunk : record.Chunks) {
        const Chunk** slot = SameId(chunk.Id, "A93")    ? &a93
                             : SameId(chunk.Id, "B93")  ? &b93
                             : SameId(chunk.Id, "ZNAM") ? &znam
                                                        : nullptr;
        if (!slot) continue;
        if (*slot) {
            return Fail("a second #" + chunk.Id + " chunk, at line " + std::to_string(chunk.Line));
        }
        *slot = &chunk;
    }
    const std::vector<std::string_view> a = Fields(a93->Data);
    if (a.size() != 7) {
        return Fail("#A93 has " + std::to_string(a.size()) +
                    " fields; it has 7 (name, first name, type, date, time, place, country)");
    }
    if (!b93) return Fail("no #B93 chunk: the place and the zone are not known");
    const std::vector<std::string_view> b = Fields(b93->Data);
    if (b.size() != 5) {
        return Fail("#B93 has " + std::to_string(b.size()) +
                    " fields; it has 5 (Julian date, latitude, longitude, zone, summer time)");
    }
    ChartEntry entry;
    entry.HasSettings = false;
    const std::string last = TextField(a[0]);
    const std::string first = TextField(a[1]);
    entry.Name = first.empty() ? last : last.empty() ? first : last + ", " + first;
    if (entry.Name.size() > kMaxChartNameBytes) return Fail("the name is longer than 200 bytes");

    const Result<DateTime> date = ReadDate(a[3]);
    if (!date) return date.Error();
    const Result<int> time = ReadTime(a[4]);
    if (!time) return time.Error();
    const Result<double> latitude = ReadAngle(b[1], "latitude", 'n', 's', 2, 90);
    if (!latitude) return latitude.Error();
    const Result<double> longitude = ReadAngle(b[2], "longitude", 'e', 'w', 3, 180);
    if (!longitude) return longitude.Error();
    const Result<std::optional<int>> zone = ReadZone(b[3]);
    if (!zone) return zone.Error();
    const Result<std::optional<std::int64_t>> ut = ReadJulianDate(b[0]);
    if (!ut) return ut.Error();
    std::optional<int> summer;
    if (b[4].size() == 1 && b[4][0] >= '0' && b[4][0] <= '2') summer = b[4][0] - '0';

    const Result<std::int64_t> day = DaysFromCivil({date->Year, date->Month, date->Day});
    if (!day) return day.Error();
    const std::int64_t written = *day * 86400 + *time;
    std::optional<int> offset;
    if (*zone && summer) {
        offset = **zone + *summer * 3600;
        // What is read must be what a chart keeps, so that it can be written and read back.
        if (std::abs(*offset) > kLongestOffset) {
            return Fail("the zone " + Shown(b[3]) + " and summer time " + Shown(b[4]) + " make " +
                        OffsetLabel(*offset) + ", beyond the -14:00 to +14:00 a chart keeps");
        }
    }
    std::int64_t local = written;
    std::vector<std::string> notes;
    if (*ut) {
        if (offset) {
            const std::int64_t given = written - *offset;
            if (std::llabs(given - **ut) > 60) {
                local = **ut + *offset;
                notes.push_back(
                    "its local time " + ClockText(written) + " and zone " + OffsetLabel(*offset) +
                    " do not agree with its Julian date; the Julian date is taken, as the "
                    "format says: " +
                    ClockText(local));
            }
        } else {
            const std::int64_t between = written - **ut;
            if (std::llabs(between) > kLongestOffset) {
                return Fail("its local time " + ClockText(written) + " lies " +
                            std::to_string(between / 3600) +
                            " hours from its Julian date; no zone is that far from Greenwich");
            }
            offset = static_cast<int>(between);
            notes.push_back("the zone follows from the local time and the Julian date: " +
                            OffsetLabel(*offset));
        }
    } else {
        if (!offset) {
            if (!*zone) return Fail("the zone is not known (*), and no Julian date gives it");
            return Fail("the summer time " + Shown(b[4]) +
                        " is not a number of hours (0, 1, 2), and no Julian date gives the offset");
        }
        if (date->Year < 1582 ||
            (date->Year == 1582 && (date->Month < 10 || (date->Month == 10 && date->Day < 15)))) {
            return Fail(
                "the date " + Shown(a[3]) +
                " lies before 15 October 1582 and has no Julian date: its calendar is not sure");
        }
    }

    // To the minute, as charts are timed.
    const std::int64_t minutes = local >= 0 ? (local + 30) / 60 : -((-local + 29) / 60);
    if (local % 60 != 0 && written == local) {
        notes.push_back("the time " + Shown(a[4]) + " is taken to the nearest minute");
    }
    const std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
    const CivilDate civil = CivilFromDays(days);
    DateTime moment{civil.Year, civil.Month, civil.Day, 0, 0};
    moment.Hour = static_cast<int>((minutes - days * 1440) / 60);
    moment.Minute = static_cast<int>((minutes - days * 1440) % 60);
    if (const Result<void> exists = CheckDateTime(moment); !exists) return exists.Error();

    ChartDocument& document = entry.Document;
    document.Local = moment;
    document.OffsetSeconds = *offset;
    document.LatitudeDegrees = *latitude;
    document.LongitudeDegrees = *longitude;
    if (znam) {
        const std::vector<std::string_view> z = Fields(znam->Data);
        entry.ZoneAbbreviation = z.size() == 1 ? TextField(z[0]) : std::string();
        if (z.size() != 1 || entry.ZoneAbbreviation.size() > 16) {
            return Fail("#ZNAM holds one abbreviation of at most 16 bytes");
        }
    }
    ZoneAndPlace names;
    if (const std::string place = TextField(a[5]); !place.empty()) {
        if (place.size() > kMaxChartNameBytes) return Fail("the place is longer than 200 bytes");
        names.Place = place;
    }
    if (const std::string taken = TakeZoneAndPlace(names, document); !taken.empty())
        notes.push_back(taken);
    for (const std::string& n : notes) note += (note.empty() ? "" : "; ") + n;
    return entry;
}

// The fields a name is written as: before its first comma the name, after it the first name.
Result<std::pair<std::string, std::string>> NameFields(const std::string& name) {
    if (!chart_file::IsCleanUtf8(name))
        return Fail("the name " + Shown(name) + " holds a control character");
    const std::size_t comma = name.find(',');
    if (comma != std::string::npos && name.find(',', comma + 1) != std::string::npos) {
        return Fail("the name " + Shown(name) +
                    " holds more than one comma, which AAF cannot keep");
    }
    std::string last(Trimmed(std::string_view(name).substr(0, comma)));
    std::string first = comma == std::string::npos
                            ? ""
                            : std::string(Trimmed(std::string_view(name).substr(comma + 1)));
    // A field of "*" reads back as not known, and an empty one beside a comma as nothing:
    // the name would come back as another.
    if (last == "*" || first == "*") {
        return Fail("the name " + Shown(name) +
                    " holds \"*\" as a name, AAF's mark of a name not known");
    }
    if (comma != std::string::npos && (last.empty() || first.empty())) {
        return Fail("the name " + Shown(name) +
                    " has a comma with nothing on one side; AAF would give it back without it");
    }
    if (last.empty()) last = "*";
    if (first.empty()) first = "*";
    return std::make_pair(last, first);
}

// The place field: a field holds no comma, so "Paris, Texas" is written as AAF's own example
// writes a town and its region, "Kandel/Pfalz": "Paris/Texas". A place of "*" alone or with
// a control character cannot be written.
Result<std::string> PlaceField(const std::string& place) {
    if (place.empty()) return std::string("*");
    if (!chart_file::IsCleanUtf8(place))
        return Fail("the place " + Shown(place) + " holds a control character");
    std::string field;
    std::string_view rest = place;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = Trimmed(rest.substr(0, comma));
        if (!part.empty()) field += (field.empty() ? "" : "/") + std::string(part);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (field.empty()) return std::string("*");
    if (field == "*") {
        return Fail("the place " + Shown(place) + " is \"*\", AAF's mark of a place not known");
    }
    return field;
}

std::string AngleText(double degrees, char positive, char negative) {
    const long long seconds = std::llround(std::fabs(degrees) * 3600);
    char text[32];
    const char direction = degrees < 0 && seconds != 0 ? negative : positive;
    if (seconds % 60 == 0) {
        std::snprintf(text, sizeof text, "%lld%c%02lld", seconds / 3600, direction,
                      seconds / 60 % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld%c%02lld:%02lld", seconds / 3600, direction,
                      seconds / 60 % 60, seconds % 60);
    }
    return text;
}

std::string ZoneFieldText(int offset) {
    const int magnitude = std::abs(offset);
    char text[32];
    const char direction = offset < 0 ? 'w' : 'e';
    if (magnitude % 60 == 0) {
        std::snprintf(text, sizeof text, "%dh%c%02d", magnitude / 3600, direction,
                      magnitude / 60 % 60);
    } else {
        std::snprintf(text, sizeof text, "%dh%c%02d:%02d", magnitude / 3600, direction,
                      magnitude / 60 % 60, magnitude % 60);
    }
    return text;
}

}  // namespace

Result<ChartFileContents> ParseAafChartFile(std::string_view text) {
    // A byte-order mark, as editors on other systems put before UTF-8 text, is no part of
    // the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return Fail("not a text file (a zero byte at byte " + std::to_string(nul) + ")");
    }
    ChartFileContents contents;
    std::optional<Record> record;
    Chunk* chunk = nullptr;  // the chunk a continuation line belongs to; none after a comment
    bool continuing =
        false;  // whether a continuation line has a chunk to go to (or is a comment's)
    bool full = false;
    const auto finish = [&] {
        if (!record) return;
        if (contents.Charts.size() == kMaxChartsPerFile) {
            if (!full) {
                chart_file::Refuse(
                    contents, record->Line,
                    "this record and those after it are not read: a file holds at most " +
                        std::to_string(kMaxChartsPerFile) + " charts");
            }
            full = true;
        } else {
            std::string note;
            Result<ChartEntry> entry = ReadRecord(*record, note);
            if (entry) {
                contents.Charts.push_back(std::move(*entry));
                contents.Lines.push_back(record->Line);
                if (!note.empty()) chart_file::Note(contents, record->Line, note);
            } else {
                chart_file::Refuse(contents, record->Line, entry.Reason());
            }
        }
        record.reset();
        chunk = nullptr;
    };

    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trimmed(line).empty()) continue;
        if (line[0] != '#') {
            if (chunk) {
                if (chunk->Data.size() + line.size() > kMaxChunkBytes) {
                    if (record && record->Fault.empty()) {
                        record->Fault = "a chunk longer than " +
                                        std::to_string(kMaxChunkBytes >> 10) + " KiB, at line " +
                                        std::to_string(lineNumber);
                    }
                    chunk = nullptr;
                    continue;
                }
                chunk->Data += line;
            } else if (!continuing) {
                chart_file::Refuse(contents, lineNumber,
                                   "not a chunk (#ID:...) and no chunk before it to continue");
                continuing = true;  // one remark for a run of such lines
            }
            continue;
        }
        // "#ID:data"
        const std::size_t colon = line.find(':');
        std::string_view id =
            colon == std::string_view::npos ? std::string_view() : line.substr(1, colon - 1);
        bool goodId = id.empty() || id.size() <= 16;
        for (const char c : id) goodId = goodId && std::isalnum(static_cast<unsigned char>(c));
        if (colon == std::string_view::npos || !goodId) {
            const std::string reason = Shown(line.substr(0, 20)) + " is not a chunk (#ID:...)";
            if (record) {
                if (record->Fault.empty())
                    record->Fault = reason + ", at line " + std::to_string(lineNumber);
            } else {
                chart_file::Refuse(contents, lineNumber, reason);
            }
            chunk = nullptr;
            continuing = true;
            continue;
        }
        const std::string_view data = line.substr(colon + 1);
        if (id.empty()) {  // "#:" a comment, to be passed over with its continuation lines
            chunk = nullptr;
            continuing = true;
            continue;
        }
        if (SameId(std::string(id), "A93")) {
            finish();
            if (full) break;
            record = Record{lineNumber, {}, {}};
        } else if (!record) {
            chart_file::Refuse(
                contents, lineNumber,
                "a #" + std::string(id) + " chunk without its record (no #A93 before it)");
            chunk = nullptr;
            continuing = true;
            continue;
        }
        if (data.size() > kMaxChunkBytes) {
            if (record->Fault.empty()) {
                record->Fault = "a chunk longer than " + std::to_string(kMaxChunkBytes >> 10) +
                                " KiB, at line " + std::to_string(lineNumber);
            }
            chunk = nullptr;
            continuing = true;
            continue;
        }
        // Other chunks are only passed over: their text is not kept.
        const bool kept = SameId(std::string(id), "A93") || SameId(std::string(id), "B93") ||
                          SameId(std::string(id), "ZNAM");
        record->Chunks.push_back(
            {std::string(id), kept ? std::string(data) : std::string(), lineNumber});
        chunk = kept ? &record->Chunks.back() : nullptr;
        continuing = true;
    }
    finish();
    return contents;
}

Result<std::string> AafChartFileText(const std::vector<ChartEntry>& charts) {
    std::string text;
    for (const ChartEntry& entry : charts) {
        const ChartDocument& d = entry.Document;
        const Result<std::pair<std::string, std::string>> name = NameFields(entry.Name);
        if (!name) return name.Error();
        const ZoneAndPlace names = ZoneAndPlaceOf(d);
        const Result<std::string> place = PlaceField(names.Place.value_or(""));
        if (!place) return place.Error();
        const UniversalSeconds ut = UniversalOf(d);
        char line[512];
        std::snprintf(line, sizeof line, "#A93:%s,%s,*,%d.%d.%d,%d:%02d,%s,*\n",
                      name->first.c_str(), name->second.c_str(), d.Local.Day, d.Local.Month,
                      d.Local.Year, d.Local.Hour, d.Local.Minute, place->c_str());
        text += line;
        std::snprintf(line, sizeof line, "#B93:%013.5f,%s,%s,%s,0\n", JulianDayOf(ut),
                      AngleText(d.LatitudeDegrees, 'n', 's').c_str(),
                      AngleText(d.LongitudeDegrees, 'e', 'w').c_str(),
                      ZoneFieldText(d.OffsetSeconds).c_str());
        text += line;
        if (!entry.ZoneAbbreviation.empty()) {
            if (entry.ZoneAbbreviation.find(',') != std::string::npos ||
                !chart_file::IsCleanUtf8(entry.ZoneAbbreviation)) {
                return Fail("the zone abbreviation " + Shown(entry.ZoneAbbreviation) +
                            " cannot be written to AAF");
            }
            text += "#ZNAM:" + entry.ZoneAbbreviation + "\n";
        }
    }
    return text;
}

}  // namespace zv
