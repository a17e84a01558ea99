#pragma once
// Colour values in the colour-reference layout the drawing calls take: red in bits 0
// to 7, green in 8 to 15, blue in 16 to 23. Surfaces hold xRGB pixels instead.

#include <cstdint>

#include "platform/surface.h"

namespace zv {

using ColorRef = std::uint32_t;

constexpr ColorRef RGB(int r, int g, int b) {
    return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
           (static_cast<ColorRef>(b & 0xFF) << 16);
}

constexpr Pixel ToPixel(ColorRef c) {
    return MakePixel(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                     static_cast<int>((c >> 16) & 0xFF));
}

constexpr ColorRef ToColorRef(Pixel p) {
    return RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
               static_cast<int>(p & 0xFF));
}

// The 16-colour palette: 0 black, 4 dark red, 7 light grey, 8 dark grey, 9 light blue,
// 11 light cyan, 12 light red, 14 yellow, 15 white, and the others of the classic set.
constexpr ColorRef PaletteColor(int index) {
    constexpr ColorRef kColors[16] = {
        RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
        RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
        RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255)};
    return kColors[index & 15];
}

}  // namespace zv
