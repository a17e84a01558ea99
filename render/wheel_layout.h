#pragma once
// The wheel's geometry and the decisions of its layers that need no pixels: where a
// body's glyph goes and the hover text of the table.

#include <array>
#include <cstdint>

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

// Nearest integer, halves to even, as the 16- and 32-bit coordinates of the drawing calls.
std::int32_t Round32(double v);
std::int16_t Round16(double v);

}  // namespace zv
