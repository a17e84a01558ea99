/*
 * Turns a chart and the drawing options into coordinates, angles and text, without touching a
 * pixel. MakeWheelGeometry comes first: its centre, radii and rotation feed the functions that
 * place houses, letters and glyphs. The single wheel can part close bodies by radius, in
 * BodyGlyphRadii; the bi-wheel keeps one radius per ring, and PlaceRing hands the glyphs' reaches
 * to SpreadAlongRing, which parts them by angle. The table stands apart: TableRowsOf sets its
 * rows, and HoverRow finds the body for HoverSentence.
 */
#include "render/wheel_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "ephemeris/angles.h"
#include "ephemeris/vocabulary.h"

namespace zv {

std::int32_t Round32(double v) {
    const double r = RoundHalfEven(v);
    // Written as a negated comparison so that NaN, which fails every ordering test, ends here too
    // instead of reaching the cast.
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
    // Screen y grows downwards, and sin(theta - 180) is -sin(theta): theta 90 gives cy - r, the
    // top of the circle.
    return {cx + r * std::cos(theta * DegToRad), cy + r * std::sin((theta - 180) * DegToRad)};
}

WheelGeometry MakeWheelGeometry(const RadixOptions& options, const ChartResult& chart) {
    WheelGeometry g;
    // With theta = L + 180 + rot the Ascendant comes to 540, a half turn, and so lies at the left;
    // the fixed zodiac puts longitude 0 at 360, on the right.
    g.rot = options.FixedZodiac ? 180 : 360 - chart.Bodies[kAscendant].Longitude;
    g.cx = options.Width / 2.0;
    g.cy = options.Height / 2.0;
    // The shorter side decides, less a margin of 5 pixels: 400 x 330 gives R 160, R75 120 and R25
    // 40.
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
        // With R75 120 and cells of 24 this is 100.8; one close earlier body makes it 79.6, two
        // make it 62.9.
        double r = g.R75 - 0.8 * cellSize;
        if (options.VariantRadii) {
            for (int m = 0; m < n; ++m) {
                const int j = bodies.Index[m];
                if (std::fabs(chart.Bodies[j].Longitude - chart.Bodies[i].Longitude) < 10) {
                    r *= 0.79;
                }
            }
        }
        // Must follow the loop, whose shrinking does not apply to these two.
        if (i == kAscendant || i == kMC) r = g.R75 + cellSize / 2.0;
        radii[i] = r;
    }
    return radii;
}

// Each radius is taken from the one before, so a larger cell pushes everything further in: cells
// of 24 at R75 120 give 103, 90, 73, 55 and 49.
BiWheelRadii MakeBiWheelRadii(const WheelGeometry& g, int cellSize) {
    const double half = cellSize / 2.0;
    BiWheelRadii r;
    r.OuterGlyphs = g.R75 - kRingTick - 1 - half;
    r.Divider = r.OuterGlyphs - half - 1;
    r.InnerGlyphs = r.Divider - kRingTick - 1 - half;
    // The numbers' text is about 8 pixels high and 9 wide: their centres 6 inside the glyphs.
    r.HouseNumbers = r.InnerGlyphs - half - 6;
    r.Aspects = r.HouseNumbers - 6;
    return r;
}

HouseRing SingleWheelHouses(const WheelGeometry& g) {
    return {g.R25, g.R75, g.R25 + 7, 10};
}

HouseRing BiWheelHouses(const BiWheelRadii& r) {
    // Across the birth chart's ring only, so that the moving glyphs stand clear of the lines;
    // the numbers half way round the house's first few degrees, so that each stands in it.
    return {r.Aspects, r.Divider, r.HouseNumbers, 6};
}

std::array<HouseMark, kHouseCount + 1> HouseMarksOf(const WheelGeometry& g, const HouseRing& ring,
                                                    const ChartResult& chart) {
    std::array<HouseMark, kHouseCount + 1> marks{};
    for (int h = 1; h <= kHouseCount; ++h) {
        const bool angle = h == 1 || h == 4 || h == 7 || h == 10;
        // With an opposite longitude of 20 and rot 180 the line lies at 201, and a NumberTurn of
        // 10 puts the number at 211.
        const double theta = chart.Houses[h].OppositeLongitude + g.rot + 1;
        marks[h] = {g.P(ring.LineFrom, theta), g.P(ring.LineTo, theta), angle ? 2 : 1,
                    g.P(ring.NumberRadius, theta + ring.NumberTurn)};
    }
    return marks;
}

std::array<AngleLetter, 4> AngleLettersOf(const WheelGeometry& g, const ChartResult& chart) {
    const auto o = [&chart](int k) { return chart.Houses[k].OppositeLongitude; };
    const double e = g.R78 + 7;
    const struct {
        char letter;
        double theta, dx, dy;
    } letters[] = {{'A', o(1) + g.rot, -2, -5},
                   {'M', o(4) + 180 + g.rot, -5, -5},
                   {'I', o(4) + g.rot, -2, -8},
                   {'D', o(1) + 180 + g.rot, -5, -8}};
    std::array<AngleLetter, 4> out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        const auto& l = letters[k];
        out[k] = {l.letter,
                  {(g.cx + l.dx) + e * std::cos(l.theta * DegToRad),
                   (g.cy + l.dy) + e * std::sin((l.theta - 180) * DegToRad)}};
    }
    return out;
}

// Sorts the glyphs by angle, cuts the ring at its widest gap and treats it as a line, merging
// clusters that overlap. If the two ends then collide across the cut, the cut moves past the first
// cluster and the layout starts over. The radius must not be 0, as the reaches are divided by it.
void SpreadAlongRing(std::span<const RingItem> items, double radius, std::vector<double>& out) {
    const std::size_t n = items.size();
    out.assign(n, 0);
    if (n == 0) return;
    // Reaches in degrees of the ring, shrunk where they would take more than the whole ring.
    std::vector<double> before(n), after(n);
    double total = 0;
    for (std::size_t k = 0; k < n; ++k) {
        before[k] = items[k].Before / radius * RadToDeg;
        after[k] = items[k].After / radius * RadToDeg;
        total += before[k] + after[k];
    }
    if (total > 360) {
        for (std::size_t k = 0; k < n; ++k) {
            // A total of 400 scales each reach by 0.9, so that together they just fill the turn.
            before[k] *= 360 / total;
            after[k] *= 360 / total;
        }
    }
    // Around the ring from the widest gap between the angles, so that a cluster rarely
    // wraps; where one does, its first glyphs are taken over to the end and it is laid out
    // again.
    std::vector<std::size_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = k;
    const auto theta = [&](std::size_t k) { return Normalize360(items[k].Theta); };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return theta(a) < theta(b); });
    std::size_t start = 0;
    double widest = -1;
    for (std::size_t k = 0; k < n; ++k) {
        // Angles 10, 20 and 200 have gaps 10, 180 and 170, so the ring runs 200, 10, 20.
        const double gap = Normalize360(theta(order[(k + 1) % n]) - theta(order[k]));
        if (n == 1 || gap > widest) {
            widest = gap;
            start = (k + 1) % n;
        }
    }
    std::vector<std::size_t> ring(n);
    std::vector<double> own(n);
    for (std::size_t k = 0; k < n; ++k) ring[k] = order[(start + k) % n];
    {
        // The reaches in the ring's order.
        std::vector<double> b(n), a(n);
        // From here before and after go by place in the ring, like own and at; only ring still
        // leads back to the items.
        for (std::size_t k = 0; k < n; ++k) {
            b[k] = before[ring[k]];
            a[k] = after[ring[k]];
        }
        before.swap(b);
        after.swap(a);
    }
    const double base = theta(ring[0]);
    // Unwrapped so that angles can be compared and averaged: 200, 10, 20 become 200, 370, 380.
    for (std::size_t k = 0; k < n; ++k) own[k] = base + Normalize360(theta(ring[k]) - base);

    std::vector<double> at(n);
    for (std::size_t round = 0; round <= n; ++round) {
        // Clusters of glyphs laid out side by side, each centred on its own angles; two that
        // then touch become one, until none do.
        std::vector<std::size_t> first = {0};
        for (std::size_t k = 1; k < n; ++k) first.push_back(k);
        // Sets cluster c side by side from offset 0, then shifts it by the mean of own minus
        // offset, which keeps its mean angle. Glyphs at 100 and 102 with reaches of 5 get offsets
        // 0 and 10 and shift 96, and end at 96 and 106.
        const auto layOut = [&](std::size_t c) {
            const std::size_t from = first[c];
            const std::size_t to = c + 1 < first.size() ? first[c + 1] : n;
            double offset = 0, sum = 0;
            for (std::size_t k = from; k < to; ++k) {
                if (k > from) offset += after[k - 1] + before[k];
                at[k] = offset;
                sum += own[k] - offset;
            }
            const double shift = sum / static_cast<double>(to - from);
            for (std::size_t k = from; k < to; ++k) at[k] += shift;
        };
        for (std::size_t c = 0; c < first.size(); ++c) layOut(c);
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t c = 0; c + 1 < first.size(); ++c) {
                const std::size_t last = first[c + 1] - 1, next = first[c + 1];
                // The tolerance keeps glyphs that just touch from being merged over a rounding
                // error.
                if (at[last] + after[last] + before[next] > at[next] + 1e-9) {
                    // Dropping the second start joins both clusters under c. The scan then begins
                    // again, since the new layout can reach back into the cluster before; each
                    // merge removes a start, so it ends.
                    first.erase(first.begin() + static_cast<std::ptrdiff_t>(c) + 1);
                    layOut(c);
                    merged = true;
                    break;
                }
            }
        }
        // Across the cut: the last glyph against the first, a turn on.
        if (n == 1 || at[n - 1] + after[n - 1] + before[0] <= at[0] + 360 + 1e-9) break;
        if (first.size() == 1) break;  // one cluster round the whole ring: as laid out
        // The size of the first cluster, as its start is 0. All four arrays turn by it together,
        // or reaches would be paired with the wrong angles.
        const std::size_t moved = first.size() > 1 ? first[1] : n;
        std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(moved), ring.end());
        std::rotate(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(moved), own.end());
        std::rotate(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(moved),
                    before.end());
        std::rotate(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(moved), after.end());
        for (std::size_t k = n - moved; k < n; ++k) own[k] += 360;
    }
    for (std::size_t k = 0; k < n; ++k) out[ring[k]] = Normalize360(at[k]);
}

RingPlacement PlaceRing(const ChartResult& chart, const WheelGeometry& g, double radius, int count,
                        int cellSize) {
    RingPlacement ring;
    ring.Radius = radius;
    for (int i = 1; i <= count; ++i) ring.Body[static_cast<std::size_t>(ring.Count++)] = i;
    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        if (HasBody(chart.Points, i)) ring.Body[static_cast<std::size_t>(ring.Count++)] = i;
    }
    std::array<RingItem, kLastPoint> items{};
    // Two neighbours in cells of 18 reach 9.5 each, so their centres stay 19 pixels apart; one
    // mark between them makes it 27.
    const double half = cellSize / 2.0 + 0.5;
    for (int n = 0; n < ring.Count; ++n) {
        const auto i = static_cast<std::size_t>(ring.Body[static_cast<std::size_t>(n)]);
        const BodyEntry& body = chart.Bodies[i];
        // Not brought into one turn, unlike Theta: longitude 350 with rot 180 gives 711, so the
        // two compare only modulo 360. HouseMarksOf adds the same extra degree to the cusps.
        ring.Own[i] = body.Longitude + 181 + g.rot;
        const bool mark = body.MotionMark[0] != ' ';
        items[static_cast<std::size_t>(n)] = {
            ring.Own[i], half + (IsTruePoint(static_cast<int>(i)) ? kRingMarkWidth : 0),
            half + (mark ? kRingMarkWidth : 0)};
    }
    std::vector<double> spread;
    SpreadAlongRing(std::span<const RingItem>(items.data(), static_cast<std::size_t>(ring.Count)),
                    radius, spread);
    for (int n = 0; n < ring.Count; ++n) {
        ring.Theta[static_cast<std::size_t>(ring.Body[static_cast<std::size_t>(n)])] =
            spread[static_cast<std::size_t>(n)];
    }
    return ring;
}

TableRows TableRowsOf(PointSet points) {
    TableRows rows;
    rows.Count = 0;
    for (int i = 1; i <= kLastPoint; ++i) {
        // Incremented first, so rows count from 1 and Body[0] stays 0.
        if (HasBody(points, i)) rows.Body[++rows.Count] = i;
    }
    if (rows.Count > kBodyCount) {
        rows.Pitch = 19;
        rows.CellSize = 18;
    }
    return rows;
}

// Returns a body index, not a row, or 0 off the table. With a pitch of 25, y 60 gives row 3 and y
// -10 still row 1, while y -25 gives no body.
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
        // A name of blanks alone has no first character, and substr would throw on npos.
        sign = first == std::string::npos ? std::string() : sign.substr(first, last - first + 1);
        sentence += " of " + sign;
    }
    sentence += " ";
    if (body.MotionMark[0] != ' ') {
        sentence += "and moves ";
        // Any mark other than R or a blank reads as direct.
        sentence += body.MotionMark[0] == 'R' ? "retrograde (backward) " : "direct (forward)";
    }
    return sentence;
}

}  // namespace zv
