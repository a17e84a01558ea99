#pragma once
// Whole files in one piece: read with a size cap, written so that a reader never sees half.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"

namespace zv {

// The bytes of a regular file of at most maxBytes. Refused, with the reason: a path that is
// not a regular file (a folder, a FIFO, a device: opened without waiting, never read), a
// file larger than maxBytes (told before a byte is read), a read error.
Result<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Writes bytes as the whole new content of path: into a temporary file beside it, flushed to
// the disk, then renamed onto path. path holds its old content or the whole new one, never a
// part; a failure (full disk, read-only folder, ...) removes the temporary file and leaves
// path as it was. A file replaced keeps its permission bits; a new one gets those the user's
// umask gives. Every file this program writes goes through here.
Result<void> WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace zv
