// The one-pixel line of the raster layer (included by raster_internal.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zv {
namespace line_detail {

// Beyond this, coordinates are first cut to a box this large: far outside any surface, and
// small enough that the stepping below cannot overflow.
constexpr long long kReach = 1LL << 28;

inline bool CutToReach(double& ax, double& ay, double& bx, double& by) {
    // Liang-Barsky against the square of +-kReach.
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax + kReach, kReach - ax, ay + kReach, kReach - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double nax = ax + t0 * dx, nay = ay + t0 * dy;
    bx = ax + t1 * dx;
    by = ay + t1 * dy;
    ax = nax;
    ay = nay;
    return true;
}

}  // namespace line_detail

template <class Plot>
void LinePixels(Point a, Point b, bool includeEnd, const Box& clip, Plot&& plot) {
    using line_detail::kReach;
    long long ax = a.x, ay = a.y, bx = b.x, by = b.y;
    if (std::llabs(ax) > kReach || std::llabs(ay) > kReach || std::llabs(bx) > kReach ||
        std::llabs(by) > kReach) {
        double fax = ax, fay = ay, fbx = bx, fby = by;
        if (!line_detail::CutToReach(fax, fay, fbx, fby)) return;
        ax = std::llround(fax);
        ay = std::llround(fay);
        bx = std::llround(fbx);
        by = std::llround(fby);
        includeEnd = true;  // the end lies far outside anyway
    }
    const long long dx = bx - ax, dy = by - ay;
    if (dx == 0 && dy == 0) {
        if (includeEnd && ax >= clip.Left && ax < clip.Right && ay >= clip.Top && ay < clip.Bottom)
            plot(ax, ay);
        return;
    }
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Step along the major axis upwards from whichever end lies lower on it, so that both
    // directions give the same pixels.
    long long major0 = xMajor ? ax : ay, minor0 = xMajor ? ay : ax;
    long long dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    long long excluded;
    const long long n = std::llabs(dMajor);
    if (dMajor < 0) {
        major0 = xMajor ? bx : by;
        minor0 = xMajor ? by : bx;
        dMinor = -dMinor;
        excluded = 0;  // b is where the stepping starts
    } else {
        excluded = n;
    }
    if (includeEnd) excluded = -1;
    const long long minorStep = dMinor < 0 ? -1 : 1;
    const long long am = std::llabs(dMinor);

    const long long majorLow = xMajor ? clip.Left : clip.Top;
    const long long majorHigh = xMajor ? clip.Right : clip.Bottom;
    const long long minorLow = xMajor ? clip.Top : clip.Left;
    const long long minorHigh = xMajor ? clip.Bottom : clip.Right;
    long long first = std::max(0LL, majorLow - major0);
    long long last = std::min(n, majorHigh - 1 - major0);

    // The minor offset at step i is floor((2 i am + n) / 2n): i am / n rounded, halves away
    // from the start. It never falls, so the steps whose pixel lies inside the clip along the
    // minor axis are one run too.
    const long long offsetLow = minorStep > 0 ? minorLow - minor0 : minor0 - (minorHigh - 1);
    const long long offsetHigh = minorStep > 0 ? minorHigh - 1 - minor0 : minor0 - minorLow;
    const long long twoN = 2 * n;
    const auto ceilDiv = [](long long num, long long den) {  // den > 0
        return num >= 0 ? (num + den - 1) / den : -((-num) / den);
    };
    if (am == 0) {
        if (offsetLow > 0 || offsetHigh < 0) return;
    } else {
        if (offsetLow > 0) first = std::max(first, ceilDiv(twoN * offsetLow - n, 2 * am));
        last = std::min(last, ceilDiv(twoN * (offsetHigh + 1) - n, 2 * am) - 1);
    }
    if (first > last) return;

    const long long numerator = 2 * first * am + n;
    long long offset = numerator / twoN;
    long long error = numerator % twoN;
    for (long long i = first; i <= last; ++i) {
        if (i != excluded) {
            const long long minor = minor0 + minorStep * offset;
            if (xMajor)
                plot(major0 + i, minor);
            else
                plot(minor, major0 + i);
        }
        error += 2 * am;
        if (error >= twoN) {
            error -= twoN;
            ++offset;
        }
    }
}

}  // namespace zv
