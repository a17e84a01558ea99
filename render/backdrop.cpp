// The window's backdrop: a light grey tile sprinkled with dark-and-white specks, tiled
// over the whole window, and the program's name in an engraved style.

#include <cmath>
#include <cstdio>
#include <random>

#include "platform/raster.h"
#include "render/panels.h"

namespace zv {
namespace {

// Uniform in [0, 1) from 24 random bits, the same on every platform for one seed.
double NextUnit(std::mt19937& random) {
    return (random() >> 8) * (1.0 / 16777216.0);
}

}  // namespace

void DrawBackdrop(Surface& windowImage, Surface& tile, std::uint32_t seed) {
    std::mt19937 random(seed);
    if (tile.Width() <= 0 || tile.Height() <= 0) tile.Resize(128, 128);
    const int w = tile.Width() - 1;
    const int h = tile.Height() - 1;
    tile.Fill(ToPixel(PaletteColor(7)));
    for (int speck = 0; speck <= 150; ++speck) {
        const int c = static_cast<int>(std::floor(NextUnit(random) * w + 1));
        const int d = static_cast<int>(std::floor(NextUnit(random) * h + 1));
        tile.Set(c, d, ToPixel(PaletteColor(8)));
        tile.Set(c + 1, d + 1, ToPixel(PaletteColor(15)));  // falls off the last row and column
    }

    Dc window(windowImage);
    const Dc tileDc(static_cast<const Surface&>(tile));
    const int cols = windowImage.Width() / 128 + 1;
    const int rows = windowImage.Height() / 128 + 1;
    for (int n = rows; n >= 0; --n) {
        for (int i = 0; i <= cols; ++i) {
            BitBlt(window, i * 128, n * 128, 128, 128, tileDc, 0, 0, SRCCOPY);
        }
    }

    FontSpec spec;
    std::snprintf(spec.FaceName, sizeof spec.FaceName, "%s", "Times New roman");
    spec.PointSize = 26;
    spec.Weight = FW_NORMAL;
    Font font = CreateFontIndirectA(spec);
    const Font* oldFont = SelectObject(window, font);
    SetBkMode(window, TRANSPARENT);
    const struct { int color, x, y; } prints[] = {{0, 9, 9}, {15, 11, 11}, {7, 10, 10}};
    for (const auto& p : prints) {
        SetTextColor(window, PaletteColor(p.color));
        TextOutA(window, p.x, p.y, "Zodivex");
    }
    SelectObject(window, *oldFont);
}

}  // namespace zv
