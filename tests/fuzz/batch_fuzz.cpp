// --batch on any input: it ends, and what it writes is one JSON object a line, as many lines as
// it counted charts and refusals.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/batch.h"
#include "platform/program_folder.h"

namespace {

const zv::ReferenceData& Data() {
    static const zv::ReferenceData data = [] {
        zv::ReferenceData d;
        if (!zv::LoadReferenceData(zv::ProgramFolder(), d)) std::abort();
        return d;
    }();
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("batch", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    zv::BatchRequest request;
    request.Input = "/proc/self/fd/" + std::to_string(fd);
    request.Jobs = 2;
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* out = ::open_memstream(&text, &length);
    std::FILE* err = std::fopen("/dev/null", "w");
    const auto counts = zv::RunBatch(request, Data(), zv::LocalClock{{2026, 12, 22, 17, 25}, 3600},
                                     "", out, err, false);
    std::fclose(out);
    std::fclose(err);
    ::close(fd);
    const std::string written(text, length);
    std::free(text);
    if (!counts) {
        // Refused as a whole (a JSON chart file that is not one): nothing written.
        if (counts.Reason().empty() || !written.empty()) std::abort();
        return 0;
    }
    std::size_t lines = 0;
    for (std::size_t start = 0; start < written.size(); ++lines) {
        const std::size_t end = written.find('\n', start);
        if (end == std::string::npos) std::abort();  // every line ends
        const auto line = nlohmann::json::parse(written.substr(start, end - start), nullptr, false);
        if (!line.is_object()) std::abort();
        start = end + 1;
    }
    if (lines != counts->Charts + counts->Refused) std::abort();
    return 0;
}
