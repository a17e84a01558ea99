/*
 * Turns a font request into a face with metrics and glyph images, using FreeType and, where the
 * program's own files do not serve, fontconfig. FindFontFace tries a short list of recent
 * requests, then FindUncached looks in the cache by key, lets Choose pick a file and adds a size
 * of its own to the shared open file. Glyphs are rendered on first use and kept in their face.
 * Everything shares the one Cache() without a lock, so calls must not overlap between threads.
 * ClearFontFaces ends the life of every face handed out before it.
 */
#include "platform/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/program_folder.h"

namespace zv {
namespace {

constexpr char32_t kFirstZodiacSign = 0x2648;  // Aries; Pisces is U+2653
// In the symbol set codes 94 to 105 are the twelve signs in order: 94 is U+2648 and 105 is U+2653.
constexpr int kFirstZodiacCode = 94;
constexpr int kZodiacSignCount = 12;
constexpr int kMinEm = 1;
// RequestedEmPixels writes this limit and kMinEm once more as the literals 512 and 1, which must
// change along with them.
constexpr int kMaxEm = 512;
constexpr int kDefaultEm = 16;

// Code page 1252 at 0x80..0x9F; the other bytes are their own Latin-1 characters.
constexpr char32_t kWindowsHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters because tolower is undefined for negative values, which bytes above 0x7F
    // have where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsSymbolRequest(const FontSpec& spec) {
    return spec.CharSet == SYMBOL_CHARSET || Lower(spec.FaceName) == "wingdings";
}

// The program's own font files, in the font folder.
struct ProgramFile {
    const char* Family;  // as the file names it
    bool Bold;
    bool Italic;
    const char* File;
    const char* Package;  // the Debian package with the same file
};

// A style without a row here is made from another row or left to fontconfig; ProgramFileFor
// decides which.
constexpr ProgramFile kProgramFiles[] = {
    {"Liberation Sans", false, false, "LiberationSans-Regular.ttf", "fonts-liberation2"},
    {"Liberation Sans", true, false, "LiberationSans-Bold.ttf", "fonts-liberation2"},
    {"Liberation Mono", true, false, "LiberationMono-Bold.ttf", "fonts-liberation2"},
    {"Liberation Serif", false, false, "LiberationSerif-Regular.ttf", "fonts-liberation2"},
    {"DejaVu Sans", false, false, "DejaVuSans.ttf", "fonts-dejavu-core"},
};

// The families the drawing code asks for (in lower case), the program's family that serves
// each, and what the program draws with it.
struct ProgramName {
    const char* Asked;
    const char* Family;
    const char* Use;  // nullptr: a family name read back from a chosen face
};

// Kept apart from the table because every symbol request gets this row, whatever family it names.
constexpr ProgramName kSignName = {"wingdings", "DejaVu Sans", "sign glyphs"};
constexpr ProgramName kProgramNames[] = {
    {"arial", "Liberation Sans", "the wheel's texts"},
    {"ms sans serif", "Liberation Sans", "the window's texts"},
    {"courier new", "Liberation Mono", "position texts"},
    {"times new roman", "Liberation Serif", "the title's letters"},
    kSignName,
    {"liberation sans", "Liberation Sans", nullptr},
    {"liberation mono", "Liberation Mono", nullptr},
    {"liberation serif", "Liberation Serif", nullptr},
    {"dejavu sans", "DejaVu Sans", nullptr},
};

const ProgramName* ProgramNameOf(const std::string& lowerFamily, bool symbol) {
    // The character set wins over the name: "Arial" with SYMBOL_CHARSET is served as the sign
    // font.
    if (symbol) return &kSignName;
    for (const ProgramName& name : kProgramNames)
        if (lowerFamily == name.Asked) return &name;
    return nullptr;
}

// The program's file that serves a family in a style: the style itself, else one that the
// style can be made from by slanting or emboldening (the nearest); nullptr when none can.
const ProgramFile* ProgramFileFor(const char* family, bool bold, bool italic) {
    const ProgramFile* best = nullptr;
    // One more than the largest possible distance of 2, so the first file that fits is taken.
    int bestDistance = 3;
    for (const ProgramFile& file : kProgramFiles) {
        if (std::strcmp(file.Family, family) != 0) continue;
        // Weight and slant can be added to a font but not taken away. Liberation Mono has only a
        // bold file here, so a regular request for it finds none and goes to fontconfig.
        if ((file.Bold && !bold) || (file.Italic && !italic)) continue;
        // For Liberation Sans bold italic the regular file is 2 away and the bold one 1, so the
        // bold file is used and slanted.
        const int distance = (file.Bold != bold) + (file.Italic != italic);
        if (distance < bestDistance) best = &file, bestDistance = distance;
    }
    return best;
}

bool Exists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link whose target is gone counts as missing.
    return ::stat(path.c_str(), &info) == 0;
}

// Only a regular file is handed to FreeType: a FIFO would block the drawing for ever.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A font file as fontconfig chose it for a family, weight and slant.
struct Resolved {
    std::string File;
    // A font collection holds several faces in one file; this picks one.
    int Index = 0;
    // True when the file lacks the asked weight, so that Render must thicken the outlines;
    // SynthItalic does the same for the slant.
    bool SynthBold = false;
    bool SynthItalic = false;
};

// One open font file; its sizes are FontFaces.
struct OpenFace {
    FT_Face Face = nullptr;
    ~OpenFace() {
        if (Face) FT_Done_Face(Face);
    }
};

// A family in one style as it is served: the open file and what FreeType must add to it.
struct Choice {
    // Borrowed from FontCache::Files, which closes it.
    FT_Face Face = nullptr;  // nullptr: nothing serves it
    std::string File;
    bool SynthBold = false;
    bool SynthItalic = false;
};

// Files owns the open fonts, and both Choices and Faces point into them, so entries of Files must
// outlive the other two. The maps differ in what they are keyed by: Resolutions and Choices by
// family, style and symbol set, Files by path and index, Faces by size and smoothing as well.
struct FontCache {
    FT_Library Library = nullptr;
    bool Broken = false;  // FreeType failed to start: no text at all
    // fontconfig starts on the first request that the program's own fonts do not serve.
    FcConfig* Config = nullptr;
    // Keeps a failed start from being tried again at each request; ClearFontFaces allows a new
    // try.
    bool ConfigFailed = false;
    std::string Folder;  // of the program's fonts; empty: the default
    unsigned Generation = 1;
    std::unordered_map<std::string, Resolved> Resolutions;
    std::unordered_map<std::string, std::unique_ptr<OpenFace>> Files;
    std::unordered_map<std::string, Choice> Choices;
    // A null entry is a request that could not be served, which is remembered like any other.
    std::unordered_map<std::string, std::unique_ptr<FontFace>> Faces;
    std::vector<FontProblem> Problems;

    bool Start() {
        // A failed start is final: ClearFontFaces does not reset Broken.
        if (Library || Broken) return !Broken;
        if (FT_Init_FreeType(&Library) != 0) {
            Library = nullptr;
            Broken = true;
            return false;
        }
        return true;
    }

    FcConfig* Fontconfig() {
        if (!Config && !ConfigFailed) {
            Config = FcInitLoadConfigAndFonts();
            ConfigFailed = Config == nullptr;
        }
        return Config;
    }
};

// Lives for the whole run: faces handed out stay valid until ClearFontFaces.
FontCache& Cache() {
    // The cache is never deleted, so no destructor of it runs at exit while other static objects
    // may still hold faces.
    static FontCache* cache = new FontCache;
    return *cache;
}

bool FcHasZodiac(FcPattern* font) {
    FcCharSet* chars = nullptr;
    // A font that lists no characters counts as having no signs.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (int i = 0; i < kZodiacSignCount; ++i)
        if (!FcCharSetHasChar(chars, kFirstZodiacSign + i)) return false;
    return true;
}

bool ResolvedOf(FcPattern* font, bool bold, bool italic, Resolved& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    // The values set before each of these look-ups stay when the pattern does not give the
    // property, so a font without them counts as face 0, regular and upright.
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    // The string belongs to the pattern, which Resolve destroys soon after, so it is copied here.
    out.File = reinterpret_cast<const char*>(file);
    out.Index = index;
    // Demibold and heavier pass as bold and are not thickened again; likewise an oblique font is
    // not slanted a second time.
    out.SynthBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    out.SynthItalic = italic && slant == FC_SLANT_ROMAN;
    return true;
}

// The file fontconfig maps a family to; for the symbol set, one that has the zodiac signs.
bool Resolve(FontCache& cache, const std::string& family, bool bold, bool italic, bool symbol,
             Resolved& out) {
    // The key is the lower-case family and three letters: bold Arial is "arial|bua".
    const std::string key =
        Lower(family) + (bold ? "|b" : "|r") + (italic ? "i" : "u") + (symbol ? "s" : "a");
    if (auto it = cache.Resolutions.find(key); it != cache.Resolutions.end()) {
        out = it->second;
        return true;
    }
    FcConfig* config = cache.Fontconfig();
    if (!config) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    // For the signs the family asked for plays no part; an empty family becomes fontconfig's
    // general "sans-serif".
    const std::string asked = symbol ? "DejaVu Sans" : (family.empty() ? "sans-serif" : family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(asked.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcCharSet* signs = nullptr;
    if (symbol) {
        signs = FcCharSetCreate();
        for (int i = 0; i < kZodiacSignCount; ++i) FcCharSetAddChar(signs, kFirstZodiacSign + i);
        FcPatternAddCharSet(pattern, FC_CHARSET, signs);
    }
    // Both substitutions have to come before matching: the first applies the configuration's
    // rules, the second fills in properties still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    bool found = false;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        // fontconfig returns its nearest font even when that lacks the wanted characters, so the
        // signs are checked again here.
        if (!symbol || FcHasZodiac(match)) found = ResolvedOf(match, bold, italic, out);
        FcPatternDestroy(match);
    }
    if (!found && symbol) {
        // The best match lacks the signs: take the best font that has them.
        if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
            for (int i = 0; i < fonts->nfont && !found; ++i) {
                // This makes a new pattern with the configuration's changes applied, which has to
                // be destroyed apart from the set.
                FcPattern* font = FcFontRenderPrepare(config, pattern, fonts->fonts[i]);
                if (!font) continue;
                if (FcHasZodiac(font)) found = ResolvedOf(font, bold, italic, out);
                FcPatternDestroy(font);
            }
            FcFontSetDestroy(fonts);
        }
    }
    if (signs) FcCharSetDestroy(signs);
    FcPatternDestroy(pattern);
    // Only a hit is stored here. A miss is remembered one level up, as a Choice without a face.
    if (found) cache.Resolutions.emplace(key, out);
    return found;
}

FT_Face OpenFile(FontCache& cache, const std::string& file, int index) {
    // The index is part of the key because one collection file can be open as several faces.
    const std::string key = file + "#" + std::to_string(index);
    if (auto it = cache.Files.find(key); it != cache.Files.end()) return it->second->Face;
    auto open = std::make_unique<OpenFace>();
    if (FT_New_Face(cache.Library, file.c_str(), index, &open->Face) != 0) {
        open->Face = nullptr;
        return nullptr;
    }
    // Returning here lets the OpenFace close the font, as it has not been moved into the cache
    // yet. Fonts made of fixed bitmaps are refused since any pixel size may be asked for.
    if (!FT_IS_SCALABLE(open->Face)) return nullptr;
    // The glyph look-ups pass Unicode values, which FreeType reads through the map chosen here.
    FT_Select_Charmap(open->Face, FT_ENCODING_UNICODE);
    FT_Face face = open->Face;
    cache.Files.emplace(key, std::move(open));
    return face;
}

bool HasZodiac(FT_Face face) {
    // Index 0 is the font's glyph for missing characters, so it means the sign is not there.
    for (int i = 0; i < kZodiacSignCount; ++i)
        if (FT_Get_Char_Index(face, kFirstZodiacSign + i) == 0) return false;
    return true;
}

std::string FolderOf(const FontCache& cache) {
    // SetFontFolder's choice comes first; otherwise the fonts are looked for in "fonts" under the
    // application's folder.
    if (!cache.Folder.empty()) return cache.Folder;
    return AppFolderOf(ProgramFolder()) + "/fonts";
}

std::string StyleOf(bool bold, bool italic) {
    if (bold && italic) return " bold italic";
    if (bold) return " bold";
    if (italic) return " italic";
    return "";
}

// The line that tells a person what is wrong with a face and what it costs the picture.
std::string ProblemMessage(const std::string& face, bool bold, bool italic, bool symbol,
                           const std::string& standIn, const std::string& cause, const char* use) {
    const std::string asked = "\"" + face + "\"" + StyleOf(bold, italic);
    std::string line;
    if (!standIn.empty())
        line = asked + " is drawn in \"" + standIn + "\"";
    else
        line = std::string(symbol ? "no font with the zodiac signs for " : "no font for ") + asked;
    line += " (" + cause + ")";
    if (use)
        line += std::string(": ") + use + (standIn.empty() ? " are not drawn" : " look different");
    else
        line += standIn.empty() ? ": texts in it are not drawn" : ": texts in it look different";
    return line;
}

// The face for a family in one style: the program's own file when it has one for it, else
// what fontconfig finds. A face of the program that ends up served by another family, or by
// nothing, and any family that nothing serves, is recorded as a problem.
const Choice& Choose(FontCache& cache, const std::string& family, bool bold, bool italic,
                     bool symbol) {
    const std::string lower = Lower(family);
    const std::string key =
        lower + (bold ? "|b" : "|r") + (italic ? "i" : "u") + (symbol ? "s" : "a");
    // The reference stays valid while further choices are added, as an unordered_map does not move
    // its elements; ClearFontFaces ends it.
    if (auto it = cache.Choices.find(key); it != cache.Choices.end()) return it->second;
    Choice choice;

    const ProgramName* name = ProgramNameOf(lower, symbol);
    // Null for a family the program does not ship and for a style its files cannot be made into.
    // Such a request goes to fontconfig and is a problem only when nothing serves it.
    const ProgramFile* own = name ? ProgramFileFor(name->Family, bold, italic) : nullptr;
    std::string cause;
    if (own) {
        const std::string path = FolderOf(cache) + "/" + own->File;
        // The tests below run from the plainest cause to the most special, and each relies on
        // those before it: the file is opened only once it is known to be a regular one.
        FT_Face face = nullptr;
        if (!Exists(path))
            cause = "is missing";
        else if (!IsRegularFile(path))
            cause = "is not a regular file";
        else if (!(face = OpenFile(cache, path, 0)))
            cause = "is not a font that can be read";
        else if (symbol && !HasZodiac(face))
            cause = "has no zodiac signs";
        // No cause means that the file passed each test and face is open.
        if (cause.empty()) {
            choice.Face = face;
            choice.File = path;
            // What the file already has is not added again: a bold request served by the bold file
            // needs no thickening.
            choice.SynthBold = bold && !own->Bold;
            choice.SynthItalic = italic && !own->Italic;
        } else {
            cause = "the program's own " + path + " " + cause + "; Debian package " + own->Package +
                    " provides it";
        }
    }
    if (!choice.Face) {
        Resolved resolved;
        if (Resolve(cache, family, bold, italic, symbol, resolved)) {
            choice.Face = OpenFile(cache, resolved.File, resolved.Index);
            choice.File = resolved.File;
            choice.SynthBold = resolved.SynthBold;
            choice.SynthItalic = resolved.SynthItalic;
        }
        const std::string servedBy =
            choice.Face && choice.Face->family_name ? choice.Face->family_name : "";
        // The same family installed elsewhere is as good as the program's own file: if Liberation
        // Sans is missing from the folder but fontconfig finds it on the system, nothing is
        // recorded.
        const bool meant = own && Lower(servedBy) == Lower(own->Family);
        if (!choice.Face && cause.empty())
            cause = cache.Fontconfig() ? "fontconfig finds none" : "fontconfig does not start";
        if ((own && !meant) || !choice.Face) {
            FontProblem problem;
            problem.Face = family;
            problem.Bold = bold;
            problem.Italic = italic;
            problem.StandIn = choice.Face ? servedBy : "";
            problem.Message = ProblemMessage(family, bold, italic, symbol, problem.StandIn, cause,
                                             own ? name->Use : nullptr);
            cache.Problems.push_back(std::move(problem));
        }
    }
    // A choice without a face is stored as well, so a problem is recorded once and not at every
    // request.
    return cache.Choices.emplace(key, std::move(choice)).first->second;
}

// From font units to whole pixels, halves away from zero: 1854 units at em 16 with 2048 units per
// em are 14.48, so 14.
long Scale(long units, int em, int unitsPerEm) {
    return std::lround(static_cast<double>(units) * em / unitsPerEm);
}

// Vertical extent of the face in font units: the Windows ascent and descent when the face has
// them, else its horizontal header.
void Extent(FT_Face face, long& ascent, long& descent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. The sum is tested so that a table
    // with both values 0 does not give a cell of no height.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        // The header's descender is negative below the baseline; the sign is turned so that ascent
        // plus descent is the cell's height.
        descent = -face->descender;
    }
}

// The largest em whose cell (ascent plus descent) is no taller than height.
int EmForCellHeight(FT_Face face, int height) {
    long ascent = 0, descent = 0;
    Extent(face, ascent, descent);
    // The fallback keeps the divisions that follow away from 0.
    const int upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const auto cell = [&](int em) { return Scale(ascent, em, upem) + Scale(descent, em, upem); };
    // Only an estimate, since ascent and descent are rounded separately; the loops below settle
    // it. With ascent 1854, descent 434, 2048 units per em and height 17 it gives 15, yet em 16
    // has a cell of 14 + 3 = 17 and still fits, so the result is 16.
    int em = static_cast<int>(static_cast<double>(height) * upem / std::max(1L, ascent + descent));
    em = std::clamp(em, kMinEm, kMaxEm);
    while (em < kMaxEm && cell(em + 1) <= height) ++em;
    while (em > kMinEm && cell(em) > height) --em;
    return em;
}

std::uint8_t PitchAndFamilyOf(FT_Face face, bool symbol) {
    std::uint8_t bits = TMPF_TRUETYPE | TMPF_VECTOR;
    const bool fixed = FT_IS_FIXED_WIDTH(face);
    if (!fixed) bits |= TMPF_FIXED_PITCH;  // the bit is set for a variable pitch
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The order decides the family: symbol first, then fixed pitch, then serif, and sans-serif for
    // the rest.
    if (symbol) return bits | FF_DECORATIVE;
    if (fixed) return bits | FF_MODERN;
    // Panose: family kind 2 is text; serif styles 11 to 13 are the sans-serif ones.
    if (os2 && os2->panose[0] == 2 && os2->panose[1] >= 2 && os2->panose[1] <= 10)
        return bits | FF_ROMAN;
    return bits | FF_SWISS;
}

TextMetric MetricOf(FT_Face face, int em, bool bold, bool italic, bool symbol) {
    TextMetric m;
    long ascent = 0, descent = 0;
    Extent(face, ascent, descent);
    const int upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    m.Ascent = static_cast<std::int32_t>(Scale(ascent, em, upem));
    m.Descent = static_cast<std::int32_t>(Scale(descent, em, upem));
    // Added from the rounded parts, so that Ascent and Descent sum exactly to Height.
    m.Height = m.Ascent + m.Descent;
    // The part of the cell beyond the em: with em 16 and a cell of 17 it is 1.
    m.InternalLeading = std::max(0, m.Height - em);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea) {
        // The line gap less whatever the cell used here already has over the header's own height,
        // so that space is not counted twice. If both heights are 2288 units and the gap is 67,
        // all 67 remain, which at em 16 of 2048 is 0.52 and rounds to 1.
        const long gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        m.ExternalLeading = static_cast<std::int32_t>(std::max(0L, Scale(gap, em, upem)));
    }
    const long average =
        os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : face->max_advance_width / 2;
    m.AveCharWidth = static_cast<std::int32_t>(Scale(average, em, upem));
    m.MaxCharWidth = static_cast<std::int32_t>(Scale(face->max_advance_width, em, upem));
    const int faceWeight = os2 && os2->usWeightClass > 0
                               ? os2->usWeightClass
                               : ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL);
    // A bold request reports at least FW_BOLD even when the file is regular and the weight is
    // added in drawing.
    m.Weight = bold ? std::max(faceWeight, FW_BOLD) : faceWeight;
    m.Italic = italic || (face->style_flags & FT_STYLE_FLAG_ITALIC) ? 1 : 0;
    m.PitchAndFamily = PitchAndFamilyOf(face, symbol);
    m.CharSet = symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    return m;
}

}  // namespace

// Maps a byte of a text to Unicode: the signs first when the symbol set is asked for, then code
// page 1252. Code 95 is Taurus, U+2649, in the symbol set and an underscore otherwise.
char32_t CharacterOf(unsigned char code, bool symbolSet) {
    if (symbolSet && code >= kFirstZodiacCode && code < kFirstZodiacCode + kZodiacSignCount)
        return kFirstZodiacSign + (code - kFirstZodiacCode);
    // The codes the table leaves undefined, such as 0x81, become 0, for which Render draws
    // nothing.
    if (code >= 0x80 && code < 0xA0) return kWindowsHigh[code - 0x80];
    return code;
}

// A point size wins over Height: 10 points at 96 pixels an inch are 13.33, so 13. A negative
// Height is the em itself. A positive one is a cell height, which depends on the font's own
// proportions, so 0 is returned and FindUncached fits the em once the face is open.
int RequestedEmPixels(const FontSpec& spec) {
    if (std::isfinite(spec.PointSize) && spec.PointSize > 0) {
        const double em = std::nearbyint(static_cast<double>(spec.PointSize) * 96.0 / 72.0);
        return static_cast<int>(std::clamp(em, double{kMinEm}, double{kMaxEm}));
    }
    // Widened before the sign is turned, because the lowest 32-bit value has no positive
    // counterpart.
    if (spec.Height < 0) return std::clamp(-static_cast<long long>(spec.Height), 1LL, 512LL);
    if (spec.Height == 0) return kDefaultEm;
    return 0;
}

struct FontFace::Impl {
    FT_Face Face = nullptr;  // shared with the other sizes of the file
    FT_Size Size = nullptr;  // this face's own
    bool Mono = false;
    bool Symbol = false;
    bool SynthBold = false;
    bool SynthItalic = false;
    ~Impl() {
        // The size belongs to the open font, which must still be open here; ClearFontFaces empties
        // Faces before Files for this reason.
        if (Size) FT_Done_Size(Size);
    }
};

// Takes over the Impl, which the destructor deletes.
FontFace::FontFace(Impl* impl) : impl_(impl) {}
FontFace::~FontFace() {
    delete impl_;
}

const GlyphImage& FontFace::Glyph(unsigned char code) const {
    GlyphImage& image = glyphs_[code];
    if (ready_[code]) return image;
    // Set before rendering, so a glyph that fails stays an empty image and is not tried again.
    ready_[code] = true;
    Render(CharacterOf(code, impl_->Symbol), image);
    return image;
}

// For characters beyond the 256 codes. A failed one keeps its entry too and is rendered only once.
const GlyphImage& FontFace::CharacterGlyph(char32_t character) const {
    const auto [at, added] = characters_.try_emplace(character);
    if (added) Render(character, at->second);
    return at->second;
}

void FontFace::Render(char32_t character, GlyphImage& image) const {
    // Control characters, and values past the end of Unicode, leave the image as it was handed in,
    // with no error.
    if (character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0) ||
        character > 0x10FFFF)
        return;

    FT_Face face = impl_->Face;
    // Sizes of one file share the FT_Face, so this face's own size must be made current before
    // loading; otherwise the glyph would come in the size used last.
    if (FT_Activate_Size(impl_->Size) != 0) return;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    FT_Int32 flags = impl_->Mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    // Slanting works on outlines, so the bitmaps some fonts carry for small sizes are not to be
    // loaded.
    if (impl_->SynthBold || impl_->SynthItalic) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, flags) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    // Both changes must come before rendering, while the slot still holds an outline; the advance
    // is read after them.
    if (impl_->SynthItalic) FT_GlyphSlot_Oblique(slot);
    if (impl_->SynthBold) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, impl_->Mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return;

    const FT_Bitmap& bitmap = slot->bitmap;
    // Advances come in 64ths of a pixel; adding 32 rounds to the nearest: 845 (13.2) gives 13 and
    // 864 (13.5) gives 14.
    image.Advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    image.Left = slot->bitmap_left;
    image.Top = slot->bitmap_top;
    image.Width = static_cast<std::int32_t>(bitmap.width);
    image.Rows = static_cast<std::int32_t>(bitmap.rows);
    image.Coverage.assign(static_cast<std::size_t>(image.Width) * image.Rows, 0);
    for (int y = 0; y < image.Rows; ++y) {
        // FreeType's rows may be padded, so they are stepped by pitch, while Coverage has Width
        // bytes a row and no padding.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* out = image.Coverage.data() + static_cast<std::size_t>(y) * image.Width;
        for (int x = 0; x < image.Width; ++x) {
            // In the mono format a byte holds eight pixels with the leftmost in the highest bit: x
            // = 10 is byte 1, mask 0x20. Both formats end up as coverage from 0 to 255.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                out[x] = static_cast<std::uint8_t>(
                    bitmap.num_grays == 256 ? row[x]
                                            : row[x] * 255 / std::max(1, bitmap.num_grays - 1));
        }
    }
}

// The sum of the rounded advances, without kerning. It also renders glyphs not seen before.
// Exactly count bytes are read; a zero byte does not end the text.
int FontFace::TextWidth(const char* text, int count) const {
    int width = 0;
    for (int i = 0; i < count; ++i) width += Glyph(static_cast<unsigned char>(text[i])).Advance;
    return width;
}

// Whoever keeps a face pointer can keep this number beside it: once it has changed, the pointer is
// no longer valid and the face must be asked for again.
unsigned FontFaceGeneration() {
    return Cache().Generation;
}

// Fills in a face as it is made.
struct FontFaceMaker {
    static void Fill(FontFace& face, const TextMetric& metric, std::string name, std::string file,
                     int em, bool antiAliased) {
        face.metric_ = metric;
        face.faceName_ = std::move(name);
        face.file_ = std::move(file);
        face.em_ = em;
        face.antiAliased_ = antiAliased;
    }
};

namespace {

// The fields of a record that choose its face, for the quick look-up of recent records.
struct RecentRecord {
    char FaceName[32] = {};
    float PointSize = 0;
    std::int32_t Height = 0;
    std::int32_t Weight = 0;
    std::uint8_t Italic = 0, CharSet = 0, Quality = 0;
    // The cache counts from 1, so a slot that was never filled matches no request.
    unsigned Generation = 0;
    const FontFace* Face = nullptr;

    bool Matches(const FontSpec& spec, unsigned generation) const {
        // Comparing generations first keeps a face from before ClearFontFaces from being returned.
        // The point size is compared by its bytes, so even a NaN matches itself.
        return Generation == generation && Height == spec.Height && Weight == spec.Weight &&
               Italic == spec.Italic && CharSet == spec.CharSet && Quality == spec.Quality &&
               std::memcmp(&PointSize, &spec.PointSize, sizeof PointSize) == 0 &&
               std::strncmp(FaceName, spec.FaceName, sizeof FaceName) == 0;
    }
};

constexpr int kRecentRecords = 8;
RecentRecord recent[kRecentRecords];
// The slot to overwrite next: the list is a ring, and the ninth new record replaces the first.
int nextRecent = 0;

const FontFace* FindUncached(const FontSpec& spec);

}  // namespace

// Drawing code creates the same few fonts on every redraw: a short list of the records seen
// last answers those without building a key.
const FontFace* FindFontFace(const FontSpec& spec) {
    const unsigned generation = Cache().Generation;
    for (const RecentRecord& r : recent)
        if (r.Matches(spec, generation)) return r.Face;
    const FontFace* face = FindUncached(spec);
    // Requests without a face are not listed here; the null entry in Faces answers them.
    if (face) {
        RecentRecord& r = recent[nextRecent];
        nextRecent = (nextRecent + 1) % kRecentRecords;
        std::memset(r.FaceName, 0, sizeof r.FaceName);
        // A name of the full 32 bytes has no terminator, here as in the request, so lengths are
        // bounded wherever it is read.
        std::memcpy(r.FaceName, spec.FaceName, strnlen(spec.FaceName, sizeof r.FaceName));
        r.PointSize = spec.PointSize;
        r.Height = spec.Height;
        r.Weight = spec.Weight;
        r.Italic = spec.Italic;
        r.CharSet = spec.CharSet;
        r.Quality = spec.Quality;
        r.Generation = generation;
        r.Face = face;
    }
    return face;
}

namespace {
const FontFace* FindUncached(const FontSpec& spec) {
    FontCache& cache = Cache();
    if (!cache.Start()) return nullptr;

    const std::size_t nameLength = strnlen(spec.FaceName, 32);
    const std::string family(spec.FaceName, nameLength);
    const bool symbol = IsSymbolRequest(spec);
    // Weights from 600 up count as bold. The key holds only this yes or no, so 700 and 900 share a
    // face.
    const bool bold = spec.Weight >= 600;
    const bool italic = spec.Italic != 0;
    const bool mono = spec.Quality == NONANTIALIASED_QUALITY;
    const int em = RequestedEmPixels(spec);

    std::string key = Lower(family);
    key += '|';
    // A cell height goes in as a negative number, so that em 16 and cell height 16 stay apart.
    // Arial at 10 points, smoothed, has the key "arial|13ruag".
    key += std::to_string(em > 0 ? em : -spec.Height);
    key += bold ? 'b' : 'r';
    key += italic ? 'i' : 'u';
    key += symbol ? 's' : 'a';
    key += mono ? 'm' : 'g';
    if (auto it = cache.Faces.find(key); it != cache.Faces.end()) return it->second.get();

    // A request that nothing serves is remembered too, so that it costs one look-up the next
    // time as well.
    const Choice& choice = Choose(cache, family, bold, italic, symbol);
    FT_Face face = choice.Face;
    if (!face) {
        cache.Faces.emplace(std::move(key), nullptr);
        return nullptr;
    }

    // Held by a unique_ptr, so the returns below release the size when a later step fails.
    auto impl = std::make_unique<FontFace::Impl>();
    impl->Face = face;
    impl->Mono = mono;
    impl->Symbol = symbol;
    impl->SynthBold = choice.SynthBold;
    impl->SynthItalic = choice.SynthItalic;
    if (FT_New_Size(face, &impl->Size) != 0) {
        impl->Size = nullptr;
        cache.Faces.emplace(std::move(key), nullptr);
        return nullptr;
    }
    const int pixels = em > 0 ? em : EmForCellHeight(face, spec.Height);
    // FT_Set_Pixel_Sizes changes the size that is current on the face, so the new one has to be
    // activated first or another face's size would be altered.
    if (FT_Activate_Size(impl->Size) != 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
        cache.Faces.emplace(std::move(key), nullptr);
        return nullptr;
    }

    auto made = std::make_unique<FontFace>(impl.release());
    // The name kept is the one in the font file, not the one asked for: "Arial" served by the
    // program's file reports "Liberation Sans". ProgramNameOf knows these names for when they are
    // asked for in turn.
    FontFaceMaker::Fill(*made, MetricOf(face, pixels, bold, italic, symbol),
                        face->family_name ? face->family_name : family, choice.File, pixels, !mono);
    const FontFace* result = made.get();
    cache.Faces.emplace(std::move(key), std::move(made));
    return result;
}
}  // namespace

void ClearFontFaces() {
    FontCache& cache = Cache();
    // Faces go first, since their sizes belong to the open fonts in Files; closing a font frees
    // its sizes, and releasing them afterwards would touch freed memory.
    cache.Faces.clear();
    cache.Choices.clear();
    cache.Files.clear();
    cache.Resolutions.clear();
    cache.Problems.clear();
    // fontconfig reads its configuration and the installed fonts again on next use.
    if (cache.Config) FcConfigDestroy(cache.Config);
    cache.Config = nullptr;
    cache.ConfigFailed = false;
    // This makes the entries of the recent list stale without having to empty it.
    ++cache.Generation;
}

std::string FontFolder() {
    return FolderOf(Cache());
}

// An empty folder brings back the default. The cache is cleared because its choices, and the
// problems recorded with them, belong to the old folder.
void SetFontFolder(const std::string& folder) {
    Cache().Folder = folder.empty() ? std::string() : AppFolderOf(folder);
    ClearFontFaces();
}

std::vector<std::string> ProgramFontFiles() {
    const std::string folder = FontFolder();
    std::vector<std::string> files;
    for (const ProgramFile& file : kProgramFiles) {
        const std::string path = folder + "/" + file.File;
        // A file that is absent or not regular is left out, so the list can be shorter than the
        // table.
        if (IsRegularFile(path)) files.push_back(path);
    }
    return files;
}

// A copy of what has been recorded since the last clearing; a face that nobody has asked for yet
// cannot appear.
std::vector<FontProblem> FontProblems() {
    return Cache().Problems;
}

// Asks for each face once, so that Choose records what is wrong before anything is drawn. Faces
// chosen earlier are answered from the cache and add no second entry.
std::vector<FontProblem> CheckProgramFonts() {
    const struct {
        const char* Face;
        bool Bold;
        std::uint8_t CharSet;
    } drawn[] = {
        {"Arial", false, ANSI_CHARSET},           {"Courier New", true, ANSI_CHARSET},
        {"Times New roman", false, ANSI_CHARSET}, {"WingDings", false, SYMBOL_CHARSET},
        {"MS Sans Serif", false, ANSI_CHARSET},   {"MS Sans Serif", true, ANSI_CHARSET},
    };
    for (const auto& d : drawn) {
        FontSpec spec;
        std::snprintf(spec.FaceName, sizeof spec.FaceName, "%s", d.Face);
        // Any size would do, as the choice of file does not depend on it.
        spec.PointSize = 10;
        spec.Weight = d.Bold ? FW_BOLD : FW_NORMAL;
        spec.CharSet = d.CharSet;
        FindFontFace(spec);
    }
    return FontProblems();
}

}  // namespace zv
