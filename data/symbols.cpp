/*
 * Reads glyphs from a flat sequence of items: a name and a stroke count, then for each stroke its
 * kind, colour, point count and that many coordinate pairs. ReadAll reports failure in two ways:
 * bound is filled when the file breaks a limit, and stays empty when the reader itself failed.
 * LoadSymbolItems turns either into a DataFileError, and copies its working table to out only on
 * success.
 */
#include "data/symbols.h"

#include <cerrno>
#include <memory>

#include "data/item_reader.h"

namespace zv {
namespace {

// A bound that the file exceeds, worded to follow the file's name.
struct BoundError {
    int Number;
    std::string Detail;
};

bool ReadAll(ItemReader& in, GlyphTable& table, std::optional<BoundError>& bound) {
    int i = 0;
    std::string name;
    while (!in.AtEnd()) {
        // Tested before the entry is touched: 31 glyphs and then the end pass, while a 32nd would
        // index past the array.
        if (i >= kMaxGlyphs) {
            bound = BoundError{E2BIG, "has more than " + std::to_string(kMaxGlyphs) + " glyphs"};
            return false;
        }
        SymbolGlyph& glyph = table.Glyphs[i];
        if (!in.ReadText(name)) return false;
        glyph.Name = name;
        if (!in.ReadInt32(glyph.StrokeCount)) return false;
        for (int j = 0; j < glyph.StrokeCount; ++j) {
            // The count is tested stroke by stroke, so a count of 12 fails only after 11 strokes
            // have been read, and a read error among those is reported instead. A count of zero or
            // less reads no strokes.
            if (j >= kMaxStrokes) {
                bound = BoundError{E2BIG, "has more than " + std::to_string(kMaxStrokes) +
                                              " strokes in glyph " + std::to_string(i)};
                return false;
            }
            GlyphStroke& stroke = glyph.Strokes[j];
            if (!in.ReadInt32(stroke.Kind)) return false;
            if (!in.ReadInt32(stroke.Color)) return false;
            if (stroke.Color < 0 || stroke.Color >= kGlyphColorCount) {
                bound = BoundError{ERANGE, "has colour " + std::to_string(stroke.Color) +
                                               " (0 to 15) in glyph " + std::to_string(i) +
                                               ", stroke " + std::to_string(j)};
                return false;
            }
            if (!in.ReadInt32(stroke.PointCount)) return false;
            for (int k = 0; k < stroke.PointCount; ++k) {
                if (k >= kMaxPoints) {
                    bound = BoundError{E2BIG, "has more than " + std::to_string(kMaxPoints) +
                                                  " points in glyph " + std::to_string(i) +
                                                  ", stroke " + std::to_string(j)};
                    return false;
                }
                if (!in.ReadInt32(stroke.Points[k].X)) return false;
                if (!in.ReadInt32(stroke.Points[k].Y)) return false;
            }
        }
        ++i;
    }
    // Leaving the loop does not prove success, so the reader's state is checked before the count
    // is set.
    if (in.Failed()) return false;
    table.GlyphCount = i;
    return true;
}

}  // namespace

Loaded LoadSymbolData(const std::string& folder, GlyphTable& out) {
    ItemReader in(DataFilePath(folder, "symbols.dat"));
    return LoadSymbolItems(in, folder, out);
}

Loaded LoadSymbolItems(ItemReader& in, const std::string& folder, GlyphTable& out) {
    // The points alone take 31 * 11 * 51 * 8 = 139128 bytes, which go on the heap rather than the
    // stack.
    auto table = std::make_unique<GlyphTable>();
    std::optional<BoundError> bound;
    if (!ReadAll(in, *table, bound)) {
        if (bound) return DataFileError("symbols.dat", folder, bound->Number, bound->Detail);
        return DataFileError("symbols.dat", folder, in.ErrorNumber(), in.ErrorDescription());
    }
    out = *table;
    return {};
}

}  // namespace zv
