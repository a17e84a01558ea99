#pragma once
// A picture in memory: 32-bit pixels 0x00RRGGBB (xRGB), rows top to bottom, no padding.
// The layout is the one Qt calls Format_RGB32, so a window can show a surface directly.

#include <cstdint>
#include <vector>

#include "platform/font_record.h"

namespace zv {

using Pixel = std::uint32_t;  // 0x00RRGGBB

// An xRGB pixel from red, green and blue 0..255.
constexpr Pixel MakePixel(int r, int g, int b) {
    return (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) |
           static_cast<Pixel>(b & 0xFF);
}

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = 0) { Resize(width, height, fill); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Pixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Pixel* Data() { return pixels_.data(); }
    const Pixel* Data() const { return pixels_.data(); }

    // Reading outside the surface gives 0; writing outside it does nothing.
    Pixel At(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
    void Set(int x, int y, Pixel p) {
        if (Contains(x, y)) Row(y)[x] = p;
    }

    void Fill(Pixel p) { pixels_.assign(pixels_.size(), p); }
    // New size; every pixel becomes fill. Negative sizes count as 0.
    void Resize(int width, int height, Pixel fill = 0) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
    }

    // Pixels and size only; the current font is not compared.
    friend bool operator==(const Surface& a, const Surface& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

    // The surface's own font, as a picture box has one: set by MakeFontSpec.
    FontSpec Font;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace zv
