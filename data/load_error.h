#pragma once
// Why a data file could not be read, and the message start-up shows for it.

#include "base/result.h"

#include <string>
#include <vector>

namespace zv {

// Reason: what is wrong, after the file's name ("astro.dat holds no items"); Number: the
// system's error number (errno).
struct LoadError : Problem {
    std::string File;    // "astro.dat" or "symbols.dat"
    std::string Folder;  // the program's folder as the system reported it
};

// Done, or why a data file could not be read.
using Loaded = Result<void, LoadError>;

// The path of a data file in the program's folder, as the folder is reported (a root
// folder keeps its separator; the path has one).
std::string DataFilePath(const std::string& folder, const std::string& file);

// The error of file in folder: its description is the file's name, a blank and what,
// which says what is wrong ("cannot be read: permission denied"). A file that is in none
// of the folders looked in (SetFoldersLookedIn) is described as missing from each.
LoadError DataFileError(const std::string& file, const std::string& folder, int number,
                        const std::string& what);

// The folders that were searched for the data files, in the order they were looked in,
// the one chosen last. Set once at start-up, before the files are read; until then only
// the folder the files are read from counts as looked in.
void SetFoldersLookedIn(std::vector<std::string> folders);

// "Error: 2 astro.dat cannot be read: no such file or directory\n<folder>/ASTRO.DAT is
// missing!\nZodivex cannot start."
std::string LoadErrorMessage(const LoadError& error);

}  // namespace zv
