#include "render/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/raster.h"
#include "render/panels.h"

namespace zv {

void MakeFontSpec(Surface& surface, FontSpec& spec, std::string_view face, float size, bool bold,
                  bool italic) {
    FontSpec request;
    const std::size_t n = std::min(face.size(), sizeof(request.FaceName) - 2);
    std::memcpy(request.FaceName, face.data(), n);
    request.PointSize = size;
    request.Weight = bold ? FW_BOLD : FW_NORMAL;
    request.Italic = italic ? 1 : 0;
    surface.Font = request;

    FontSpec chosen;
    {
        Dc dc(surface);  // selects the surface's font
        TextMetric metric;
        GetTextMetricsA(dc, &metric);
        chosen.Height = metric.Height;
        chosen.Width = metric.AveCharWidth;
        chosen.Weight = metric.Weight;
        chosen.Italic = metric.Italic;
        chosen.Underline = metric.Underlined;
        chosen.StrikeOut = metric.StruckOut;
        chosen.CharSet = metric.CharSet;
        chosen.PitchAndFamily = metric.PitchAndFamily;
        GetTextFaceA(dc, 32, chosen.FaceName);
    }
    // A size that is not a positive number was served at the default size: the cell height
    // alone recreates that.
    chosen.PointSize = std::isfinite(size) && size > 0 ? size : 0;
    spec = chosen;
    surface.Font = chosen;
}

}  // namespace zv
