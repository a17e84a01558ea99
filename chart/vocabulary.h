#pragma once
// Every vocabulary of the program, one table each, read both ways: from a code to its name
// and from a name to its code. The window's menus, the settings file, the chart files, the
// reports and the companion's options all take their names from here, so that no other list
// of them stands anywhere.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "chart/chart_document.h"
#include "chart/moment.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/vocabulary.h"
#include "platform/datetime.h"

namespace zv {

// A code and the one name it has in a vocabulary.
template <class Code>
struct CodeName {
    Code Value;
    std::string_view Name;
};

// The name of a code in a table; empty for a code the table lacks.
template <class Code, std::size_t N>
constexpr std::string_view NameIn(const std::array<CodeName<Code>, N>& table, Code code) {
    for (const CodeName<Code>& entry : table) {
        if (entry.Value == code) return entry.Name;
    }
    return {};
}

// The code a name stands for in a table, spelt exactly as the table spells it.
template <class Code, std::size_t N>
constexpr std::optional<Code> CodeIn(const std::array<CodeName<Code>, N>& table,
                                     std::string_view name) {
    for (const CodeName<Code>& entry : table) {
        if (entry.Name == name) return entry.Value;
    }
    return std::nullopt;
}

// The names of a table as a reason lists them: "model or precise", "a, b or c".
template <class Code, std::size_t N>
std::string NamesText(const std::array<CodeName<Code>, N>& table) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) text += i + 1 == N ? " or " : ", ";
        text += table[i].Name;
    }
    return text;
}

// ---- What the wheel shows: the options of DisplayOptions, in the menu's order.

enum class DisplayOption : unsigned char { AscMc, Houses, Aspects, FixedZodiac, VariantRadii };

struct DisplayOptionName {
    DisplayOption Option;
    bool DisplayOptions::*Member;
    std::string_view Key;       // the chart files' name, and in lower case the settings file's
    std::string_view Caption;   // the wheel menu's item, "&" before its access key
    std::string_view MenuName;  // the menu item's object name, which help pages and tests find
    std::string_view Switch;    // the companion's option; it sets the option to SwitchSets
    bool SwitchSets;
    std::string_view SwitchHelp;  // what the companion's usage says of the switch
};

inline constexpr std::array<DisplayOptionName, 5> kDisplayOptionNames{{
    {DisplayOption::AscMc, &DisplayOptions::AscMc, "AscMc", "Ascendant/&MC", "mnuAscMc",
     "--no-ascmc", false, "without the Ascendant and MC glyphs and axes"},
    {DisplayOption::Houses, &DisplayOptions::Houses, "Houses", "&Houses", "mnuHouses", "--houses",
     true, "with house lines and numbers"},
    {DisplayOption::Aspects, &DisplayOptions::Aspects, "Aspects", "&Aspects", "mnuAspects",
     "--no-aspects", false, "without aspect lines"},
    {DisplayOption::FixedZodiac, &DisplayOptions::FixedZodiac, "FixedZodiac", "&Fixed zodiac",
     "mnuFixedZodiak", "--fixed-zodiac", true,
     "0 degrees Aries on the right instead of the Ascendant on the left"},
    {DisplayOption::VariantRadii, &DisplayOptions::VariantRadii, "VariantRadii", "&Variant radii",
     "mnuVariantRadii", "--common-radius", false, "all body glyphs on one circle"},
}};

const DisplayOptionName& NameOf(DisplayOption option);
// The option of a chart file's key ("AscMc") or of a companion's switch ("--no-ascmc").
std::optional<DisplayOption> DisplayOptionOfKey(std::string_view key);
std::optional<DisplayOption> DisplayOptionOfSwitch(std::string_view option);
// One option of a set, read and written by its code.
bool IsOn(const DisplayOptions& options, DisplayOption option);
void SetOn(DisplayOptions& options, DisplayOption option, bool on);

// ---- The ephemeris a chart is computed by, as the companion's --ephemeris, the chart files,
// the settings file and the JSON report name it.

inline constexpr std::array<CodeName<EphemerisChoice>, 2> kEphemerisNames{{
    {EphemerisChoice::Model, "model"},
    {EphemerisChoice::Precise, "precise"},
}};

std::string_view EphemerisName(EphemerisChoice choice);
// Anything but a name of the table is refused: "not model or precise".
Result<EphemerisChoice> ReadEphemerisName(std::string_view name);

// ---- Where a position came from, as the JSON report names it.

inline constexpr std::array<CodeName<PositionSource>, 3> kSourceNames{{
    {PositionSource::Model, "model"},
    {PositionSource::Files, "files"},
    {PositionSource::Moshier, "moshier"},
}};

std::string_view SourceName(PositionSource source);

// ---- House systems, zodiacs and the chart's points: one table each at the seam where
// their codes live (ephemeris/vocabulary.h, which the drawing also reads), named here as the
// companion's options, the chart files and the settings file name them.

// "Koch", "Whole Sign"; the key "koch", "whole-sign".
std::string_view HouseSystemName(HouseSystem system);
std::string_view HouseSystemKey(HouseSystem system);
// A key of the table, spelt as it spells it; anything else is refused, naming the keys:
// "no house system is called vedic; the house systems are koch, placidus, ... or meridian".
Result<HouseSystem> ReadHouseSystemKey(std::string_view key);

// The key ("tropical", "sidereal:lahiri") and the label ("Tropical", "Lahiri").
std::string_view ZodiacName(Zodiac zodiac);
std::string_view ZodiacLabel(Zodiac zodiac);
Result<Zodiac> ReadZodiacName(std::string_view name);

// Points by their keys, set off by commas ("true-node,chiron"), or "none".
Result<PointSet> ReadPointList(std::string_view list);
// The keys of a set, set off by commas; "none" for none.
std::string PointListText(PointSet points);

// ---- Time units: a step's short unit ("15min", "1mo") and its plural for a person
// ("months"), from the smallest to the largest. The window's step buttons count them by
// TimeUnit's own values (0 day to 4 minute).

struct TimeUnitNames {
    TimeUnit Unit;
    std::string_view Short;
    std::string_view Plural;
};
inline constexpr std::array<TimeUnitNames, 5> kTimeUnitNames{{
    {TimeUnit::Minute, "min", "minutes"},
    {TimeUnit::Hour, "h", "hours"},
    {TimeUnit::Day, "d", "days"},
    {TimeUnit::Month, "mo", "months"},
    {TimeUnit::Year, "y", "years"},
}};

const TimeUnitNames& NamesOf(TimeUnit unit);
std::optional<TimeUnit> TimeUnitOfShort(std::string_view name);

// ---- The readings of a local time that occurred twice, as --fold names them.

inline constexpr std::array<CodeName<Fold>, 2> kFoldNames{{
    {Fold::First, "first"},
    {Fold::Second, "second"},
}};

std::string_view NameOfFold(Fold fold);  // empty for Fold::Ask, which has no name
// "first" or "second"; anything else is refused: "not first or second".
Result<Fold> ReadFold(std::string_view name);

}  // namespace zv
