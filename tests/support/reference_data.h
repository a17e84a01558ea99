#pragma once
// The program's own reference data (astro.dat, symbols.dat), read once for a test program;
// a test cannot go on without them.
#include <cstdlib>

#include "data/reference.h"

namespace zv::testing {

inline const ReferenceData& AssetsData() {
    static const ReferenceData data = [] {
        ReferenceData loaded;
        if (!LoadReferenceData(ZV_ASSETS_DIR, loaded)) std::abort();
        return loaded;
    }();
    return data;
}

}  // namespace zv::testing
