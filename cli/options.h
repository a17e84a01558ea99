#pragma once
// The companion's command line: strict, every value checked before anything is written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/chart.h"
#include "platform/datetime.h"

namespace zv {

struct CliOptions {
    DateTime Moment;                 // the local date and time of the chart
    std::int32_t ZoneHours = 1;      // local time minus UT, whole hours
    float Longitude = 2.4f;          // degrees.minutes, east positive
    float Latitude = 51.05f;         // degrees.minutes, north positive
    bool Json = false;
    std::string PngPath;             // empty: no picture
    bool Houses = false;
    bool NoAscMc = false;
    bool NoAspects = false;
    bool FixedZodiac = false;
    bool CommonRadius = false;
    std::optional<std::uint32_t> Seed;  // backdrop specks; empty: from the clock
    std::string SheetPath;           // empty: no glyph sheet
    bool Help = false;
    bool Version = false;
};

struct CliParse {
    std::optional<CliOptions> Options;
    std::string Error;  // one line naming the value and why, when Options is empty
};

// args excludes the program name. now is the moment used when --date or --time is missing.
CliParse ParseCliOptions(const std::vector<std::string>& args, const DateTime& now);

// The chart input of the options.
ChartInput ChartInputOf(const CliOptions& options);

const char* CliUsage();

}  // namespace zv
