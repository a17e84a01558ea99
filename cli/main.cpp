// zodivex-chart: the chart of one moment and place, for scripts and people without a display.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/output.h"
#include "data/reference.h"
#include "platform/program_folder.h"

namespace {

int Refuse(const std::string& why) {
    std::fprintf(stderr, "zodivex-chart: %s\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zv;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CliParse parse = ParseCliOptions(args, CurrentLocalDateTime());
    if (!parse.Options) return Refuse(parse.Error);
    const CliOptions& options = *parse.Options;
    if (options.Help) {
        std::fputs(CliUsage(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("zodivex-chart %s\n", ZODIVEX_VERSION);
        return 0;
    }
    if (!options.PngPath.empty() || !options.SheetPath.empty()) {
        return Refuse("pictures (--png, --sheet) are not available in this build yet");
    }

    ReferenceData data;
    if (const auto error = LoadReferenceData(ProgramFolder(), data)) {
        std::fprintf(stderr, "%s\n", LoadErrorMessage(*error).c_str());
        return 2;
    }

    const ChartInput input = ChartInputOf(options);
    ChartResult chart;
    ComputeChart(data.Astro.Elements, input, chart);
    const std::string text =
        options.Json ? ChartJson(input, chart, data.Astro) : ChartText(input, chart, data.Astro);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::perror("zodivex-chart: standard output");
        return 1;
    }
    return 0;
}
