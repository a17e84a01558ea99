#include "data/reference.h"

#include <memory>

namespace zv {

std::optional<LoadError> LoadReferenceData(const std::string& folder, ReferenceData& out) {
    auto data = std::make_unique<ReferenceData>();
    data->Folder = folder;
    data->AppFolder = folder;
    if (!data->AppFolder.empty() && data->AppFolder.back() == '/') data->AppFolder.pop_back();
    if (auto error = LoadAstroData(folder, data->Astro)) return error;
    if (auto error = LoadSymbolData(folder, data->Glyphs)) return error;
    out = std::move(*data);
    return std::nullopt;
}

}  // namespace zv
