// Text of the raster layer: single-byte strings in the selected font.
#include <algorithm>
#include <cstring>

#include "platform/font_face.h"
#include "platform/raster.h"
#include "platform/raster_internal.h"

namespace zv {
namespace {

// Null when the system cannot provide the selected font: the drawing calls then return false, and
// the measuring calls fall back on NominalMetric.
const FontFace* FaceOf(const Dc& dc) {
    return DcAccess::FontOf(dc).Face();
}

// Metrics for a font the system cannot provide: a line of the requested em, nothing drawn.
TextMetric NominalMetric(const FontSpec& spec) {
    TextMetric m;
    int em = RequestedEmPixels(spec);
    // Without a requested em, seven eighths of the height stands in: a Height of 16 gives 14. The
    // floor of 1 keeps a zero or negative height from giving an empty line.
    if (em == 0) em = std::max(1, spec.Height * 7 / 8);
    m.Ascent = em * 9 / 10;
    // Taken as the remainder, so that ascent and descent add up to the em despite integer
    // division: 14 gives 12 and 2.
    m.Descent = em - m.Ascent;
    m.Height = em;
    m.AveCharWidth = em / 2;
    m.MaxCharWidth = em;
    m.Weight = spec.Weight > 0 ? spec.Weight : FW_NORMAL;
    m.Italic = spec.Italic ? 1 : 0;
    m.CharSet = spec.CharSet;
    return m;
}

}  // namespace

int SetBkMode(Dc& dc, int mode) {
    int& slot = DcAccess::BkModeOf(dc);
    const int old = slot;
    // Any other mode leaves the setting alone, and the caller still gets the current one back.
    if (mode == TRANSPARENT || mode == OPAQUE) slot = mode;
    return old;
}

ColorRef SetBkColor(Dc& dc, ColorRef color) {
    ColorRef& slot = DcAccess::BkColorOf(dc);
    const ColorRef old = slot;
    // The top byte is dropped, so the stored colour holds only its three colour bytes.
    slot = color & 0x00FFFFFF;
    return old;
}

ColorRef SetTextColor(Dc& dc, ColorRef color) {
    ColorRef& slot = DcAccess::TextColorOf(dc);
    const ColorRef old = slot;
    slot = color & 0x00FFFFFF;
    return old;
}

// Draws with (x, y) as the top-left of the line. A missing face fails even on a read-only context,
// while a read-only context with a face succeeds without drawing.
bool TextOutA(Dc& dc, int x, int y, const char* text, int count) {
    if (count < 0 || (count > 0 && !text)) return false;
    const FontFace* face = FaceOf(dc);
    if (!face) return false;
    Painter painter = DcAccess::PainterOf(dc);
    if (!painter.Active() || count == 0) return true;
    const TextMetric& metric = face->Metric();
    // The background goes down before the glyphs, because partial coverage blends with the pixels
    // already there.
    if (DcAccess::BkModeOf(std::as_const(dc)) == OPAQUE) {
        const long long width = face->TextWidth(text, count);
        painter.FillBox(Box{x, y, x + width, static_cast<long long>(y) + metric.Height},
                        ToPixel(DcAccess::BkColorOf(std::as_const(dc))));
    }
    const Pixel pixel = ToPixel(DcAccess::TextColorOf(std::as_const(dc)));
    long long penX = x;
    const long long baseline = static_cast<long long>(y) + metric.Ascent;
    for (int i = 0; i < count; ++i) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed.
        const GlyphImage& glyph = face->Glyph(static_cast<unsigned char>(text[i]));
        if (glyph.Width > 0 && glyph.Rows > 0)
            painter.Cover(penX + glyph.Left, baseline - glyph.Top, glyph.Width, glyph.Rows,
                          glyph.Coverage.data(), pixel);
        // The pen moves on even for a glyph without pixels, which is how a blank leaves its gap.
        penX += glyph.Advance;
    }
    return true;
}

namespace {

// The characters of a UTF-16 text, a surrogate pair taken as one; a lone half is U+FFFD.
template <class Each>
void ForEachCharacter(std::u16string_view text, Each each) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra step then passes over the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        each(c);
    }
}

}  // namespace

bool TextOutW(Dc& dc, int x, int y, std::u16string_view text) {
    const FontFace* face = FaceOf(dc);
    if (!face) return false;
    Painter painter = DcAccess::PainterOf(dc);
    if (!painter.Active() || text.empty()) return true;
    const TextMetric& metric = face->Metric();
    if (DcAccess::BkModeOf(std::as_const(dc)) == OPAQUE) {
        Size size;
        // Measures by the same walk and advances as the drawing loop below, so the background ends
        // where the pen does.
        GetTextExtentPoint32W(dc, text, &size);
        painter.FillBox(Box{x, y, static_cast<long long>(x) + size.cx,
                            static_cast<long long>(y) + metric.Height},
                        ToPixel(DcAccess::BkColorOf(std::as_const(dc))));
    }
    const Pixel pixel = ToPixel(DcAccess::TextColorOf(std::as_const(dc)));
    long long penX = x;
    const long long baseline = static_cast<long long>(y) + metric.Ascent;
    ForEachCharacter(text, [&](char32_t c) {
        const GlyphImage& glyph = face->CharacterGlyph(c);
        if (glyph.Width > 0 && glyph.Rows > 0)
            painter.Cover(penX + glyph.Left, baseline - glyph.Top, glyph.Width, glyph.Rows,
                          glyph.Coverage.data(), pixel);
        penX += glyph.Advance;
    });
    return true;
}

bool GetTextExtentPoint32W(const Dc& dc, std::u16string_view text, Size* size) {
    if (!size) return false;
    const FontFace* face = FaceOf(dc);
    if (!face) {
        // The size is filled in although the call returns false, so a caller can still lay out the
        // text. The estimate counts UTF-16 units, so a surrogate pair counts twice here.
        const TextMetric m = NominalMetric(DcAccess::FontOf(dc).Spec());
        *size = Size{m.AveCharWidth * static_cast<int>(std::min<std::size_t>(text.size(), 1 << 20)),
                     m.Height};
        return false;
    }
    long long width = 0;
    ForEachCharacter(text, [&](char32_t c) { width += face->CharacterGlyph(c).Advance; });
    *size = Size{static_cast<int>(std::min<long long>(width, 1 << 30)), face->Metric().Height};
    return true;
}

// Decodes one sequence at a time and never fails: bad input becomes U+FFFD. The reserve suffices,
// since no sequence yields more units than it has bytes.
std::u16string Utf16Of(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The high bits of the first byte tell the length; 0 marks a continuation byte or one that
        // cannot start a sequence.
        int length = byte < 0x80         ? 1
                     : (byte >> 5) == 6  ? 2
                     : (byte >> 4) == 14 ? 3
                     : (byte >> 3) == 30 ? 4
                                         : 0;
        char32_t c = length == 1   ? byte
                     : length == 2 ? byte & 0x1F
                     : length == 3 ? byte & 0x0F
                                   : byte & 0x07;
        // Checked before the loop, so that a sequence cut off by the end of the text is not read
        // past it.
        bool valid = length > 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next >> 6) == 2;
            // Six bits come from each further byte: E2 82 AC starts with 2, becomes 0x82 and ends
            // as 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are no characters.
        static const char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= kLeast[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!valid) {
            out += u'\uFFFD';
            // Only one byte is passed over, so decoding resumes at the very next one; the overlong
            // C0 80 gives two U+FFFD.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // The reverse of the joining in ForEachCharacter: 0x1F600 less 0x10000 is 0xF600,
            // giving 0xD83D and 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

bool TextOutA(Dc& dc, int x, int y, std::string_view text) {
    // The cap keeps the length within an int; text beyond it is not drawn.
    return TextOutA(dc, x, y, text.data(),
                    static_cast<int>(std::min<std::size_t>(text.size(), 1 << 30)));
}

bool GetTextExtentPoint32A(const Dc& dc, const char* text, int count, Size* size) {
    if (!size || count < 0 || (count > 0 && !text)) return false;
    const FontFace* face = FaceOf(dc);
    if (!face) {
        const TextMetric m = NominalMetric(DcAccess::FontOf(dc).Spec());
        *size = Size{m.AveCharWidth * count, m.Height};
        // As in the wide version, false goes with a usable nominal size.
        return false;
    }
    *size = Size{face->TextWidth(text, count), face->Metric().Height};
    return true;
}

Size GetTextExtent(const Dc& dc, std::string_view text) {
    Size size;
    // The result can be ignored: a view's pointer and capped length pass the argument checks, so
    // size gets written with or without a face.
    GetTextExtentPoint32A(dc, text.data(),
                          static_cast<int>(std::min<std::size_t>(text.size(), 1 << 30)), &size);
    return size;
}

bool GetTextMetricsA(const Dc& dc, TextMetric* metric) {
    if (!metric) return false;
    const Font& font = DcAccess::FontOf(dc);
    const FontFace* face = font.Face();
    *metric = face ? face->Metric() : NominalMetric(font.Spec());
    // These two come from the requested font, replacing whatever the face's metrics hold.
    metric->Underlined = font.Spec().Underline ? 1 : 0;
    metric->StruckOut = font.Spec().StrikeOut ? 1 : 0;
    return face != nullptr;
}

std::string GetTextFace(const Dc& dc) {
    const Font& font = DcAccess::FontOf(dc);
    if (const FontFace* face = font.Face()) return face->FaceName();
    // The length is bounded because the name may fill its 32 characters without a terminator.
    return std::string(font.Spec().FaceName, strnlen(font.Spec().FaceName, 32));
}

int GetTextFaceA(const Dc& dc, int size, char* name) {
    if (size < 1 || !name) return 0;
    const std::string face = GetTextFace(dc);
    const std::size_t n = std::min(face.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(name, face.data(), n);
    name[n] = '\0';
    // The count includes the terminator: "Arial" into a size of 5 stores "Aria" and returns 5.
    return static_cast<int>(n + 1);
}

}  // namespace zv
