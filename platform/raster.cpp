// Drawing objects, device contexts, selection and the rectangle copy of the raster layer.
#include "platform/raster.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/font_face.h"
#include "platform/raster_internal.h"

namespace zv {
namespace {

// Shared by all contexts and objects without a lock, so creating, selecting and destroying them
// must not run on several threads at once. firstContext heads a doubly linked list of the living
// contexts.
RasterObjectCounts counts;
Dc* firstContext = nullptr;

// Returns a reference so that the constructor and destructor of RasterObject change the same
// counter.
int& CountOf(RasterObject::Kind kind) {
    switch (kind) {
        case RasterObject::Kind::Pen:
            return counts.Pens;
        case RasterObject::Kind::Brush:
            return counts.Brushes;
        case RasterObject::Kind::Font:
            return counts.Fonts;
        case RasterObject::Kind::Bitmap:
            break;
    }
    return counts.Bitmaps;
}

FontSpec StockFontSpec() {
    FontSpec spec;
    std::strcpy(spec.FaceName, "MS Sans Serif");
    spec.PointSize = 8;
    spec.Weight = FW_NORMAL;
    return spec;
}

}  // namespace

RasterObjectCounts RasterObjectsByKind() {
    return counts;
}
int RasterObjectsAlive() {
    return counts.Total();
}

// ---- objects ----

RasterObject::RasterObject(Kind kind, bool stock) : kind_(kind), stock_(stock) {
    // Stock objects stay out of the counts, so what RasterObjectsByKind reports for pens, brushes,
    // fonts and bitmaps is what callers made.
    if (!stock_) ++CountOf(kind_);
}

RasterObject::~RasterObject() {
    if (!stock_) --CountOf(kind_);
}

// Called from the destructors of the derived classes, while their members still exist: a context
// must let go of a bitmap before its pixels are gone. The count spares the walk over all contexts
// when the object is selected nowhere.
void RasterObject::Unselect() {
    if (selections_ > 0) DcAccess::ReplaceEverywhere(*this);
}

Pen::Pen(int style, int width, ColorRef color) : Pen(style, width, color, false) {}
// The width is clamped rather than refused, so a negative one becomes 0. The mask clears the top
// byte of the colour.
Pen::Pen(int style, int width, ColorRef color, bool stock)
    : RasterObject(Kind::Pen, stock),
      style_(style),
      width_(std::clamp(width, 0, kMaxPenWidth)),
      color_(color & 0x00FFFFFF) {}
Pen::~Pen() {
    Unselect();
}

Brush::Brush(ColorRef color) : Brush(color, false, false) {}
Brush::Brush(ColorRef color, bool null, bool stock)
    : RasterObject(Kind::Brush, stock), color_(color & 0x00FFFFFF), null_(null) {}
Brush::~Brush() {
    Unselect();
}

Font::Font(const FontSpec& spec) : Font(spec, false) {}
Font::Font(const FontSpec& spec, bool stock) : RasterObject(Kind::Font, stock), spec_(spec) {
    // Forces an end on the name, in case the caller's spec fills the whole array.
    spec_.FaceName[sizeof(spec_.FaceName) - 1] = '\0';
}
Font::~Font() {
    Unselect();
}

// The face is looked up again when the font face generation has moved on since the last lookup;
// otherwise the cached pointer is returned. Callers should ask again rather than keep the pointer
// across a change of generation.
const FontFace* Font::Face() const {
    const unsigned generation = FontFaceGeneration();
    if (generation_ != generation) {
        face_ = FindFontFace(spec_);
        generation_ = generation;
    }
    return face_;
}

// A size that is not positive or is beyond the limits raises no error: pixels_ is then never
// resized. The product is taken in long long so that it cannot overflow before it is compared.
Bitmap::Bitmap(int width, int height) : RasterObject(Kind::Bitmap, false) {
    const bool fits = width > 0 && height > 0 && width <= kMaxBitmapSide &&
                      height <= kMaxBitmapSide &&
                      static_cast<long long>(width) * height <= kMaxBitmapPixels;
    if (fits) pixels_.Resize(width, height, 0);
}
// One pixel, so that a context with no bitmap of its own still has a surface to point at.
Bitmap::Bitmap(StockTag) : RasterObject(Kind::Bitmap, true) {
    pixels_.Resize(1, 1, 0);
}
Bitmap::~Bitmap() {
    Unselect();
}

// The stock objects are made on first use and never deleted, so contexts destroyed late, at
// program exit, can still refer to them. An unknown number gives the black pen.
const Pen& GetStockPen(int which) {
    static const Pen* white = new Pen(PS_SOLID, 0, RGB(255, 255, 255), true);
    static const Pen* black = new Pen(PS_SOLID, 0, RGB(0, 0, 0), true);
    static const Pen* none = new Pen(PS_NULL, 0, RGB(0, 0, 0), true);
    if (which == WHITE_PEN) return *white;
    if (which == NULL_PEN) return *none;
    return *black;
}

// Works as GetStockPen does, but an unknown number gives the white brush.
const Brush& GetStockBrush(int which) {
    static const Brush* white = new Brush(RGB(255, 255, 255), false, true);
    static const Brush* black = new Brush(RGB(0, 0, 0), false, true);
    static const Brush* none = new Brush(RGB(0, 0, 0), true, true);
    if (which == BLACK_BRUSH) return *black;
    if (which == NULL_BRUSH) return *none;
    return *white;
}

const Font& StockFont() {
    static const Font* font = new Font(StockFontSpec(), true);
    return *font;
}

Bitmap& DcAccess::StockBitmap() {
    static Bitmap* bitmap = new Bitmap(Bitmap::StockTag{});
    return *bitmap;
}

Dc* DcAccess::FirstContext() {
    return firstContext;
}

// Puts the stock object in place of the dying one in each context that holds it and lowers its
// count each time: a pen selected into two contexts goes from 2 to 0. The object is compared by
// address, so one that is merely equal stays selected.
void DcAccess::ReplaceEverywhere(const RasterObject& object) {
    for (Dc* dc = firstContext; dc; dc = dc->next_) {
        if (dc->pen_ == &object) {
            dc->pen_ = &GetStockPen(BLACK_PEN);
            --object.selections_;
        }
        if (dc->brush_ == &object) {
            dc->brush_ = &GetStockBrush(WHITE_BRUSH);
            --object.selections_;
        }
        if (dc->font_ == &object) {
            dc->font_ = &StockFont();
            --object.selections_;
        }
        if (dc->bitmap_ == &object) {
            dc->bitmap_ = &StockBitmap();
            // target_ points into the bitmap, so it has to move along with bitmap_ or drawing
            // would go to freed pixels.
            dc->target_ = &dc->bitmap_->pixels_;
            --object.selections_;
        }
    }
}

// The path is made when first asked for. The context owns it and deletes it in its destructor.
DcPath& DcAccess::PathOf(Dc& dc) {
    if (!dc.path_) dc.path_ = new DcPath;
    return *dc.path_;
}

// ---- contexts ----

Dc::Dc()
    : target_(&DcAccess::StockBitmap().Pixels()),
      bitmap_(&DcAccess::StockBitmap()),
      pen_(&GetStockPen(BLACK_PEN)),
      brush_(&GetStockBrush(WHITE_BRUSH)),
      font_(&StockFont()) {
    Link();
}

// A context drawing straight on a surface, with no bitmap selected. If the surface names a font,
// the context makes and owns a Font for it, counted as selected like one chosen through
// SelectObject.
Dc::Dc(Surface& surface)
    : target_(&surface),
      pen_(&GetStockPen(BLACK_PEN)),
      brush_(&GetStockBrush(WHITE_BRUSH)),
      font_(&StockFont()) {
    if (surface.Font.FaceName[0] != '\0') {
        ownFont_ = new Font(surface.Font);
        font_ = ownFont_;
        ++DcAccess::Selections(*ownFont_);
    }
    Link();
}

// The const is cast away because target_ has a single type for both uses. readOnly_ stands in for
// it: BitBlt and MaskedBlit check it before they write. The surface's own font is not taken up
// here.
Dc::Dc(const Surface& surface)
    : target_(const_cast<Surface*>(&surface)),
      readOnly_(true),
      pen_(&GetStockPen(BLACK_PEN)),
      brush_(&GetStockBrush(WHITE_BRUSH)),
      font_(&StockFont()) {
    Link();
}

Dc::~Dc() {
    for (const RasterObject* object :
         {static_cast<const RasterObject*>(pen_), static_cast<const RasterObject*>(brush_),
          static_cast<const RasterObject*>(font_), static_cast<const RasterObject*>(bitmap_)})
        if (object) --DcAccess::Selections(*object);
    // Deleting ownFont_ may walk the context list, which still includes this context. The count
    // was already lowered above, so the cleared slot keeps it from being lowered a second time.
    font_ = nullptr;
    delete ownFont_;
    delete path_;
    Unlink();
}

// Adds the context at the head of the list, where ReplaceEverywhere finds it. The list holds the
// context's own address, so a linked context must stay where it is.
void Dc::Link() {
    ++counts.Contexts;
    next_ = firstContext;
    if (firstContext) firstContext->prev_ = this;
    firstContext = this;
}

// A context without a predecessor is the head, so firstContext moves on instead of a neighbour's
// link.
void Dc::Unlink() {
    if (prev_)
        prev_->next_ = next_;
    else
        firstContext = next_;
    if (next_) next_->prev_ = prev_;
    --counts.Contexts;
}

// The argument is ignored, as all surfaces share one pixel format. The returned temporary is built
// directly in the caller's object, so the address that Link stores is the final one.
Dc CreateCompatibleDC(const Dc*) {
    return Dc();
}
Bitmap CreateCompatibleBitmap(const Dc&, int width, int height) {
    return Bitmap(width, height);
}
Pen CreatePen(int style, int width, ColorRef color) {
    return Pen(style, width, color);
}
Brush CreateSolidBrush(ColorRef color) {
    return Brush(color);
}
Font CreateFontIndirectA(const FontSpec& spec) {
    return Font(spec);
}

namespace {
// Shared by pens, brushes and fonts. Selecting what is already selected changes no count. The old
// object is returned so that the caller can select it again later; the context does not own it.
template <class Object>
const Object* Swap(const Object*& slot, const Object& object) {
    const Object* old = slot;
    if (old == &object) return old;
    --DcAccess::Selections(*old);
    ++DcAccess::Selections(object);
    slot = &object;
    return old;
}
}  // namespace

const Pen* SelectObject(Dc& dc, const Pen& pen) {
    return Swap(DcAccess::PenSlot(dc), pen);
}
const Brush* SelectObject(Dc& dc, const Brush& brush) {
    return Swap(DcAccess::BrushSlot(dc), brush);
}
const Font* SelectObject(Dc& dc, const Font& font) {
    return Swap(DcAccess::FontSlot(dc), font);
}

// Unlike the other overloads this one can refuse, and nullptr then means that nothing changed.
Bitmap* SelectObject(Dc& dc, Bitmap& bitmap) {
    Bitmap*& slot = DcAccess::BitmapSlot(dc);
    if (!slot) return nullptr;  // a window context has no bitmap to replace
    Bitmap* old = slot;
    if (old == &bitmap) return old;
    // A bitmap can be in one context at a time. The stock bitmap is exempt, since every memory
    // context starts with it.
    if (!bitmap.IsStock() && DcAccess::Selections(bitmap) > 0) return nullptr;
    --DcAccess::Selections(*old);
    ++DcAccess::Selections(bitmap);
    slot = &bitmap;
    DcAccess::TargetSlot(dc) = &bitmap.Pixels();
    return old;
}

// ---- clipping and pixel writing ----

Painter::Painter(Surface* surface) : surface_(surface) {
    if (surface_) bounds_ = Box{0, 0, surface_->Width(), surface_->Height()};
}

// Right and Bottom are exclusive. The box is cut to the surface first, so it may lie partly or
// wholly outside.
void Painter::FillBox(Box box, Pixel pixel) {
    if (!ClipBox(box, bounds_)) return;
    for (long long y = box.Top; y < box.Bottom; ++y) {
        Pixel* row = surface_->Row(static_cast<int>(y));
        std::fill(row + box.Left, row + box.Right, pixel);
    }
}

namespace {
// x / 255 for x below 65535, without dividing.
inline unsigned Div255(unsigned x) {
    // For 64770, which is 255 x 254: 64770 + 1 + 253 = 65024, and 65024 / 256 = 254.
    return (x + 1 + (x >> 8)) >> 8;
}

// below + (over - below) x coverage / 255 per channel, rounded; red and blue side by side in
// one word, each in a lane of 16 bits that cannot carry into the other.
inline Pixel BlendPixel(Pixel below, Pixel over, unsigned coverage) {
    // A lane holds at most 255 x 255 + 127 = 65152, and 65407 after the division's correction,
    // still under 65536. The 0x7F in each lane rounds to the nearest value: 200 over 100 at
    // coverage 128 gives 25600 + 12700 + 127 = 38427, and so 150.
    const unsigned rest = 255 - coverage;
    const unsigned rb = (over & 0xFF00FF) * coverage + (below & 0xFF00FF) * rest + 0x7F007F;
    const unsigned g = ((over >> 8) & 0xFF) * coverage + ((below >> 8) & 0xFF) * rest + 0x7F;
    const unsigned rbOut = ((rb + 0x010001 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    return rbOut | (Div255(g) << 8);
}
}  // namespace

// coverage holds rows of width bytes with no padding, from 0 (leave the pixel) to 255 (replace
// it). It must cover the full width x rows even when part of that is clipped away.
void Painter::Cover(long long x, long long y, int width, int rows, const std::uint8_t* coverage,
                    Pixel pixel) {
    Box box{x, y, x + width, y + rows};
    if (!ClipBox(box, bounds_)) return;
    for (long long py = box.Top; py < box.Bottom; ++py) {
        // Offset by the unclipped x and y, so that source[px] is the coverage of surface column px
        // however much the clipping cut off.
        const std::uint8_t* source = coverage + (py - y) * width - x;
        Pixel* row = surface_->Row(static_cast<int>(py));
        for (long long px = box.Left; px < box.Right; ++px) {
            const unsigned c = source[px];
            if (c == 255)
                row[px] = pixel;
            else if (c != 0)
                row[px] = BlendPixel(row[px], pixel, c);
        }
    }
}

// ---- rectangle copies ----

namespace {

// Has to list the same codes as CombineRow, whose switch would silently do nothing for one it
// lacks.
bool KnownRop(std::uint32_t rop) {
    switch (rop) {
        case SRCCOPY:
        case SRCPAINT:
        case SRCAND:
        case SRCINVERT:
        case NOTSRCCOPY:
        case DSTINVERT:
        case BLACKNESS:
        case WHITENESS:
            return true;
    }
    return false;
}

// For the other three codes the source is neither read nor used for clipping, so a small source
// does not limit a fill.
bool UsesSource(std::uint32_t rop) {
    return rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS;
}

constexpr Pixel kWhite = 0x00FFFFFF;

// d = op(d, s) along a row, eight pixels at a time so that the compiler can use vectors.
template <class Op>
void CombineWith(Pixel* __restrict d, const Pixel* __restrict s, long long n, Op op) {
    // d and s are declared as not overlapping, so callers must pass separate rows. The second loop
    // takes the up to seven pixels left over.
    long long i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) d[i + k] = op(d[i + k], s[i + k]);
    for (; i < n; ++i) d[i] = op(d[i], s[i]);
}

// s may be null for DSTINVERT, BLACKNESS and WHITENESS, which do not touch it. The inverting codes
// mask with kWhite, so that the unused top byte stays 0.
void CombineRow(Pixel* d, const Pixel* s, long long n, std::uint32_t rop) {
    switch (rop) {
        case SRCCOPY:
            std::memmove(d, s, static_cast<std::size_t>(n) * sizeof(Pixel));
            break;
        case SRCPAINT:
            CombineWith(d, s, n, [](Pixel a, Pixel b) { return a | b; });
            break;
        case SRCAND:
            CombineWith(d, s, n, [](Pixel a, Pixel b) { return a & b; });
            break;
        case SRCINVERT:
            CombineWith(d, s, n, [](Pixel a, Pixel b) { return a ^ b; });
            break;
        case NOTSRCCOPY:
            CombineWith(d, s, n, [](Pixel, Pixel b) { return ~b & kWhite; });
            break;
        case DSTINVERT:
            for (long long i = 0; i < n; ++i) d[i] = ~d[i] & kWhite;
            break;
        case BLACKNESS:
            std::fill(d, d + n, Pixel{0});
            break;
        case WHITENESS:
            std::fill(d, d + n, kWhite);
            break;
    }
}

}  // namespace

// False means an unknown code and nothing else: an empty rectangle, or one clipped away entirely,
// counts as done. Coordinates are widened to long long so that x + width cannot overflow.
bool BlitSurface(Surface& dst, int x, int y, int width, int height, const Surface& src, int xSrc,
                 int ySrc, std::uint32_t rop) {
    if (!KnownRop(rop)) return false;
    if (width <= 0 || height <= 0) return true;
    Box box{x, y, static_cast<long long>(x) + width, static_cast<long long>(y) + height};
    if (!ClipBox(box, Box{0, 0, dst.Width(), dst.Height()})) return true;
    // With x = 10 and xSrc = 3 the shift is -7, so destination column 12 reads source column 5. A
    // source 20 wide then covers the destination columns 7 to 26, and the clip below cuts the box
    // to them.
    const long long shiftX = static_cast<long long>(xSrc) - x;  // source = destination + shift
    const long long shiftY = static_cast<long long>(ySrc) - y;
    if (UsesSource(rop) &&
        !ClipBox(box, Box{-shiftX, -shiftY, src.Width() - shiftX, src.Height() - shiftY}))
        return true;

    const long long n = box.Right - box.Left;
    std::vector<Pixel> copy;
    // Decided by the surface alone, even if the two rectangles do not touch. This also keeps the
    // promise of separate rows that CombineWith relies on.
    const bool overlap = UsesSource(rop) && &dst == &src;
    if (overlap) {
        // Copy the source first, so that no row reads what this call has written.
        copy.resize(static_cast<std::size_t>(n * (box.Bottom - box.Top)));
        for (long long py = box.Top; py < box.Bottom; ++py)
            std::memcpy(copy.data() + (py - box.Top) * n,
                        src.Row(static_cast<int>(py + shiftY)) + box.Left + shiftX,
                        static_cast<std::size_t>(n) * sizeof(Pixel));
    }
    for (long long py = box.Top; py < box.Bottom; ++py) {
        Pixel* d = dst.Row(static_cast<int>(py)) + box.Left;
        const Pixel* s = nullptr;
        if (overlap)
            s = copy.data() + (py - box.Top) * n;
        else if (UsesSource(rop))
            s = src.Row(static_cast<int>(py + shiftY)) + box.Left + shiftX;
        CombineRow(d, s, n, rop);
    }
    return true;
}

namespace {
// Picks bit by bit: where m is 1, the two XORs with s cancel and d stays; where m is 0, s is left.
// A white mask pixel thus keeps the target and a black one takes the image.
void MaskRow(Pixel* __restrict d, const Pixel* __restrict s, const Pixel* __restrict m,
             long long n) {
    long long i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) d[i + k] = ((d[i + k] ^ s[i + k]) & m[i + k]) ^ s[i + k];
    for (; i < n; ++i) d[i] = ((d[i] ^ s[i]) & m[i]) ^ s[i];
}
}  // namespace

void MaskedBlit(Dc& dst, int x, int y, int width, int height, const Surface& image,
                const Surface& mask, int xSrc, int ySrc) {
    if (DcAccess::ReadOnly(dst) || width <= 0 || height <= 0) return;
    Surface& target = DcAccess::TargetOf(dst);
    // MaskRow needs rows that do not overlap, so a target that is also the image or the mask goes
    // through three BlitSurface calls, which copy a source that is the target itself. Each call
    // sees what the one before has written.
    if (&target == &image || &target == &mask) {
        BlitSurface(target, x, y, width, height, image, xSrc, ySrc, SRCINVERT);
        BlitSurface(target, x, y, width, height, mask, xSrc, ySrc, SRCAND);
        BlitSurface(target, x, y, width, height, image, xSrc, ySrc, SRCINVERT);
        return;
    }
    Box box{x, y, static_cast<long long>(x) + width, static_cast<long long>(y) + height};
    const long long shiftX = static_cast<long long>(xSrc) - x;
    const long long shiftY = static_cast<long long>(ySrc) - y;
    // Pixels change only where target, image and mask all have one; the same shift serves both
    // sources.
    if (!ClipBox(box, Box{0, 0, target.Width(), target.Height()}) ||
        !ClipBox(box, Box{-shiftX, -shiftY, image.Width() - shiftX, image.Height() - shiftY}) ||
        !ClipBox(box, Box{-shiftX, -shiftY, mask.Width() - shiftX, mask.Height() - shiftY}))
        return;
    const long long n = box.Right - box.Left;
    for (long long py = box.Top; py < box.Bottom; ++py)
        MaskRow(target.Row(static_cast<int>(py)) + box.Left,
                image.Row(static_cast<int>(py + shiftY)) + box.Left + shiftX,
                mask.Row(static_cast<int>(py + shiftY)) + box.Left + shiftX, n);
}

bool BitBlt(Dc& dst, int x, int y, int width, int height, const Surface& src, int xSrc, int ySrc,
            std::uint32_t rop) {
    // Nothing is drawn on a read-only context, but the result is the one a writable context would
    // give.
    if (DcAccess::ReadOnly(dst)) return KnownRop(rop);
    return BlitSurface(DcAccess::TargetOf(dst), x, y, width, height, src, xSrc, ySrc, rop);
}

bool BitBlt(Dc& dst, int x, int y, int width, int height, const Dc& src, int xSrc, int ySrc,
            std::uint32_t rop) {
    // Both contexts may share one surface; BlitSurface then sees the same address and copies the
    // source first.
    return BitBlt(dst, x, y, width, height, DcAccess::TargetOf(src), xSrc, ySrc, rop);
}

}  // namespace zv
