// The vector pictures as a web browser and a print shop read them: the SVG rendered by librsvg
// looks like the raster picture of the same chart, at its own size and four times larger; the
// PDF is a page of A4 or Letter whose text poppler reads back as the caption and the tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>

#include "chart/chart.h"
#include "chart/chart_editor.h"
#include "chart/chart_setup.h"
#include "output/chart_scene.h"
#include "output/vector_picture.h"
#include "platform/png.h"
#include "render/glyph_sheet.h"
#include "render/wheel_layout.h"
#include "tests/support/chart_input.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

bool Near(Pixel p, Pixel q) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
        if (std::abs(d) > 85) return false;
    }
    return true;
}

// The backdrop's grey and its specks' dark grey and white.
bool Backdrop(Pixel p) {
    for (const int colour : {7, 8, 15}) {
        if (p == ToPixel(PaletteColor(colour))) return true;
    }
    return false;
}

// The share of the ink of a (its pixels other than the backdrop's) with no pixel of like colour
// (within a third of the scale in each channel) at most one pixel away in b: a line or glyph a
// pixel off, the edges' anti-aliasing and the backdrop's specks pass, a glyph, line or text in
// another place or colour does not.
double UnmatchedShare(const Surface& a, const Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 1;
    long unmatched = 0, ink = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (Backdrop(a.At(x, y))) continue;
            ++ink;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.Width() && v < b.Height() &&
                            Near(a.At(x, y), b.At(u, v));
                }
            unmatched += found ? 0 : 1;
        }
    }
    return ink ? static_cast<double>(unmatched) / static_cast<double>(ink) : 0;
}

// Both ways: what either picture has that the other lacks.
double DifferentShare(const Surface& a, const Surface& b) {
    return std::max(UnmatchedShare(a, b), UnmatchedShare(b, a));
}

class VectorPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadReferenceData(ZV_BIN_DIR, data_));
        ephemerides_ = std::make_unique<Ephemerides>(data_);
    }
    Chart ChartOf(const ChartDocument& document) const {
        Chart chart;
        ephemerides_->Compute(document, chart);
        return chart;
    }
    Surface Raster(const ChartDocument& document, const std::string& caption = {}) const {
        ChartScene scene(data_, 7);
        scene.Draw(ChartOf(document), document.Options);
        return scene.Compose(caption);
    }
    // The SVG of a document rendered by rsvg-convert at width pixels, shrunk back to 443 pixels
    // wide when larger; without its caption unless the setup asks for it.
    Surface Rendered(const ChartDocument& document, int width, VectorSetup setup = Bare()) {
        const std::string svg = folder_.Str() + "/picture.svg";
        const std::string png = folder_.Str() + "/picture.png";
        EXPECT_TRUE(WriteSvgPicture(svg, document, ChartOf(document), data_, setup));
        const auto r = testing::RunProcess(
            "/usr/bin/rsvg-convert",
            {"--width", std::to_string(width), "--background-color", "white", "-o", png, svg});
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        Result<Surface> read = ReadPng(png);
        EXPECT_TRUE(read) << (read ? "" : read.Reason());
        if (!read) return Surface();
        EXPECT_EQ(read->Width(), width);
        if (width == kChartPictureWidth) return *read;
        // Back to the raster's size, each pixel the mean of its block.
        const int f = width / kChartPictureWidth;
        Surface small(kChartPictureWidth, read->Height() / f);
        for (int y = 0; y < small.Height(); ++y) {
            for (int x = 0; x < kChartPictureWidth; ++x) {
                int sum[3] = {};
                for (int dy = 0; dy < f; ++dy)
                    for (int dx = 0; dx < f; ++dx) {
                        const Pixel p = read->At(x * f + dx, y * f + dy);
                        for (int c = 0; c < 3; ++c)
                            sum[c] += static_cast<int>((p >> (16 - 8 * c)) & 0xFF);
                    }
                small.Set(x, y, MakePixel(sum[0] / (f * f), sum[1] / (f * f), sum[2] / (f * f)));
            }
        }
        return small;
    }
    static VectorSetup Bare() {
        VectorSetup setup;
        setup.Caption = false;
        return setup;
    }
    std::string PdfText(const std::string& pdf) {
        const auto r = testing::RunProcess("/usr/bin/pdftotext", {"-layout", pdf, "-"});
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        return r.Out;
    }

    ReferenceData data_;
    std::unique_ptr<Ephemerides> ephemerides_;
    testing::TempFolder folder_;
};

// A chart with every point beyond the 13 rows, in a sidereal zodiac: the table's rows closer
// with smaller glyphs, the points' glyphs on the wheel, the true ones marked.
ChartDocument WithEveryPoint(ChartDocument document) {
    document.Settings.Points = PointBit(ChartPoint::TrueNode) | PointBit(ChartPoint::MeanLilith) |
                               PointBit(ChartPoint::TrueLilith) | PointBit(ChartPoint::Chiron);
    document.Settings.ZodiacKind = Zodiac::Lahiri;
    return document;
}

const struct {
    const char* Name;
    ChartDocument Document;
} kCharts[] = {
    {"1990 with houses",
     testing::DocumentAt(21, 3, 1990, 12, 0, 1, 2.4f, 51.05f, {true, true, true, false, true})},
    {"1955 Sydney, houses without the angles",
     testing::DocumentAt(24, 2, 1955, 19, 15, 10, 151.12f, -33.52f,
                         {false, true, true, false, true})},
    {"2024 Tokyo, fixed zodiac, one radius",
     testing::DocumentAt(1, 1, 2024, 0, 0, 9, 139.41f, 35.41f, {true, false, true, true, false})},
    {"1955 with every point, sidereal",
     WithEveryPoint(testing::DocumentAt(15, 7, 1955, 6, 15, 10, 2.4f, 51.05f))},
};

// Rendered at its own size and at four times it, the SVG is the raster picture but for the
// backdrop's specks and the edges; a picture of another chart is not.
TEST_F(VectorPicture, SvgLooksLikeTheRasterPictureAtAnySize) {
    for (const auto& c : kCharts) {
        SCOPED_TRACE(c.Name);
        const Surface raster = Raster(c.Document);
        const double same = DifferentShare(Rendered(c.Document, kChartPictureWidth), raster);
        const double larger = DifferentShare(Rendered(c.Document, 4 * kChartPictureWidth), raster);
        std::printf("%s: %.4f unmatched at 443 px, %.4f at 1772 px\n", c.Name, same, larger);
        // Measured: 7 % of the ink, in the text's and the glyphs' anti-aliased edges.
        EXPECT_LT(same, 0.1);
        EXPECT_LT(larger, 0.1);
        ChartDocument other = c.Document;
        other.Local.Month = other.Local.Month % 12 + 1;  // the Sun a sign on, the Moon elsewhere
        other.Local.Hour = (other.Local.Hour + 6) % 24;  // the angles a quarter on
        const double moved = DifferentShare(Rendered(other, kChartPictureWidth), raster);
        std::printf("%s: %.4f unmatched against another chart\n", c.Name, moved);
        EXPECT_GT(moved, 3 * same);
    }
}

// With its caption line, the SVG is the captioned raster picture, 443 x 348, the line cut
// short with an ellipsis where it is too long, as the raster's is.
TEST_F(VectorPicture, SvgHasTheRasterPicturesCaptionLine) {
    ChartDocument document = kCharts[0].Document;
    document.PlaceName = "Lille, Hauts-de-France, France";
    for (const std::string& name : {std::string("Equinox"), std::string(60, 'M')}) {
        SCOPED_TRACE(name);
        VectorSetup setup;
        setup.Title = name;
        const Surface raster = Raster(document, CaptionLine(document, name));
        ASSERT_EQ(raster.Height(), kWindowHeight + kCaptionHeight);
        const Surface same = Rendered(document, kChartPictureWidth, setup);
        ASSERT_EQ(same.Height(), raster.Height());
        const double share = DifferentShare(same, raster);
        std::printf("caption %zu long: %.4f unmatched\n", name.size(), share);
        EXPECT_LT(share, 0.1);
        // The line ends where the raster's ends (cut short with an ellipsis where it is long).
        const auto lastInk = [](const Surface& s) {
            int last = -1;
            for (int y = kWindowHeight; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    if ((s.At(x, y) & 0xFF) < 0x60) last = std::max(last, x);
            return last;
        };
        std::printf("caption ends at %d (raster %d)\n", lastInk(same), lastInk(raster));
        EXPECT_GT(lastInk(raster), 0);
        // The outlines' advances are not hinted to whole pixels: about 1 % longer (measured 5
        // pixels in 400).
        EXPECT_NEAR(lastInk(same), lastInk(raster), 8);
    }
}

// Lines, circles, the glyphs' outlines and text: nothing in it is a picture of pixels.
TEST_F(VectorPicture, SvgHoldsShapesNotPixels) {
    const ChartDocument& document = kCharts[0].Document;
    const std::string svg = SvgPicture(document, ChartOf(document), data_, Bare());
    EXPECT_NE(svg.find("width=\"443px\""), std::string::npos) << svg.substr(0, 300);
    EXPECT_NE(svg.find("height=\"330px\""), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    EXPECT_GT(svg.find("<path"), 0u);
}

TEST_F(VectorPicture, PdfIsAPageOfTheChosenPaperWithCaptionAndTables) {
    ChartDocument document = kCharts[0].Document;
    document.PlaceName = "Lille, Hauts-de-France, France";
    const Chart chart = ChartOf(document);
    const struct {
        PaperSize Paper;
        const char* Size;
    } papers[] = {{PaperSize::A4, "595.276 x 841.89 pts (A4)"},
                  {PaperSize::Letter, "612 x 792 pts (letter)"}};
    for (const auto& paper : papers) {
        SCOPED_TRACE(paper.Size);
        const std::string pdf = folder_.Str() + "/chart.pdf";
        VectorSetup setup;
        setup.Title = "Equinox";
        setup.Paper = paper.Paper;
        ASSERT_TRUE(WritePdfChart(pdf, document, chart, data_, setup));
        const auto info = testing::RunProcess("/usr/bin/pdfinfo", {pdf});
        ASSERT_EQ(info.ExitCode, 0) << info.Err;
        const auto field = [&info](const std::string& name, const std::string& value) {
            return std::regex_search(info.Out, std::regex("(^|\n)" + name + ": +" + value + "\n"));
        };
        EXPECT_TRUE(field("Pages", "1")) << info.Out;
        EXPECT_TRUE(field("Page size", std::regex_replace(paper.Size, std::regex("[().]"), "\\$&")))
            << info.Out;
        EXPECT_TRUE(field("Title", "Equinox")) << info.Out;

        const std::string text = PdfText(pdf);
        for (const char* shown :
             {"Equinox", "21/03/1990 12.00, zone +1:00",
              "Lille, Hauts-de-France, France, 51\u00B005\u2032 N, 2\u00B040\u2032 E",
              "Koch houses", "Positions", "Houses (Koch)", "Aspects"}) {
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        }
        // Each body with its position and sign, each cusp, each aspect found.
        for (int i = 1; i <= kBodyCount; ++i) {
            const BodyEntry& body = chart.Result.Bodies[i];
            std::string position = body.PositionText.Str();
            position.replace(position.find('\xB0'), 1, "\u00B0");
            EXPECT_NE(text.find(data_.Astro.BodyNames[i]), std::string::npos);
            EXPECT_NE(text.find(position), std::string::npos) << position;
        }
        EXPECT_FALSE(chart.Aspects.empty());
        for (const AspectMatch& m : chart.Aspects) {
            const std::string kind = chart.AspectKinds.Kinds[m.Kind].Name;
            EXPECT_NE(text.find(kind.substr(0, kind.find_last_not_of(' ') + 1)), std::string::npos);
        }
        const auto page = testing::RunProcess(
            "/usr/bin/pdftoppm", {"-r", "30", "-png", "-singlefile", pdf, folder_.Str() + "/page"});
        EXPECT_EQ(page.ExitCode, 0) << page.Err;
        EXPECT_TRUE(ReadPng(folder_.Str() + "/page.png"));
    }

    VectorSetup bare;
    bare.Caption = false;
    const std::string pdf = folder_.Str() + "/bare.pdf";
    ASSERT_TRUE(WritePdfChart(pdf, document, chart, data_, bare));
    const std::string text = PdfText(pdf);
    EXPECT_EQ(text.find("21/03/1990"), std::string::npos);
    EXPECT_NE(text.find("Positions"), std::string::npos);
}

// Pages drawn one after another in one process (the window saves many) each read back as
// drawn: the fonts of one drawing are not met, stale, by the next.
TEST_F(VectorPicture, PagesDrawnOneAfterAnotherKeepTheirText) {
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const ChartDocument& document = kCharts[round % 4].Document;
        const std::string pdf = folder_.Str() + "/page" + std::to_string(round) + ".pdf";
        VectorSetup setup;
        setup.Paper = round % 2 ? PaperSize::Letter : PaperSize::A4;
        ASSERT_TRUE(WritePdfChart(pdf, document, ChartOf(document), data_, setup));
        // Also an SVG between them, as a run with --svg and --pdf draws both.
        SvgPicture(document, ChartOf(document), data_, Bare());
        const std::string text = PdfText(pdf);
        char moment[64];
        std::snprintf(moment, sizeof moment, "%02d/%02d/%04d %02d.%02d, zone ", document.Local.Day,
                      document.Local.Month, document.Local.Year, document.Local.Hour,
                      document.Local.Minute);
        EXPECT_NE(text.find(moment), std::string::npos) << text;
        EXPECT_NE(text.find("Positions from the program's orbital-element model; "),
                  std::string::npos)
            << text;
    }
}

// With the points, the page lists them with the bodies, each aspect found once (an opposition
// matches both of its angles) with its orb as the report gives it, and names the zodiac; with
// every aspect at the widest orb, over pages, the longest names keep their columns apart.
TEST_F(VectorPicture, PdfListsThePointsEachAspectOnceAndTheZodiac) {
    ChartDocument every = kCharts[3].Document;
    AspectSet wide{{}, kWidestOrb, kWidestOrb};
    for (const Term<Aspect>& term : AspectTerms())
        wide.Kinds.push_back(KindOf(term.Value, kWidestOrb));
    every.Settings.Aspects = wide;
    for (const ChartDocument& document : {kCharts[3].Document, every}) {
        const Chart chart = ChartOf(document);
        SCOPED_TRACE(chart.AspectKinds.Kinds.size());
        const std::string pdf = folder_.Str() + "/points.pdf";
        ASSERT_TRUE(WritePdfChart(pdf, document, chart, data_));
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find("sidereal zodiac (Lahiri ayanamsa"), std::string::npos) << text;
        EXPECT_EQ(text.find("tropical"), std::string::npos) << text;
        for (int i = 1; i <= kLastPoint; ++i) {
            const BodyEntry& body = chart.Result.Bodies[i];
            std::string position = body.PositionText.Str();
            position.replace(position.find('\xB0'), 1, "\u00B0");
            EXPECT_TRUE(std::regex_search(
                text, std::regex("(^|\n)" + BodyLabel(data_.Astro, i) + " +" + position + " ")))
                << BodyLabel(data_.Astro, i) << " " << position << "\n"
                << text;
        }
        const std::vector<AspectMatch> aspects = DistinctAspects(chart);
        ASSERT_LT(aspects.size(), chart.Aspects.size()) << "no opposition: nothing twice to show";
        bool withPoint = false;
        for (const AspectMatch& m : aspects) {
            withPoint = withPoint || m.j >= kFirstPoint;
            const std::string kind = chart.AspectKinds.Kinds[m.Kind].Name;
            char orb[32];
            std::snprintf(orb, sizeof orb, "%.2f", AspectOrbOf(chart.Result, chart.AspectKinds, m));
            const std::regex row(BodyLabel(data_.Astro, m.i) + " +" +
                                 kind.substr(0, kind.find_last_not_of(' ') + 1) + " +" +
                                 BodyLabel(data_.Astro, m.j) + " +" + orb);
            const auto found = std::distance(std::sregex_iterator(text.begin(), text.end(), row),
                                             std::sregex_iterator());
            EXPECT_EQ(found, 1) << BodyLabel(data_.Astro, m.i) << " " << kind << " "
                                << BodyLabel(data_.Astro, m.j) << "\n"
                                << text;
        }
        EXPECT_TRUE(withPoint) << "the fixture should hold an aspect to a point";
    }
}

// With a birth chart inside, the SVG is the raster bi-wheel as the SVG of one chart is the
// raster wheel, and the PDF names the birth chart and lists the contacts.
TEST_F(VectorPicture, ABirthChartInsideIsTheBiWheel) {
    ChartEditor editor(data_, kCharts[0].Document);
    ChartDocument birth = kCharts[1].Document;
    ASSERT_TRUE(editor.OpenBirthChart(birth, "Sydney"));
    ChartScene scene(data_, 7);
    const Chart* const rings[] = {&editor.OuterChart(), editor.BirthChartShown()};
    scene.Draw(rings, editor.Document().Options, editor.Contacts(false));
    const Surface raster = scene.Compose();
    const std::string svg = folder_.Str() + "/bi.svg";
    const std::string png = folder_.Str() + "/bi.png";
    ASSERT_TRUE(WriteSvgPicture(svg, editor.Document(), editor.OuterChart(), data_,
                                WithBirthChart(Bare(), editor)));
    const auto r = testing::RunProcess("/usr/bin/rsvg-convert",
                                       {"--width", std::to_string(kChartPictureWidth),
                                        "--background-color", "white", "-o", png, svg});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const Result<Surface> rendered = ReadPng(png);
    ASSERT_TRUE(rendered);
    const double same = DifferentShare(*rendered, raster);
    const double single = DifferentShare(Rendered(kCharts[0].Document, kChartPictureWidth), raster);
    std::printf("bi-wheel: %.4f unmatched against its raster, %.4f for the single wheel\n", same,
                single);
    EXPECT_LT(same, 0.1);
    EXPECT_GT(single, 2 * same);

    const std::string pdf = folder_.Str() + "/bi.pdf";
    ASSERT_TRUE(WritePdfChart(pdf, editor.Document(), editor.OuterChart(), data_,
                              WithBirthChart({}, editor)));
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Inside: the birth chart Sydney, 24/02/1955 19:15, +10:00; outside: "
                        "transits"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Contacts (a applying, s separating)"), std::string::npos);
    EXPECT_NE(text.find("Houses of the birth chart (Koch)"), std::string::npos);
    ASSERT_FALSE(editor.Contacts().empty());
}

// The top-left pixels at which a picture holds the glyph of a cell of the sheet: each pixel of
// its mask as the sheet's symbol has it.
std::vector<Point> GlyphsIn(const Surface& picture, const GlyphSheet& sheet, int cell) {
    const Point origin = CellOrigin(cell, sheet.CellSize);
    std::vector<Point> ink;
    std::vector<Pixel> colour;
    for (int v = 0; v < sheet.CellSize; ++v)
        for (int u = 0; u < sheet.CellSize; ++u) {
            if ((sheet.Masks.At(origin.x + u, origin.y + v) & 0xFFFFFF) != 0) continue;
            ink.push_back({u, v});
            colour.push_back(sheet.Symbols.At(origin.x + u, origin.y + v));
        }
    std::vector<Point> found;
    if (ink.empty()) return found;
    for (int y = 0; y + sheet.CellSize <= picture.Height(); ++y)
        for (int x = 0; x + sheet.CellSize <= picture.Width(); ++x) {
            bool all = true;
            for (std::size_t k = 0; k < ink.size() && all; ++k)
                all = picture.At(x + ink[k].x, y + ink[k].y) == colour[k];
            if (all) found.push_back({x, y});
        }
    return found;
}

// The small t of the true points, as the table draws it: how many times a ring of the picture
// holds its black pixels, with its foot turned right, and no other black pixel of its box.
int TrueMarksIn(const Surface& picture, double cx, double cy, double from, double to) {
    Surface mark(5, 7);
    mark.Fill(MakePixel(255, 255, 255));
    {
        Dc dc(mark);
        DrawTrueMark(dc, 0, 0);
    }
    int found = 0;
    for (int y = 0; y + 7 <= picture.Height(); ++y)
        for (int x = 0; x + 5 <= picture.Width(); ++x) {
            const double r = std::hypot(x + 2.5 - cx, y + 3.5 - cy);
            if (r < from || r > to) continue;
            bool all = true;
            for (int v = 0; v < 7 && all; ++v)
                for (int u = 0; u < 5 && all; ++u)
                    all = ((mark.At(u, v) & 0xFFFFFF) == 0) ==
                          ((picture.At(x + u, y + v) & 0xFFFFFF) == 0);
            found += all ? 1 : 0;
        }
    return found;
}

// With the true node and Chiron turned on, each ring of the bi-wheel draws them: Chiron's glyph
// once on each ring, the node's twice (the mean node and the true one), a t beside one of them;
// the SVG draws what the raster draws. Without them, neither is there.
TEST_F(VectorPicture, TheBiWheelDrawsThePointsOnBothRings) {
    GlyphSheet sheet;
    SetupGlyphSheet(sheet, data_.Glyphs, kRingCellSize);
    const double cx = kRadixLeft - kPositionsLeft + kRadixSize / 2.0, cy = kRadixSize / 2.0;
    for (const bool points : {true, false}) {
        SCOPED_TRACE(points ? "with the points" : "without them");
        ChartDocument outer = kCharts[0].Document;
        outer.Settings.Points =
            points ? PointBit(ChartPoint::TrueNode) | PointBit(ChartPoint::Chiron) : 0;
        ChartEditor editor(data_, outer);
        ASSERT_TRUE(editor.OpenBirthChart(kCharts[1].Document, "Sydney"));
        ChartScene scene(data_, 7);
        const Chart* const rings[] = {&editor.OuterChart(), editor.BirthChartShown()};
        scene.Draw(rings, editor.Document().Options, editor.Contacts(false));
        const Surface raster = scene.Compose();
        const WheelGeometry g = MakeWheelGeometry(RadixOptionsOf(outer.Options), {});
        const BiWheelRadii r = MakeBiWheelRadii(g, kRingCellSize);
        // How many of a cell's glyphs have their centres on a ring.
        const auto onRing = [&](int cell, double radius) {
            int count = 0;
            for (const Point& p : GlyphsIn(raster, sheet, cell)) {
                const double half = kRingCellSize / 2.0;
                count += std::fabs(std::hypot(p.x + half - cx, p.y + half - cy) - radius) < 1.5;
            }
            return count;
        };
        for (const double radius : {r.OuterGlyphs, r.InnerGlyphs}) {
            SCOPED_TRACE(radius);
            EXPECT_EQ(onRing(GlyphCellOf(BodyOfPoint(ChartPoint::Chiron)), radius), points ? 1 : 0);
            EXPECT_EQ(onRing(GlyphCellOf(kNode), radius), points ? 2 : 1);
            EXPECT_EQ(TrueMarksIn(raster, cx, cy, radius - 6, radius + 6), points ? 1 : 0);
        }
        const std::string svg = folder_.Str() + "/bi.svg";
        const std::string png = folder_.Str() + "/bi.png";
        ASSERT_TRUE(WriteSvgPicture(svg, editor.Document(), editor.OuterChart(), data_,
                                    WithBirthChart(Bare(), editor)));
        const auto run = testing::RunProcess("/usr/bin/rsvg-convert",
                                             {"--width", std::to_string(kChartPictureWidth),
                                              "--background-color", "white", "-o", png, svg});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const Result<Surface> rendered = ReadPng(png);
        ASSERT_TRUE(rendered);
        const double same = DifferentShare(*rendered, raster);
        std::printf("bi-wheel %s points: %.4f unmatched against its raster\n",
                    points ? "with" : "without", same);
        EXPECT_LT(same, 0.1);
    }
}

TEST(PictureFormat, ByExtension) {
    EXPECT_EQ(PictureFormatOf("a/b.SVG"), PictureFormat::Svg);
    EXPECT_EQ(PictureFormatOf("b.pdf"), PictureFormat::Pdf);
    EXPECT_EQ(PictureFormatOf("b.png"), PictureFormat::Png);
    EXPECT_EQ(PictureFormatOf("b.svg/c"), std::nullopt);
    EXPECT_EQ(PictureFormatOf("b.jpeg"), std::nullopt);
}

}  // namespace
}  // namespace zv
