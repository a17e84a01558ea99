// Which links of the help open, and what the others say; special files refused without a wait.
#include "platform/help_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Builds a help folder with good pages, links, a FIFO and files at the size limit, and beside it
// files that must stay out of reach, then asks for each path in turn.
TEST(HelpFileTest, OnlyRegularFilesInsideTheFolderOfBoundedSize) {
    testing::TempFolder scratch;
    const fs::path help = scratch.Path() / "help";
    fs::create_directories(help / "pictures");
    fs::create_directories(scratch.Path() / "help-other");  // shares the folder's name as a prefix
    const std::string page = "<html><body>Zodivex</body></html>";
    // Each stream is a temporary that closes at the end of its statement, so the content is in the
    // file before anything reads it.
    std::ofstream(help / "help.html") << page;
    std::ofstream(help / "pictures" / "wheel.png") << "png";
    std::ofstream(scratch.Path() / "help-other" / "page.html") << "elsewhere";
    std::ofstream(scratch.Path() / "secret.txt") << "secret";
    // Exactly the limit, which still opens; the next file is one byte over it and does not.
    std::ofstream(help / "largest.html") << std::string(kLargestHelpFile, 'x');
    std::ofstream(help / "too-large.html") << std::string(kLargestHelpFile + 1, 'x');
    fs::create_symlink(help / "help.html", help / "again.html");
    fs::create_symlink(scratch.Path() / "secret.txt", help / "secret.html");
    // Reading this device never comes to an end, so the link has to be refused before its content
    // is read.
    fs::create_symlink("/dev/zero", help / "zero.html");
    // Opening a FIFO to read normally waits for a writer, and none ever comes here; a reader that
    // waited would hang the test.
    ASSERT_EQ(::mkfifo((help / "pipe.html").c_str(), 0600), 0);
    const std::string h = help.string();

    // What counts is where a path leads, not how it is spelled: "pictures/../help.html" opens,
    // while a link inside the folder to a file outside does not. The place is judged before
    // existence, size or kind, so a path outside gets the same reason whether or not anything is
    // there.
    const struct {
        std::string path;
        const char* reason;  // nullptr: opened
    } cases[] = {
        {h + "/help.html", nullptr},
        {h + "/pictures/wheel.png", nullptr},
        {h + "/pictures/../help.html", nullptr},
        {h + "/again.html", nullptr},  // a link that stays inside
        {h + "/largest.html", nullptr},
        {h + "/../../../../etc/passwd", "it lies outside the help folder"},
        {h + "/../secret.txt", "it lies outside the help folder"},
        {h + "/../no-such-file", "it lies outside the help folder"},  // says nothing of it
        {h + "/secret.html", "it lies outside the help folder"},      // a link that leads out
        {h + "/../help-other/page.html", "it lies outside the help folder"},
        {"/dev/zero", "it lies outside the help folder"},
        {h + "/zero.html", "it lies outside the help folder"},
        {h + "/pipe.html", "it is a FIFO"},
        {h + "/pictures", "it is a folder"},
        {h, "it lies outside the help folder"},  // the folder itself is not in it
        {h + "/too-large.html", "it is larger than 1 MiB, the most a help page may be"},
        {h + "/missing.html", "it cannot be read: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Result<std::string> read = ReadHelpFile(h, c.path);
        if (!c.reason) {
            EXPECT_TRUE(read) << read.Reason();
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.Reason(), c.reason);
        }
    }
    EXPECT_EQ(*ReadHelpFile(h, h + "/help.html"), page);
    EXPECT_EQ(ReadHelpFile(h + "/", h + "/again.html").ValueOr(""), page);  // a trailing "/"
    EXPECT_EQ(ReadHelpFile(h, h + "/largest.html")->size(), kLargestHelpFile);
    // The page asked for exists, but the missing folder is what gets reported.
    const Result<std::string> noFolder = ReadHelpFile(h + "/none", h + "/help.html");
    ASSERT_FALSE(noFolder);
    EXPECT_EQ(noFolder.Reason(), "the help folder cannot be found: No such file or directory");
}

}  // namespace
}  // namespace zv
