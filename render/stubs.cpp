// Placeholder drawings until the raster layer lands: each panel shows its background.
#include <cstring>

#include "render/glyph_sheet.h"
#include "render/panels.h"

namespace zv {
namespace {
void CopyBackground(Surface& picture, int left, int top, const PanelSources& sources) {
    if (!sources.WindowImage) return;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.Set(x, y, sources.WindowImage->At(x + left, y + top));
}
}  // namespace

void SetupGlyphSheet(GlyphSheet& sheet, const GlyphTable&, int size) {
    sheet.CellSize = size;
    sheet.Symbols.Resize((size + 1) * 10, (size + 1) * 4, MakePixel(192, 192, 192));
    sheet.Masks.Resize((size + 1) * 10, (size + 1) * 4, MakePixel(192, 192, 192));
}
void DrawRadix(Surface& picture, int left, int top, const RadixOptions&, const ChartResult&,
               const PanelSources& sources) {
    CopyBackground(picture, left, top, sources);
}
void DrawPositions(Surface& picture, int left, int top, int, int, const FontSpec&,
                   const ChartResult&, const PanelSources& sources) {
    CopyBackground(picture, left, top, sources);
}
void DrawBackdrop(Surface& windowImage, Surface& tile, std::uint32_t) {
    tile.Resize(128, 128, MakePixel(192, 192, 192));
    windowImage.Fill(MakePixel(192, 192, 192));
}
void MakeFontSpec(Surface& surface, FontSpec& spec, std::string_view face, float size, bool bold,
                  bool) {
    spec = FontSpec{};
    std::strncpy(spec.FaceName, std::string(face).c_str(), 31);
    spec.PointSize = size;
    spec.Weight = bold ? 700 : 400;
    surface.Font = spec;
}
}  // namespace zv
