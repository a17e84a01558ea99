#include "platform/help_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zv {
namespace {

// The path with every link, "." and ".." resolved; empty, with errno set, when it has none.
std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string resolved(real);
    std::free(real);
    return resolved;
}

bool Inside(const std::string& path, const std::string& folder) {
    if (folder == "/") return path.size() > 1;
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// "a FIFO", "a folder", ...: what a file that is not a regular file is.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

Problem Unreadable(int number) {
    return Fail(std::string("it cannot be read: ") + std::strerror(number), number);
}

}  // namespace

Result<std::string> ReadHelpFile(const std::string& folder, const std::string& path) {
    const std::string root = RealPath(folder);
    if (root.empty()) {
        const int number = errno;
        return Fail("the help folder cannot be found: " + std::string(std::strerror(number)),
                    number);
    }
    // Outside by its name (whether or not such a file exists there), or by its links.
    std::error_code ignored;
    const std::string named = std::filesystem::weakly_canonical(path, ignored).string();
    if (!named.empty() && !Inside(named, root)) return Fail("it lies outside the help folder");
    const std::string target = RealPath(path);
    if (target.empty()) return Unreadable(errno);
    if (!Inside(target, root)) return Fail("it lies outside the help folder");

    struct stat seen {};
    if (::stat(target.c_str(), &seen) != 0) return Unreadable(errno);
    if (!S_ISREG(seen.st_mode)) return Fail(std::string("it is ") + KindOf(seen.st_mode));
    const std::string tooLarge = "it is larger than " +
                                 std::to_string(kLargestHelpFile / 1024 / 1024) +
                                 " MiB, the most a help page may be";
    if (static_cast<unsigned long long>(seen.st_size) > kLargestHelpFile) return Fail(tooLarge);

    // Not blocking, not following a link put in its place since, and then the same file.
    const int fd =
        ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Unreadable(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev ||
        opened.st_ino != seen.st_ino) {
        ::close(fd);
        return Fail("it changed while it was opened");
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int number = errno;
            ::close(fd);
            return Unreadable(number);
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > kLargestHelpFile) {  // it grew since it was looked at
            ::close(fd);
            return Fail(tooLarge);
        }
    }
    ::close(fd);
    return content;
}

}  // namespace zv
