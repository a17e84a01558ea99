#pragma once
// The program's licence as --version and the window's help tell it.

#include <string>

namespace zv {

// A few lines: the program's licence, its warranty, and the licence of the Swiss Ephemeris it
// links, with the library's version. Ends with a line end.
std::string LicenceText();

}  // namespace zv
