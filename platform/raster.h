#pragma once
// The raster layer: device contexts that draw into Surfaces, with the drawing objects and
// operations of the Windows GDI under their usual names, so that drawing code reads like the
// operations it performs.
//
// Objects. Pen, Brush, Font, Bitmap and Dc are RAII objects: creating one is CreatePen,
// CreateSolidBrush, CreateFontIndirectA, CreateCompatibleBitmap or CreateCompatibleDC, and
// leaving its scope is DeleteObject or DeleteDC. They can be neither copied nor moved (a
// context points at what is selected into it), so they live in local variables, members or
// std::optional. Every live object is counted (RasterObjectsAlive), so a test can prove that a
// drawing leaks none; stock objects are not counted.
//
// Selecting. SelectObject returns what was selected before, and drawing code follows
// "select, draw, select the old one back, delete":
//
//     Dc cell = CreateCompatibleDC(&target);
//     Bitmap bitmap = CreateCompatibleBitmap(target, 24, 24);
//     Bitmap* oldBitmap = SelectObject(cell, bitmap);
//     Pen pen = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
//     const Pen* oldPen = SelectObject(cell, pen);
//     LineTo(cell, 23, 23);
//     SelectObject(cell, *oldPen);
//     BitBlt(target, x, y, 24, 24, cell, 0, 0, SRCCOPY);
//     SelectObject(cell, *oldBitmap);
//
// or uses a ScopedSelect, which selects the old object back when it leaves its scope. An object
// destroyed while still selected is first replaced by the stock object in every context that
// holds it, so a context never points at a dead object. A bitmap is selected into one memory
// context at a time; SelectObject returns nullptr and changes nothing otherwise.
//
// Conventions of GDI that hold here: x to the right, y down, one unit one pixel; a line
// excludes its end point; Rectangle and Ellipse exclude the right and bottom edge of their box;
// polygons and paths fill even-odd; pens of width 0 and 1 are one pixel wide, wider pens are
// round; the current position is carried between calls (MoveToEx, LineTo, PolyBezierTo move it;
// Polyline, Polygon and the shapes do not); Arc with start and end on the same point draws the
// whole ellipse. Every primitive is clipped to the surface; coordinates may lie anywhere.
//
// Text: TextOutA puts the top-left corner of the text's cell at the point given; the text is
// single-byte (Latin-1, 0xB0 the degree sign). A font with CharSet SYMBOL_CHARSET (the
// stand-in for "WingDings") draws codes 94 to 105 as the zodiac signs U+2648 to U+2653. Fonts of
// Quality NONANTIALIASED_QUALITY paint whole pixels only; others are anti-aliased and, over a
// TRANSPARENT background, blend with what is below.
//
// Everything runs on one thread (the user-interface thread).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/colorref.h"
#include "platform/font_record.h"
#include "platform/surface.h"

namespace zv {

class FontFace;  // platform/font_face.h
class Dc;
struct DcPath;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Limits of what can be created: wider pens draw at this width, larger bitmaps are made empty
// (0 x 0, drawing into them changes nothing).
inline constexpr int kMaxPenWidth = 256;
inline constexpr int kMaxBitmapSide = 32768;
inline constexpr long long kMaxBitmapPixels = 1LL << 26;

// Pen styles. Other styles draw as PS_SOLID.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

// Background modes of text.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Raster operations of BitBlt, bitwise on the pixel values.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;     // S
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;    // D or S
inline constexpr std::uint32_t SRCAND = 0x008800C6;      // D and S
inline constexpr std::uint32_t SRCINVERT = 0x00660046;   // D xor S
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;  // not S
inline constexpr std::uint32_t DSTINVERT = 0x00550009;   // not D
inline constexpr std::uint32_t BLACKNESS = 0x00000042;   // 0
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;   // white

// Font records.
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t SYMBOL_CHARSET = 2;
inline constexpr std::uint8_t DEFAULT_QUALITY = 0;
inline constexpr std::uint8_t NONANTIALIASED_QUALITY = 3;
inline constexpr std::uint8_t ANTIALIASED_QUALITY = 4;
// Pitch-and-family byte of TextMetric (the low bit is set for a variable pitch).
inline constexpr std::uint8_t TMPF_FIXED_PITCH = 0x01;
inline constexpr std::uint8_t TMPF_VECTOR = 0x02;
inline constexpr std::uint8_t TMPF_TRUETYPE = 0x04;
inline constexpr std::uint8_t FF_ROMAN = 0x10;
inline constexpr std::uint8_t FF_SWISS = 0x20;
inline constexpr std::uint8_t FF_MODERN = 0x30;
inline constexpr std::uint8_t FF_DECORATIVE = 0x50;

// Stock objects: never counted, never deleted.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;

// The metrics of a font, in pixels.
struct TextMetric {
    std::int32_t Height = 0;           // Ascent + Descent: the height of a line of text
    std::int32_t Ascent = 0;           // top of the cell to the baseline
    std::int32_t Descent = 0;          // baseline to the bottom of the cell
    std::int32_t InternalLeading = 0;  // Height minus the em
    std::int32_t ExternalLeading = 0;
    std::int32_t AveCharWidth = 0;
    std::int32_t MaxCharWidth = 0;
    std::int32_t Weight = 0;  // 400 normal, 700 bold
    std::uint8_t Italic = 0;
    std::uint8_t Underlined = 0;
    std::uint8_t StruckOut = 0;
    std::uint8_t FirstChar = 32;
    std::uint8_t LastChar = 255;
    std::uint8_t PitchAndFamily = 0;
    std::uint8_t CharSet = 0;
};

// Live raster objects by kind; stock objects are not counted.
struct RasterObjectCounts {
    int Pens = 0;
    int Brushes = 0;
    int Fonts = 0;
    int Bitmaps = 0;
    int Contexts = 0;
    int Total() const { return Pens + Brushes + Fonts + Bitmaps + Contexts; }
    friend bool operator==(const RasterObjectCounts&, const RasterObjectCounts&) = default;
};

RasterObjectCounts RasterObjectsByKind();
// Pens, brushes, fonts, bitmaps and contexts alive now.
int RasterObjectsAlive();

// What the drawing objects share: the live count and the contexts they are selected into.
class RasterObject {
  public:
    enum class Kind { Pen, Brush, Font, Bitmap };
    RasterObject(const RasterObject&) = delete;
    RasterObject& operator=(const RasterObject&) = delete;
    bool IsStock() const { return stock_; }

  protected:
    RasterObject(Kind kind, bool stock);
    ~RasterObject();
    // Replaces this object by the stock one in every context that still selects it.
    void Unselect();

  private:
    friend struct DcAccess;
    Kind kind_;
    bool stock_;
    mutable int selections_ = 0;
};

class Pen : public RasterObject {
  public:
    Pen(int style, int width, ColorRef color);
    ~Pen();
    int Style() const { return style_; }
    int Width() const { return width_; }
    ColorRef Color() const { return color_; }

  private:
    friend const Pen& GetStockPen(int);
    Pen(int style, int width, ColorRef color, bool stock);
    int style_;
    int width_;
    ColorRef color_;
};

class Brush : public RasterObject {
  public:
    explicit Brush(ColorRef color);
    ~Brush();
    bool IsNull() const { return null_; }
    ColorRef Color() const { return color_; }

  private:
    friend const Brush& GetStockBrush(int);
    Brush(ColorRef color, bool null, bool stock);
    ColorRef color_;
    bool null_;
};

class Font : public RasterObject {
  public:
    // Fields used: FaceName, PointSize (when above 0, else Height: above 0 the cell height,
    // below 0 the em), Weight (600 and more is bold), Italic, CharSet (SYMBOL_CHARSET: the
    // zodiac stand-in), Quality (NONANTIALIASED_QUALITY: whole pixels). Width, Escapement and
    // Orientation are not used: text keeps the face's own proportions and runs horizontally.
    explicit Font(const FontSpec& spec);
    ~Font();
    // The face, found on first use; nullptr when the system has no usable font.
    const FontFace* Face() const;
    const FontSpec& Spec() const { return spec_; }

  private:
    friend const Font& StockFont();
    Font(const FontSpec& spec, bool stock);
    FontSpec spec_;
    mutable const FontFace* face_ = nullptr;
    mutable unsigned generation_ = 0;  // of the face cache when face_ was found; 0 none yet
};

// A picture that a memory context draws into; starts black. Beyond the limits above, and for
// sizes below 1, it is empty.
class Bitmap : public RasterObject {
  public:
    Bitmap(int width, int height);
    ~Bitmap();
    Surface& Pixels() { return pixels_; }
    const Surface& Pixels() const { return pixels_; }

  private:
    friend struct DcAccess;
    struct StockTag {};
    explicit Bitmap(StockTag);
    Surface pixels_;
};

const Pen& GetStockPen(int which);      // WHITE_PEN, BLACK_PEN, NULL_PEN
const Brush& GetStockBrush(int which);  // WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH
const Font& StockFont();                // what a new context writes with

// A device context. A window context draws straight into the Surface it wraps and starts with
// that surface's Font; a memory context (CreateCompatibleDC) draws into the Bitmap selected into
// it, at first a 1 x 1 stock bitmap. A context made on a const Surface is a source for BitBlt
// only: drawing into it changes nothing. A new context has the black pen, the white brush, the
// stock font, the current position (0, 0), OPAQUE text on white and black text.
class Dc {
  public:
    Dc();
    explicit Dc(Surface& surface);
    explicit Dc(const Surface& surface);
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    // The pixels drawn into: the wrapped surface or the selected bitmap's.
    const Surface& Target() const { return *target_; }
    bool IsMemory() const { return bitmap_ != nullptr; }

  private:
    friend struct DcAccess;
    void Link();
    void Unlink();

    Surface* target_ = nullptr;
    bool readOnly_ = false;
    Bitmap* bitmap_ = nullptr;  // memory contexts only
    const Pen* pen_ = nullptr;
    const Brush* brush_ = nullptr;
    const Font* font_ = nullptr;
    Font* ownFont_ = nullptr;  // the wrapped surface's font, owned by the context
    Point position_{};
    int bkMode_ = OPAQUE;
    ColorRef bkColor_ = RGB(255, 255, 255);
    ColorRef textColor_ = RGB(0, 0, 0);
    DcPath* path_ = nullptr;  // created by the first BeginPath
    Dc* prev_ = nullptr;      // every live context, for Unselect
    Dc* next_ = nullptr;
};

// A memory context; the argument (the context it is compatible with) may be null.
Dc CreateCompatibleDC(const Dc* dc);
// A width x height bitmap, black; empty beyond kMaxBitmapSide or kMaxBitmapPixels.
Bitmap CreateCompatibleBitmap(const Dc& dc, int width, int height);
Pen CreatePen(int style, int width, ColorRef color);
Brush CreateSolidBrush(ColorRef color);
Font CreateFontIndirectA(const FontSpec& spec);

// Each returns the object selected before (nullptr when a bitmap cannot be selected: into a
// window context, or when another context holds it).
const Pen* SelectObject(Dc& dc, const Pen& pen);
const Brush* SelectObject(Dc& dc, const Brush& brush);
const Font* SelectObject(Dc& dc, const Font& font);
Bitmap* SelectObject(Dc& dc, Bitmap& bitmap);

// Selects an object for one scope and selects the earlier one back at its end.
template <class Object>
class ScopedSelect {
  public:
    ScopedSelect(Dc& dc, Object& object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~ScopedSelect() {
        if (old_) SelectObject(dc_, *old_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

  private:
    Dc& dc_;
    decltype(SelectObject(std::declval<Dc&>(), std::declval<Object&>())) old_;
};

// Lines and shapes. Each returns false only for arguments it refuses (a negative count, a
// Bezier count that is not a multiple of 3); a call clipped away entirely still succeeds.
bool MoveToEx(Dc& dc, int x, int y, Point* previous);
bool LineTo(Dc& dc, int x, int y);
Point GetCurrentPosition(const Dc& dc);
bool Polyline(Dc& dc, const Point* points, int count);
bool Polygon(Dc& dc, const Point* points, int count);
bool Rectangle(Dc& dc, int left, int top, int right, int bottom);
bool Ellipse(Dc& dc, int left, int top, int right, int bottom);
// Counter-clockwise on the screen along the ellipse of the box, from its radial through
// (xStart, yStart) to its radial through (xEnd, yEnd); both on one point: the whole ellipse.
bool Arc(Dc& dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
// One pixel, outside any path; returns false outside the surface.
bool SetPixelV(Dc& dc, int x, int y, ColorRef color);

// Paths. Between BeginPath and EndPath, MoveToEx, LineTo, Polyline and PolyBezierTo record
// figures instead of drawing. StrokeAndFillPath closes every figure, fills them together even-odd
// with the brush, outlines them with the pen and discards the path. Outside a path
// PolyBezierTo draws the curves with the pen.
bool BeginPath(Dc& dc);
bool EndPath(Dc& dc);
bool PolyBezierTo(Dc& dc, const Point* points, int count);
bool StrokeAndFillPath(Dc& dc);
bool StrokePath(Dc& dc);
bool FillPath(Dc& dc);

// Copies a width x height rectangle from src at (xSrc, ySrc) to dst at (x, y), combining the
// pixel values bitwise by the operation; whatever lies outside either surface is left out.
// Returns false for an operation it does not know (nothing is drawn).
bool BitBlt(Dc& dst, int x, int y, int width, int height, const Dc& src, int xSrc, int ySrc,
            std::uint32_t rop);
bool BitBlt(Dc& dst, int x, int y, int width, int height, const Surface& src, int xSrc, int ySrc,
            std::uint32_t rop);
// The masked copy in one pass: per pixel bit ((D xor S) and M) xor S, with S from image and M
// from mask at the same place, the result of BitBlt with SRCINVERT, SRCAND and SRCINVERT in
// turn. Where the mask is black the image's pixel lands, where it is white the destination
// stays. Whatever lies outside the destination, the image or the mask is left out.
void MaskedBlit(Dc& dst, int x, int y, int width, int height, const Surface& image,
                const Surface& mask, int xSrc, int ySrc);

// The same between bare surfaces.
bool BlitSurface(Surface& dst, int x, int y, int width, int height, const Surface& src, int xSrc,
                 int ySrc, std::uint32_t rop);

// Text. Each Set returns the previous value.
int SetBkMode(Dc& dc, int mode);
ColorRef SetBkColor(Dc& dc, ColorRef color);
ColorRef SetTextColor(Dc& dc, ColorRef color);
bool TextOutA(Dc& dc, int x, int y, const char* text, int count);
bool TextOutA(Dc& dc, int x, int y, std::string_view text);
// Width of the text and height of the font's line.
bool GetTextExtentPoint32A(const Dc& dc, const char* text, int count, Size* size);
Size GetTextExtent(const Dc& dc, std::string_view text);
bool GetTextMetricsA(const Dc& dc, TextMetric* metric);
// Unicode text, UTF-16 as the wide calls take it (a surrogate pair is one character), for the
// texts that single bytes cannot hold: names of people and places.
bool TextOutW(Dc& dc, int x, int y, std::u16string_view text);
bool GetTextExtentPoint32W(const Dc& dc, std::u16string_view text, Size* size);
// A UTF-8 text as UTF-16; a byte that is not part of a UTF-8 character stands for U+FFFD.
std::u16string Utf16Of(std::string_view utf8);
// Copies at most size - 1 bytes of the face name and a terminating zero into name; returns the
// number of bytes copied with the zero (0 when size is below 1).
int GetTextFaceA(const Dc& dc, int size, char* name);
std::string GetTextFace(const Dc& dc);

}  // namespace zv
