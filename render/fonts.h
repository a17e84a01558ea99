#pragma once
// Font records: a surface's font, read back from the font actually chosen.

#include <string_view>

#include "platform/font_record.h"
#include "platform/surface.h"

namespace zv {

// Gives surface the font of face, size (points at 96 dpi), bold and italic, and fills spec
// from the metrics and face name of the font the system chose for it (a missing face is
// recorded as its substitute, "Arial" for instance as "Liberation Sans"). CreateFontIndirectA
// on spec gives that same font in any context. The surface keeps spec as its font. Sizes that
// are not a positive number fall back to the default size.
void MakeFontSpec(Surface& surface, FontSpec& spec, std::string_view face, float size, bool bold,
                  bool italic);

}  // namespace zv
