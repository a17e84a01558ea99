// The symbols.dat loader: any file ends loaded or with an error; a loaded table keeps
// every count within its bounds and every colour within the 16 glyph colours.
#include <cstdlib>
#include <memory>

#include "data/item_reader.h"
#include "data/symbols.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::ItemReader in(zv::ItemReader::InMemory{},
                      std::string_view(reinterpret_cast<const char*>(data), size));
    auto table = std::make_unique<zv::GlyphTable>();
    if (!zv::LoadSymbolItems(in, "fuzz", *table)) return 0;
    if (table->GlyphCount < 0 || table->GlyphCount > zv::kMaxGlyphs) std::abort();
    for (const zv::SymbolGlyph& glyph : table->Glyphs) {
        if (glyph.StrokeCount > zv::kMaxStrokes) std::abort();
        for (int j = 0; j < glyph.StrokeCount; ++j) {
            const zv::GlyphStroke& stroke = glyph.Strokes[j];
            if (stroke.PointCount > zv::kMaxPoints) std::abort();
            if (stroke.Color < 0 || stroke.Color >= zv::kGlyphColorCount) std::abort();
        }
    }
    return 0;
}
