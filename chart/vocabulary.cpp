/*
 * Answers questions about the vocabularies by walking a table from its first row and taking the
 * first match, or by passing the table to a shared lookup. Lookups from a name fall into two
 * groups. Those returning an optional leave the wording of a miss to the caller, while the Read
 * functions return a Fail whose text lists the table's own names, so a new row appears in the
 * message without a change here. Nothing is kept between calls.
 */
#include "chart/vocabulary.h"

#include "platform/printable.h"

namespace zv {

// The reference is to a row of a constexpr table, which lives for the whole run, so callers may
// keep it.
const DisplayOptionName& NameOf(DisplayOption option) {
    for (const DisplayOptionName& entry : kDisplayOptionNames) {
        if (entry.Option == option) return entry;
    }
    return kDisplayOptionNames.front();  // not reached: every option has its row
}

std::optional<DisplayOption> DisplayOptionOfKey(std::string_view key) {
    for (const DisplayOptionName& entry : kDisplayOptionNames) {
        if (entry.Key == key) return entry.Option;
    }
    return std::nullopt;
}

std::optional<DisplayOption> DisplayOptionOfSwitch(std::string_view option) {
    for (const DisplayOptionName& entry : kDisplayOptionNames) {
        if (entry.Switch == option) return entry.Option;
    }
    return std::nullopt;
}

// Member points to a bool inside DisplayOptions, so the row picks the field: DisplayOption::Houses
// reads options.Houses. SetOn writes through the same pointer, and neither needs a switch over the
// options.
bool IsOn(const DisplayOptions& options, DisplayOption option) {
    return options.*NameOf(option).Member;
}

void SetOn(DisplayOptions& options, DisplayOption option, bool on) {
    options.*NameOf(option).Member = on;
}

std::string_view EphemerisName(EphemerisChoice choice) {
    return NameIn(kEphemerisNames, choice);
}

Result<EphemerisChoice> ReadEphemerisName(std::string_view name) {
    if (const std::optional<EphemerisChoice> choice = CodeIn(kEphemerisNames, name)) return *choice;
    return Fail("not " + NamesText(kEphemerisNames));
}

std::string_view SourceName(PositionSource source) {
    return NameIn(kSourceNames, source);
}

std::string_view HouseSystemName(HouseSystem system) {
    return TermOf(HouseSystemTerms(), system).Label;
}

std::string_view HouseSystemKey(HouseSystem system) {
    return TermOf(HouseSystemTerms(), system).Key;
}

Result<HouseSystem> ReadHouseSystemKey(std::string_view key) {
    if (const std::optional<HouseSystem> system = CodeOfKey(HouseSystemTerms(), key))
        return *system;
    return Fail("no house system is called " + Printable(std::string(key)) +
                "; the house systems are " + KeysList(HouseSystemTerms()));
}

std::string_view ZodiacName(Zodiac zodiac) {
    return TermOf(ZodiacTerms(), zodiac).Key;
}

std::string_view ZodiacLabel(Zodiac zodiac) {
    return TermOf(ZodiacTerms(), zodiac).Label;
}

Result<Zodiac> ReadZodiacName(std::string_view name) {
    if (const std::optional<Zodiac> zodiac = CodeOfKey(ZodiacTerms(), name)) return *zodiac;
    return Fail("no zodiac is called " + Printable(std::string(name)) + "; the zodiacs are " +
                KeysList(ZodiacTerms()));
}

Result<PointSet> ReadPointList(std::string_view list) {
    if (list == "none") return PointSet{0};
    PointSet points = 0;
    std::size_t start = 0;
    // With <= an empty piece at the end is still looked at: "chiron," gives "chiron", then an
    // empty name at start 7, and is refused, as is an empty list. "true-node,chiron" has its comma
    // at 9, so the second name starts at 10, and start 17 ends the loop.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        const std::string_view name = list.substr(start, comma - start);
        const std::optional<ChartPoint> point = CodeOfKey(PointTerms(), name);
        if (!point) {
            return Fail((name.empty() ? std::string("an empty name")
                                      : "no point is called " + Printable(std::string(name))) +
                        "; name " + KeysList(PointTerms()) + ", or none");
        }
        // Points are gathered as bits, so a name given twice counts once and the order typed is
        // lost.
        points |= PointBit(*point);
        start = comma + 1;
    }
    return points;
}

std::string PointListText(PointSet points) {
    std::string text;
    // Keys come out in the order of PointTerms, so equal sets give equal text however they were
    // typed.
    for (const Term<ChartPoint>& term : PointTerms()) {
        if (!HasPoint(points, term.Value)) continue;
        if (!text.empty()) text += ",";
        text += term.Key;
    }
    return text.empty() ? "none" : text;
}

const TimeUnitNames& NamesOf(TimeUnit unit) {
    for (const TimeUnitNames& entry : kTimeUnitNames) {
        if (entry.Unit == unit) return entry;
    }
    return kTimeUnitNames.front();  // not reached: every unit has its row
}

std::optional<TimeUnit> TimeUnitOfShort(std::string_view name) {
    for (const TimeUnitNames& entry : kTimeUnitNames) {
        if (entry.Short == name) return entry.Unit;
    }
    return std::nullopt;
}

std::string_view NameOfFold(Fold fold) {
    return NameIn(kFoldNames, fold);
}

Result<Fold> ReadFold(std::string_view name) {
    if (const std::optional<Fold> fold = CodeIn(kFoldNames, name)) return *fold;
    return Fail("not " + NamesText(kFoldNames));
}

}  // namespace zv
