#pragma once
// The wheel's geometry and the decisions of its layers that need no pixels: where a
// body's glyph goes and the hover text of the table.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "data/astro.h"
#include "ephemeris/chart.h"
#include "render/panels.h"

namespace zv {

struct WheelPoint {
    double x, y;
};

// Centre, ring radii and zodiac rotation of one drawing; angles in degrees, 0 at
// 3 o'clock, growing counter-clockwise on the screen.
struct WheelGeometry {
    double cx = 0, cy = 0;
    double R = 0;    // outer ring
    double R78 = 0;  // inner edge of the zodiac band
    double R75 = 0;  // inner edge of the degree-tick band, outer end of the house lines
    double R25 = 0;  // inner circle, whose chords are the aspect lines
    double Rm = 0;   // middle of the zodiac band: centre line of the sign glyphs
    double rot = 0;  // a longitude L lies at theta = L + 180 + rot

    WheelPoint P(double r, double theta) const;
};

WheelGeometry MakeWheelGeometry(const RadixOptions& options, const ChartResult& chart);

// How many body slots the wheel draws: 13 with the Ascendant and MC, else 11; then the
// chart's points.
int WheelSlotCount(const RadixOptions& options);

// The bodies the wheel draws, in its order: 1 to WheelSlotCount, then the chart's points.
struct WheelBodies {
    std::array<int, kLastPoint> Index{};
    int Count = 0;
};
WheelBodies WheelBodiesOf(const RadixOptions& options, const ChartResult& chart);

// The glyph cell of a body or point (the sheet's cells, render/glyph_sheet.h): the points take
// the node's glyph (the true node), Lilith's (both Liliths) and Chiron's.
int GlyphCellOf(int body);

// The radius of each drawn body's glyph centre (by body index). With variant radii a body
// moves inwards by 0.79 for every body drawn before it less than 10 degrees away (plain
// difference of the longitudes, no wrap at 0); the Ascendant and MC sit just outside the
// R75 circle.
std::array<double, kLastPoint + 1> BodyGlyphRadii(const RadixOptions& options,
                                                  const ChartResult& chart, const WheelGeometry& g,
                                                  int cellSize);

// The positions table's rows: the 13 bodies 25 pixels apart in cells of 24, or, when the
// chart has points, the bodies and the points 19 pixels apart in cells of 18 (17 rows take
// 323 of the table's 330 pixels).
struct TableRows {
    std::array<int, kLastPoint + 1> Body{};  // the body of row 1..Count
    int Count = kBodyCount;
    int Pitch = 25;     // pixels from a row to the next
    int CellSize = 24;  // of the glyphs drawn in it
};
TableRows TableRowsOf(PointSet points);

// ---- The bi-wheel: a birth chart's ring of bodies inside the moving chart's
//
// The zodiac band and the degree ticks are the single wheel's (R to R75). Below them lie two
// rings of body glyphs from a sheet of kRingCellSize cells (18 pixels: at 24 two rings of
// glyphs leave the inner one room for fewer than a dozen glyphs around), each glyph taken as a
// disc of the cell's width, with a pixel of air to every ring it sits between:
//
//   R75 (120 at 330 x 330)  a tick of kRingTick pixels at each body's own longitude, inwards
//   OuterGlyphs (106)       the moving chart's glyphs; Divider (96) the circle between the rings
//   InnerGlyphs (82)        the birth chart's glyphs, under the Divider's ticks
//   HouseNumbers (67)       the birth chart's house numbers, clear of the inner glyphs
//   Aspects (61)            the circle whose chords are the contact lines
//
// Along each ring no two glyphs come nearer than a cell and a pixel (SpreadAlongRing): close
// bodies are spread apart along the ring, each as near its own longitude as the others let
// it, and a short leader runs from its tick to a glyph moved more than half a degree. A body's
// motion mark (R or D) stands beside its glyph, after it along the ring, and takes room there.

inline constexpr int kRingCellSize = 18;
inline constexpr int kRingTick = 4;
// The room a motion mark takes beside its glyph, pixels: the letter's 5 and 3 of air to the
// next glyph, so that it stands nearer its own (half a pixel away) than any other.
inline constexpr int kRingMarkWidth = 8;

struct BiWheelRadii {
    double OuterGlyphs = 0;
    double Divider = 0;
    double InnerGlyphs = 0;
    double HouseNumbers = 0;
    double Aspects = 0;
};
BiWheelRadii MakeBiWheelRadii(const WheelGeometry& g, int cellSize);

// Where a chart's houses are drawn: the cusp lines from LineFrom to LineTo (the angles' twice
// as wide), each house's number centred at NumberRadius, NumberTurn degrees into the house.
struct HouseRing {
    double LineFrom = 0, LineTo = 0, NumberRadius = 0, NumberTurn = 0;
};
HouseRing SingleWheelHouses(const WheelGeometry& g);
HouseRing BiWheelHouses(const BiWheelRadii& r);

struct HouseMark {
    WheelPoint From, To;  // the cusp line
    int Width = 1;        // pixels
    WheelPoint Number;    // the centre of the house's number
};
std::array<HouseMark, kHouseCount + 1> HouseMarksOf(const WheelGeometry& g, const HouseRing& ring,
                                                    const ChartResult& chart);  // [1..12]

// The letters A, M, I and D drawn at the four angles when their axes are not, each at the
// top left corner of its text.
struct AngleLetter {
    char Letter;
    WheelPoint At;
};
std::array<AngleLetter, 4> AngleLettersOf(const WheelGeometry& g, const ChartResult& chart);

// One glyph of a ring: the angle it stands for (theta, degrees) and how far it reaches along
// the ring before and after that angle, pixels.
struct RingItem {
    double Theta = 0;
    double Before = 0;
    double After = 0;
};

// The angles (theta, degrees, [0, 360)) at which the glyphs of a ring of that radius go, in
// the items' order: consecutive glyphs around the ring at least their reaches apart (the arc
// between them), each cluster of glyphs that had to move centred on its own angles. When the
// reaches of all of them take more than the whole ring, they are shrunk in proportion.
void SpreadAlongRing(std::span<const RingItem> items, double radius, std::vector<double>& out);

// Where the glyphs of one ring go: the slots 1 to count (11, or 13 with the angles) of chart,
// then the chart's points, each at Theta (its glyph's centre at radius Radius) for a body whose
// own angle is Own (both by body index). A true point's small t stands beside its glyph before
// it along the ring (the motion mark goes after) and takes kRingMarkWidth there too.
struct RingPlacement {
    double Radius = 0;
    int Count = 0;                               // the glyphs drawn
    std::array<int, kLastPoint> Body{};          // the body of each, in the wheel's order
    std::array<double, kLastPoint + 1> Own{};    // theta of the body's longitude
    std::array<double, kLastPoint + 1> Theta{};  // theta of its glyph
};
RingPlacement PlaceRing(const ChartResult& chart, const WheelGeometry& g, double radius, int count,
                        int cellSize);

// Nearest integer, halves to even, as the 16- and 32-bit coordinates of the drawing calls.
std::int32_t Round32(double v);
std::int16_t Round16(double v);

}  // namespace zv
