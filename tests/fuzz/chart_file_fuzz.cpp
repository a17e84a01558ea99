// The chart-file readers on any bytes: the first byte chooses JSON (even) or AAF (odd).
// Every chart read lies in range (a local mean time's offset may pass 14 hours, never a day),
// remarks stay within their cap and name charts that were read, and what was read writes as
// JSON (and an AAF file as AAF) and reads back the same.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "files/chart_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto read = data[0] % 2 == 0 ? zv::ParseJsonChartFile(text) : zv::ParseAafChartFile(text);
    if (!read) {
        if (read.Reason().empty()) std::abort();
        return 0;
    }
    if (read->Refused.size() + read->Notes.size() > zv::kMaxRemarks) std::abort();
    if (read->Charts.size() != read->Lines.size() || read->Charts.size() > zv::kMaxChartsPerFile)
        std::abort();
    for (const zv::ChartEntry& chart : read->Charts) {
        const zv::ChartDocument& d = chart.Document;
        if (!zv::CheckDateTime(d.Local)) std::abort();
        if (!(std::fabs(d.LongitudeDegrees) <= 180) || !(std::fabs(d.LatitudeDegrees) <= 90))
            std::abort();
        if (std::abs(d.OffsetSeconds) > zv::kLongestKeptOffsetSeconds) std::abort();
        if (chart.Name.size() > zv::kMaxChartNameBytes) std::abort();
    }
    for (const zv::FileRemark& note : read->Notes) {
        if (note.Chart < 0 || note.Chart >= static_cast<int>(read->Charts.size())) std::abort();
    }
    for (const zv::FileRemark& refusal : read->Refused) {
        if (refusal.Chart != -1) std::abort();
    }
    if (data[0] % 2 == 1) {
        // What an AAF file gave writes as AAF and reads back the same, or is refused whole
        // with the reason.
        const auto aaf = zv::AafChartFileText(read->Charts);
        if (aaf) {
            const auto back = zv::ParseAafChartFile(*aaf);
            if (!back || back->Charts != read->Charts) std::abort();
        } else if (aaf.Reason().empty()) {
            std::abort();
        }
    }
    // A JSON file holds the settings an AAF chart was given (the first ones).
    std::vector<zv::ChartEntry> charts = read->Charts;
    for (zv::ChartEntry& chart : charts) chart.HasSettings = true;
    const auto again = zv::ParseJsonChartFile(zv::JsonChartFileText(charts));
    if (!again || again->Charts != charts) std::abort();
    return 0;
}
