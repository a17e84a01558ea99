#pragma once
// What the chart-file readers and writers share: remarks with their cap, civil days.

#include <cstdint>
#include <string>
#include <string_view>

#include "files/chart_file.h"

namespace zv::chart_file {

// A remark on a line; beyond kMaxRemarks only counted.
void Refuse(ChartFileContents& contents, int line, std::string reason);
void Note(ChartFileContents& contents, int line, std::string text);

// Days from 1970-01-01 in the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

// The local moment in seconds from 1970-01-01 00:00 of the same clock.
std::int64_t LocalSeconds(const DateTime& local);

// Whether text is valid UTF-8 without control characters (tab excepted).
bool IsCleanUtf8(std::string_view text);

}  // namespace zv::chart_file
