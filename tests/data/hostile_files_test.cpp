// Broken, hostile and huge data files: each ends on the start-up failure path with the
// system's error and a description that says first what is wrong, and leaves the tables
// as they were.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "data/reference.h"
#include "tests/support/result.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

struct Hostile {
    const char* what;
    int astroError;    // expected errno for astro.dat
    int symbolsError;  // for symbols.dat; 0: it loads (an empty symbols.dat holds no glyphs)
    const char* says;  // what the description says after the file's name, in part
    void (*make)(const std::filesystem::path& file);  // writes the hostile file
};

void Content(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

const Hostile kHostile[] = {
    {"an empty file", ENODATA, 0, "holds no items", [](const auto& f) { Content(f, ""); }},
    {"only blank lines", ENODATA, 0, "holds no items",
     [](const auto& f) { Content(f, "\n\n  \r\n\t\n"); }},
    {"a folder in place of the file", EISDIR, EISDIR, "is a folder, not a file",
     [](const auto& f) { std::filesystem::create_directory(f); }},
    {"a link that points at itself", ELOOP, ELOOP,
     "cannot be read: too many levels of symbolic links",
     [](const auto& f) { std::filesystem::create_symlink(f.filename(), f); }},
    {"binary garbage", EINVAL, EINVAL, "): not a ",
     [](const auto& f) {
         std::mt19937 random(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         bytes[0] = '\x01';  // a control byte where the first number would start
         Content(f, "x,\x01" + bytes);
     }},
    // Refused by its size before a byte is read: a data file's items are read to its end.
    {"100 MB of digits", EFBIG, EFBIG, "is 104857600 bytes long; a data file is at most 1 MiB",
     [](const auto& f) {
         std::ofstream out(f, std::ios::binary);
         const std::string block(1 << 20, '7');
         for (int i = 0; i < 100; ++i) out << block;
     }},
    {"a 100 KB line of letters", EOVERFLOW, EOVERFLOW,
     "has an item longer than 4096 characters: item 1 (line 1)",
     [](const auto& f) { Content(f, std::string(100 << 10, 'q') + "\n"); }},
    {"the file ends inside a quoted item", ENODATA, ENODATA,
     "ends inside the quoted item 1 (line 1)", [](const auto& f) { Content(f, "\"unterminated"); }},
    // The second and fourth items: the first number of either file.
    {"a number with an exponent", EINVAL, EINVAL, "has \"1e3\" as item ",
     [](const auto& f) { Content(f, "a,1e3,c,1e3\n"); }},
    {"a NaN", EINVAL, EINVAL, "has \"NaN\" as item ",
     [](const auto& f) { Content(f, "a,NaN,c,NaN\n"); }},
    {"an infinity", EINVAL, EINVAL, "has \"-inf\" as item ",
     [](const auto& f) { Content(f, "a,-inf,c,-inf\n"); }},
    // Nothing writes to it: opened as a plain file, the start would wait for ever.
    {"a FIFO", EINVAL, EINVAL, "is a FIFO, not a regular file",
     [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0) << std::strerror(errno); }},
};

class HostileFile : public ::testing::TestWithParam<std::tuple<std::string, Hostile>> {};

TEST_P(HostileFile, EndsOnTheFailurePathWithTheSystemsError) {
    const auto& [file, hostile] = GetParam();
    testing::TempFolder folder;
    // A good astro.dat for the symbols.dat cases, from the shipped one.
    if (file == "symbols.dat") {
        std::filesystem::copy_file(std::filesystem::path(ZV_ASSETS_DIR) / "astro.dat",
                                   folder.Path() / "astro.dat");
    }
    hostile.make(folder.Path() / file);
    const int expected = file == "astro.dat" ? hostile.astroError : hostile.symbolsError;

    ReferenceData data;
    data.Astro.BodyNames[1] = "kept";
    data.Glyphs.GlyphCount = -1;
    ::alarm(120);  // a load that waits for ever ends the test program instead
    const auto error = testing::ErrorOf(LoadReferenceData(folder.Str(), data));
    ::alarm(0);
    if (expected == 0) {
        EXPECT_FALSE(error);
        EXPECT_EQ(data.Glyphs.GlyphCount, 0);
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->File, file);
    EXPECT_EQ(error->Number, expected) << error->Reason;
    std::string upper = file == "astro.dat" ? "ASTRO.DAT" : "SYMBOLS.DAT";
    EXPECT_EQ(LoadErrorMessage(*error), "Error: " + std::to_string(expected) + " " + error->Reason +
                                            "\n" + folder.Str() + "/" + upper +
                                            " is missing!\nZodivex cannot start.");
    EXPECT_EQ(error->Reason.rfind(file + " ", 0), 0u) << error->Reason;
    EXPECT_NE(error->Reason.find(hostile.says), std::string::npos) << error->Reason;
    EXPECT_EQ(data.Astro.BodyNames[1], "kept");
    EXPECT_EQ(data.Glyphs.GlyphCount, -1);
}

INSTANTIATE_TEST_SUITE_P(BothFiles, HostileFile,
                         ::testing::Combine(::testing::Values("astro.dat", "symbols.dat"),
                                            ::testing::ValuesIn(kHostile)),
                         [](const auto& param_info) {
                             std::string name = std::get<0>(param_info.param) + "_" +
                                                std::get<1>(param_info.param).what;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(HostileFile, AnUnreadableFile) {
    testing::TempFolder folder;
    const std::string path = (folder.Path() / "astro.dat").string();
    int expected = EACCES;
    std::string says = "astro.dat cannot be read: permission denied";
    int socketFd = -1;
    if (::geteuid() != 0) {
        folder.Write("astro.dat", "\"Aries\"\n");
        ::chmod(path.c_str(), 0);
    } else {
        // File permissions do not bind the superuser; a socket in the file's place cannot
        // be opened by anyone.
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        expected = ENXIO;
        says = "astro.dat is a socket, not a regular file";
    }
    AstroData data;
    const auto error = testing::ErrorOf(LoadAstroData(folder.Str(), data));
    if (socketFd >= 0) ::close(socketFd);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number, expected) << error->Reason;
    EXPECT_EQ(error->Reason, says);
}

TEST(HostileFile, ASignNumberOf40000) {
    testing::TempFolder folder;
    folder.Write("astro.dat", "\"Aries\",\"Ar\",\"FC\",40000\n");
    AstroData data;
    const auto error = testing::ErrorOf(LoadAstroData(folder.Str(), data));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number, ERANGE);
    EXPECT_EQ(error->Reason,
              "astro.dat has \"40000\" as item 4 (line 1): does not fit a 16-bit number");
}

}  // namespace
}  // namespace zv
