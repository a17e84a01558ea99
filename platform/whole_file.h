#pragma once
// Whole files in one piece: read with a size cap, written so that a reader never sees half.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"

namespace zv {

// The bytes of a regular file of at most maxBytes. Refused, with the reason: a path that is
// not a regular file (a folder, a FIFO, a device: opened without waiting, never read), a
// file larger than maxBytes (told before a byte is read), a read error. This is the rule for
// every file read on the program's behalf: chart files, settings, data files, pictures, the
// help, the time-zone list. Memory: the file's size, once.
Result<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// For a file that a library opens itself (a zone file, the Swiss Ephemeris' files): whether
// path, its links followed, names a regular file of at most maxBytes, told without opening
// it, so that nothing waits on a FIFO or reads a device without end. Refused with the
// reason as ReadWholeFile gives it; the error number is ENOENT when nothing is there.
Result<void> CheckRegularFile(const std::string& path, std::size_t maxBytes);

// A size as a message gives it: "2000 bytes", "512 KiB", "16 MiB"; exact (in bytes) where a
// rounded figure would not be.
std::string SizeText(std::size_t bytes);

// The extension of a file's name, in small letters, without its dot ("Chart.JSON": "json");
// empty when the name has none.
std::string ExtensionOf(std::string_view path);

// Writes bytes as the whole new content of path, as OutputFile writes (platform/output_file.h):
// a regular file is replaced through a temporary file beside it, flushed and renamed, so
// path holds its old content or the whole new one, never a part; links are followed,
// special files written in place or refused. A failure (full disk, read-only folder, ...)
// leaves path as it was. Chart files and the places file go through here; pictures and
// animations are written as they are made, through OutputFile itself, and the settings file
// by QSettings.
Result<void> WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace zv
