#pragma once
// The version of the program, as the build gives it.

namespace zv {

// "0.1.0"
const char* ProgramVersion();

}  // namespace zv
