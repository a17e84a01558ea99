#pragma once
// Faces at one pixel size, rendered by FreeType and kept for the whole run: creating the same
// font again costs one table look-up, and every character is rendered once.
//
// A request names a family as a drawing program would ("Arial", "Courier New"). The program's
// own fonts serve its faces first, by a fixed table, from the font folder (fonts/ of the data
// folder): Liberation Sans for "Arial" and "MS Sans Serif", Liberation Mono Bold for "Courier
// New" bold, Liberation Serif for "Times New roman", DejaVu Sans for "WingDings"; a bold or
// italic they lack is emboldened or slanted from the upright face. Only when the file is not
// there, for a style that cannot be made from them, and for any other family, fontconfig picks
// the installed face the family maps to (its metric twin, or its own fallback). The family
// "WingDings", and any request of the symbol character set, is served by a face that has the
// zodiac signs U+2648 to U+2653, with codes 94 to 105 mapped onto them.
//
// A face of the program that cannot be served as meant is a FontProblem: drawing goes on with
// the face that stands in, or without text in that font.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/font_record.h"
#include "platform/raster.h"

namespace zv {

// One character as coverage values 0..255, placed against the pen position on the baseline.
struct GlyphImage {
    std::int32_t Left = 0;  // pixels right of the pen position
    std::int32_t Top = 0;   // pixels above the baseline of the first row
    std::int32_t Width = 0;
    std::int32_t Rows = 0;
    std::int32_t Advance = 0;            // whole pixels
    std::vector<std::uint8_t> Coverage;  // Rows x Width; 255 covered, 0 not
};

class FontFace {
  public:
    const TextMetric& Metric() const { return metric_; }
    const std::string& FaceName() const { return faceName_; }  // the family actually chosen
    const std::string& File() const { return file_; }
    int EmPixels() const { return em_; }
    bool AntiAliased() const { return antiAliased_; }

    // The character of one byte; rendered on first use. Bytes without a character in the face
    // give an empty image with the face's fallback advance.
    const GlyphImage& Glyph(unsigned char code) const;
    // Sum of the advances.
    int TextWidth(const char* text, int count) const;
    // The glyph of a Unicode character, for texts beyond single bytes; rendered on first use
    // and kept while the face lives. Control characters give an empty image.
    const GlyphImage& CharacterGlyph(char32_t character) const;

    struct Impl;
    explicit FontFace(Impl* impl);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

  private:
    friend struct FontFaceMaker;
    Impl* impl_;
    TextMetric metric_;
    std::string faceName_;
    std::string file_;
    int em_ = 0;
    bool antiAliased_ = true;
    mutable std::array<bool, 256> ready_{};
    mutable std::array<GlyphImage, 256> glyphs_;
    mutable std::unordered_map<char32_t, GlyphImage> characters_;
    void Render(char32_t character, GlyphImage& image) const;
};

// The face for a font record, from the cache or loaded now; nullptr when the system has no
// usable font at all. The pointer stays valid until ClearFontFaces.
const FontFace* FindFontFace(const FontSpec& spec);

// Counts the calls of ClearFontFaces: a Font finds its face again when this has changed.
unsigned FontFaceGeneration();

// The em of a record in pixels at 96 dpi: PointSize x 96 / 72 taken to the nearest integer
// (halves to even) when PointSize is above 0, else -Height for a negative Height; 0 asks the
// face to fit a positive Height as its cell. Sizes are kept within 1..512 pixels.
int RequestedEmPixels(const FontSpec& spec);

// The Unicode character that a byte stands for: Latin-1, with the zodiac signs in place of
// codes 94 to 105 in the symbol set.
char32_t CharacterOf(unsigned char code, bool symbolSet);

// Drops every cached face and the problems met, and has fontconfig read its configuration
// again, as for a cold start; live Fonts find theirs again on next use.
void ClearFontFaces();

// The folder of the program's own fonts: ProgramFolder() + "/fonts", or what SetFontFolder set.
std::string FontFolder();
// Takes the program's fonts from folder from now on; "" returns to the default. Drops every
// cached face (ClearFontFaces).
void SetFontFolder(const std::string& folder);

// The program's own font files that lie in the font folder, as full paths: what a window
// toolkit loads as its application fonts so that its texts use the same faces.
std::vector<std::string> ProgramFontFiles();

// A face that was asked for and could not be served as the program means it.
struct FontProblem {
    std::string Face;  // the family asked for, as the drawing code named it
    bool Bold = false;
    bool Italic = false;
    std::string StandIn;  // the family that draws instead; empty when that text is not drawn
    std::string Message;  // one line for a person: the face, what is missing, what provides it
};

// The problems met since the start (or the last ClearFontFaces), each once, in the order met.
std::vector<FontProblem> FontProblems();

// Asks for every face the program draws with, in the styles it draws them, so that the
// problems are known before anything is drawn; returns FontProblems().
std::vector<FontProblem> CheckProgramFonts();

}  // namespace zv
