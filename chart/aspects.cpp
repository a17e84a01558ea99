#include "chart/aspects.h"

#include <cmath>

#include "ephemeris/angles.h"

namespace zv {

AspectSet DefaultAspectSet(const AstroData& astro) {
    AspectSet set;
    for (int a = 1; a <= 6; ++a) {
        set.Kinds.push_back(AspectKind{astro.AspectLabels[a], astro.AspectAngleA[a],
                                       astro.AspectAngleB[a], 2, static_cast<std::int8_t>(a)});
    }
    return set;
}

double AspectOrb(const AspectSet& set, const AspectKind& kind, int i, int j) {
    if ((i == kMoon || j == kMoon) && set.MoonOrb > 0) return set.MoonOrb;
    if ((i == kSun || j == kSun) && set.SunOrb > 0) return set.SunOrb;
    return kind.Orb;
}

void FindAspects(const ChartResult& chart, const AspectSet& set, std::vector<AspectMatch>& out) {
    out.clear();
    const int kinds = static_cast<int>(set.Kinds.size());
    for (int i = 1; i <= kNode - 1; ++i) {
        for (int j = i + 1; j <= kNode; ++j) {
            const double d = Normalize360(chart.Bodies[j].Longitude - chart.Bodies[i].Longitude);
            for (const bool second : {false, true}) {
                for (int k = 0; k < kinds; ++k) {
                    const AspectKind& kind = set.Kinds[k];
                    const double angle = second ? kind.AngleB : kind.AngleA;
                    if (std::abs(RoundHalfEven(d - angle)) <= AspectOrb(set, kind, i, j)) {
                        out.push_back({static_cast<std::int8_t>(i), static_cast<std::int8_t>(j),
                                       static_cast<std::int8_t>(k)});
                    }
                }
            }
        }
    }
}

}  // namespace zv
