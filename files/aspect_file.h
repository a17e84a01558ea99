#pragma once
// Aspect sets as JSON: the file the companion's --aspects reads (CHART_FILES.md beside this
// file), the "Aspects" of a chart file's settings and the text the window keeps in its
// settings. Every form is read strictly and reads back as the set that was written.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "chart/aspects.h"

namespace zv {

inline constexpr std::size_t kMaxAspectFileBytes = 64u << 10;  // 64 KiB

// An aspect file: {"Format": "zodivex-aspects", "Version": 1, "Aspects": [{"Aspect":
// "square", "Orb": 6}, ...], "SunOrb": 8, "MoonOrb": 8}; SunOrb and MoonOrb may be left out
// (0: each aspect's own orb). Refused with the reason: not JSON, another format, an aspect
// the program does not know (with the names it knows), an orb outside 0 to 10, an aspect
// given twice, a field it does not know.
Result<AspectSet> ParseAspectFile(std::string_view text);
Result<AspectSet> ReadAspectFile(const std::string& path);
std::string AspectFileText(const AspectSet& set);

// The set alone, as a chart file's settings and the window's settings hold it: the object
// {"Aspects": [...], "SunOrb": 5, "MoonOrb": 4}, all three fields given.
Result<AspectSet> ParseAspectSetText(std::string_view text);
std::string AspectSetText(const AspectSet& set);

}  // namespace zv
