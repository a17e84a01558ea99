/*
 * Reads a whole regular file into memory under a caller's byte cap, and turns each refusal into a
 * message naming the path. The reader opens first and then inspects the open descriptor, while the
 * check for files opened elsewhere inspects the path alone; both word their refusals through the
 * same helpers. Size and extension text are formed here too, and writing is handed on to the
 * output file code.
 */
#include "platform/whole_file.h"

#include "platform/output_file.h"
#include "platform/printable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace zv {
namespace {

// The error number comes in as an argument because building the message could change errno.
Problem SystemFailure(const std::string& path, const char* doing, int number) {
    return Fail(Printable(path) + ": " + doing + ": " + std::strerror(number), number);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

Problem TooLarge(const std::string& path, std::size_t size, std::size_t maxBytes) {
    std::string shown = SizeText(size);
    // SizeText rounds down, so a 16777217-byte file under a 16777216-byte cap gives "16 MiB"
    // twice; the byte counts then tell them apart.
    std::string cap = SizeText(maxBytes);
    // "16 MiB; at most 16 MiB" says nothing: then both in bytes.
    if (shown == cap) {
        shown = std::to_string(size) + " bytes";
        cap += " (" + std::to_string(maxBytes) + " bytes)";
    }
    return Fail(Printable(path) + ": the file is " + shown + "; at most " + cap + " are read",
                EFBIG);
}

// Closes a descriptor once, whatever path leaves.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        // A failed open leaves -1 here, which must not be closed.
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

}  // namespace

Result<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return Fail("no file name given");
    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) return SystemFailure(path, "cannot open", errno);
    struct stat info {};
    // Asking the descriptor, not the path, ties the checks to the very file being read, even if
    // the path is renamed meanwhile.
    if (::fstat(fd.Get(), &info) != 0) return SystemFailure(path, "cannot read", errno);
    if (!S_ISREG(info.st_mode)) return Fail(Printable(path) + ": " + KindOf(info.st_mode), EINVAL);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return TooLarge(path, static_cast<std::size_t>(info.st_size), maxBytes);
    }
    // Read up to one byte past the cap, so that a file that grew after fstat is told too.
    std::string bytes;
    // The size has passed the cap check, so this reserves at most maxBytes.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    // At exactly maxBytes one more read is needed: 0 means the file ended there, more bytes mean
    // it grew.
    while (bytes.size() <= maxBytes) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply repeated.
            if (errno == EINTR) continue;
            return SystemFailure(path, "cannot read", errno);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (bytes.size() > maxBytes) {
        return Fail(Printable(path) + ": the file grew beyond " + SizeText(maxBytes) +
                    " while it was read");
    }
    return bytes;
}

Result<void> CheckRegularFile(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    // The answer holds only for this moment; the file may change before it is opened.
    if (::stat(path.c_str(), &info) != 0) return SystemFailure(path, "cannot be read", errno);
    if (!S_ISREG(info.st_mode)) return Fail(Printable(path) + ": " + KindOf(info.st_mode), EINVAL);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return TooLarge(path, static_cast<std::size_t>(info.st_size), maxBytes);
    }
    return {};
}

std::string SizeText(std::size_t bytes) {
    // Units change at ten, not one, to limit rounding: 10239 stays "10239 bytes", 10240 becomes
    // "10 KiB".
    if (bytes >= 10u << 20) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 10u << 10) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string ExtensionOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension, but ".profile"
    // gives "profile".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string extension;
    for (const char c : path.substr(dot + 1)) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // may be.
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

Result<void> WriteWholeFile(const std::string& path, std::string_view bytes) {
    return WriteOutputFile(path, bytes);
}

}  // namespace zv
