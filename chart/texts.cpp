/*
 * Turns typed coordinates, time zones, dates and times into values, or into a refusal that carries
 * a reason, and writes coordinates and offsets back as text. Coordinates and fixed offsets pass
 * through the same stages: blanks are checked or removed, the text is cut into tokens, the order
 * of the tokens is checked, and only then are numbers converted and held to their limits. A
 * failure at one stage is handed up as that stage's reason. Zone names go to the time zone loader
 * and dates to the date parser instead. The table of example forms supplies the wording of the
 * refusals, and the writers produce the same degrees.minutes and hours.minutes notation that the
 * readers take for a bare number.
 */
#include "chart/texts.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <algorithm>
#include <charconv>
#include <optional>

#include "places/civil_time.h"
#include "platform/text_rules.h"

namespace zv {
namespace {

// Fourteen hours, 50400 seconds, in either direction. ReadOffsetText refuses more than this, and
// ZoneBoxShows uses the same bound to tell which fixed offsets could not have been typed, so the
// two must stay in step.
constexpr int kLongestZoneSeconds = 14 * 3600;
// Longer texts are no place or zone, and a reason does not quote them.
constexpr std::size_t kLongestText = 40;
// More digits than a double holds exactly: no coordinate or offset is written so.
constexpr std::size_t kMostDigits = 15;

// Cuts spaces and tabs from both ends and returns a view into the caller's storage, empty when
// there is nothing else. A line break is not counted as a blank here; in a place or an offset it
// reaches Tokens, which does not know it and refuses the text.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool HasBlank(std::string_view text) {
    return text.find_first_of(" \t") != std::string_view::npos;
}

// The text a reading looks at: the box's text without the blanks around it, or the
// option's text, which must not have any.
Result<std::string_view> Looked(std::string_view text, Reading how) {
    // Trimming only shortens the view, so comparing the sizes is enough to tell whether blanks
    // stood around the value. Under Reading::Leading the same blanks are dropped without a word.
    const std::string_view trimmed = Trimmed(text);
    if (how == Reading::Whole && trimmed.size() != text.size()) {
        return Fail("a blank before or after the value does not belong in it");
    }
    return trimmed;
}

// The pieces a typed place or zone is made of.
enum class Piece { Number, Degree, Minute, Second, Colon, Letter, Blank, Plus, Minus };
// The text of a number or letter points into the string given to Tokens, and that of a mark into
// the static table, so tokens must not outlive the string they were cut from.
struct Token {
    Piece Kind;
    std::string_view Text;  // a number's characters; a letter's one character, upper case
    char Letter = 0;
};

// The marks people type or paste, as UTF-8: ° and º for degrees, ' ′ ’ for minutes, " ″ ”
// (or two minute marks) for seconds, − for minus.
std::optional<std::vector<Token>> Tokens(std::string_view text) {
    struct Mark {
        std::string_view Text;
        Piece Kind;
    };
    // The first entry that matches wins, so two minute marks must stand before one. In the other
    // order 30'' would give two Minute pieces, and ReadPlaceText, which takes one mark after a
    // number, would refuse it.
    static const Mark kMarks[] = {
        {"\xC2\xB0", Piece::Degree},
        {"\xC2\xBA", Piece::Degree},
        {"''", Piece::Second},
        {"'", Piece::Minute},
        {"\xE2\x80\xB2", Piece::Minute},
        {"\xE2\x80\x99", Piece::Minute},
        {"\"", Piece::Second},
        {"\xE2\x80\xB3", Piece::Second},
        {"\xE2\x80\x9D", Piece::Second},
        {":", Piece::Colon},
        {"+", Piece::Plus},
        {"-", Piece::Minus},
        {"\xE2\x88\x92", Piece::Minus},
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A point or comma opens a number only when a digit follows, so .5 is a number while a
        // lone point matches no mark and fails the whole text.
        if (digit(c) || ((c == '.' || c == ',') && i + 1 < text.size() && digit(text[i + 1]))) {
            // Digits with at most one decimal point or comma among or after them.
            const std::size_t from = i;
            bool point = false;
            // A second point ends the number: 1.2.3 becomes 1.2 and .3, two numbers with nothing
            // between them, which both readers refuse. A point at the end, as in 51., stays part
            // of its number.
            while (i < text.size() &&
                   (digit(text[i]) || (!point && (text[i] == '.' || text[i] == ',')))) {
                point = point || !digit(text[i]);
                ++i;
            }
            tokens.push_back({Piece::Number, text.substr(from, i - from)});
            continue;
        }
        if (c == ' ' || c == '\t') {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            // A run of blanks becomes one token, which is why ReadOffsetText needs to step over
            // only one after a sign.
            tokens.push_back({Piece::Blank, {}});
            continue;
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            const char upper = c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
            tokens.push_back({Piece::Letter, text.substr(i, 1), upper});
            ++i;
            continue;
        }
        bool known = false;
        for (const Mark& mark : kMarks) {
            // substr stops at the end of the text, so a multi-byte mark that is cut short there
            // does not match, and nothing past the end is read.
            if (text.substr(i, mark.Text.size()) == mark.Text) {
                tokens.push_back({mark.Kind, mark.Text});
                i += mark.Text.size();
                known = true;
                break;
            }
        }
        // One unknown character refuses the whole text, so nothing is skipped silently.
        if (!known) return std::nullopt;
    }
    return tokens;
}

struct Number {
    double Value = 0;
    bool Point = false;        // written with a decimal point or comma
    std::size_t Decimals = 0;  // digits after it
    bool Comma = false;        // the decimal mark was a comma
};

// Expects the characters of a Number token: digits with at most one point or comma. The comma is
// turned into a point first because from_chars knows no other decimal mark, whatever the locale.
// For 51,30 the value is 51.3 with two decimals; the count keeps the final zero that the value
// itself loses.
Result<Number> NumberOf(std::string_view text) {
    Number number;
    std::string digits(text);
    std::size_t digitCount = 0;
    for (char& c : digits) {
        if (c == ',') {
            c = '.';
            number.Comma = true;
        }
        if (c == '.') {
            number.Point = true;
        } else {
            ++digitCount;
            if (number.Point) ++number.Decimals;
        }
    }
    // Leading zeros and decimals count towards the limit too. It keeps each value below 1e15, so
    // the arithmetic on it further on cannot overflow a double.
    if (digitCount > kMostDigits) return Fail("the number is too large");
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), number.Value,
                                      std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr != digits.data() + digits.size()) {
        return Fail("the number is too large");
    }
    return number;
}

// The whole units and the minutes written after the point of a units.minutes value (its
// magnitude); refused when the minutes written are 60 or more. Minutes are rounded half
// up to a whole minute, and may then reach 60.
struct UnitsAndMinutes {
    double Units;
    double Minutes;
};
// Takes a magnitude without its sign, since floor would move a negative value away from zero. For
// 2.405 the part after the point is just under 40.5, and the slack lifts it over the half so that
// it rounds to 41. For 2.595 the minutes written are 59.5, which is allowed, and they round to 60;
// callers divide or multiply the minutes, so this simply becomes 3 whole units.
Result<UnitsAndMinutes> SplitMinutes(double magnitude, const char* notation) {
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

// Which coordinate a place text is, with the letters of its two directions.
struct Axis {
    TextKind Kind;
    const char* Name;   // "latitude"
    char Positive;      // 'N'
    char Negative;      // 'S'
    const char* Other;  // the other coordinate's name
    char OtherPositive;
    char OtherNegative;
    double Limit;        // degrees
    const char* Beyond;  // "90 degrees north or south"
};
const Axis kLongitude{TextKind::Longitude,       "longitude", 'E', 'W', "latitude", 'N', 'S', 180,
                      "180 degrees east or west"};
const Axis kLatitude{TextKind::Latitude,         "latitude", 'N', 'S', "longitude", 'E', 'W', 90,
                     "90 degrees north or south"};

// The reason lists the accepted examples of the kind, so a new entry in TextForms changes these
// refusals as well.
std::string NotA(const char* what, TextKind kind) {
    return std::string("not a ") + what + " (" + TextFormsList(kind) + ")";
}

// A place in any of its forms (see TextForms), as decimal degrees.
Result<double> ReadPlaceText(std::string_view text, const Axis& axis) {
    if (text.empty()) return Fail(std::string("no ") + axis.Name + " given");
    // The length is counted in bytes, so a degree sign takes two and a typographic minute mark
    // three. The limit also bounds the reasons below that quote the text or a number from it.
    if (text.size() > kLongestText) return Fail(std::string("too long for a ") + axis.Name);
    const std::optional<std::vector<Token>> tokens = Tokens(text);
    if (!tokens) return Fail(NotA(axis.Name, axis.Kind));
    const std::vector<Token>& t = *tokens;
    std::size_t i = 0;
    const auto at = [&](Piece kind) { return i < t.size() && t[i].Kind == kind; };
    const auto skipBlank = [&] {
        bool skipped = false;
        while (at(Piece::Blank)) ++i, skipped = true;
        return skipped;
    };
    // Looks ahead without moving i. The end of the tokens is reported as Blank, which cannot be
    // mistaken for a number.
    const auto next = [&](std::size_t from) {  // the first piece from there that is no blank
        while (from < t.size() && t[from].Kind == Piece::Blank) ++from;
        return from < t.size() ? t[from].Kind : Piece::Blank;
    };

    int sign = 0;
    char letter = 0;
    skipBlank();
    if (at(Piece::Plus) || at(Piece::Minus)) {
        sign = at(Piece::Minus) ? -1 : 1;
        ++i;
        skipBlank();
    }
    if (at(Piece::Letter)) {
        letter = t[i++].Letter;
        skipBlank();
    }
    // Up to three numbers: degrees, minutes, seconds, each with its mark or none.
    std::vector<std::pair<std::string_view, Piece>> parts;  // a number and its mark
    bool colons = false;
    while (at(Piece::Number) && parts.size() < 3) {
        const std::string_view digits = t[i++].Text;
        Piece mark = Piece::Blank;
        if (at(Piece::Degree) || at(Piece::Minute) || at(Piece::Second)) mark = t[i++].Kind;
        parts.emplace_back(digits, mark);
        // What may stand between this number and the next: a mark, a blank, a colon, or the
        // direction's letter ("51N30", as astrologers write it).
        const bool blank = skipBlank();
        // A colon joins only numbers without marks, and it must lead to another number, so 51: is
        // refused at once. After the third number the colon is left standing, and the check for
        // leftover tokens refuses it.
        if (at(Piece::Colon) && parts.size() < 3 && mark == Piece::Blank) {
            ++i;
            colons = true;
            skipBlank();
            if (!at(Piece::Number)) return Fail(NotA(axis.Name, axis.Kind));
            continue;
        }
        // A letter is taken here only when a number follows it. In 51N30 the N is stored and the
        // loop goes on to 30, giving 51 and 30; in 51.30N nothing follows, so the loop ends and
        // the letter is taken after it.
        if (at(Piece::Letter) && !letter && parts.size() == 1 && mark == Piece::Blank &&
            next(i + 1) == Piece::Number) {
            letter = t[i++].Letter;
            skipBlank();
            continue;
        }
        if (!at(Piece::Number)) break;
        // Two numbers need something between them. Without this check 1.2.3 would pass as the
        // separate numbers 1.2 and .3.
        if (!blank && mark == Piece::Blank) return Fail(NotA(axis.Name, axis.Kind));
    }
    if (parts.empty()) return Fail(NotA(axis.Name, axis.Kind));
    if (at(Piece::Letter) && !letter) {
        letter = t[i++].Letter;
        skipBlank();
    }
    // Catches whatever the grammar has no place for: a fourth number, a second letter, a sign
    // after the number or a mark without one.
    if (i != t.size()) return Fail(NotA(axis.Name, axis.Kind));

    // The direction.
    if (letter) {
        // The other coordinate's letters are tested before the general refusal, so that E typed
        // into a latitude is told what is wrong rather than shown a list of forms.
        if (letter == axis.OtherPositive || letter == axis.OtherNegative) {
            return Fail(std::string(1, letter) + " is a " + axis.Other + "'s direction; a " +
                        axis.Name + " is " + axis.Positive + " or " + axis.Negative);
        }
        if (letter != axis.Positive && letter != axis.Negative) {
            return Fail(NotA(axis.Name, axis.Kind));
        }
        // Even a plus that agrees with the letter is refused, as in +51.30N; sign is 0 only when
        // no sign was typed.
        if (sign != 0) {
            return Fail(std::string("a sign and ") + letter + " both: give only one of them");
        }
        sign = letter == axis.Negative ? -1 : 1;
    }

    std::vector<Number> numbers;
    for (const auto& [digits, mark] : parts) {
        Result<Number> number = NumberOf(digits);
        if (!number) return number.Error();
        numbers.push_back(*number);
    }
    double magnitude = 0;
    // The mark decides the meaning of a lone number. Plain 51.5 has 50 written as its minutes and
    // is 51 deg 50 min, about 51.833, while 51.5 with a degree sign goes to the other branch and
    // stays 51.5. A direction letter does not change this.
    if (parts.size() == 1 && parts[0].second == Piece::Blank) {
        // Degrees.minutes, the program's own notation: 51.30 is 51 deg 30 min.
        if (numbers[0].Decimals > 3) {
            // The reason hands back the number with a degree sign added, because a text such as
            // 51.5074 is most likely meant as decimal degrees.
            return Fail(std::string(parts[0].first) +
                        " has more decimals than degrees.minutes holds; decimal degrees take a "
                        "degree sign: " +
                        std::string(parts[0].first) + "\xC2\xB0");
        }
        const Result<UnitsAndMinutes> split = SplitMinutes(numbers[0].Value, "degrees.minutes");
        if (!split) return split.Error();
        magnitude = split->Units + split->Minutes / 60;
    } else {
        // Degrees, minutes and seconds, each marked or set apart.
        const Piece expected[3] = {Piece::Degree, Piece::Minute, Piece::Second};
        for (std::size_t k = 0; k < parts.size(); ++k) {
            // Marks are checked by position: a lone 30' is refused because the first number can
            // only be degrees. A missing mark is accepted, so 51° 30 reads as 51 deg 30 min.
            if (parts[k].second != Piece::Blank && parts[k].second != expected[k]) {
                return Fail(NotA(axis.Name, axis.Kind));
            }
            // A text with colons may carry no marks at all, so 51:30' is refused.
            if (colons && parts[k].second != Piece::Blank) return Fail(NotA(axis.Name, axis.Kind));
            // Only the last number may have decimals: 51.5074 deg, 51 deg 30.5 min.
            if (numbers[k].Point && k + 1 < parts.size()) {
                return Fail(std::string(parts[k].first) + " has decimals, and " +
                            (k == 0 ? "minutes" : "seconds") + " follow it");
            }
        }
        if (parts.size() == 1 && numbers[0].Decimals > kMostDigits) {
            return Fail("the number is too large");
        }
        static const char* const kUnit[3] = {"degree", "minute", "second"};
        for (std::size_t k = 1; k < parts.size(); ++k) {
            // The degrees are left out of this check, since the limit of the axis covers them. The
            // comparison is with the value, so 59.9 passes and 60 does not.
            if (numbers[k].Value >= 60) {
                char reason[120];
                std::snprintf(reason, sizeof reason, "%s %s does not exist (0 to 59)", kUnit[k],
                              std::string(parts[k].first).c_str());
                return Fail(reason);
            }
        }
        // For 51:30:15 this adds 51, 0.5 and 15/3600, about 51.50417.
        magnitude = numbers[0].Value;
        if (parts.size() > 1) magnitude += numbers[1].Value / 60;
        if (parts.size() > 2) magnitude += numbers[2].Value / 3600;
    }
    // A magnitude past the limit by less than a hundredth of a second is the limit.
    if (magnitude > axis.Limit + 1e-9) {
        return Fail(std::string(text) + " lies beyond " + axis.Beyond);
    }
    // Takes off the tiny excess that the check above lets through, so the result is never beyond
    // the limit of the axis.
    magnitude = std::min(magnitude, axis.Limit);
    // With neither sign nor letter the sign is still 0 and the value counts as north or east.
    return sign < 0 ? -magnitude : magnitude;
}

Result<TextValue<double>> ReadPlace(std::string_view text, Reading how, const Axis& axis) {
    const Result<std::string_view> looked = Looked(text, how);
    if (!looked) return looked.Error();
    const Result<double> value = ReadPlaceText(*looked, axis);
    if (!value) return value.Error();
    return TextValue<double>{*value, {}};
}

// Only the text is folded to upper case, so the prefix must be given in capitals.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

// "UTC+5:30" or "GMT-3": the offset after the prefix, east positive as people mean it (the
// reverse of the zone names Etc/GMT+5, which a name still reads).
bool HasOffsetPrefix(std::string_view text) {
    // The sign is required: it separates UTC+5:30, an offset, from UTC alone and from names that
    // merely begin with these letters. ReadZoneEntry chooses its route by this answer. A blank
    // before the sign is allowed, and the minus may be the typographic one.
    if (!StartsWithNoCase(text, "UTC") && !StartsWithNoCase(text, "GMT")) return false;
    std::string_view rest = Trimmed(text.substr(3));
    return !rest.empty() &&
           (rest[0] == '+' || rest[0] == '-' || rest.substr(0, 3) == "\xE2\x88\x92");
}

// An offset in any of its forms (see TextForms), in seconds.
Result<std::int32_t> ReadOffsetText(std::string_view text) {
    if (text.empty()) return Fail("no time zone given");
    if (text.size() > kLongestText) return Fail("too long for a time zone");
    bool prefixed = false;
    std::string_view body = text;
    if (StartsWithNoCase(text, "UTC") || StartsWithNoCase(text, "GMT")) {
        body = Trimmed(text.substr(3));
        if (body.empty()) return 0;  // UTC itself
        if (!HasOffsetPrefix(text)) return Fail(NotA("time zone", TextKind::Zone));
        prefixed = true;
    }
    const std::optional<std::vector<Token>> tokens = Tokens(body);
    if (!tokens) return Fail(NotA("time zone", TextKind::Zone));
    const std::vector<Token>& t = *tokens;
    std::size_t i = 0;
    int sign = 1;
    bool signed_ = false;
    if (i < t.size() && (t[i].Kind == Piece::Plus || t[i].Kind == Piece::Minus)) {
        sign = t[i].Kind == Piece::Minus ? -1 : 1;
        signed_ = true;
        ++i;
        if (i < t.size() && t[i].Kind == Piece::Blank) ++i;
    }
    if (i >= t.size() || t[i].Kind != Piece::Number) return Fail(NotA("time zone", TextKind::Zone));
    const std::string_view hours = t[i++].Text;
    const Result<Number> number = NumberOf(hours);
    if (!number) return number.Error();
    double seconds = 0;
    if (i < t.size() && t[i].Kind == Piece::Colon) {
        // hours:minutes, the minutes in two digits.
        ++i;
        // A Number token of two characters could also be .5 or 5., so the point is ruled out
        // before the two characters are turned into digits.
        if (number->Point || i >= t.size() || t[i].Kind != Piece::Number || t[i].Text.size() != 2 ||
            t[i].Text.find_first_of(".,") != std::string_view::npos) {
            return Fail(NotA("time zone", TextKind::Zone));
        }
        const int minutes = (t[i].Text[0] - '0') * 10 + (t[i].Text[1] - '0');
        ++i;
        if (minutes >= 60) {
            return Fail("minute " + std::to_string(minutes) + " does not exist (0 to 59)");
        }
        // The seconds are a whole number here, as in the other two notations, so the cast at the
        // end drops nothing.
        seconds = number->Value * 3600 + minutes * 60;
    } else if (!number->Point && hours.size() == 4 && (signed_ || prefixed)) {
        // +hhmm, as ISO writes it.
        const int hh = (hours[0] - '0') * 10 + (hours[1] - '0');
        const int mm = (hours[2] - '0') * 10 + (hours[3] - '0');
        if (mm >= 60) return Fail("minute " + std::to_string(mm) + " does not exist (0 to 59)");
        seconds = hh * 3600 + mm * 60;
    } else {
        // Hours.minutes, the program's own notation: 5.30 is +5:30.
        const Result<UnitsAndMinutes> split = SplitMinutes(number->Value, "hours.minutes");
        if (!split) return split.Error();
        seconds = split->Units * 3600 + split->Minutes * 60;
    }
    if (i != t.size()) return Fail(NotA("time zone", TextKind::Zone));
    // Tested on the magnitude, so one comparison covers both directions, and tested before the
    // cast, so the value is known to fit. Exactly 14 hours is allowed.
    if (seconds > kLongestZoneSeconds) {
        return Fail(std::string(text) + " is not a time zone (-14.00 to +14.00)");
    }
    return sign * static_cast<std::int32_t>(seconds);
}

}  // namespace

const std::vector<TextForm>& TextForms() {
    // Many literals are split after an escape because a hex escape takes in every hex digit that
    // follows: \xB0 directly before 30, or \xB2 before E, would be read as one longer escape. N is
    // no hex digit and needs no split. The order of the entries is the order in which a refusal
    // lists them.
    static const std::vector<TextForm> forms = {
        {TextKind::Latitude, "51.30", 51.5,
         "51\xC2\xB0"
         "30\xE2\x80\xB2 north (degrees.minutes)"},
        {TextKind::Latitude, "33.52S", -(33 + 52 / 60.0),
         "33\xC2\xB0"
         "52\xE2\x80\xB2 south"},
        {TextKind::Latitude,
         "51\xC2\xB0"
         "30\xE2\x80\xB2N",
         51.5,
         "51\xC2\xB0"
         "30\xE2\x80\xB2 north"},
        {TextKind::Latitude, "51 30 N", 51.5,
         "51\xC2\xB0"
         "30\xE2\x80\xB2 north"},
        {TextKind::Latitude, "51N30", 51.5,
         "51\xC2\xB0"
         "30\xE2\x80\xB2 north"},
        {TextKind::Latitude, "51.5074\xC2\xB0", 51.5074, "51.5074 decimal degrees north"},
        {TextKind::Longitude, "2.20", 2 + 20 / 60.0,
         "2\xC2\xB0"
         "20\xE2\x80\xB2 east (degrees.minutes)"},
        {TextKind::Longitude, "0.07W", -(7 / 60.0),
         "0\xC2\xB0"
         "07\xE2\x80\xB2 west"},
        {TextKind::Longitude, "151.13E", 151 + 13 / 60.0,
         "151\xC2\xB0"
         "13\xE2\x80\xB2 east"},
        {TextKind::Longitude,
         "2\xC2\xB0"
         "20\xE2\x80\xB2"
         "E",
         2 + 20 / 60.0,
         "2\xC2\xB0"
         "20\xE2\x80\xB2 east"},
        {TextKind::Longitude, "0 7 W", -(7 / 60.0),
         "0\xC2\xB0"
         "07\xE2\x80\xB2 west"},
        {TextKind::Longitude, "0W07", -(7 / 60.0),
         "0\xC2\xB0"
         "07\xE2\x80\xB2 west"},
        {TextKind::Longitude, "-0.1278\xC2\xB0", -0.1278, "0.1278 decimal degrees west"},
        {TextKind::Zone, "5.30", 5.5 * 3600, "+5:30 (hours.minutes)"},
        {TextKind::Zone, "5:30", 5.5 * 3600, "+5:30"},
        {TextKind::Zone, "+5:30", 5.5 * 3600, "+5:30"},
        {TextKind::Zone, "-3:30", -3.5 * 3600, "-3:30"},
        {TextKind::Zone, "UTC+5:30", 5.5 * 3600, "+5:30"},
        {TextKind::Zone, "+0530", 5.5 * 3600, "+5:30"},
    };
    return forms;
}

std::string TextFormsList(TextKind kind) {
    std::vector<const char*> examples;
    for (const TextForm& form : TextForms()) {
        if (form.Kind == kind) examples.push_back(form.Example);
    }
    std::string list;
    for (std::size_t k = 0; k < examples.size(); ++k) {
        // The last example is joined with "or", the earlier ones with commas; a single example
        // gets no separator.
        if (k > 0) list += k + 1 == examples.size() ? " or " : ", ";
        list += examples[k];
    }
    return list;
}

Result<TextValue<double>> ReadLongitudeText(std::string_view text, Reading how) {
    return ReadPlace(text, how, kLongitude);
}

Result<TextValue<double>> ReadLatitudeText(std::string_view text, Reading how) {
    return ReadPlace(text, how, kLatitude);
}

Result<TextValue<std::int32_t>> ReadZoneText(std::string_view text, Reading how) {
    const Result<std::string_view> looked = Looked(text, how);
    if (!looked) return looked.Error();
    const Result<std::int32_t> offset = ReadOffsetText(*looked);
    if (!offset) return offset.Error();
    return TextValue<std::int32_t>{*offset, {}};
}

// Returns the name the loaded zone reports instead of the text typed. When loading fails, up to
// three near names are added to the loader's reason, and the bracket is left out when there are
// none.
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

// The first character after any blanks picks the route: a letter means a name, unless
// HasOffsetPrefix finds a signed offset after UTC or GMT. UTC alone therefore becomes a named zone
// here, though ReadZoneText reads it as offset 0. In the result a name goes with offset 0, and a
// fixed offset with an empty name.
Result<ZoneEntry> ReadZoneEntry(std::string_view text, Reading how) {
    const std::string_view trimmed = Trimmed(text);
    const bool letter = !trimmed.empty() && ((trimmed[0] >= 'A' && trimmed[0] <= 'Z') ||
                                             (trimmed[0] >= 'a' && trimmed[0] <= 'z'));
    if (letter && !HasOffsetPrefix(trimmed)) {
        Result<std::string> name = ReadZoneName(trimmed);
        if (!name) return name.Error();
        return ZoneEntry{std::move(*name), 0, {}};
    }
    // Passes on the text untrimmed, because ReadZoneText must see the blanks to judge them by the
    // reading asked for.
    const Result<TextValue<std::int32_t>> offset = ReadZoneText(text, how);
    if (!offset) return offset.Error();
    return ZoneEntry{{}, offset->Value, offset->Note};
}

bool ZoneBoxShows(std::string_view text, std::string_view zoneName, std::int32_t offsetSeconds) {
    // A fixed offset beyond what a text can give (a town's local mean time kept fixed, read
    // from a file on a machine without its zone) is kept too.
    const bool untypable =
        offsetSeconds > kLongestZoneSeconds || offsetSeconds < -kLongestZoneSeconds;
    // A box showing 1 for a named zone at 3600 seconds matches and the zone is kept; read again,
    // the same text would give only a fixed hour. A fixed offset within 14 hours gives false, and
    // so does a text that was edited.
    return (!zoneName.empty() || untypable) && Trimmed(text) == ZoneText(offsetSeconds);
}

bool PlaceBoxShows(std::string_view text, double degrees) {
    // For 51.5074 the box shows 51.3, which would read back as 51.5; a match lets the caller keep
    // the finer value. Both sides are trimmed because PlaceText writes a leading blank.
    return Trimmed(text) == Trimmed(PlaceText(degrees));
}

Result<DateTime> ReadDateTimeText(std::string_view text) {
    return ParseDateText(text);
}

Result<DateOption> ReadDateOption(std::string_view text, const DateTime& base) {
    if (Trimmed(text).size() != text.size()) {
        return Fail("not a date of the form dd/mm/yyyy (a blank does not belong around it)");
    }
    const Result<DateTime> read = ParseDateText(text);
    if (!read) return read.Error();
    // Blanks at the ends were refused above, so a blank found here stands between date and time,
    // as a T does.
    const bool hasTime = text.find_first_of(" \tTt") != std::string_view::npos;
    DateOption option{base, hasTime};
    if (hasTime) {
        option.Moment = *read;
        return option;
    }
    option.Moment.Year = read->Year;
    option.Moment.Month = read->Month;
    option.Moment.Day = read->Day;
    // The parsed date was checked with its own time, but here it is joined to the time of base, so
    // the combined moment is checked again.
    if (const Result<void> exists = CheckDateTime(option.Moment); !exists) return exists.Error();
    return option;
}

Result<DateTime> ReadTimeOption(std::string_view text, const DateTime& base) {
    const auto badForm = [] { return Fail("not a time of the form hh.mm"); };
    // An empty text has to be stopped here: with the date put in front it would be read as a date
    // without a time and would pass.
    if (Trimmed(text).empty() || HasBlank(text)) return badForm();
    // A fixed, valid date is put in front so that the date parser also reads times. Only the hour
    // and minute are taken from the result; the rest of the moment comes from base.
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
    // Rounds the total minutes before splitting them, so the minutes cannot come out as 60: 2.9999
    // degrees is 179.994 minutes, rounds to 180 and gives 3.00. Rounding after the split would
    // give 2.60, which the reader refuses.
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
        // The minutes need two digits, because 5.5 would be read back as 5:50 where 5.05 means
        // 5:05.
        std::snprintf(text, sizeof text, "%s%ld.%02ld", offsetSeconds < 0 ? "-" : "",
                      magnitude / 60, magnitude % 60);
    }
    return text;
}

std::string OffsetLabel(std::int32_t offsetSeconds) {
    const long magnitude = std::labs(static_cast<long>(offsetSeconds));
    const char sign = offsetSeconds < 0 ? '-' : '+';
    char text[32];
    // The seconds are written only when there are some: 20700 gives +5:45, while 561 gives 0
    // hours, 9 minutes and 21 seconds. This keeps visible what ZoneText drops.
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
