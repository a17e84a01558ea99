// The real program, started as a child process from a folder whose data files are
// missing or broken: it shows the reason in a message box (answered through the test
// trace) and ends before its window is ever shown.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/process.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Runs the zodivex binary as a child process and judges it by its exit code, standard output and
// standard error. The fixture gives each test a fresh temporary root whose bin folder holds a copy
// of the program and no data files. Tests then put whole, shortened or odd data files beside that
// copy, using the byte-exact read and write helpers here, before they start it. The fixture also
// sets environment variables in the test process, which a child sees unless a test passes an
// environment of its own.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes have left its buffer
// before a child is started to read them. An existing file is replaced.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class StartupFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zodivex-startup-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so pattern must be a writable string; afterwards it
        // holds the name of the folder made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The tests build the paths they expect in messages from root_, so any symbolic link in
        // the temporary path is resolved here first.
        root_ = fs::canonical(pattern);
        fs::create_directory(root_ / "bin");
        fs::copy_file(fs::path(ZV_BIN_DIR) / "zodivex", Program());
        ::setenv("ZODIVEX_TEST_TRACE", "1", 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Program() const { return root_ / "bin" / "zodivex"; }
    fs::path Beside(const char* name) const { return root_ / "bin" / name; }
    // Reads from the build folder, not from the copy's bin folder, so each call gives the intact
    // data whatever a test has written beside the program.
    static std::string Shipped(const char* name) { return ReadAll(fs::path(ZV_BIN_DIR) / name); }

    // The text of the message box the program showed, its line breaks as "\n".
    static std::string MessageBoxText(const std::string& out) {
        const std::string marker = "trace message-box ";
        // Gives an empty string when no box was traced, which fails the comparisons below. The
        // line breaks inside the message are a backslash and an n, so the first real newline ends
        // it. For "trace message-box Hi\nthere", the marker is 18 characters and the newline
        // stands at 27, leaving 9 characters of text.
        const std::size_t start = out.find(marker);
        if (start == std::string::npos) return {};
        const std::size_t end = out.find('\n', start);
        return out.substr(start + marker.size(), end - start - marker.size());
    }

    fs::path root_;
};

TEST_F(StartupFailureTest, MissingDataFileIsReportedAndTheWindowNeverShows) {
    // Without astro.dat beside it, the program looks in the installed data folder.
    const testing::ProcessResult run = testing::RunProcess(Program().string(), {});
    // The message names both places it looked in.
    EXPECT_EQ(MessageBoxText(run.Out),
              "Error: 2 astro.dat is neither in " + (root_ / "bin").string() + " nor in " +
                  (root_ / "share/zodivex").string() + "\\n" + (root_ / "share/zodivex").string() +
                  "/ASTRO.DAT is missing!\\nZodivex cannot start.");
    EXPECT_EQ(run.Out.find("trace shown"), std::string::npos) << run.Out;
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
}

TEST_F(StartupFailureTest, BrokenDataFilesNameTheFileThatFailedAndWhatIsWrong) {
    // What stands beside the program under the name symbols.dat: the intact file, nothing, or a
    // FIFO.
    enum class Symbols { Shipped, None, Fifo };
    struct Case {
        const char* name;
        bool truncateAstro;
        Symbols symbols;
        const char* reason;  // how the first line starts
        const char* failed;
    };
    const Case cases[] = {
        {"truncated astro.dat", true, Symbols::Shipped, "Error: 61 astro.dat ends after item ",
         "/ASTRO.DAT is missing!"},
        {"missing symbols.dat", false, Symbols::None,
         "Error: 2 symbols.dat cannot be read: no such file or directory\\n",
         "/SYMBOLS.DAT is missing!"},
        // Read as a file, a FIFO would hold the start for ever.
        {"a FIFO for symbols.dat", false, Symbols::Fifo,
         "Error: 22 symbols.dat is a FIFO, not a regular file\\n", "/SYMBOLS.DAT is missing!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string astro = Shipped("astro.dat");
        Write(Beside("astro.dat"), c.truncateAstro ? astro.substr(0, astro.size() / 2) : astro);
        // The cases share one folder, so what the last one left must go first: mkfifo fails on a
        // name that exists. Removing a file that is not there is no error, as on the first pass.
        fs::remove(Beside("symbols.dat"));
        if (c.symbols == Symbols::Shipped) Write(Beside("symbols.dat"), Shipped("symbols.dat"));
        if (c.symbols == Symbols::Fifo) {
            ASSERT_EQ(::mkfifo(Beside("symbols.dat").c_str(), 0644), 0);
        }

        testing::ProcessSetup setup;
        // Ends a child that hangs on the FIFO, so that the test fails on TimedOut instead of
        // waiting with it.
        setup.TimeLimitSeconds = 60;
        const testing::ProcessResult run = testing::RunProcess(Program().string(), {}, setup);
        EXPECT_FALSE(run.TimedOut);
        const std::string text = MessageBoxText(run.Out);
        // Searching backwards from position 0 can match only there, so this tests how the text
        // starts. The rest of the line is left open, since the first case goes on with an item
        // number.
        EXPECT_EQ(text.rfind(c.reason, 0), 0u) << text;
        EXPECT_NE(
            text.find("\\n" + (root_ / "bin").string() + c.failed + "\\nZodivex cannot start."),
            std::string::npos)
            << text;
        EXPECT_EQ(run.Out.find("trace shown"), std::string::npos) << run.Out;
        EXPECT_EQ(run.ExitCode, 1) << run.Err;
    }
}

TEST_F(StartupFailureTest, WithoutADisplayItSaysSoInOneLine) {
    Write(Beside("astro.dat"), Shipped("astro.dat"));
    Write(Beside("symbols.dat"), Shipped("symbols.dat"));
    // The fixture's offscreen platform has to go too, or Qt would start without a display and the
    // failure would not come about.
    const auto bare = testing::EnvironmentWithout(
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ZODIVEX_TEST_TRACE"});
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        const char* why;
    };
    const Case cases[] = {
        {"no display set", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"a display that is not there", {"DISPLAY=:87"}, "cannot connect to DISPLAY :87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ProcessSetup setup;
        setup.Environment = bare;
        // The setup is made anew from bare on each pass, so DISPLAY=:87 is added for its own case
        // alone.
        setup.Environment->insert(setup.Environment->end(), c.extra.begin(), c.extra.end());
        setup.TimeLimitSeconds = 60;
        const testing::ProcessResult run = testing::RunProcess(Program().string(), {}, setup);
        EXPECT_EQ(run.ExitCode, 1) << "signal " << run.Signal;
        // Compared whole, so a further line on standard error, from Qt for instance, fails the
        // test.
        EXPECT_EQ(run.Err, std::string("zodivex: no display found (") + c.why +
                               "); zodivex-chart draws the chart without one\n");
        EXPECT_EQ(run.Out, "");
    }
}

TEST_F(StartupFailureTest, HelpAndVersionNeedNoDisplay) {
    testing::ProcessSetup setup;
    setup.Environment =
        testing::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    const testing::ProcessResult help = testing::RunProcess(Program().string(), {"--help"}, setup);
    EXPECT_EQ(help.ExitCode, 0) << help.Err;
    EXPECT_EQ(help.Out.rfind("Usage: zodivex [CHART-FILE]\n", 0), 0u) << help.Out;
    EXPECT_NE(help.Out.find("zodivex-chart"), std::string::npos);
    const testing::ProcessResult version =
        testing::RunProcess(Program().string(), {"--version"}, setup);
    EXPECT_EQ(version.ExitCode, 0) << version.Err;
    EXPECT_EQ(version.Out.rfind("zodivex ", 0), 0u) << version.Out;
    EXPECT_NE(version.Out.find("AGPL-3.0-or-later"), std::string::npos) << version.Out;

    // What cannot be written fails the run.
    setup.StdoutPath = "/dev/full";
    // Every write to /dev/full fails with "No space left on device". The setup still has no
    // display, so the options are tested under the same conditions as above.
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const testing::ProcessResult full =
            testing::RunProcess(Program().string(), {option}, setup);
        EXPECT_EQ(full.ExitCode, 1);
        EXPECT_EQ(full.Err, "zodivex: standard output: No space left on device\n");
    }
}

// The window opens one chart file; an option it does not know, or a second file, is refused
// before anything is shown.
TEST_F(StartupFailureTest, TakesOneChartFileAndNoOtherArgument) {
    const struct {
        std::vector<std::string> Args;
        const char* Said;
    } cases[] = {
        {{"--bogus"}, "zodivex: unknown option --bogus (see --help)\n"},
        {{"a.json", "b.aaf"}, "zodivex: one chart file at a time: b.aaf (see --help)\n"},
    };
    for (const auto& c : cases) {
        // Runs the program in the build folder, where the shipped data files are, so missing data
        // cannot be what stops it. Exit code 2 also tells a refused argument from the failed
        // starts above, which end with 1.
        const testing::ProcessResult run = testing::RunProcess(ZV_BIN_DIR "/zodivex", c.Args);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Err.find(c.Said), std::string::npos) << run.Err;  // after what Qt says
        EXPECT_EQ(run.Out.find("trace shown"), std::string::npos);
    }
}

}  // namespace
}  // namespace zv
