#pragma once
// Why a data file could not be read, and the message start-up shows for it.

#include <string>

namespace zv {

struct LoadError {
    int Number = 0;           // the system's error number (errno)
    std::string Description;  // the system's description of it, with what was found
    std::string File;         // "astro.dat" or "symbols.dat"
    std::string Folder;       // the program's folder as the system reported it
};

// The path of a data file in the program's folder, as the folder is reported (a root
// folder keeps its separator; the path has one).
std::string DataFilePath(const std::string& folder, const std::string& file);

// "Error: 2 No such file or directory\n<folder>/ASTRO.DAT is missing!\nZodivex cannot start."
std::string LoadErrorMessage(const LoadError& error);

}  // namespace zv
