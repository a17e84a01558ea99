#pragma once
// Charts kept as files: the program's own JSON chart file (CHART_FILES.md beside this file)
// and the astrological exchange format AAF. A file holds one chart or several.
//
// Reading is strict: a record that cannot be read exactly is refused with its line and
// reason, and the others are still read; nothing is guessed. Time and memory are bounded for
// any input: at most kMaxChartFileBytes are read and at most kMaxChartsPerFile charts kept.
// Writing replaces the whole file at once (WriteWholeFile): the old file or the new one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "chart/chart_document.h"
#include "chart/natal.h"

namespace zv {

inline constexpr std::size_t kMaxChartFileBytes = 16u << 20;  // 16 MiB
inline constexpr std::size_t kMaxChartsPerFile = 10000;
inline constexpr std::size_t kMaxChartNameBytes = 200;
// Remarks kept per file; one more line says how many were left out.
inline constexpr std::size_t kMaxRemarks = 100;

// One chart of a file.
struct ChartEntry {
    std::string Name;              // the chart's title, UTF-8; empty: none
    ChartDocument Document;        // moment, zone, place, menu options, ephemeris
    std::string ZoneAbbreviation;  // as the file gave it ("CET"); empty: none
    // Whether the file gave the menu's options and the ephemeris (JSON does, AAF has no
    // place for them): when not, Document holds the start options and the model, and a
    // window opening the chart keeps its own.
    bool HasSettings = true;

    friend bool operator==(const ChartEntry&, const ChartEntry&) = default;
};

// Something said about a line of a file. Line counts from 1; 0 is the file as a whole.
struct FileRemark {
    int Line = 0;
    std::string Text;
    int Chart = -1;  // the index in Charts of the chart a note is about; -1: none
};

// A birth chart and a second chart kept together: the bi-wheel of the birth chart inside and
// the other outside, and what that outer ring is (CHART_FILES.md). Indices into Charts.
struct ChartPair {
    std::size_t Birth = 0;
    std::size_t Outer = 1;
    OuterRing Ring = OuterRing::Transits;

    friend bool operator==(const ChartPair&, const ChartPair&) = default;
};

struct ChartFileContents {
    std::vector<ChartEntry> Charts;   // in the file's order
    std::optional<ChartPair> Pair;    // the file's bi-wheel, when it holds one
    std::vector<int> Lines;           // the line each chart begins on
    std::vector<FileRemark> Refused;  // what was not read, and why
    std::vector<FileRemark> Notes;    // charts read, with something the user should know
    std::size_t RemarksLeftOut = 0;   // remarks beyond kMaxRemarks
};

enum class ChartFileFormat { Json, Aaf };

// The format a file name asks for by its extension (.json, .aaf, any case); none for others.
std::optional<ChartFileFormat> ChartFileFormatOf(std::string_view path);

// The file's text as charts. Fails only when nothing of it is a chart file: not JSON, not
// this program's JSON, a later version, not text.
Result<ChartFileContents> ParseJsonChartFile(std::string_view text);
Result<ChartFileContents> ParseAafChartFile(std::string_view text);

// The text of a file holding these charts (and with pair, which two of them are a bi-wheel).
// AAF refuses what it cannot hold: a name with more than one comma or with a line break.
std::string JsonChartFileText(const std::vector<ChartEntry>& charts,
                              const std::optional<ChartPair>& pair = std::nullopt);
Result<std::string> AafChartFileText(const std::vector<ChartEntry>& charts);

// A file by its extension. Fails when the file cannot be read, is not a chart file, or holds
// no chart that can be read (the reason then names the first refusals).
Result<ChartFileContents> ReadChartFile(const std::string& path);
// A pair goes into a JSON file; AAF has no place for it, and keeps the charts alone.
Result<void> WriteChartFile(const std::string& path, const std::vector<ChartEntry>& charts,
                            const std::optional<ChartPair>& pair = std::nullopt);
// What WriteChartFile would write there, or why the file's format cannot hold the charts:
// so that a command can refuse before it writes anything.
Result<std::string> ChartFileBytes(const std::string& path, const std::vector<ChartEntry>& charts,
                                   const std::optional<ChartPair>& pair = std::nullopt);

// Whether saving one chart (or one bi-wheel pair) to path would lose none: refused when path
// is a chart file that holds other charts than one chart or one pair, or records this program
// cannot read, which the new file would drop.
Result<void> CheckChartSaveTarget(const std::string& path);

// The zone abbreviation a chart is saved with: the one its file gave (read: the entry it was
// read as; none for a chart of no file) while its zone and offset are still the file's, else
// the named zone's at its moment as tzdata gives it, else none.
std::string AbbreviationToSave(const ChartDocument& document, const ChartEntry* read);

// The name a chart is saved under: its own, else the file's name without its folder and
// extension.
std::string ChartNameForFile(const std::string& name, const std::string& path);

// What was refused and noted, one line each ("line 7: ..."), for a message; empty when
// nothing was.
std::string RemarksText(const ChartFileContents& contents);

// What a user who takes the chart of index `chart` should hear of the file: every refusal,
// and the notes about that chart alone.
ChartFileContents RemarksFor(const ChartFileContents& contents, std::size_t chart);

// One remark as a line: "line 7: ..." (no line for the file as a whole).
std::string RemarkLine(const FileRemark& remark);

}  // namespace zv
