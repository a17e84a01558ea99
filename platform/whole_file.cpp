#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv {
namespace {

Problem SystemFailure(const std::string& path, const char* doing, int number) {
    return Fail(path + ": " + doing + ": " + std::strerror(number), number);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string SizeText(std::size_t bytes) {
    if (bytes >= 10u << 20) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 10u << 10) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// Closes a descriptor once, whatever path leaves.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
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
    if (::fstat(fd.Get(), &info) != 0) return SystemFailure(path, "cannot read", errno);
    if (S_ISDIR(info.st_mode)) return Fail(path + ": is a folder, not a file");
    if (!S_ISREG(info.st_mode)) return Fail(path + ": is not a regular file (a device, FIFO or socket)");
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return Fail(path + ": the file is " + SizeText(static_cast<std::size_t>(info.st_size)) +
                    "; at most " + SizeText(maxBytes) + " are read");
    }
    // Read up to one byte past the cap, so that a file that grew after fstat is told too.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (bytes.size() <= maxBytes) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return SystemFailure(path, "cannot read", errno);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (bytes.size() > maxBytes) {
        return Fail(path + ": the file grew beyond " + SizeText(maxBytes) + " while it was read");
    }
    return bytes;
}

Result<void> WriteWholeFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) return Fail("no file name given");
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return Fail(path + ": is a folder");
    std::string temp = FolderOf(path) + "/.zodivex-write-XXXXXX";
    Descriptor fd(::mkstemp(temp.data()));
    if (fd.Get() < 0) return SystemFailure(path, "cannot write in its folder", errno);
    const auto discard = [&temp](Problem problem) {
        ::unlink(temp.c_str());
        return problem;
    };
    // mkstemp makes the file private: give it the old file's mode, or a new file's.
    mode_t mode = 0;
    if (replacing && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd.Get(), mode) != 0) return discard(SystemFailure(path, "cannot write", errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return discard(SystemFailure(path, "cannot write", errno));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.Get()) != 0) return discard(SystemFailure(path, "cannot write", errno));
    if (::close(fd.Release()) != 0) return discard(SystemFailure(path, "cannot write", errno));
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return discard(SystemFailure(path, "cannot replace", errno));
    }
    return {};
}

}  // namespace zv
