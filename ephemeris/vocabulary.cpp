/*
 * Holds the fixed tables that give house systems, zodiacs and chart points their keys and labels.
 * The functions return views of arrays built at compile time, and the lookups in the header scan
 * them row by row. Row order matters: TermOf falls back to the first row, and KeysList lists the
 * keys in table order.
 */
#include "ephemeris/vocabulary.h"

#include <array>

namespace zv {

std::span<const Term<HouseSystem>> HouseSystemTerms() {
    // Static storage keeps the returned span valid after the call; the key and label views point
    // at string literals.
    static constexpr std::array<Term<HouseSystem>, 11> kTerms = {{
        {HouseSystem::Koch, "koch", "Koch"},
        {HouseSystem::Placidus, "placidus", "Placidus"},
        {HouseSystem::Regiomontanus, "regiomontanus", "Regiomontanus"},
        {HouseSystem::Campanus, "campanus", "Campanus"},
        {HouseSystem::Equal, "equal", "Equal"},
        {HouseSystem::WholeSign, "whole-sign", "Whole Sign"},
        {HouseSystem::Porphyry, "porphyry", "Porphyry"},
        {HouseSystem::Alcabitius, "alcabitius", "Alcabitius"},
        {HouseSystem::Topocentric, "topocentric", "Topocentric"},
        {HouseSystem::Morinus, "morinus", "Morinus"},
        {HouseSystem::Meridian, "meridian", "Meridian"},
    }};
    return kTerms;
}

std::span<const Term<Zodiac>> ZodiacTerms() {
    // Keys are matched whole, so "lahiri" without its prefix finds no zodiac.
    static constexpr std::array<Term<Zodiac>, 8> kTerms = {{
        {Zodiac::Tropical, "tropical", "Tropical"},
        {Zodiac::Lahiri, "sidereal:lahiri", "Lahiri"},
        {Zodiac::FaganBradley, "sidereal:fagan-bradley", "Fagan-Bradley"},
        {Zodiac::Krishnamurti, "sidereal:krishnamurti", "Krishnamurti"},
        {Zodiac::Raman, "sidereal:raman", "Raman"},
        {Zodiac::Yukteshwar, "sidereal:yukteshwar", "Yukteshwar"},
        {Zodiac::JnBhasin, "sidereal:jn-bhasin", "J. N. Bhasin"},
        {Zodiac::TrueCitra, "sidereal:true-citra", "True Chitrapaksha"},
    }};
    return kTerms;
}

std::span<const Term<ChartPoint>> PointTerms() {
    // Too few rows for kPointCount would still compile, leaving value-initialised rows at the end.
    static constexpr std::array<Term<ChartPoint>, kPointCount> kTerms = {{
        {ChartPoint::TrueNode, "true-node", "True node"},
        {ChartPoint::MeanLilith, "mean-lilith", "Mean Lilith"},
        {ChartPoint::TrueLilith, "true-lilith", "True Lilith"},
        {ChartPoint::Chiron, "chiron", "Chiron"},
    }};
    return kTerms;
}

}  // namespace zv
