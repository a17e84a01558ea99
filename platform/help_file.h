#pragma once
// What the help window may open: its own pages and pictures, read whole and in bounds.

#include <cstddef>
#include <string>

#include "base/result.h"

namespace zv {

// The largest page or picture the help shows: 1 MiB.
inline constexpr std::size_t kLargestHelpFile = 1024 * 1024;

// The bytes of the file at path when it is a regular file of at most kLargestHelpFile bytes
// inside folder (or a folder below it), symbolic links followed on both. Refused with its
// reason: a path that leads outside the folder (by "..", by a link or by being elsewhere), a
// FIFO, device, folder or other special file, a larger file, and one that cannot be read.
// Special files are told by their kind before they are opened, so none can make the caller
// wait (a FIFO without a writer) or read without end (/dev/zero).
Result<std::string> ReadHelpFile(const std::string& folder, const std::string& path);

}  // namespace zv
