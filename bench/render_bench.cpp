// The drawings of one animation step: the wheel with every layer, the positions table,
// the whole held-button step (computed directly and through the chart editor), and the
// companion's picture as a whole process. Beside the step its floor: the same chart computed
// and the same pixels put down plainly, in straight loops over the pictures; after the runs
// the program prints the step against the floor.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_report.h"
#include "chart/chart.h"
#include "chart/chart_editor.h"
#include "chart/moment.h"
#include "data/reference.h"
#include "ephemeris/angles.h"
#include "output/chart_scene.h"
#include "platform/datetime.h"
#include "platform/raster.h"
#include "render/wheel_layout.h"

extern char** environ;

namespace zv {
namespace {

// 21 March 1990, 12:00 at zone +1, 2 deg 40 min east, 51 deg 05 min north, every layer on.
struct Setup {
    ReferenceData data;
    std::unique_ptr<ChartScene> scene;
    std::unique_ptr<Ephemerides> ephemerides;
    ChartDocument document;
    Chart chart;

    Setup() {
        if (!LoadReferenceData(ZV_BIN_DIR, data)) std::abort();
        scene = std::make_unique<ChartScene>(data, 1);
        ephemerides = std::make_unique<Ephemerides>(data);
        document.Options.Houses = true;
        ephemerides->Compute(document, chart);
        scene->Draw(chart, document.Options);
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// The wheel as a step draws it, over the base of what never moves (made once); argument 1:
// the whole drawing in one call, the base made anew each time, as a single picture is drawn.
void BM_DrawRadix(benchmark::State& state) {
    Setup& s = TheSetup();
    Surface picture(kRadixSize, kRadixSize), base;
    Surface window(kRadixLeft + kRadixSize, kWindowHeight, MakePixel(192, 192, 192));
    const PanelSources sources{&window, &s.scene->Sheet(), &s.data.Astro};
    const std::vector<AspectLine> lines = AspectLinesOf(s.chart);
    DrawRadixBase(base, kRadixLeft, 0, s.scene->Options(), sources);
    for (auto _ : state) {
        if (state.range(0) == 1) {
            DrawRadix(picture, kRadixLeft, 0, s.scene->Options(), s.chart.Result, lines, sources);
        } else {
            DrawRadixOver(picture, base, s.scene->Options(), s.chart.Result, lines, sources);
        }
        benchmark::DoNotOptimize(picture.Data());
    }
}
BENCHMARK(BM_DrawRadix)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawPositions(benchmark::State& state) {
    Setup& s = TheSetup();
    Surface picture(kPositionsWidth, kPositionsHeight);
    Surface window(kRadixLeft + kRadixSize, kWindowHeight, MakePixel(192, 192, 192));
    const PanelSources sources{&window, &s.scene->Sheet(), &s.data.Astro};
    for (auto _ : state) {
        DrawPositions(picture, kPositionsLeft, 0, kPositionsWidth, kPositionsHeight,
                      s.scene->PosFont(), s.chart.Result, sources);
        benchmark::DoNotOptimize(picture.Data());
    }
}
BENCHMARK(BM_DrawPositions)->Unit(benchmark::kMicrosecond);

// What a held hour button does per step: the next hour, the chart, both panels.
void BM_AnimationStep(benchmark::State& state) {
    Setup& s = TheSetup();
    ChartDocument document = s.document;
    Chart chart;
    for (auto _ : state) {
        const auto next = StepDateTime(document.Local, TimeUnit::Hour, 1);
        document.Local = next ? *next : s.document.Local;
        s.ephemerides->Compute(document, chart);
        s.scene->Draw(chart, document.Options);
        benchmark::DoNotOptimize(s.scene->Radix().Data());
    }
}
BENCHMARK(BM_AnimationStep)->Unit(benchmark::kMicrosecond);

// The floor of that step: the next hour and the chart as in the step, then what the step's
// pictures need at the least, done plainly: one copy of the backdrop into each panel (the
// wheel's rings drawn into it beforehand, as they never move), every glyph of the wheel and
// the table as a masked copy in a straight loop, every line of the wheel (sign boundaries,
// degree ticks, body ticks, house lines, axes, aspects) one pixel wide with a plain line
// walk, and the texts (house numbers, motion marks, positions) through TextOutA on contexts
// made once.
class PlainPicture {
  public:
    explicit PlainPicture(Surface& s) : s_(s) {}
    void CopyFrom(const Surface& from, int left) {
        for (int y = 0; y < s_.Height(); ++y)
            std::memcpy(s_.Row(y), from.Row(y) + left, sizeof(Pixel) * s_.Width());
    }
    void Glyph(const GlyphSheet& sheet, int cell, int x, int y) {
        const int n = sheet.CellSize;
        const Point at = CellOrigin(cell, n);
        const int c0 = std::max(0, -x), c1 = std::min(n, s_.Width() - x);
        for (int r = std::max(0, -y); r < std::min(n, s_.Height() - y) && c0 < c1; ++r) {
            Row(s_.Row(y + r) + x + c0, sheet.Symbols.Row(at.y + r) + at.x + c0,
                sheet.Masks.Row(at.y + r) + at.x + c0, c1 - c0);
        }
    }
    void Line(WheelPoint from, WheelPoint to, Pixel p) {
        int x0 = Round32(from.x), y0 = Round32(from.y);
        const int x1 = Round32(to.x), y1 = Round32(to.y);
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int e = dx + dy;
        while (x0 != x1 || y0 != y1) {
            s_.Set(x0, y0, p);
            const int e2 = 2 * e;
            if (e2 >= dy) e += dy, x0 += sx;
            if (e2 <= dx) e += dx, y0 += sy;
        }
    }

  private:
    static void Row(Pixel* __restrict d, const Pixel* __restrict i, const Pixel* __restrict m,
                    int n) {
        int c = 0;
        for (; c + 8 <= n; c += 8)
            for (int k = 0; k < 8; ++k) d[c + k] = ((d[c + k] ^ i[c + k]) & m[c + k]) ^ i[c + k];
        for (; c < n; ++c) d[c] = ((d[c] ^ i[c]) & m[c]) ^ i[c];
    }
    Surface& s_;
};

void BM_StepFloor(benchmark::State& state) {
    Setup& s = TheSetup();
    const ChartScene& scene = *s.scene;
    const RadixOptions options = scene.Options();
    const GlyphSheet& sheet = scene.Sheet();
    const int cell = sheet.CellSize;
    Surface wheelBase(kRadixSize, kRadixSize), wheel(kRadixSize, kRadixSize);
    Surface table(kPositionsWidth, kPositionsHeight);
    PlainPicture(wheelBase).CopyFrom(scene.WindowImage(), kRadixLeft);
    {
        Dc dc(wheelBase);
        const WheelGeometry g = MakeWheelGeometry(options, s.chart.Result);
        for (const double r : {g.R, g.R78, g.R75, g.R25})
            Arc(dc, Round32(g.cx - r), Round32(g.cy - r), Round32(g.cx + r), Round32(g.cy + r), 0,
                0, 0, 0);
    }
    Dc wheelDc(wheel), tableDc(table);
    FontSpec wheelFont = options.Font;
    wheelFont.Quality = NONANTIALIASED_QUALITY;
    const Font wheelText = CreateFontIndirectA(wheelFont);
    const Font tableText = CreateFontIndirectA(scene.PosFont());
    SelectObject(wheelDc, wheelText);
    SelectObject(tableDc, tableText);
    SetBkMode(wheelDc, TRANSPARENT);
    SetBkMode(tableDc, TRANSPARENT);
    const Pixel black = MakePixel(0, 0, 0);
    ChartDocument document = s.document;
    Chart chart;
    std::vector<AspectLine> aspects;
    for (auto _ : state) {
        const auto next = StepDateTime(document.Local, TimeUnit::Hour, 1);
        document.Local = next ? *next : s.document.Local;
        s.ephemerides->Compute(document, chart);
        const ChartResult& c = chart.Result;
        AspectLinesOf(chart, aspects);

        PlainPicture w(wheel);
        w.CopyFrom(wheelBase, 0);
        const WheelGeometry g = MakeWheelGeometry(options, c);
        for (int a = 1; a <= 360; a += 30)
            w.Line(g.P(g.R78, a + g.rot), g.P(g.R, a + g.rot), black);
        for (int a = 1; a <= 360; a += 10)
            w.Line(g.P(g.R75, a + g.rot), g.P(g.R78, a + g.rot), black);
        for (int sign = 0; sign < 12; ++sign) {
            const WheelPoint p = g.P(g.Rm, 30 * sign + 195 + g.rot);
            w.Glyph(sheet, sign, Round32(p.x - cell / 2.0), Round32(p.y - cell / 2.0));
        }
        const auto radii = BodyGlyphRadii(options, c, g, cell);
        for (int i = 1; i <= WheelSlotCount(options); ++i) {
            const double theta = c.Bodies[i].Longitude + 181 + g.rot;
            const double x = (g.cx - cell / 2.0) + radii[i] * std::cos(theta * DegToRad);
            const double y = (g.cy - cell / 2.0) + radii[i] * std::sin((theta - 180) * DegToRad);
            w.Glyph(sheet, i + 11, Round32(x), Round32(y));
            if (c.Bodies[i].MotionMark[0] != ' ')
                TextOutA(wheelDc, Round32(x - 5), Round32(y + cell / 3.0),
                         c.Bodies[i].MotionMark.View());
            w.Line(g.P(g.R75, theta), g.P(g.R75 - 6, theta), black);
        }
        for (int h = 1; h <= kHouseCount; ++h) {
            const double theta = c.Houses[h].OppositeLongitude + g.rot + 1;
            w.Line(g.P(g.R25, theta), g.P(g.R75, theta), black);
            const char number[3] = {static_cast<char>(h < 10 ? '0' + h : '1'),
                                    static_cast<char>('0' + h % 10), 0};
            const WheelPoint at = g.P(g.R25 + 7, theta + 10);
            TextOutA(wheelDc, Round32(at.x), Round32(at.y), number, h < 10 ? 1 : 2);
        }
        const double asc = c.Bodies[kAscendant].Longitude + g.rot + 1;
        w.Line(g.P(g.R75, asc), g.P(g.R75, asc - 180), black);
        const double mc = c.Bodies[kMC].Longitude + 181 + g.rot;
        w.Line(g.P(g.R75, mc), g.P(g.R75, mc - 180), black);
        for (const AspectLine& line : aspects)
            w.Line(g.P(g.R25, line.From + 181 + g.rot), g.P(g.R25, line.To + 181 + g.rot), black);

        PlainPicture t(table);
        t.CopyFrom(scene.WindowImage(), kPositionsLeft);
        for (int i = 1; i <= kBodyCount; ++i) {
            const BodyEntry& body = c.Bodies[i];
            const int y = 25 * (i - 1) + 2;
            if (body.MotionMark[0] != ' ') TextOutA(tableDc, 5, y + 5, body.MotionMark.View());
            t.Glyph(sheet, i + 11, 15, y);
            TextOutA(tableDc, 40, y + 5, body.PositionText.View());
            if (body.Sign >= 1 && body.Sign <= 12) t.Glyph(sheet, body.Sign - 1, 82, y);
        }
        benchmark::DoNotOptimize(wheel.Data());
        benchmark::DoNotOptimize(table.Data());
    }
}
BENCHMARK(BM_StepFloor)->Unit(benchmark::kMicrosecond);

// The same step with a named zone: universal time one hour on, shown in Europe/Paris (the
// offset looked up at each step), from 29 March 2026, across the change to summer time.
void BM_AnimationStepNamedZone(benchmark::State& state) {
    Setup& s = TheSetup();
    ChartDocument start = s.document;
    start.ZoneName = "Europe/Paris";
    if (!SetLocalTime(start, {2026, 3, 29, 0, 0}, Fold::First)) std::abort();
    ChartDocument document = start;
    Chart chart;
    for (auto _ : state) {
        if (!StepDocument(document, TimeUnit::Hour, 1)) document = start;
        s.ephemerides->Compute(document, chart);
        s.scene->Draw(chart, document.Options);
        benchmark::DoNotOptimize(s.scene->Radix().Data());
    }
}
BENCHMARK(BM_AnimationStepNamedZone)->Unit(benchmark::kMicrosecond);

// The same steps through the chart editor, as the window takes them: the document one hour
// on, its chart, both panels. Argument 0: the fixed offset of BM_AnimationStep; 1: the named
// zone of BM_AnimationStepNamedZone; 2: the fixed offset with the start's chart kept as the
// birth chart inside the wheel, the sky moving over it (the bi-wheel, with its contacts); 3: the
// same with the four points turned on, on both rings and in the contacts; 4: the single wheel
// with the four points (what the points cost without the birth chart).
void BM_EditorHourStep(benchmark::State& state) {
    Setup& s = TheSetup();
    ChartDocument start = s.document;
    if (state.range(0) >= 3) {
        start.Settings.Points = PointBit(ChartPoint::TrueNode) | PointBit(ChartPoint::MeanLilith) |
                                PointBit(ChartPoint::TrueLilith) | PointBit(ChartPoint::Chiron);
    }
    if (state.range(0) == 1) {
        start.ZoneName = "Europe/Paris";
        if (!SetLocalTime(start, {2026, 3, 29, 0, 0}, Fold::First)) std::abort();
    }
    ChartEditor editor(s.data, start);
    const bool birth = state.range(0) == 2 || state.range(0) == 3;
    if (birth && !editor.KeepAsBirthChart()) std::abort();
    for (auto _ : state) {
        if (!editor.Step(TimeUnit::Hour, 1)) {
            if (!editor.Open(start, {}, true)) std::abort();
        }
        const Chart* const rings[] = {&editor.OuterChart(), editor.BirthChartShown()};
        s.scene->Draw(std::span<const Chart* const>(rings, birth ? 2 : 1),
                      editor.Document().Options, editor.Contacts(false));
        benchmark::DoNotOptimize(s.scene->Radix().Data());
    }
    state.SetLabel(state.range(0) == 1
                       ? "Europe/Paris"
                       : (state.range(0) == 3   ? "fixed offset, birth chart inside, four points"
                          : state.range(0) == 4 ? "fixed offset, four points"
                          : birth               ? "fixed offset, birth chart inside"
                                                : "fixed offset"));
}
BENCHMARK(BM_EditorHourStep)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// The step's own part: the document one hour on, with and without a named zone.
void BM_StepDocument(benchmark::State& state) {
    ChartDocument document;
    if (state.range(0) == 1) {
        document.ZoneName = "Europe/Paris";
        if (!SetLocalTime(document, {2026, 3, 29, 0, 0}, Fold::First)) std::abort();
    }
    const ChartDocument start = document;
    for (auto _ : state) {
        if (!StepDocument(document, TimeUnit::Hour, 1)) document = start;
        benchmark::DoNotOptimize(document.Local);
    }
    state.SetLabel(state.range(0) == 1 ? "Europe/Paris" : "fixed offset");
}
BENCHMARK(BM_StepDocument)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// zodivex-chart --png, start to exit.
void BM_CompanionPngProcess(benchmark::State& state) {
    const std::string program = std::string(ZV_BIN_DIR) + "/zodivex-chart";
    const std::string out = std::string(ZV_BINARY_DIR) + "/bench-chart.png";
    std::string args[] = {program, "--png",  out, "--date",   "21/03/1990", "--time",
                          "12.00", "--zone", "1", "--houses", "--seed",     "1"};
    char* argv[std::size(args) + 1];
    for (std::size_t i = 0; i < std::size(args); ++i) argv[i] = args[i].data();
    argv[std::size(args)] = nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start zodivex-chart");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zodivex-chart failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_CompanionPngProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    zv::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double step = reporter.Nanoseconds("BM_AnimationStep") / 1000;
    const double floor = reporter.Nanoseconds("BM_StepFloor") / 1000;
    if (step > 0 && floor > 0) {
        std::printf("Held-hour step %.1f us, its floor %.1f us: %.2f times the floor\n", step,
                    floor, step / floor);
    }
    const double without = reporter.Nanoseconds("BM_EditorHourStep/0") / 1000;
    const double with = reporter.Nanoseconds("BM_EditorHourStep/2") / 1000;
    if (without > 0 && with > 0) {
        std::printf("Editor hour step with a birth chart %.1f us, without %.1f us: %.2f times\n",
                    with, without, with / without);
    }
    benchmark::Shutdown();
    return 0;
}
