// Placeholder drawings until the raster layer lands: each panel shows its background.
#include "render/glyph_sheet.h"
#include "render/panels.h"

namespace zv {
namespace {
// Panel pixel (x, y) takes window pixel (x + left, y + top): with left 10 and top 20, (3, 4) comes
// from (13, 24).
void CopyBackground(Surface& picture, int left, int top, const PanelSources& sources) {
    // Without a window image the picture keeps the pixels it already had.
    if (!sources.WindowImage) return;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.Set(x, y, sources.WindowImage->At(x + left, y + top));
}
}  // namespace

void DrawRadix(Surface& picture, int left, int top, const RadixOptions&, const ChartResult&,
               const PanelSources& sources) {
    CopyBackground(picture, left, top, sources);
}
void DrawPositions(Surface& picture, int left, int top, int, int, const FontSpec&,
                   const ChartResult&, const PanelSources& sources) {
    CopyBackground(picture, left, top, sources);
}
// Only the tile is given a size here; the unnamed last argument has no effect.
void DrawBackdrop(Surface& windowImage, Surface& tile, std::uint32_t) {
    tile.Resize(128, 128, MakePixel(192, 192, 192));
    windowImage.Fill(MakePixel(192, 192, 192));
}
}  // namespace zv
