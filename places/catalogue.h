#pragma once
// A message catalogue of GNU gettext (a .mo file) read as it lies on disk, so that every
// language's translations can be read at once, whatever the locale: libgeonames keeps the
// names of its cities, regions and countries in one catalogue a language.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace zv {

// The largest catalogue read; libgeonames' largest is about 1 MiB.
inline constexpr std::size_t kMaxCatalogueBytes = 64u << 20;

struct CatalogueMessage {
    std::string_view Original;     // the message's key ("2950159", "DE", "DE.16")
    std::string_view Translation;  // its text in the catalogue's language ("Berlin")
};

// The messages of a catalogue's bytes, as views into them: every message with a
// translation, the header (the empty original) left out, a plural's first form taken.
// Refused when the bytes are not a catalogue (no magic number, a table or a string beyond
// the end), so that a damaged file is passed over whole.
Result<std::vector<CatalogueMessage>> ReadCatalogue(std::string_view bytes);

// A catalogue file's bytes, at most kMaxCatalogueBytes; refused when it cannot be read.
Result<std::string> ReadCatalogueFile(const std::string& path);

}  // namespace zv
