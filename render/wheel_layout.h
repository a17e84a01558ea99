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

// How many body slots the wheel draws: 13 with the Ascendant and MC, else 11.
int WheelSlotCount(const RadixOptions& options);

// The radius of each slot's glyph centre (index 1..13). With variant radii a slot moves
// inwards by 0.79 for every earlier slot less than 10 degrees away (plain difference of
// the longitudes, no wrap at 0); the Ascendant and MC sit just outside the R75 circle.
std::array<double, kBodyCount + 1> BodyGlyphRadii(const RadixOptions& options,
                                                  const ChartResult& chart, const WheelGeometry& g,
                                                  int cellSize);

// Nearest integer, halves to even, as the 16- and 32-bit coordinates of the drawing calls.
std::int32_t Round32(double v);
std::int16_t Round16(double v);

}  // namespace zv
