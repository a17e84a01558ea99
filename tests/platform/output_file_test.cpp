// The output-file writer as a program killed in the middle of a write sees it.
#include "platform/output_file.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program ended in the middle of a write leaves the old file and nothing beside it: with a
// file without a name, however it ends (SIGKILL too); with a named one (file systems
// without unnamed files), whenever it can still act (SIGINT, SIGTERM, SIGHUP).
TEST(OutputFile, AProgramEndedDuringTheWriteLeavesNoTemporaryFile) {
    struct Case {
        bool Named;
        int Signal;
    };
    const Case cases[] = {
        {false, SIGKILL}, {false, SIGTERM}, {true, SIGINT}, {true, SIGTERM}, {true, SIGHUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Named ? "named, " : "unnamed, ") + strsignal(c.Signal));
        testing::TempFolder folder;
        const fs::path target = folder.Write("chart.png", "old picture");
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Halfway through a write the child tells the parent which kind of file it
            // writes, and waits for its signal.
            ::close(report[0]);
            PreferNamedTemporaryFiles(c.Named);
            OutputFile file;
            if (!file.Open(target.string()) || !file.Write(std::string(1 << 20, 'x'))) _exit(3);
            const char kind = file.Unnamed() ? 'u' : file.TemporaryPath().empty() ? '?' : 'n';
            if (::write(report[1], &kind, 1) != 1) _exit(4);
            ::close(report[1]);
            for (;;) ::pause();
        }
        ::close(report[1]);
        char kind = 0;
        const ssize_t n = ::read(report[0], &kind, 1);
        ::close(report[0]);
        if (n != 1) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            FAIL() << "the child could not start its write";
        }
        if (!c.Named && kind != 'u') {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            GTEST_SKIP() << "this file system has no files without a name";
        }
        EXPECT_EQ(kind, c.Named ? 'n' : 'u');
        if (c.Named) {
            EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 2);
        }
        ::kill(child, c.Signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal)
            << "the signal still ends the program; status " << status;
        EXPECT_EQ(Content(target), "old picture");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
    }
}

// Both kinds of temporary file end as the whole new file under the path, new or replaced.
TEST(OutputFile, BothKindsOfTemporaryFileCommit) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        PreferNamedTemporaryFiles(named);
        testing::TempFolder folder;
        const fs::path old = folder.Write("old.json", "old");
        const fs::path fresh = folder.Path() / "new.json";
        for (const fs::path& path : {old, fresh}) {
            ASSERT_TRUE(WriteOutputFile(path.string(), "new"));
            EXPECT_EQ(Content(path), "new");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 2);
    }
    PreferNamedTemporaryFiles(false);
}

}  // namespace
}  // namespace zv
