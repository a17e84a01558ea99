#pragma once
// PNG files of surfaces: written whole or not at all, read into xRGB pixels.

#include <string>

#include "platform/surface.h"

namespace zv {

// Writes the surface as an 8-bit RGB PNG, encoded whole before the file is touched and
// written as OutputFile writes (platform/output_file.h): path holds either its old content
// or the whole new picture, and only a regular file is ever replaced. On failure returns
// false with a one-line reason in error.
bool WritePng(const Surface& surface, const std::string& path, std::string& error);

// Reads any PNG (palette, grey and 16-bit samples are converted; alpha is composed over black)
// into surface. On failure returns false, leaves surface unchanged and gives the reason.
bool ReadPng(const std::string& path, Surface& surface, std::string& error);

// Pictures larger than this on either side are refused.
inline constexpr int kMaxPngSide = 16384;

}  // namespace zv
