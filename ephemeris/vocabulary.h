#pragma once
// The names of the chart's settings whose codes the seam holds: house systems, zodiacs and
// points, one table each, read both ways: a code to its key (what the command line and the
// chart files write: "whole-sign") and its label (what the menus and the texts show: "Whole
// Sign"), and a key back to its code. chart/vocabulary.h names them for the menus, the
// files and the command line from these tables; the drawing reads the points' labels.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ephemeris/chart.h"

namespace zv {

template <class Code>
struct Term {
    Code Value;
    std::string_view Key;    // lower case, words joined by '-'
    std::string_view Label;  // as a person reads it
};

// Koch first (the default), then the others as astrologers usually list them. Porphyry is
// also what a system falls back to where it is undefined.
std::span<const Term<HouseSystem>> HouseSystemTerms();
// The tropical zodiac first, then the sidereal ones; a sidereal key is "sidereal:" and the
// ayanamsa's name ("sidereal:lahiri"), its label the ayanamsa's ("Lahiri").
std::span<const Term<Zodiac>> ZodiacTerms();
// The points beyond the 13 rows, in the order of their body indices.
std::span<const Term<ChartPoint>> PointTerms();

// The entry of a code; every code has one.
template <class Code>
const Term<Code>& TermOf(std::span<const Term<Code>> terms, Code value) {
    for (const Term<Code>& term : terms) {
        if (term.Value == value) return term;
    }
    return terms.front();
}

// The code of a key, spelt as the table spells it; none for a key the table lacks.
template <class Code>
std::optional<Code> CodeOfKey(std::span<const Term<Code>> terms, std::string_view key) {
    for (const Term<Code>& term : terms) {
        if (term.Key == key) return term.Value;
    }
    return std::nullopt;
}

// The keys of a table as a refusal lists them: "koch, placidus, ... or meridian".
template <class Code>
std::string KeysList(std::span<const Term<Code>> terms) {
    std::string list;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (i > 0) list += i + 1 == terms.size() ? " or " : ", ";
        list += terms[i].Key;
    }
    return list;
}

inline std::string_view PointKey(ChartPoint point) {
    return TermOf(PointTerms(), point).Key;
}
inline std::string_view PointLabel(ChartPoint point) {
    return TermOf(PointTerms(), point).Label;
}
inline bool IsSidereal(Zodiac zodiac) {
    return zodiac != Zodiac::Tropical;
}

}  // namespace zv
