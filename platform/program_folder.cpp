#include "platform/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace zv {
namespace {

// Anything by that name counts, so that a file that is there but cannot be read is
// reported as it is rather than looked for elsewhere.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string Parent(const std::string& folder) {
    const std::string trimmed = AppFolderOf(folder);
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return trimmed.substr(0, slash);
}

}  // namespace

std::string ExecutableFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return ".";
    const std::string path(buffer.data(), static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<std::string> ProgramFoldersLookedIn() {
    const std::string exe = ExecutableFolder();
    if (Exists(AppFolderOf(exe) + "/astro.dat")) return {exe};
    return {exe, AppFolderOf(Parent(exe)) + "/share/zodivex"};
}

std::string ProgramFolder() {
    return ProgramFoldersLookedIn().back();
}

std::string AppFolderOf(const std::string& reported) {
    if (!reported.empty() && reported.back() == '/') return reported.substr(0, reported.size() - 1);
    return reported;
}

}  // namespace zv
