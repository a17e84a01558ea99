// The item reader through the astro.dat loader: any file ends loaded or with an error,
// and a loaded table holds only finite numbers and sign numbers of 16 bits.
#include <cmath>
#include <cstdlib>

#include "data/astro.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::fuzz::WriteScratchFile("astro.dat", data, size);
    zv::AstroData astro;
    const auto error = zv::LoadAstroData(zv::fuzz::ScratchFolder(), astro);
    if (error) {
        if (error->Number == 0 || error->Description.empty()) std::abort();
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
