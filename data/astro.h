#pragma once
// The reference tables of astro.dat: signs, bodies with their orbital elements, the
// sign/body code table and the aspects.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/load_error.h"
#include "ephemeris/chart.h"
#include "ephemeris/fixed_text.h"

namespace zv {

struct SignRecord {
    FixedText<12> Name;
    FixedText<2> CodeA;
    FixedText<2> CodeB;
    std::int16_t Number = 0;
};

// Index 0 of every table is unused.
struct AstroData {
    std::array<SignRecord, 13> Signs{};                            // 1..12
    std::array<std::string, 14> BodyNames{};                       // 1..13, trimmed
    OrbitalElements Elements{};                                    // bodies 1..10
    std::array<std::array<FixedText<2>, 11>, 13> SignBodyCodes{};  // [row 1..12][item 1..10]
    std::array<std::string, 7> AspectLabels{};                     // 1..6
    std::array<double, 7> AspectAngleA{};                          // degrees, 1..6
    std::array<double, 7> AspectAngleB{};                          // degrees, 1..6
};

inline constexpr int kAstroItemCount = 309;

// Reads folder/astro.dat (folder as ProgramFolder reports it). On failure out is left
// untouched and the error says why.
Loaded LoadAstroData(const std::string& folder, AstroData& out);

class ItemReader;
// The same from an open reader; folder only names the file in the error.
Loaded LoadAstroItems(ItemReader& in, const std::string& folder, AstroData& out);

}  // namespace zv
