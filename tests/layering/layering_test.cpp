// The folders' arrows: each folder includes only itself and the folders below it, the
// companion never the drawing layer directly, and nothing but the window a Qt header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The folders each folder's sources may include besides its own.
const std::map<std::string, std::set<std::string>>& Arrows() {
    // Each set is spelled out in full, because the check never follows one folder's arrows into
    // another's. So chart lists base itself, though platform, which it may include, already has
    // it. A new folder needs its own entry here, both to be scanned and to be recognised as the
    // target of an include.
    static const std::map<std::string, std::set<std::string>> arrows = {
        {"base", {}},
        {"ephemeris", {}},
        {"precise", {"ephemeris"}},
        {"data", {"ephemeris", "base"}},
        {"platform", {"base"}},
        {"places", {"platform", "base"}},
        {"render", {"platform", "data", "ephemeris", "base"}},
        {"chart", {"ephemeris", "precise", "data", "places", "platform", "base"}},
        {"events", {"chart", "ephemeris", "precise", "data", "places", "platform", "base"}},
        {"files", {"chart", "ephemeris", "precise", "data", "places", "platform", "base"}},
        {"output",
         {"events", "chart", "render", "ephemeris", "precise", "data", "places", "platform",
          "base"}},
        // The companion draws through output/, never with render/ itself.
        {"cli",
         {"output", "files", "events", "chart", "ephemeris", "precise", "data", "places",
          "platform", "base"}},
        {"app",
         {"output", "files", "events", "chart", "render", "ephemeris", "precise", "data", "places",
          "platform", "base"}},
    };
    return arrows;
}

// Every include of the sources under root that crosses a forbidden arrow, as
// "render/radix.cpp:12: includes chart/chart.h", or a Qt header outside app/.
std::vector<std::string> Violations(const fs::path& root) {
    // Captures the path only up to its first slash, so "chart/chart.h" gives chart. A quoted
    // include without a folder does not match and passes.
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([a-z_]+)/[^"]+")re");
    static const std::regex angled(R"re(^\s*#\s*include\s*<(Q[A-Za-z]*)[/>])re");
    std::vector<std::string> found;
    for (const auto& [folder, allowed] : Arrows()) {
        const fs::path dir = root / folder;
        // A folder missing under the root is skipped, as iterating over it would throw. This lets
        // the test below build only the few folders it needs.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            // Relative to the root, so the reported text does not depend on where the tree lies.
            const std::string name = fs::relative(entry.path(), root).string();
            while (std::getline(in, line)) {
                ++number;
                std::smatch m;
                if (std::regex_search(line, m, quoted)) {
                    const std::string target = m[1];
                    // Three conditions must hold: the target is another folder, has an entry in
                    // the table, and is not in this folder's set. From render/, "chart" meets all
                    // three and is reported, while "tests" has no entry and passes.
                    if (target != folder && Arrows().count(target) && !allowed.count(target)) {
                        // The match guarantees a quote in the line, so the find cannot fail. The
                        // text is kept from that quote to the line's end.
                        found.push_back(name + ":" + std::to_string(number) + ": includes " +
                                        line.substr(line.find('"')));
                    }
                } else if (folder != "app" && std::regex_search(line, m, angled)) {
                    // The captured name stops at a slash or the closing bracket, so
                    // <QtWidgets/QWidget> would be reported as <QtWidgets>.
                    found.push_back(name + ":" + std::to_string(number) + ": includes Qt's <" +
                                    std::string(m[1]) + ">");
                }
            }
        }
    }
    return found;
}

TEST(Layering, NoFolderIncludesAcrossAForbiddenArrow) {
    const std::vector<std::string> violations = Violations(ZV_SOURCE_DIR);
    std::string all;
    // Joined into one message, so a single failing run shows every forbidden include.
    for (const std::string& v : violations) all += v + "\n";
    EXPECT_TRUE(violations.empty()) << all;
}

TEST(Layering, AWrongIncludeIsNamedWithItsFileAndLine) {
    testing::TempFolder tree;
    for (const char* folder : {"render", "cli", "chart", "app", "output"}) {
        fs::create_directory(tree.Path() / folder);
    }
    // The first include stays within render/ and passes; the second reaches up to chart/, hence
    // the expected line number 2.
    tree.Write("render/radix.cpp", "#include \"render/panels.h\"\n#include \"chart/chart.h\"\n");
    // output/ may include render/, but that does not carry over to cli/, so only the second line
    // is reported.
    tree.Write("cli/main.cpp", "#include \"output/chart_scene.h\"\n#include \"render/panels.h\"\n");
    tree.Write("chart/texts.h", "#pragma once\n#include <QString>\n");
    tree.Write("output/scene.h", "#include \"app/window.h\"\n");
    // Allowed: the window uses Qt and everything below it.
    tree.Write("app/window.cpp", "#include <QWidget>\n#include \"render/panels.h\"\n");
    const std::vector<std::string> expected = {
        "chart/texts.h:2: includes Qt's <QString>",
        "cli/main.cpp:2: includes \"render/panels.h\"",
        "output/scene.h:1: includes \"app/window.h\"",
        "render/radix.cpp:2: includes \"chart/chart.h\"",
    };
    std::vector<std::string> found = Violations(tree.Path());
    // Directory iteration has no specified order, so the findings are sorted to match the expected
    // list, itself written in sorted order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace zv
