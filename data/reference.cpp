/*
 * Reads both data files into a separate heap object and moves it to out only after both have
 * succeeded; the first failure returns its own error at once.
 */
#include "data/reference.h"

#include <memory>

namespace zv {

Loaded LoadReferenceData(const std::string& folder, ReferenceData& out) {
    auto data = std::make_unique<ReferenceData>();
    data->Folder = folder;
    data->AppFolder = folder;
    if (!data->AppFolder.empty() && data->AppFolder.back() == '/') data->AppFolder.pop_back();
    if (Loaded astro = LoadAstroData(folder, data->Astro); !astro) return astro;
    if (Loaded symbols = LoadSymbolData(folder, data->Glyphs); !symbols) return symbols;
    out = std::move(*data);
    return {};
}

}  // namespace zv
