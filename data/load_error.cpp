/*
 * Builds the error for a data file that could not be read, and the text shown for it.
 * DataFileError consults the list of searched folders, which SetFoldersLookedIn stores under a
 * mutex, so the list has to be set before a failure for it to change the wording. LoadErrorMessage
 * only formats a finished error.
 */
#include "data/load_error.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <mutex>

namespace zv {
namespace {

std::mutex gFoldersMutex;
std::vector<std::string> gFoldersLookedIn;

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // present.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string Shown(const std::string& folder) {
    if (folder.size() > 1 && folder.back() == '/') return folder.substr(0, folder.size() - 1);
    return folder;
}

}  // namespace

std::string DataFilePath(const std::string& folder, const std::string& file) {
    std::string path = folder;
    if (!path.empty() && path.back() == '/') path.pop_back();
    return path + "/" + file;
}

void SetFoldersLookedIn(std::vector<std::string> folders) {
    const std::lock_guard<std::mutex> lock(gFoldersMutex);
    gFoldersLookedIn = std::move(folders);
}

LoadError DataFileError(const std::string& file, const std::string& folder, int number,
                        const std::string& what) {
    LoadError error{{file + " " + what, number}, file, folder};
    // Only ENOENT can mean that the file is absent everywhere; other numbers keep the reason as
    // given.
    if (number != ENOENT) return error;
    std::vector<std::string> folders;
    {
        // Copied under the lock so that the file checks below run without holding it.
        const std::lock_guard<std::mutex> lock(gFoldersMutex);
        folders = gFoldersLookedIn;
    }
    // The folders are compared as text: "/a" and "/a/" differ, and then the plain reason stays.
    if (folders.size() < 2 || folders.back() != folder) return error;
    for (const std::string& f : folders) {
        if (Exists(DataFilePath(f, file))) return error;  // missing only where it was read
    }
    std::string where;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // Three folders read "/a, /b nor in /c", two read "/a nor in /b".
        if (i > 0) where += i + 1 == folders.size() ? " nor in " : ", ";
        where += Shown(folders[i]);
    }
    error.Reason = file + " is neither in " + where;
    return error;
}

std::string LoadErrorMessage(const LoadError& error) {
    std::string upper = error.File;
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The number is written as the number-to-text rule does: a blank before it when it
    // is not negative.
    const std::string number =
        error.Number >= 0 ? " " + std::to_string(error.Number) : std::to_string(error.Number);
    return "Error:" + number + " " + error.Reason + "\n" + error.Folder + "/" + upper +
           " is missing!\nZodivex cannot start.";
}

}  // namespace zv
