#pragma once
// What the chart-file readers and writers share: remarks with their cap, clean UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "files/chart_file.h"

namespace zv::chart_file {

// A remark on a line; beyond kMaxRemarks only counted.
void Refuse(ChartFileContents& contents, int line, std::string reason);
// A note about the chart just read (the last of contents.Charts).
void Note(ChartFileContents& contents, int line, std::string text);

// Whether text is valid UTF-8 without control characters (tab excepted).
bool IsCleanUtf8(std::string_view text);

}  // namespace zv::chart_file
