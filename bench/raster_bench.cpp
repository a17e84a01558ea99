// The glyph sheet and the raster operations that every animation step repeats: drawing both
// sheets (with and without the font faces cached), the masked glyph copy, font creation and
// text, and the copy of a whole panel.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "data/symbols.h"
#include "platform/font_face.h"
#include "platform/program_folder.h"
#include "platform/raster.h"
#include "render/fonts.h"
#include "render/glyph_sheet.h"

namespace zv {
namespace {

const GlyphTable& Glyphs() {
    static const GlyphTable* glyphs = [] {
        auto* table = new GlyphTable;
        if (!LoadSymbolData(ExecutableFolder(), *table)) std::abort();
        return table;
    }();
    return *glyphs;
}

const GlyphSheet& Sheet() {
    static const GlyphSheet* sheet = [] {
        auto* s = new GlyphSheet;
        SetupGlyphSheet(*s, Glyphs(), kCellSize);
        return s;
    }();
    return *sheet;
}

// The very first sheet of the process, as at start-up: fontconfig reads its configuration, the
// sign face is found and opened, every sign rendered. Registered first so that it runs first;
// only its first run is cold.
void BM_FirstSetupGlyphSheet(benchmark::State& state) {
    const GlyphTable& glyphs = Glyphs();
    for (auto _ : state) {
        GlyphSheet sheet;
        SetupGlyphSheet(sheet, glyphs, kCellSize);
        benchmark::DoNotOptimize(sheet.Symbols.Data());
    }
}
BENCHMARK(BM_FirstSetupGlyphSheet)->Iterations(1)->Unit(benchmark::kMillisecond);

// Both sheets, with every font face already open (as for any sheet after the first).
void BM_SetupGlyphSheet(benchmark::State& state) {
    GlyphSheet sheet;
    SetupGlyphSheet(sheet, Glyphs(), kCellSize);
    for (auto _ : state) {
        SetupGlyphSheet(sheet, Glyphs(), kCellSize);
        benchmark::DoNotOptimize(sheet.Symbols.Data());
    }
}
BENCHMARK(BM_SetupGlyphSheet)->Unit(benchmark::kMillisecond);

// Both sheets as at start-up: the sign face is found among the program's own fonts, opened and
// every sign rendered afresh (fontconfig is not asked).
void BM_SetupGlyphSheetColdFonts(benchmark::State& state) {
    GlyphSheet sheet;
    for (auto _ : state) {
        ClearFontFaces();
        SetupGlyphSheet(sheet, Glyphs(), kCellSize);
        benchmark::DoNotOptimize(sheet.Symbols.Data());
    }
}
BENCHMARK(BM_SetupGlyphSheetColdFonts)->Unit(benchmark::kMillisecond);

// One masked glyph copy onto a wheel-sized memory bitmap, cycling through cells 0 to 24.
void BM_BlitGlyph(benchmark::State& state) {
    const GlyphSheet& sheet = Sheet();
    Dc window = CreateCompatibleDC(nullptr);
    Bitmap bitmap = CreateCompatibleBitmap(window, 330, 330);
    Bitmap* old = SelectObject(window, bitmap);
    const Dc symbols(sheet.Symbols);
    const Dc masks(sheet.Masks);
    int cell = 0, x = 0;
    for (auto _ : state) {
        BlitGlyph(window, symbols, masks, cell, x, 150, kCellSize);
        cell = cell == 24 ? 0 : cell + 1;
        x = x >= 300 ? 0 : x + 13;
    }
    benchmark::DoNotOptimize(bitmap.Pixels().Data());
    state.SetItemsProcessed(state.iterations());
    SelectObject(window, *old);
}
BENCHMARK(BM_BlitGlyph);

// A font made from its record and one position text, as the table does for every row.
void BM_CreateFontAndText(benchmark::State& state) {
    Surface picture(10, 10);
    FontSpec spec;
    MakeFontSpec(picture, spec, "Courier New", 10, true, false);
    Surface target(200, 30);
    Dc dc(target);
    SetBkMode(dc, TRANSPARENT);
    for (auto _ : state) {
        Font font = CreateFontIndirectA(spec);
        const Font* old = SelectObject(dc, font);
        TextOutA(dc, 4, 4,
                 "12\xB0"
                 "05 Tau");
        SelectObject(dc, *old);
    }
    benchmark::DoNotOptimize(target.Data());
}
BENCHMARK(BM_CreateFontAndText);

// One ring of the wheel: a whole circle of radius 150 in a 330 x 330 bitmap.
void BM_ArcRing(benchmark::State& state) {
    Surface to(330, 330);
    Dc dc(to);
    for (auto _ : state) {
        Arc(dc, 15, 15, 315, 315, 0, 0, 0, 0);
        benchmark::DoNotOptimize(to.Data());
    }
}
BENCHMARK(BM_ArcRing);

// A house line with the width-2 pen and an aspect line with a one-pixel pen, across the wheel.
void BM_Lines(benchmark::State& state) {
    Surface to(330, 330);
    Dc dc(to);
    Pen wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    for (auto _ : state) {
        const Pen* old = SelectObject(dc, wide);
        MoveToEx(dc, 20, 40, nullptr);
        LineTo(dc, 310, 290);
        SelectObject(dc, *old);
        MoveToEx(dc, 300, 30, nullptr);
        LineTo(dc, 40, 280);
        benchmark::DoNotOptimize(to.Data());
    }
}
BENCHMARK(BM_Lines);

// The final copy of a 330 x 330 panel.
void BM_BitBltPanel(benchmark::State& state) {
    Surface from(330, 330, 0x00406080), to(330, 330);
    Dc dc(to);
    for (auto _ : state) {
        BitBlt(dc, 0, 0, 330, 330, from, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(to.Data());
    }
}
BENCHMARK(BM_BitBltPanel);

}  // namespace
}  // namespace zv
