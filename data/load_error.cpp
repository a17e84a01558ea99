#include "data/load_error.h"

#include <cctype>

namespace zv {

std::string DataFilePath(const std::string& folder, const std::string& file) {
    std::string path = folder;
    if (!path.empty() && path.back() == '/') path.pop_back();
    return path + "/" + file;
}

std::string LoadErrorMessage(const LoadError& error) {
    std::string upper = error.File;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The number is written as the number-to-text rule does: a blank before it when it
    // is not negative.
    const std::string number =
        error.Number >= 0 ? " " + std::to_string(error.Number) : std::to_string(error.Number);
    return "Error:" + number + " " + error.Description + "\n" + error.Folder + "/" + upper +
           " is missing!\nZodivex cannot start.";
}

}  // namespace zv
