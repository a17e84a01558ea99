// Whatever --png names, the companion either writes the picture without harm to it or
// refuses with its reason: its exit status, its one line and what is left on disk.

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>

#include "platform/png.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(ZV_BIN_DIR) + "/zodivex-chart";
// The eight bytes that open every PNG. None of them is zero, so building the string from a literal
// keeps them all.
const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

// A file that cannot be opened gives an empty string, the same as an empty file; the rows
// therefore compare against text that is not empty.
std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& text) {
    // The stream is a temporary, so the text is flushed and the file closed by the end of this
    // statement, before the program is started.
    std::ofstream(path, std::ios::binary) << text;
}

// Describes the entry itself and does not follow a link. If there is no entry the mode is 0, which
// none of the S_IS tests accepts, so a missing file fails the type checks.
struct stat Entry(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) info.st_mode = 0;
    return info;
}

// Requires a regular file at this very path: a symbolic link does not count, so rows with links
// pass the file the link leads to. A failed ASSERT leaves only this helper, and the row's other
// checks go on.
void ExpectPicture(const fs::path& path) {
    ASSERT_TRUE(S_ISREG(Entry(path).st_mode)) << path;
    const Result<Surface> picture = ReadPng(path.string());
    ASSERT_TRUE(picture) << picture.Reason();
    EXPECT_EQ(picture->Width(), 443);
    EXPECT_EQ(picture->Height(), 348);  // with its caption line
}

// Temporary files of the writer are hidden and carry ".zodivex-" in their names.
void ExpectNoTemporaries(const fs::path& folder) {
    // The walk goes down into subfolders, because a temporary file may have been made beside a
    // link's target and not beside the link.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find(".zodivex-"), std::string::npos)
            << entry.path();
    }
}

// Takes errno as it stands, so the failing call's value must still be there when this is called.
std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool Root() {
    return ::geteuid() == 0;
}

// Mounts of this test process's own, which vanish with it: "" or why there cannot be.
const std::string& PrivateMounts() {
    // Worked out once, on the first call; later calls return the same answer. A namespace is left
    // per thread, so the first call has to come before other threads exist, and programs started
    // afterwards inherit it.
    static const std::string why = []() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0) return Errno("no mount namespace of its own");
        // A new namespace begins as a copy whose mounts may still be shared with the original.
        // Without this step a mount made by a row could spread to the rest of the system.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return Errno("mounts cannot be made private");
        }
        return {};
    }();
    return why;
}

// What one row works in; undone before the folder is removed.
struct Scratch {
    // The row's own folder, the one searched for temporary files after the run.
    fs::path Dir;
    fs::path Target;  // what --png is given
    // Running only in the row whose FIFO has a reader; it appends to the string below, which may
    // be read only after the join.
    std::thread Reader;
    std::string Read;  // what a reader of a FIFO got
    // Steps that take back mounts, permissions and open descriptors. A row adds each one as soon
    // as it is needed, so a set-up that stops halfway is undone as well.
    std::vector<std::function<void()>> Undo;
    ~Scratch() {
        // The thread writes into a member of this object, and destroying a thread that was not
        // joined would end the whole test program. The undo steps then run newest first.
        if (Reader.joinable()) Reader.join();
        for (auto i = Undo.rbegin(); i != Undo.rend(); ++i) (*i)();
    }
};

// Reads the FIFO until the writer, once come, has gone; gives up after 60 s.
void ReadFifo(int fd, std::string& out) {
    // Takes over the descriptor and closes it at the end. The 60 s are allowed for each wait, not
    // for the whole transfer.
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 60000) > 0) {
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Nothing read does not mean the end: the descriptor does not block, and before a writer
        // comes a read finds nothing either. Only a hang-up together with an empty read shows that
        // the writer has gone and that everything it left has been taken.
        if (n <= 0 && (p.revents & POLLHUP)) break;
        if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
}

std::string MakeDevice(Scratch& s, unsigned minor) {
    if (!Root()) return "only the superuser may make a device node";
    // Major number 1 holds Linux's memory devices: minor 3 is the null device and minor 7 the full
    // one. A container may forbid mknod even to root; the row is then skipped with the reason.
    if (::mknod(s.Target.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return Errno("mknod");
    return {};
}

void ExpectDevice(const Scratch& s, unsigned minor) {
    // The same device number must still be there. A picture renamed over the path would have left
    // a regular file in its place.
    const struct stat info = Entry(s.Target);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(info.st_rdev, makedev(1, minor));
}

// One kind of target. The set-up runs first, then the program, then the two checks. Both get the
// scratch as the set-up left it, because the expected message contains the path and a set-up may
// have moved the target.
struct Row {
    const char* what;
    std::function<std::string(Scratch&)> make;  // "" or why the row cannot run here
    int exit;
    std::function<std::string(const Scratch&)> message;  // standard error, all of it
    std::function<void(const Scratch&)> left;            // what is on disk afterwards
};

// The program's name in front and one newline at the end: a single line, compared with the whole
// of standard error.
std::string Line(const std::string& text) {
    return "zodivex-chart: " + text + "\n";
}

const mode_t kUmask = [] {
    // The mask can be read only by setting another, so it is changed and put straight back. It
    // belongs to the whole process, and reading it during start-up keeps that brief change away
    // from files made by the tests.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}();

TEST(OutputTargets, EachIsWrittenOrRefusedWithItsReason) {
    const std::string namespaceProblem = PrivateMounts();  // before any thread is started
    // For rows that succeed: not a word on standard error.
    const auto nothing = [](const Scratch&) { return std::string(); };
    const Row rows[] = {
        {"a new file", [](Scratch&) { return std::string(); }, 0, nothing,
         [](const Scratch& s) {
             ExpectPicture(s.Target);
             // The mode an ordinary new file would get: with a mask of 022 that is 0666 & ~022 =
             // 0644. A temporary file's tighter mode must not remain on the picture.
             EXPECT_EQ(Entry(s.Target).st_mode & 07777, 0666 & ~kUmask);
         }},
        {"a file of mode 0600 with a second hard link (as root: of another owner)",
         [](Scratch& s) {
             Write(s.Target, "old picture");
             // Set after writing, since the mode a new file starts with depends on the mask.
             fs::permissions(s.Target, fs::perms::owner_read | fs::perms::owner_write);
             fs::create_hard_link(s.Target, s.Dir / "other-name.png");
             // Root's replacement file would belong to root, so a foreign owner shows whether
             // ownership is carried over to it.
             if (Root() && ::chown(s.Target.c_str(), 65534, 65534) != 0) return Errno("chown");
             return std::string();
         },
         0, nothing,
         [](const Scratch& s) {
             ExpectPicture(s.Target);
             EXPECT_EQ(Entry(s.Target).st_mode & 07777, 0600u) << "the mode is kept";
             // and the owner, where the process may give files away
             EXPECT_EQ(Entry(s.Target).st_uid, Root() ? 65534u : ::geteuid());
             EXPECT_EQ(Entry(s.Target).st_gid, Root() ? 65534u : ::getegid());
             // The rename gives the path a file of its own; the other name keeps the old one.
             EXPECT_EQ(Entry(s.Target).st_nlink, 1u);
             EXPECT_EQ(Content(s.Dir / "other-name.png"), "old picture");
         }},
        {"a read-only file (as root: permissions do not bind)",
         [](Scratch& s) {
             Write(s.Target, "old picture");
             // Only the file is read-only. Replacing it by a rename would need write permission on
             // the folder alone, which is still there, so the refusal has to come from the file's
             // own mode.
             fs::permissions(
                 s.Target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return std::string();
         },
         Root() ? 0 : 1,
         [](const Scratch& s) {
             return Root() ? std::string()
                           : Line(s.Target.string() +
                                  ": cannot be written: Permission denied (the old file is "
                                  "unchanged)");
         },
         [](const Scratch& s) {
             EXPECT_EQ(Entry(s.Target).st_mode & 07777, 0444u);
             if (Root()) {
                 ExpectPicture(s.Target);
             } else {
                 EXPECT_EQ(Content(s.Target), "old picture");
             }
         }},
        {"a symbolic link to a file in another folder",
         [](Scratch& s) {
             fs::create_directory(s.Dir / "pictures");
             Write(s.Dir / "pictures" / "chart.png", "old picture");
             // The relative target counts from the folder the link is in, not from the folder the
             // program runs in.
             fs::create_symlink("pictures/chart.png", s.Target);
             return std::string();
         },
         0, nothing,
         [](const Scratch& s) {
             EXPECT_EQ(fs::read_symlink(s.Target), "pictures/chart.png") << "the link stays";
             ExpectPicture(s.Dir / "pictures" / "chart.png");
         }},
        {"a dangling link",
         [](Scratch& s) {
             // The target does not exist yet: the picture has to be created where the link points,
             // and the link must not be replaced by it.
             fs::create_symlink("made-by-the-link.png", s.Target);
             return std::string();
         },
         0, nothing,
         [](const Scratch& s) {
             EXPECT_EQ(fs::read_symlink(s.Target), "made-by-the-link.png");
             ExpectPicture(s.Dir / "made-by-the-link.png");
         }},
        {"a FIFO that no program reads",
         [](Scratch& s) { return ::mkfifo(s.Target.c_str(), 0644) == 0 ? "" : Errno("mkfifo"); }, 1,
         [](const Scratch& s) {
             // An ordinary open for writing would wait here until a reader came, so this message
             // also shows that the program does not hang.
             return Line(s.Target.string() + ": is a FIFO that no program is reading");
         },
         [](const Scratch& s) { EXPECT_TRUE(S_ISFIFO(Entry(s.Target).st_mode)); }},
        {"a FIFO that a program reads",
         [](Scratch& s) {
             if (::mkfifo(s.Target.c_str(), 0644) != 0) return Errno("mkfifo");
             // Opened before the program starts, so that it finds a reader. Without O_NONBLOCK
             // this open would itself wait for a writer, and O_CLOEXEC keeps the program from
             // inheriting a reading end of its own.
             const int fd = ::open(s.Target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             if (fd < 0) return Errno("open");
             // The thread now owns the descriptor. A thread copies its arguments, so the string
             // has to go in by reference for the bytes to reach the scratch.
             s.Reader = std::thread(ReadFifo, fd, std::ref(s.Read));
             return std::string();
         },
         0, nothing,
         [](const Scratch& s) {
             EXPECT_TRUE(S_ISFIFO(Entry(s.Target).st_mode)) << "written in place";
             // The main loop has joined the reader by now, so the string is complete and no longer
             // written to.
             EXPECT_EQ(s.Read.substr(0, 8), kPngSignature);
             EXPECT_GT(s.Read.size(), 1000u);
         }},
        {"a character device that takes everything (1,3)",
         [](Scratch& s) { return MakeDevice(s, 3); }, 0, nothing,
         [](const Scratch& s) { ExpectDevice(s, 3); }},
        {"a character device that is always full (1,7)",
         [](Scratch& s) { return MakeDevice(s, 7); }, 1,
         [](const Scratch& s) {
             // No remark about an old file here: a device is written in place and has no earlier
             // picture to keep.
             return Line(s.Target.string() + ": cannot be written: No space left on device");
         },
         [](const Scratch& s) { ExpectDevice(s, 7); }},
        {"a socket",
         [](Scratch& s) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The path field has a fixed size, and the comparison leaves room for the closing
             // zero that the copy below adds.
             if (s.Target.string().size() >= sizeof address.sun_path)
                 return std::string("path too long");
             std::strcpy(address.sun_path, s.Target.c_str());
             if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                 ::close(fd);
                 return Errno("bind");
             }
             // Keeps the socket open while the program runs; the number is captured by value
             // because the local variable ends with the set-up.
             s.Undo.push_back([fd] { ::close(fd); });
             return std::string();
         },
         1, [](const Scratch& s) { return Line(s.Target.string() + ": is a socket, not a file"); },
         [](const Scratch& s) { EXPECT_TRUE(S_ISSOCK(Entry(s.Target).st_mode)); }},
        {"a folder",
         [](Scratch& s) {
             fs::create_directory(s.Target);
             return std::string();
         },
         1, [](const Scratch& s) { return Line(s.Target.string() + ": is a folder, not a file"); },
         [](const Scratch& s) { EXPECT_TRUE(fs::is_empty(s.Target)); }},
        {"a file in a read-only folder",
         [&namespaceProblem](Scratch& s) -> std::string {
             const fs::path folder = s.Dir / "read-only";
             fs::create_directory(folder);
             s.Target = folder / "chart.png";
             Write(s.Target, "old picture");
             if (!Root()) {
                 fs::permissions(
                     folder,
                     fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                     fs::perm_options::remove);
                 // Gives the write permission back, without which the file inside could not be
                 // deleted along with the temporary folder.
                 s.Undo.push_back([folder] {
                     fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
                 });
                 return {};
             }
             // Permissions do not bind the superuser; a read-only mount does.
             if (!namespaceProblem.empty()) return namespaceProblem;
             // Binding the folder onto itself makes it a mount of its own, which can then be made
             // read-only without touching the rest. It takes two calls, because a first bind
             // ignores the read-only flag.
             if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                 return Errno("bind mount");
             }
             // Registered between the two mounts, so that the bind is also undone if the remount
             // fails. Detaching works even while something still uses the mount.
             s.Undo.push_back([folder] { ::umount2(folder.c_str(), MNT_DETACH); });
             if (::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                         nullptr) != 0) {
                 return Errno("read-only remount");
             }
             return {};
         },
         1,
         [](const Scratch& s) {
             // The mount makes the file itself read-only; the folder's mode only the folder.
             return Line(s.Target.string() +
                         (Root() ? ": cannot be written: Read-only file system"
                                 : ": cannot create a file in " + s.Target.parent_path().string() +
                                       ": Permission denied") +
                         " (the old file is unchanged)");
         },
         [](const Scratch& s) { EXPECT_EQ(Content(s.Target), "old picture"); }},
        {"a file on a full disk",
         [&namespaceProblem](Scratch& s) -> std::string {
             if (!namespaceProblem.empty()) return namespaceProblem;
             const fs::path disk = s.Dir / "small-disk";
             fs::create_directory(disk);
             // A small disk in memory that exists only in this process's mount namespace. At 256k
             // it holds at most 64 blocks of 4096 bytes, so filling it is quick.
             if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
                 return Errno("mount tmpfs");
             }
             s.Undo.push_back([disk] { ::umount2(disk.c_str(), MNT_DETACH); });
             s.Target = disk / "chart.png";
             // Written before the disk is filled, while there is still room; the row then checks
             // that this text survives the failed attempt.
             Write(s.Target, "old picture");
             // Fill the disk to its last block.
             const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
             const std::string block(4096, 'x');
             // Whole blocks are written until the disk takes no more, so the picture cannot find
             // even one free block.
             while (::write(fd, block.data(), block.size()) > 0) {
             }
             ::close(fd);
             return {};
         },
         1,
         [](const Scratch& s) {
             return Line(
                 s.Target.string() +
                 ": cannot be written: No space left on device (the old file is unchanged)");
         },
         [](const Scratch& s) { EXPECT_EQ(Content(s.Target), "old picture"); }},
        {"a link owned by another user in a shared sticky folder",
         [](Scratch& s) -> std::string {
             if (!Root()) return "only the superuser may give a link to another user";
             const fs::path shared = s.Dir / "shared";
             fs::create_directory(shared);
             // Open to all but sticky, like the usual folder for temporary files: anyone may add
             // entries, but not remove another user's.
             fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
             Write(s.Dir / "victim.png", "not a picture");
             s.Target = shared / "chart.png";
             fs::create_symlink(s.Dir / "victim.png", s.Target);
             // Changes the owner of the link itself; chown would follow it and change the picture
             // it points to. The link now belongs neither to the user running the program nor to
             // the folder's owner.
             if (::lchown(s.Target.c_str(), 65534, 65534) != 0) return Errno("lchown");
             return {};
         },
         1,
         [](const Scratch& s) {
             return Line(s.Target.string() +
                         ": is a link in a shared folder, owned by another user: not followed");
         },
         [](const Scratch& s) { EXPECT_EQ(Content(s.Dir / "victim.png"), "not a picture"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Declared before the scratch and therefore destroyed after it: mounts and permissions are
        // undone first, and only then is the folder removed.
        testing::TempFolder folder;
        Scratch s;
        s.Dir = folder.Path();
        s.Target = s.Dir / "chart.png";
        // A row that cannot be set up here is reported and skipped without failing the test.
        // Leaving this turn of the loop runs whatever undo steps were already registered.
        if (const std::string why = row.make(s); !why.empty()) {
            std::cout << "row not run here: " << row.what << ": " << why << "\n";
            continue;
        }
        testing::ProcessSetup setup;
        setup.TimeLimitSeconds = 60;
        const auto r =
            testing::RunProcess(kProgram, {"--png", s.Target.string(), "--seed", "1"}, setup);
        // Must come before the checks, which read what the thread collected. The thread ends once
        // the program has closed the FIFO, or when its own wait runs out.
        if (s.Reader.joinable()) s.Reader.join();
        EXPECT_FALSE(r.TimedOut) << "the companion waited for ever";
        EXPECT_EQ(r.ExitCode, row.exit);
        EXPECT_EQ(r.Err, row.message(s));
        // Holds both ways: a success must print something, and a refusal must leave standard
        // output empty.
        EXPECT_EQ(r.Out.empty(), row.exit != 0) << "the table is printed only after the picture";
        row.left(s);
        // Searched while the row's mounts are still in place, so the small disk and the read-only
        // folder are covered too.
        ExpectNoTemporaries(s.Dir);
    }
}

}  // namespace
}  // namespace zv
