// Whole files: a write that cannot finish (a full disk, a read-only folder) leaves the old
// file as it was and no temporary file; a read refuses what is not a regular file of bounded
// size without waiting on it.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/whole_file.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// Runs WriteWholeFile and ReadWholeFile on real files, then checks the result, the bytes on disk
// and what else lies in the folder. Contents reads back through a plain stream, so a write is
// judged without relying on ReadWholeFile; a file that cannot be opened gives an empty string. The
// SmallDisk tests get a fresh tmpfs for each test, with an old file already on it, and provoke
// real errors from the kernel.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Counts the direct entries of any kind, hidden ones too, so a leftover temporary file raises the
// count above 1.
std::size_t FileCount(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(WholeFile, ReplacesContentAndKeepsTheMode) {
    testing::TempFolder folder;
    const auto path = folder.Write("chart.json", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteWholeFile(path.string(), "new"));
    EXPECT_EQ(Contents(path), "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits: 0100640 & 07777 is 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FileCount(folder.Path()), 1u);
    // The limit equals the length of "new", so this also shows that a file of exactly the limit is
    // accepted.
    const Result<std::string> read = ReadWholeFile(path.string(), 3);
    ASSERT_TRUE(read) << read.Reason();
    EXPECT_EQ(*read, "new");
}

// A small file system of its own, where this process may mount one (root); else skipped.
class SmallDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        mount_ = folder_.Path() / "disk";
        std::filesystem::create_directory(mount_);
        if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
        }
        mounted_ = true;
        old_ = mount_ / "chart.aaf";
        std::ofstream(old_) << "the old chart";
    }
    // Runs after a skipped SetUp too, hence the flag. The unmount must come before folder_ is
    // destroyed, as a mount point in use cannot be removed.
    void TearDown() override {
        if (mounted_) ::umount(mount_.c_str());
    }
    testing::TempFolder folder_;
    std::filesystem::path mount_;
    std::filesystem::path old_;
    bool mounted_ = false;
};

TEST_F(SmallDisk, AFullDiskLeavesTheOldFile) {
    // 256 KiB is four times the 64k disk, so the write must run out of space.
    const Result<void> written = WriteWholeFile(old_.string(), std::string(256 * 1024, 'x'));
    ASSERT_FALSE(written);
    EXPECT_NE(written.Reason().find("No space left on device"), std::string::npos)
        << written.Reason();
    EXPECT_EQ(Contents(old_), "the old chart");
    EXPECT_EQ(FileCount(mount_), 1u);
}

TEST_F(SmallDisk, AReadOnlyFolderLeavesTheOldFile) {
    // A remount changes only the flags, so the old file written in SetUp stays readable.
    ASSERT_EQ(::mount(nullptr, mount_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const Result<void> written = WriteWholeFile(old_.string(), "new");
    ASSERT_FALSE(written);
    EXPECT_NE(written.Reason().find("Read-only file system"), std::string::npos)
        << written.Reason();
    EXPECT_EQ(Contents(old_), "the old chart");
}

TEST(WholeFile, ReadRefusesWhatIsNotABoundedRegularFile) {
    testing::TempFolder folder;
    const std::string fifo = folder.Str() + "/fifo.aaf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string Path;
        const char* Reason;
    };
    // /dev/zero reports size 0 yet never ends, so a check of the size alone would let it through.
    const Case cases[] = {
        {fifo, "not a regular file"},  // no writer: a blocking open would wait for ever
        {folder.Str(), "is a folder"},
        {"/dev/zero", "not a regular file"},
        {folder.Write("big", std::string(2000, 'x')).string(),
         "the file is 2000 bytes; at most 1000"},
        {folder.Str() + "/missing", "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        const Result<std::string> read = ReadWholeFile(c.Path, 1000);
        ASSERT_FALSE(read);
        EXPECT_NE(read.Reason().find(c.Reason), std::string::npos) << read.Reason();
    }
}

}  // namespace
}  // namespace zv
