#pragma once
// Everything start-up reads from the program's folder.

#include <memory>
#include <optional>
#include <string>

#include "data/astro.h"
#include "data/load_error.h"
#include "data/symbols.h"

namespace zv {

struct ReferenceData {
    std::string Folder;     // the program's folder as reported
    std::string AppFolder;  // the same without a trailing separator
    AstroData Astro;
    GlyphTable Glyphs;
};

// astro.dat, then symbols.dat, from folder. Nothing of out is changed on failure.
Loaded LoadReferenceData(const std::string& folder, ReferenceData& out);

}  // namespace zv
