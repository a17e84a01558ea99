#include "platform/output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/printable.h"

namespace zv {
namespace {

constexpr int kMaxLinkHops = 40;          // as the system allows
constexpr long kProcFileSystem = 0x9fa0;  // statfs type of /proc

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Temporary files, where the signal handlers can find them without allocating.
struct TemporarySlot {
    std::atomic<bool> Claimed{false};
    std::atomic<bool> Live{false};
    char Path[4096];
};
TemporarySlot gSlots[8];

std::atomic<bool> gNamedTemporaries{false};

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[3];

extern "C" void RemoveTemporaries(int number, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    for (TemporarySlot& slot : gSlots) {
        if (slot.Live.load(std::memory_order_acquire)) ::unlink(slot.Path);
    }
    errno = savedErrno;
    int i = 0;
    while (kCleanupSignals[i] != number) ++i;
    const struct sigaction& previous = gPrevious[i];
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(number, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(number);
    } else {
        // End as the signal would have ended the program: it is blocked while this
        // handler runs, and delivered with its default action when it returns.
        ::signal(number, SIG_DFL);
        ::raise(number);
    }
}

void InstallCleanupHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < 3; ++i) {
            struct sigaction current {};
            ::sigaction(kCleanupSignals[i], nullptr, &current);
            // A signal the program ignores (nohup) stays ignored.
            if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
            gPrevious[i] = current;
            struct sigaction ours {};
            ours.sa_sigaction = RemoveTemporaries;
            ours.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&ours.sa_mask);
            for (const int s : kCleanupSignals) sigaddset(&ours.sa_mask, s);
            ::sigaction(kCleanupSignals[i], &ours, nullptr);
        }
    });
}

// Blocks the cleanup signals for its lifetime, so a temporary file is never created
// without being known to the handlers.
class CleanupSignalsBlocked {
  public:
    CleanupSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : kCleanupSignals) sigaddset(&set, s);
        ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~CleanupSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

  private:
    sigset_t previous_;
};

int ClaimSlot(const std::string& path) {
    if (path.size() >= sizeof gSlots[0].Path) return -1;
    for (int i = 0; i < static_cast<int>(std::size(gSlots)); ++i) {
        bool expected = false;
        if (gSlots[i].Claimed.compare_exchange_strong(expected, true)) {
            std::memcpy(gSlots[i].Path, path.c_str(), path.size() + 1);
            gSlots[i].Live.store(true, std::memory_order_release);
            return i;
        }
    }
    return -1;  // more temporary files at once than slots: those are not cleaned up
}

void ReleaseSlot(int slot) {
    if (slot < 0) return;
    gSlots[slot].Live.store(false, std::memory_order_release);
    gSlots[slot].Claimed.store(false, std::memory_order_release);
}

std::string RandomSuffix() {
    unsigned char bytes[10];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<unsigned> counter{0};
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^
                                 (static_cast<unsigned long long>(::getpid()) << 32) ^
                                 (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (const unsigned char b : bytes) suffix += kLetters[b % 36];
    return suffix;
}

// Writes all of bytes, without the program being ended by SIGPIPE when a reader of a
// FIFO goes away: the write then fails with EPIPE.
bool WriteAll(int fd, std::string_view bytes, bool mayPipe, int& number) {
    sigset_t pipeSet, previous;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    bool pending = false;
    if (mayPipe) {
        ::pthread_sigmask(SIG_BLOCK, &pipeSet, &previous);
        sigset_t now;
        sigpending(&now);
        pending = sigismember(&now, SIGPIPE) == 1;
    }
    bool ok = true;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            number = n < 0 ? errno : EIO;
            ok = false;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (mayPipe) {
        if (!ok && number == EPIPE && !pending) {
            const timespec zero{};
            while (::sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    return ok;
}

enum class Follow { Name, InPlace, Refused, Failed };

// Follows the symbolic links at the end of path to the name of the file they lead to,
// which need not exist yet.
Follow FinalName(const std::string& path, std::string& final, int& number) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat entry {};
        if (::lstat(current.c_str(), &entry) != 0) {
            if (errno != ENOENT) {
                number = errno;
                return Follow::Failed;
            }
            final = current;
            return Follow::Name;
        }
        if (!S_ISLNK(entry.st_mode)) {
            final = current;
            return Follow::Name;
        }
        const std::string folder = FolderOf(current);
        struct statfs filesystem {};
        if (::statfs(folder.c_str(), &filesystem) == 0 && filesystem.f_type == kProcFileSystem) {
            return Follow::InPlace;
        }
        struct stat shared {};
        if (::stat(folder.c_str(), &shared) == 0 && (shared.st_mode & S_ISVTX) &&
            (shared.st_mode & S_IWOTH) && entry.st_uid != ::geteuid() &&
            entry.st_uid != shared.st_uid) {
            return Follow::Refused;
        }
        std::vector<char> target(static_cast<std::size_t>(entry.st_size > 0 ? entry.st_size : 255) +
                                 2);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            number = n < 0 ? errno : ENAMETOOLONG;  // the link changed while read
            return Follow::Failed;
        }
        const std::string to(target.data(), static_cast<std::size_t>(n));
        current = to.front() == '/' ? to : InFolder(folder, to);
    }
    number = ELOOP;
    return Follow::Failed;
}

}  // namespace

OutputFile::~OutputFile() {
    Abandon();
}

std::string OutputFile::Unchanged() const {
    return replacing_ ? " (the old file is unchanged)" : "";
}

Problem OutputFile::Failed(const std::string& what, int number) {
    Problem problem =
        Fail(shown_ + ": " + what + ": " + std::strerror(number) + Unchanged(), number);
    Abandon();
    return problem;
}

Result<void> OutputFile::Open(const std::string& path) {
    Abandon();
    shown_ = Printable(path);
    if (path.empty()) {
        return Fail("no file name given");
    }
    const auto refuse = [&](const char* why) { return Fail(shown_ + ": " + why); };
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) return refuse("is a folder, not a file");
        if (S_ISSOCK(target.st_mode)) return refuse("is a socket, not a file");
        if (S_ISBLK(target.st_mode)) return refuse("is a block device, not a file");
        if (S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode)) {
            return OpenInPlace(path, false);
        }
        if (!S_ISREG(target.st_mode)) return refuse("is not a file");
        replacing_ = true;
        old_ = target;
    } else if (errno != ENOENT) {
        return Failed("cannot be written", errno);
    }
    std::string final;
    int number = 0;
    switch (FinalName(path, final, number)) {
        case Follow::InPlace:
            return OpenInPlace(path, true);
        case Follow::Refused:
            return refuse("is a link in a shared folder, owned by another user: not followed");
        case Follow::Failed:
            return Failed("cannot be written", number);
        case Follow::Name:
            break;
    }
    if (NameOf(final).empty()) return refuse("names a folder, not a file");
    if (replacing_) {
        struct stat named {};
        if (::lstat(final.c_str(), &named) != 0 || named.st_dev != old_.st_dev ||
            named.st_ino != old_.st_ino) {
            return refuse("changed while it was being opened; nothing was written");
        }
        // A file the user may not write keeps its protection, though its folder would
        // let the rename replace it.
        if (::faccessat(AT_FDCWD, final.c_str(), W_OK, AT_EACCESS) != 0) {
            return Failed("cannot be written", errno);
        }
    }
    return OpenTemporary(final);
}

Result<void> OutputFile::OpenInPlace(const std::string& path, bool truncate) {
    // Not blocking: opening a FIFO for writing would otherwise wait for a reader.
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        struct stat info {};
        if (errno == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
            return Fail(shown_ + ": is a FIFO that no program is reading");
        }
        return Failed("cannot be opened", errno);
    }
    struct stat opened {};
    const bool same =
        ::fstat(fd, &opened) == 0 && (S_ISFIFO(opened.st_mode) || S_ISCHR(opened.st_mode) ||
                                      (truncate && S_ISREG(opened.st_mode)));
    const int status = ::fcntl(fd, F_GETFL);
    if (!same || status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return Fail(shown_ + ": changed while it was being opened; nothing was written");
    }
    fd_ = fd;
    inPlace_ = true;
    return {};
}

std::string OutputFile::TemporaryName() const {
    std::string name = NameOf(final_);
    if (name.size() > 100) name.resize(100);
    return InFolder(FolderOf(final_), "." + name + ".zodivex-" + RandomSuffix());
}

Result<void> OutputFile::OpenTemporary(const std::string& final) {
    final_ = final;
    const std::string folder = FolderOf(final);
    // A file being replaced may be private: its replacement is private until it is given
    // the old file's mode. A new file gets what the user's umask leaves.
    const mode_t mode = replacing_ ? 0600 : 0666;
    // A file without a name, which the system removes with the program however it ends
    // (SIGKILL too), linked into place once it is whole: where the file system has such
    // files and /proc gives the way to link one.
    if (!gNamedTemporaries.load() && ::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            fd_ = fd;
            unnamed_ = true;
            return {};
        }
        // Else (EOPNOTSUPP, EISDIR on file systems without them) a named one, below, which
        // also says why when the folder cannot take a file at all.
    }
    InstallCleanupHandlers();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = TemporaryName();
        const CleanupSignalsBlocked blocked;
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = temp;
            slot_ = ClaimSlot(temp);
            return {};
        }
        if (errno != EEXIST && errno != EINTR) {
            return Failed("cannot create a file in " + Printable(folder), errno);
        }
    }
    return Failed("cannot create a file in " + Printable(folder), EEXIST);
}

// Gives the file without a name the name `name`; false with errno set when it cannot.
bool OutputFile::LinkUnnamed(const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    const int number = errno;
    // The same without /proc, where the process may (CAP_DAC_READ_SEARCH).
    if (number != EEXIST && ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    errno = number;
    return false;
}

Result<void> OutputFile::CommitUnnamed() {
    if (!replacing_) {
        // Nothing there: the file takes its name at once.
        if (LinkUnnamed(final_)) return {};
        if (errno != EEXIST) return Failed("cannot be written", errno);
        // Made meanwhile by another program: replaced as a file is, below.
    }
    // A name beside the file, for the moment between the link and the rename.
    InstallCleanupHandlers();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = TemporaryName();
        const CleanupSignalsBlocked blocked;
        if (LinkUnnamed(temp)) {
            temp_ = temp;
            slot_ = ClaimSlot(temp);
            break;
        }
        if (errno != EEXIST && errno != EINTR) return Failed("cannot be written", errno);
    }
    if (temp_.empty()) return Failed("cannot be written", EEXIST);
    if (::rename(temp_.c_str(), final_.c_str()) != 0) {
        return Failed(replacing_ ? "cannot be replaced" : "cannot be written", errno);
    }
    ReleaseSlot(slot_);
    slot_ = -1;
    temp_.clear();
    return {};
}

Result<void> OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0) {
        return Fail(shown_ + ": not open for writing");
    }
    int number = 0;
    if (!WriteAll(fd_, bytes, inPlace_, number)) return Failed("cannot be written", number);
    return {};
}

bool OutputFile::CanWriteAt() const {
    return fd_ >= 0 && (!inPlace_ || ::lseek(fd_, 0, SEEK_CUR) >= 0);
}

Result<void> OutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) return Fail(shown_ + ": not open for writing");
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Failed("cannot be written", n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return {};
}

Result<void> OutputFile::Commit() {
    if (fd_ < 0) {
        return Fail(shown_ + ": not open for writing");
    }
    if (inPlace_) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) return Failed("cannot be written", errno);
        Abandon();
        return {};
    }
    if (replacing_) {
        // The owner first: a change of owner clears the set-user and set-group bits.
        if ((old_.st_uid != ::geteuid() || old_.st_gid != ::getegid()) &&
            ::fchown(fd_, old_.st_uid, old_.st_gid) != 0 &&
            ::fchown(fd_, static_cast<uid_t>(-1), old_.st_gid) != 0) {
            // Not permitted: the new file is the user's own.
        }
        if (::fchmod(fd_, old_.st_mode & 07777) != 0) {
            // The file stays private to the user.
        }
    }
    if (::fsync(fd_) != 0) return Failed("cannot be written", errno);
    if (unnamed_) {
        if (Result<void> linked = CommitUnnamed(); !linked) return linked;
        const int fd = fd_;
        fd_ = -1;
        ::close(fd);  // what was written is on the disk already
    } else {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) return Failed("cannot be written", errno);
        if (::rename(temp_.c_str(), final_.c_str()) != 0) {
            return Failed(replacing_ ? "cannot be replaced" : "cannot be written", errno);
        }
        ReleaseSlot(slot_);
        slot_ = -1;
        temp_.clear();
    }
    // The rename itself on the disk.
    const int folder = ::open(FolderOf(final_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        if (::fsync(folder) != 0) {
            // The file is complete under its name; only its survival of a crash is less sure.
        }
        ::close(folder);
    }
    Abandon();
    return {};
}

void OutputFile::Abandon() {
    if (fd_ >= 0) ::close(fd_);  // a file without a name goes with it
    fd_ = -1;
    unnamed_ = false;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    ReleaseSlot(slot_);
    slot_ = -1;
    inPlace_ = false;
    replacing_ = false;
    final_.clear();
}

void PreferNamedTemporaryFiles(bool named) {
    gNamedTemporaries.store(named);
}

Result<void> CheckOutputFile(const std::string& path) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) &&
        !S_ISDIR(target.st_mode) && !S_ISSOCK(target.st_mode) && !S_ISBLK(target.st_mode)) {
        return {};  // a FIFO or a character device: written in place, and only then
    }
    // Streams under /dev and /proc (/dev/stdout) are written through in place, as they are.
    if (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0) return {};
    OutputFile file;
    Result<void> opened = file.Open(path);
    file.Abandon();
    return opened;
}

Result<void> WriteOutputFile(const std::string& path, std::string_view bytes) {
    OutputFile file;
    if (Result<void> opened = file.Open(path); !opened) return opened;
    if (Result<void> written = file.Write(bytes); !written) return written;
    return file.Commit();
}

}  // namespace zv
