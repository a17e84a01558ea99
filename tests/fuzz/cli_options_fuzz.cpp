// The companion's option parsing and the chart editor taking the options: arguments split at
// zero bytes. Every run ends with a chart whose moment exists and whose place and zone lie in
// range and a span of events that ends after it starts, or with one line.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    static const zv::ReferenceData reference = [] {
        zv::ReferenceData loaded;
        if (!zv::LoadReferenceData(ZV_ASSETS_DIR, loaded)) std::abort();
        return loaded;
    }();
    static const zv::Ephemerides ephemerides(reference);
    const auto oneLine = [](const std::string& reason) {
        if (reason.empty() || reason.find('\n') != std::string::npos) std::abort();
        return 0;
    };
    const auto p = zv::ParseCliOptions(args);
    if (!p) return oneLine(p.Reason());
    zv::ChartEditor editor(ephemerides,
                           zv::StartDocument(zv::LocalClock{{2026, 12, 22, 17, 25}, 3600}));
    const auto edited = zv::EditChart(editor, *p, nullptr);
    if (!edited) return oneLine(edited.Reason());
    const zv::ChartDocument& d = editor.Document();
    if (!zv::CheckDateTime(d.Local)) std::abort();
    if (!(std::fabs(d.LongitudeDegrees) <= 180) || !(std::fabs(d.LatitudeDegrees) <= 90))
        std::abort();
    if (std::abs(d.OffsetSeconds) > zv::kLongestKeptOffsetSeconds) std::abort();
    // The span of --events: after its start, or refused in one line.
    if (p->Events) {
        const auto span = zv::EventSpanOf(*p, d);
        if (!span && (span.Reason().empty() || span.Reason().find('\n') != std::string::npos))
            std::abort();
        if (span && !(span->To > span->From)) std::abort();
    }
    return 0;
}
