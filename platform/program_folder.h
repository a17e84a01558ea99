#pragma once
// Where the program's data files lie.

#include <string>

namespace zv {

// The folder that holds astro.dat and the other data files, as the system reports it:
// the executable's own folder when astro.dat lies there (a build tree), otherwise the
// installed data folder share/zodivex beside the installation's bin folder. A root
// folder keeps its trailing "/"; other folders have none.
std::string ProgramFolder();

// The folder with its one trailing separator removed ("/" becomes "").
std::string AppFolderOf(const std::string& reported);

// The folder of the running executable.
std::string ExecutableFolder();

}  // namespace zv
