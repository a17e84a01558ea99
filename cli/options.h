#pragma once
// The companion's command line: strict, every value checked before anything is written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "document/animation.h"
#include "document/chart_document.h"
#include "platform/datetime.h"

namespace zv {

struct CliOptions {
    ChartDocument Document;             // the chart to compute, with the wheel's options
    bool Json = false;
    std::string PngPath;                // empty: no picture
    std::optional<std::uint32_t> Seed;  // backdrop specks; empty: from the clock
    std::string SheetPath;              // empty: no glyph sheet
    std::string ChartPath;              // the chart file read; empty: none
    std::string ChartName;              // the name of the chart read; empty: none
    std::vector<std::string> ChartNotes;  // what reading the chart file noted and refused
    std::string SavePath;               // empty: no chart file written
    std::string AnimatePath;            // empty: no animation
    AnimationPlan Animation{{1, TimeUnit::Day}, 365, 30};
    bool Help = false;
    bool Version = false;
};

// args excludes the program name. now gives the moment and zone of an option left out.
// --chart FILE is read first; the other options then change the chart read. A refusal is
// one line naming the value and why.
Result<CliOptions> ParseCliOptions(const std::vector<std::string>& args, const LocalClock& now);

const char* CliUsage();

}  // namespace zv
