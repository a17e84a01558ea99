#include "render/wheel_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ephemeris/angles.h"
#include "ephemeris/vocabulary.h"

namespace zv {

std::int32_t Round32(double v) {
    const double r = RoundHalfEven(v);
    if (!(r > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (!(r < std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

std::int16_t Round16(double v) {
    const double r = RoundHalfEven(v);
    if (!(r > std::numeric_limits<std::int16_t>::min()))
        return std::numeric_limits<std::int16_t>::min();
    if (!(r < std::numeric_limits<std::int16_t>::max()))
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(r);
}

WheelPoint WheelGeometry::P(double r, double theta) const {
    return {cx + r * std::cos(theta * DegToRad), cy + r * std::sin((theta - 180) * DegToRad)};
}

WheelGeometry MakeWheelGeometry(const RadixOptions& options, const ChartResult& chart) {
    WheelGeometry g;
    g.rot = options.FixedZodiac ? 180 : 360 - chart.Bodies[kAscendant].Longitude;
    g.cx = options.Width / 2.0;
    g.cy = options.Height / 2.0;
    g.R = std::min(g.cx, g.cy) - 5;
    g.R78 = 0.78 * g.R;
    g.R75 = 0.75 * g.R;
    g.R25 = 0.25 * g.R;
    g.Rm = (g.R - g.R78) / 2 + g.R78;
    return g;
}

int WheelSlotCount(const RadixOptions& options) {
    return options.ShowAscMc ? 13 : 11;
}

WheelBodies WheelBodiesOf(const RadixOptions& options, const ChartResult& chart) {
    WheelBodies bodies;
    for (int i = 1; i <= WheelSlotCount(options); ++i) bodies.Index[bodies.Count++] = i;
    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        if (HasBody(chart.Points, i)) bodies.Index[bodies.Count++] = i;
    }
    return bodies;
}

int GlyphCellOf(int body) {
    if (body <= kBodyCount) return body + 11;
    switch (PointOfBody(body)) {
        case ChartPoint::TrueNode:
            return kNode + 11;
        case ChartPoint::MeanLilith:
        case ChartPoint::TrueLilith:
            return 27;  // glyph entry 15 of symbols.dat
        case ChartPoint::Chiron:
            break;
    }
    return 26;  // glyph entry 14
}

std::array<double, kLastPoint + 1> BodyGlyphRadii(const RadixOptions& options,
                                                  const ChartResult& chart, const WheelGeometry& g,
                                                  int cellSize) {
    std::array<double, kLastPoint + 1> radii{};
    const WheelBodies bodies = WheelBodiesOf(options, chart);
    for (int n = 0; n < bodies.Count; ++n) {
        const int i = bodies.Index[n];
        double r = g.R75 - 0.8 * cellSize;
        if (options.VariantRadii) {
            for (int m = 0; m < n; ++m) {
                const int j = bodies.Index[m];
                if (std::fabs(chart.Bodies[j].Longitude - chart.Bodies[i].Longitude) < 10) {
                    r *= 0.79;
                }
            }
        }
        if (i == kAscendant || i == kMC) r = g.R75 + cellSize / 2.0;
        radii[i] = r;
    }
    return radii;
}

TableRows TableRowsOf(PointSet points) {
    TableRows rows;
    rows.Count = 0;
    for (int i = 1; i <= kLastPoint; ++i) {
        if (HasBody(points, i)) rows.Body[++rows.Count] = i;
    }
    if (rows.Count > kBodyCount) {
        rows.Pitch = 19;
        rows.CellSize = 18;
    }
    return rows;
}

int HoverRow(double y, PointSet points) {
    const TableRows rows = TableRowsOf(points);
    const std::int32_t rounded = Round32(y);
    const int row = rounded / rows.Pitch + 1;  // the quotient truncated toward zero
    return row >= 1 && row <= rows.Count ? rows.Body[row] : 0;
}

std::string HoverSentence(const ChartResult& chart, const AstroData& astro, int row) {
    if (!HasBody(chart.Points, row)) return {};
    const BodyEntry& body = chart.Bodies[row];
    const std::string name =
        row > kBodyCount ? std::string(PointLabel(PointOfBody(row))) : astro.BodyNames[row];
    std::string sentence = " " + name + " is on degree " + body.PositionText.Str();
    if (body.Sign >= 1 && body.Sign <= 12) {
        std::string sign = astro.Signs[body.Sign].Name.Str();
        const std::size_t first = sign.find_first_not_of(' ');
        const std::size_t last = sign.find_last_not_of(' ');
        sign = first == std::string::npos ? std::string() : sign.substr(first, last - first + 1);
        sentence += " of " + sign;
    }
    sentence += " ";
    if (body.MotionMark[0] != ' ') {
        sentence += "and moves ";
        sentence += body.MotionMark[0] == 'R' ? "retrograde (backward) " : "direct (forward)";
    }
    return sentence;
}

}  // namespace zv
