// The aspect-file reader on any bytes: a set read keeps its orbs in range and each aspect
// once, and writes as a file that reads back the same.
#include <cstdlib>
#include <string_view>

#include "files/aspect_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zv::Result<zv::AspectSet> set = zv::ParseAspectFile(text);
    if (!set) {
        if (set.Reason().empty()) std::abort();
        return 0;
    }
    if (!zv::CheckAspectSet(*set)) std::abort();
    const zv::Result<zv::AspectSet> again = zv::ParseAspectFile(zv::AspectFileText(*set));
    if (!again || !(*again == *set)) std::abort();
    return 0;
}
