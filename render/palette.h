#pragma once
// The colour tables of the glyphs, the sign groups and the aspect lines.

#include <array>

#include "platform/colorref.h"

namespace zv {

inline constexpr int kAspectColours = 7;

struct Palette {
    // One per sign group (sign index mod 4, entry 1..4): fire, earth, air, water.
    std::array<double, 5> ElementColors{};
    // Stroke colours of the vector glyphs by index; 13 is the sheet's background.
    std::array<ColorRef, 16> GlyphColors{};
    // Line colours of aspects 1..7 (astro.dat's six, then the quintiles'); entry 0 is unused.
    std::array<ColorRef, kAspectColours + 1> AspectColors{};
};

// The one palette of the program, built on first use.
const Palette& ThePalette();
Palette BuildPalette();

}  // namespace zv
