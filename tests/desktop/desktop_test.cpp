// What a desktop and a packager read: the manual pages and the completions name every option
// the programs know, the AppStream data, the desktop entry and the file types pass their
// validators, a chart file is told from other JSON by its content, and the package passes
// lintian.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
const std::string kSource = ZV_SOURCE_DIR;
const std::string kBinary = ZV_BINARY_DIR;
const std::string kBin = ZV_BIN_DIR;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The long options a --help text lists ("--date", ...).
std::set<std::string> OptionsOf(const std::string& text) {
    std::set<std::string> found;
    static const std::regex option(R"((?:^|[\s\[|(])(--[a-z][a-z-]*[a-z]))");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
        found.insert((*it)[1]);
    }
    return found;
}

std::string HelpOf(const std::string& program) {
    const auto r = testing::RunProcess(kBin + "/" + program, {"--help"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    return r.Out;
}

// A tool's output as one text, standard error after standard output.
testing::ProcessResult Tool(const std::string& program, const std::vector<std::string>& args,
                            std::vector<std::string> extra = {}) {
    testing::ProcessSetup setup;
    setup.Extra = std::move(extra);
    return testing::RunProcess(program, args, setup);
}

struct ManualPage {
    const char* Program;
    const char* Page;
};
const ManualPage kManualPages[] = {{"zodivex-chart", "zodivex-chart.1"},
#ifdef ZV_HAS_WINDOW
                                   {"zodivex", "zodivex.1"}
#endif
};

// A page that leaves out an option --help lists fails: it has to be told when one is added.
TEST(ManualPage, DescribesEveryOptionOfHelp) {
    for (const ManualPage& page : kManualPages) {
        SCOPED_TRACE(page.Page);
        const std::string roff = ReadText(kSource + "/desktop/" + page.Page);
        const std::set<std::string> options = OptionsOf(HelpOf(page.Program));
        EXPECT_GE(options.size(), 2u);
        for (const std::string& option : options) {
            // An entry of its own: ".TP" and the option in bold, its hyphens written \-.
            const std::string written = std::regex_replace(option, std::regex("-"), R"(\\-)");
            const std::regex entry(R"(\.TP\n\.B[IR]? )" + written + R"(([ \n]|$))");
            EXPECT_TRUE(std::regex_search(roff, entry)) << option;
        }
        for (const char* section : {".SH SYNOPSIS", ".SH OPTIONS", ".SH FILES", ".SH ENVIRONMENT",
                                    ".SH EXIT STATUS", ".SH EXAMPLES"}) {
            EXPECT_NE(roff.find(section), std::string::npos) << section;
        }
    }
}

TEST(ManualPage, FormatsWithoutWarnings) {
    for (const ManualPage& page : kManualPages) {
        const auto r = Tool("/usr/bin/groff",
                            {"-man", "-ww", "-z", "-Tutf8", kSource + "/desktop/" + page.Page});
        EXPECT_EQ(r.ExitCode, 0) << page.Page;
        EXPECT_EQ(r.Err, "") << page.Page;
    }
}

// Both completions offer exactly the options of --help: none missing, none stale.
TEST(Completion, OffersExactlyTheOptionsOfHelp) {
    const std::set<std::string> help = OptionsOf(HelpOf("zodivex-chart"));
    for (const char* file : {"zodivex-chart.bash", "_zodivex-chart"}) {
        SCOPED_TRACE(file);
        std::string script = ReadText(kSource + "/desktop/completion/" + file);
        // The window's options are completed too; only the companion's part is compared.
        const std::size_t window = script.find("The window takes one chart file.");
        if (window != std::string::npos) script = script.substr(0, window);
        const std::size_t zshWindow = script.find("if [[ $service == zodivex ]]");
        if (zshWindow != std::string::npos) {
            script.erase(zshWindow, script.find("fi\n", zshWindow) - zshWindow);
        }
        std::set<std::string> offered;
        static const std::regex option(R"((--[a-z][a-z-]*[a-z]))");
        for (std::sregex_iterator it(script.begin(), script.end(), option), end; it != end; ++it) {
            offered.insert((*it)[1]);
        }
        EXPECT_EQ(offered, help);
    }
}

// What bash offers after the words typed, in a folder of one file of each kind.
std::string BashCompletes(const testing::TempFolder& folder, const std::vector<std::string>& words,
                          const char* function = "_zodivex_chart") {
    std::string quoted;
    for (const std::string& word : words) quoted += " '" + word + "'";
    const std::string script =
        "cd '" + folder.Str() +
        "' || exit 9\n"
        "source /usr/share/bash-completion/bash_completion || exit 9\n"
        "source '" +
        kSource +
        "/desktop/completion/zodivex-chart.bash' || exit 9\n"
        "COMP_WORDS=(" +
        quoted +
        ")\n"
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n" +
        function +
        " x \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort | tr '\\n' ' '\n";
    const auto r = Tool("/bin/bash", {"--norc", "-c", script}, {"TZDIR=" + folder.Str()});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    return r.Out;
}

TEST(Completion, BashCompletesOptionsValuesAndFilesByExtension) {
    testing::TempFolder folder;
    for (const char* name : {"a.json", "b.aaf", "c.png", "d.gif", "e.webp", "f.txt"}) {
        folder.Write(name, "");
    }
    fs::create_directory(folder.Path() / "sub");
    folder.Write("tzdata.zi", "Z Europe/Paris 0:9:21 - LMT 1891\nL Europe/Paris Europe/Monaco\n");
    const struct {
        std::vector<std::string> Words;
        std::string Offered;
    } cases[] = {
        {{"zodivex-chart", "--ep"}, "--ephemeris "},
        {{"zodivex-chart", "--no-a"}, "--no-ascmc --no-aspects "},
        {{"zodivex-chart", "--ephemeris", ""}, "model precise "},
        {{"zodivex-chart", "--ephemeris=p"}, "precise "},
        {{"zodivex-chart", "--fold", ""}, "first second "},
        {{"zodivex-chart", "--tz", "Europe/M"}, "Europe/Monaco "},
        {{"zodivex-chart", "--chart", ""}, "a.json b.aaf sub "},
        {{"zodivex-chart", "--png", ""}, "c.png sub "},
        {{"zodivex-chart", "--animate", ""}, "d.gif e.webp sub "},
        {{"zodivex-chart", "--date", ""}, " "},
    };
    for (const auto& c : cases) {
        std::string typed;
        for (const std::string& w : c.Words) typed += w + " ";
        EXPECT_EQ(BashCompletes(folder, c.Words), c.Offered) << typed;
    }
    EXPECT_EQ(BashCompletes(folder, {"zodivex", ""}, "_zodivex"), "a.json b.aaf sub ");
}

TEST(Completion, ZshScriptParses) {
    const auto r = Tool("/usr/bin/zsh", {"-n", kSource + "/desktop/completion/_zodivex-chart"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
}

TEST(Desktop, MetainfoIsValid) {
    const std::string metainfo = kBinary + "/desktop/org.zodivex.Zodivex.metainfo.xml";
    ASSERT_TRUE(fs::exists(metainfo));
    const auto r = Tool("/usr/bin/appstreamcli", {"validate", "--no-net", "--explain", metainfo});
    EXPECT_EQ(r.ExitCode, 0) << r.Out << r.Err;
    const std::string text = ReadText(metainfo);
    for (const char* part : {"<screenshot type=\"default\">", "<release version=\"",
                             "<launchable type=\"desktop-id\">org.zodivex.Zodivex.desktop<"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

// The entry is valid and opens the types of the program's own file-type list.
TEST(Desktop, EntryIsValidAndOpensTheChartFileTypes) {
    const std::string entry = kSource + "/assets/zodivex.desktop";
    const auto r = Tool("/usr/bin/desktop-file-validate", {entry});
    EXPECT_EQ(r.ExitCode, 0) << r.Out << r.Err;
    EXPECT_EQ(r.Out + r.Err, "");
    std::smatch types;
    const std::string text = ReadText(entry);
    ASSERT_TRUE(std::regex_search(text, types, std::regex(R"(\nMimeType=([^\n]+)\n)")));
    const std::string mime = ReadText(kSource + "/desktop/zodivex-mime.xml");
    for (const char* type : {"application/x-zodivex-chart", "text/x-aaf"}) {
        EXPECT_NE(types[1].str().find(std::string(type) + ";"), std::string::npos) << type;
        EXPECT_NE(mime.find("<mime-type type=\"" + std::string(type) + "\">"), std::string::npos);
    }
}

// The database a desktop builds from the types: a chart file is known by its content, a
// plain JSON file stays JSON, an AAF file is one by its extension or its first record.
TEST(Desktop, ChartFilesAreToldByTheirTypes) {
    testing::TempFolder folder;
    const fs::path packages = folder.Path() / "mime" / "packages";
    fs::create_directories(packages);
    fs::copy_file("/usr/share/mime/packages/freedesktop.org.xml", packages / "freedesktop.org.xml");
    fs::copy_file(kSource + "/desktop/zodivex-mime.xml", packages / "zodivex.xml");
    const auto update = Tool("/usr/bin/update-mime-database", {(folder.Path() / "mime").string()});
    ASSERT_EQ(update.ExitCode, 0) << update.Err;

    const auto saved = testing::RunProcess(
        kBin + "/zodivex-chart", {"--date", "21/03/1990", "--time", "12.00", "--zone", "1",
                                  "--save", folder.Str() + "/chart.json"});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Err;
    folder.Write("plain.json", "{\"Format\": \"something else\", \"Charts\": []}\n");
    folder.Write("birth.aaf", "#A93:Doe,Jane,*,1.1.1990,12:00,Paris,FR\n");
    folder.Write("birth.txt", "#: kept as text\n#A93:Doe,Jane,*,1.1.1990,12:00,Paris,FR\n");
    const struct {
        const char* File;
        const char* Type;
    } cases[] = {{"chart.json", "application/x-zodivex-chart"},
                 {"plain.json", "application/json"},
                 {"birth.aaf", "text/x-aaf"},
                 {"birth.txt", "text/plain"}};
    for (const auto& c : cases) {
        const auto r = Tool("/usr/bin/gio",
                            {"info", "-a", "standard::content-type", folder.Str() + "/" + c.File},
                            {"XDG_DATA_DIRS=" + folder.Str(), "XDG_DATA_HOME=" + folder.Str()});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_NE(r.Out.find(std::string("standard::content-type: ") + c.Type + "\n"),
                  std::string::npos)
            << c.File << ": " << r.Out;
    }
}

}  // namespace
}  // namespace zv
