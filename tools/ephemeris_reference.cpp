// Prints geocentric longitudes over a span of years as CSV, either from the Swiss
// Ephemeris (the reference that the element table is fitted to) or from our own
// chart computation with an astro.dat (to check the fitting script's model of it).
//
//   ephemeris_reference swe [--from YEAR] [--to YEAR] [--step MINUTES]
//   ephemeris_reference model FOLDER [--from YEAR] [--to YEAR] [--step MINUTES]
//
// The moments run from January 1 of --from, 0h UT, to the end of --to, every --step
// minutes (default 1900, 2100, 1579: about 1.1 days, so that the samples do not keep
// one time of day). Columns: minutes and days since 1950 January 1, 0h UT, then per
// body (Sun, Moon, the eight planets, the mean node) its longitude and latitude in
// degrees; swe adds the distance in AU and the speed in longitude in degrees per day,
// and at the end the Sun's geometric longitude from the mean equinox of date; model
// adds the motion mark (0 blank, 1 "R", 2 "D").

#include <swephexp.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "data/astro.h"
#include "ephemeris/angles.h"
#include "ephemeris/chart.h"

namespace {

using zv::kJulianDay1950;  // 1950 January 1, 0h UT
const char* const kBodies[] = {"Sun",    "Moon",   "Mercury", "Venus", "Mars", "Jupiter",
                               "Saturn", "Uranus", "Neptune", "Pluto", "Node"};
// Swiss Ephemeris body numbers and our chart's body indices, in the order above.
const int kSweBodies[] = {SE_SUN,    SE_MOON,   SE_MERCURY, SE_VENUS, SE_MARS,     SE_JUPITER,
                          SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_MEAN_NODE};
const int kChartBodies[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Days from 1950 January 1 (1970-01-01 is day 7305) to the first day of a year.
long DaysTo(long year) {
    return static_cast<long>(*zv::DaysFromCivil({static_cast<int>(year), 1, 1})) + 7305;
}

bool ParseLong(const char* text, long& out) {
    const char* end = text + std::strlen(text);
    const auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

int Usage() {
    std::fputs(
        "usage: ephemeris_reference swe [--from YEAR] [--to YEAR] [--step MINUTES]\n"
        "       ephemeris_reference model FOLDER [--from YEAR] [--to YEAR] [--step MINUTES]\n",
        stderr);
    return 2;
}

void PrintHeader(bool swe) {
    std::printf("minutes,days");
    for (const char* name : kBodies) {
        if (swe) {
            std::printf(",%s_lon,%s_lat,%s_dist,%s_speed", name, name, name, name);
        } else {
            std::printf(",%s_lon,%s_lat,%s_mark", name, name, name);
        }
    }
    if (swe) std::printf(",Sun_mean_lon");
    std::printf("\n");
}

bool PrintSwe(long minutes) {
    const double days = minutes / 1440.0;
    std::printf("%ld,%.12f", minutes, days);
    for (int ipl : kSweBodies) {
        double x[6];
        char error[256] = "";
        if (swe_calc_ut(kJulianDay1950 + days, ipl, SEFLG_MOSEPH | SEFLG_SPEED, x, error) < 0) {
            std::fprintf(stderr, "error: Swiss Ephemeris body %d at day %.6f: %s\n", ipl, days,
                         error);
            return false;
        }
        std::printf(",%.10f,%.10f,%.10f,%.10f", x[0], x[1], x[2], x[3]);
    }
    // The Sun's geometric longitude from the mean equinox of date: what an orbit of
    // the Earth from mean elements describes, without aberration and nutation.
    double x[6];
    char error[256] = "";
    if (swe_calc_ut(kJulianDay1950 + days, SE_SUN, SEFLG_MOSEPH | SEFLG_NOABERR | SEFLG_NONUT, x,
                    error) < 0) {
        std::fprintf(stderr, "error: Swiss Ephemeris mean Sun at day %.6f: %s\n", days, error);
        return false;
    }
    std::printf(",%.10f\n", x[0]);
    return true;
}

void PrintModel(const zv::OrbitalElements& elements, long minutes) {
    zv::ChartInput input;
    input.JulianDayUT = zv::JulianDayOf((static_cast<std::int64_t>(minutes) - 7305 * 1440) * 60);
    zv::ChartResult result;
    zv::ComputeChart(elements, input, result);
    std::printf("%ld,%.12f", minutes, zv::ComputeChartTime(input).days);
    for (int b : kChartBodies) {
        const zv::BodyEntry& body = result.Bodies[b];
        const char mark = body.MotionMark[0];
        std::printf(",%.12f,%.12f,%d", body.Longitude, body.Latitude * zv::RadToDeg,
                    mark == 'R' ? 1 : (mark == 'D' ? 2 : 0));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view mode = argv[1];
    const bool swe = mode == "swe";
    if (!swe && mode != "model") return Usage();
    int next = 2;
    zv::AstroData data;
    if (!swe) {
        if (argc < 3) return Usage();
        if (const auto loaded = zv::LoadAstroData(argv[2], data); !loaded) {
            std::fprintf(stderr, "error: %s/astro.dat: %s\n", argv[2], loaded.Reason().c_str());
            return 1;
        }
        next = 3;
    }
    long from = 1900, to = 2100, step = 1579;
    for (int i = next; i < argc; i += 2) {
        const std::string_view option = argv[i];
        long* target = option == "--from"   ? &from
                       : option == "--to"   ? &to
                       : option == "--step" ? &step
                                            : nullptr;
        if (target == nullptr || i + 1 >= argc || !ParseLong(argv[i + 1], *target)) {
            return Usage();
        }
    }
    if (step <= 0 || from < 1 || to > 9999 || to < from) return Usage();

    PrintHeader(swe);
    const long first = DaysTo(from) * 1440;
    const long last = DaysTo(to + 1) * 1440;
    for (long minutes = first; minutes < last; minutes += step) {
        if (swe) {
            if (!PrintSwe(minutes)) return 1;
        } else {
            PrintModel(data.Elements, minutes);
        }
    }
    if (swe) swe_close();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
