// The item reader through the astro.dat loader (reading from memory, the same parsing as
// from a file): any file ends loaded or with an error,
// and a loaded table holds only finite numbers and sign numbers of 16 bits.
#include <cmath>
#include <cstdlib>

#include "data/astro.h"
#include "data/item_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::ItemReader in(zv::ItemReader::InMemory{},
                      std::string_view(reinterpret_cast<const char*>(data), size));
    zv::AstroData astro;
    const auto loaded = zv::LoadAstroItems(in, "fuzz", astro);
    if (!loaded) {
        if (loaded.Error().Number == 0 || loaded.Reason().empty()) std::abort();
        return 0;
    }
    for (int b = 1; b <= 10; ++b) {
        if (!std::isfinite(astro.Elements.SemiMajorAxis[b]) ||
            !std::isfinite(astro.Elements.MeanAnomalyRate[b])) {
            std::abort();
        }
    }
    return 0;
}
