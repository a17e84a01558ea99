#pragma once
// PNG files of surfaces: written whole or not at all, read into xRGB pixels.

#include <string>

#include "base/result.h"
#include "platform/surface.h"

namespace zv {

// Writes the surface as an 8-bit RGB PNG, encoded whole before the file is touched and
// written as OutputFile writes (platform/output_file.h): path holds either its old content
// or the whole new picture, and only a regular file is ever replaced. A failure says why in
// one line.
Result<void> WritePng(const Surface& surface, const std::string& path);

// Reads any PNG (palette, grey and 16-bit samples are converted; alpha is composed over
// black). Only a regular file is read; anything else, and a damaged file, is refused.
Result<Surface> ReadPng(const std::string& path);

// Pictures larger than this on either side are refused.
inline constexpr int kMaxPngSide = 16384;

}  // namespace zv
