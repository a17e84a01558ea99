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

TEST(OutputFile, ASignalDuringTheWriteRemovesTheTemporaryFile) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        testing::TempFolder folder;
        const fs::path target = folder.Write("chart.png", "old picture");
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Halfway through a write, the temporary file's name goes to the parent, and
            // the child waits for its signal.
            ::close(report[0]);
            OutputFile file;
            if (!file.Open(target.string()) || !file.Write("half a pict")) _exit(3);
            const std::string& temp = file.TemporaryPath();
            if (::write(report[1], temp.data(), temp.size()) != static_cast<ssize_t>(temp.size())) {
                _exit(4);
            }
            ::close(report[1]);
            for (;;) ::pause();
        }
        ::close(report[1]);
        std::string temp;
        char buffer[4096];
        for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) temp.append(buffer, n);
        ::close(report[0]);
        ASSERT_FALSE(temp.empty()) << "the child could not start its write";
        EXPECT_TRUE(fs::exists(temp));
        EXPECT_EQ(fs::path(temp).parent_path(), folder.Path()) << "beside the file it replaces";
        ::kill(child, number);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number)
            << "the signal still ends the program; status " << status;
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_EQ(Content(target), "old picture");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
    }
}

}  // namespace
}  // namespace zv
