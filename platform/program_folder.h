#pragma once
// Where the program's data files lie.

#include <string>
#include <vector>

namespace zv {

// The folder that holds astro.dat and the other data files, as the system reports it:
// the executable's own folder when astro.dat lies there (a build tree; whatever the file
// is, so that a broken one is reported where it lies), otherwise the installed data
// folder share/zodivex beside the installation's bin folder. A root folder keeps its
// trailing "/"; other folders have none.
std::string ProgramFolder();

// The folders ProgramFolder looked in, in order, the one it reports last: the executable's
// folder alone, or that folder and then the installed data folder.
std::vector<std::string> ProgramFoldersLookedIn();

// The folder with its one trailing separator removed ("/" becomes "").
std::string AppFolderOf(const std::string& reported);

// The folder of the running executable.
std::string ExecutableFolder();

}  // namespace zv
