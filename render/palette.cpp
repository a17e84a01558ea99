/*
 * Fills the fixed colour tables in one pass and shares a single read-only copy of them; the
 * sign-group colours come first because some glyph colours are copied from them.
 */
#include "render/palette.h"

namespace zv {

Palette BuildPalette() {
    Palette p;
    p.ElementColors[1] = PaletteColor(12);
    p.ElementColors[2] = PaletteColor(0);
    p.ElementColors[3] = PaletteColor(14);
    p.ElementColors[4] = PaletteColor(9);

    p.AspectColors[1] = RGB(0, 0, 0);
    p.AspectColors[2] = RGB(0, 0, 196);
    p.AspectColors[3] = RGB(196, 0, 0);
    p.AspectColors[4] = RGB(0, 196, 0);
    p.AspectColors[5] = RGB(196, 196, 0);
    p.AspectColors[6] = RGB(196, 0, 196);
    p.AspectColors[7] = RGB(0, 150, 150);

    p.GlyphColors[0] = PaletteColor(4);
    p.GlyphColors[1] = PaletteColor(9);
    p.GlyphColors[2] = PaletteColor(0);
    // Glyph colours 3 to 6 repeat sign groups 1 to 4: i = 3 reads entry 1, i = 6 entry 4.
    for (int i = 3; i <= 6; ++i) p.GlyphColors[i] = static_cast<ColorRef>(p.ElementColors[i - 2]);
    p.GlyphColors[7] = RGB(0, 0, 0);
    p.GlyphColors[8] = RGB(0, 0, 128);
    p.GlyphColors[9] = RGB(128, 0, 0);
    p.GlyphColors[10] = RGB(0, 128, 0);
    p.GlyphColors[11] = RGB(128, 128, 128);
    p.GlyphColors[12] = RGB(128, 0, 128);
    p.GlyphColors[13] = PaletteColor(7);
    // Glyph entries 14 and 15 stay zero from the initialiser.
    return p;
}

const Palette& ThePalette() {
    // Built once even if threads race to the first call; the reference stays valid until program
    // exit.
    static const Palette palette = BuildPalette();
    return palette;
}

}  // namespace zv
