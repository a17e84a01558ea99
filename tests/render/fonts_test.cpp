// Font records read back from the chosen font, and the colour tables.
#include "render/fonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/font_face.h"
#include "platform/raster.h"
#include "render/palette.h"

namespace zv {
namespace {

// Text drawn in a memory context with the font of a record.
Surface Written(const FontSpec& spec, const char* text) {
    Surface s(80, 24, MakePixel(192, 192, 192));
    Dc dc(s);
    Font font = CreateFontIndirectA(spec);
    // The previous font is selected again before returning because font, declared after dc, is
    // destroyed first, and the context must not be left with a font that is gone.
    const Font* old = SelectObject(dc, font);
    // Only the strokes of the letters change pixels, so an empty text leaves the plain grey
    // background. The test of unusable sizes relies on that.
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 2, 2, text);
    SelectObject(dc, *old);
    return s;
}

TEST(FontRecord, DescribesTheFontThatWasChosen) {
    struct Case {
        const char* face;
        float size;
        bool bold;
        const char* chosen;
        int weight;
        int height;  // ascent plus descent of the chosen face, pixels
        bool fixed;
    } cases[] = {
        {"Courier New", 10, true, "Liberation Mono", 700, 15, true},
        {"Arial", 6, false, "Liberation Sans", 400, 9, false},
        {"Times New roman", 12, false, "Liberation Serif", 400, 17, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        Surface picture(10, 10);
        FontSpec spec;  // nothing may survive from before
        // Values that no case expects: the checks below want zero in each of these fields, so
        // MakeFontSpec has to overwrite them and not just fill in the rest.
        spec.Escapement = spec.Orientation = 90;
        spec.Quality = spec.OutPrecision = spec.Underline = 7;
        MakeFontSpec(picture, spec, c.face, c.size, c.bold, false);
        EXPECT_STREQ(spec.FaceName, c.chosen);
        EXPECT_EQ(spec.Weight, c.weight);
        // Height is measured on the chosen face and is not the size asked for, which PointSize
        // keeps: Courier New at 10 gives a Height of 15.
        EXPECT_EQ(spec.Height, c.height);
        EXPECT_GT(spec.Width, 0);
        EXPECT_EQ(spec.Escapement, 0);
        EXPECT_EQ(spec.Orientation, 0);
        EXPECT_EQ(spec.Italic, 0);
        EXPECT_EQ(spec.Quality, 0);
        EXPECT_EQ(spec.CharSet, ANSI_CHARSET);
        // The flag's name is misleading: as in Windows, a set TMPF_FIXED_PITCH bit means variable
        // pitch, so a fixed face has it clear.
        EXPECT_EQ((spec.PitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed);
        EXPECT_FLOAT_EQ(spec.PointSize, c.size);
        EXPECT_EQ(spec.OutPrecision, 0);
        EXPECT_EQ(spec.Underline, 0);
        EXPECT_STREQ(picture.Font.FaceName, spec.FaceName) << "the surface keeps it";
        EXPECT_EQ(picture.Font.Height, spec.Height);

        // The record recreates in a memory context the very font of the picture's own.
        EXPECT_EQ(Written(spec,
                          "Moon 12\xB0"
                          "05"),
                  [&] {
                      // Size, background, text position and mode must stay equal to those in
                      // Written, or the two pictures would differ for reasons other than the font.
                      Surface s(80, 24, MakePixel(192, 192, 192));
                      s.Font = picture.Font;
                      Dc dc(s);  // a picture's context writes with the picture's font
                      SetBkMode(dc, TRANSPARENT);
                      // The literal is split after \xB0 because a hex escape takes in every hex
                      // digit that follows, and 05 would become part of it.
                      TextOutA(dc, 2, 2,
                               "Moon 12\xB0"
                               "05");
                      return s;
                  }());
    }
    EXPECT_EQ(RasterObjectsAlive(), 0);
}

TEST(FontRecord, ItalicAndUnusableSizesStillGiveAFont) {
    Surface picture(10, 10);
    FontSpec spec;
    MakeFontSpec(picture, spec, "Arial", 10, false, true);
    EXPECT_NE(spec.Italic, 0);
    EXPECT_STREQ(spec.FaceName, "Liberation Sans");
    Font italic = CreateFontIndirectA(spec);
    ASSERT_NE(italic.Face(), nullptr);
    EXPECT_EQ(italic.Face()->File(), FontFolder() + "/LiberationSans-Regular.ttf")
        << "slanted from the program's own upright face";
    // Only Italic differs between the two records, so any difference in the pictures comes from
    // the slant.
    FontSpec upright = spec;
    upright.Italic = 0;
    EXPECT_NE(Written(spec, "l"), Written(upright, "l"));
    // NaN needs its own case because every ordered comparison with it is false, so a test like
    // size <= 0 would let it through.
    for (const float size : {0.0f, -5.0f, std::nanf("")}) {
        MakeFontSpec(picture, spec, "Arial", size, false, false);
        EXPECT_GT(spec.Height, 0) << size;
        EXPECT_EQ(spec.PointSize, 0) << size;
        EXPECT_NE(Written(spec, "x"), Written(spec, "")) << "text still shows";
    }
}

TEST(Palette, TablesHoldTheirListedValues) {
    const Palette& p = ThePalette();
    EXPECT_EQ(p.GlyphColors[14], 0u);
    EXPECT_EQ(p.GlyphColors[15], 0u);
    // Glyph colours 3 to 6 repeat element colours 1 to 4, so glyph 3 has the red of element 1 and
    // glyph 5 the yellow of element 3.
    for (int i = 3; i <= 6; ++i)
        EXPECT_EQ(p.GlyphColors[i], static_cast<ColorRef>(p.ElementColors[i - 2])) << i;
    EXPECT_EQ(p.GlyphColors[13], RGB(192, 192, 192));
    // Element colours are stored as doubles, which hold 24-bit colour values exactly, so comparing
    // for equality is sound.
    EXPECT_EQ(p.ElementColors[1], double(RGB(255, 0, 0)));
    EXPECT_EQ(p.ElementColors[3], double(RGB(255, 255, 0)));
    EXPECT_EQ(p.AspectColors[0], 0u);
    EXPECT_EQ(p.AspectColors[2], RGB(0, 0, 196));
    EXPECT_EQ(p.AspectColors[6], RGB(196, 0, 196));
}

}  // namespace
}  // namespace zv
