// --batch as a researcher runs it: every line is what its single run's --json prints, in the
// input's order whatever the threads, a bad line is an error line with its number and the
// rest go on, and GNU parallel can spread it over machines as the README shows.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// Runs the chart program as a child process and judges its batch mode by exit status, stdout and
// stderr alone. The tests write an input into a temporary folder, run it with --batch and compare
// lines of the output with Single, which runs the same chart alone and flattens its JSON through
// Lines and OneLine. Status 0 stands for a batch without refusals, 3 for one where some charts
// were refused and the others still came out, and 2 for a command refused outright.
const std::string kProgram = std::string(ZV_BIN_DIR) + "/zodivex-chart";

testing::ProcessResult Companion(const std::vector<std::string>& args) {
    return testing::RunProcess(kProgram, args);
}

// The final line feed adds no empty element, but a blank line in the middle stays in the count:
// "a\n\nb\n" gives three elements, the second empty.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A single run's --json on one line, as a batch writes it.
std::string OneLine(const std::string& json) {
    std::string out;
    // Strips the indentation alone; spaces after it, as in a place's name, stay. A blank line
    // would give npos and make substr throw, so the JSON must hold none.
    for (const std::string& line : Lines(json)) out += line.substr(line.find_first_not_of(' '));
    return out;
}

std::string Single(std::vector<std::string> args) {
    args.insert(args.begin(), "--json");
    const auto r = Companion(args);
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
    // After a failed run the caller still gets whatever was printed.
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    return OneLine(r.Out);
}

// A sample of lines of every form, each checked against the single run it stands for.
TEST(Batch, EachLineIsTheSingleRunsJson) {
    testing::TempFolder folder;
    const std::string chartFile = folder.Str() + "/one.json";
    ASSERT_EQ(Companion({"--date", "24/02/1955", "--time", "19.15", "--zone", "10", "--lon",
                         "151.12", "--lat", "-33.52", "--houses", "--save", chartFile})
                  .ExitCode,
              0);
    std::ifstream saved(chartFile);
    const nlohmann::json file = nlohmann::json::parse(saved);
    // The last two cases stand for the same chart, once as a bare record of the file and once as
    // the whole file. dump() without an indent keeps each on one line, which a line-by-line input
    // needs.
    const struct {
        std::string Line;
        std::vector<std::string> Args;
    } cases[] = {
        {R"({"date":"21/03/1990","time":"12.00","zone":"1","lon":"2.40","lat":"51.05"})",
         {"--date", "21/03/1990", "--time", "12.00", "--zone", "1", "--lon", "2.40", "--lat",
          "51.05"}},
        {R"({"date":"25/10/2026","time":"02.30","tz":"Europe/Paris","fold":"second"})",
         {"--date", "25/10/2026", "--time", "02.30", "--tz", "Europe/Paris", "--fold", "second"}},
        {R"({"date":"24/12/2026","time":"12.00","place":"Kathmandu"})",
         {"--date", "24/12/2026", "--time", "12.00", "--place", "Kathmandu"}},
        {R"({"date":"01/01/1850","time":"00.00","zone":"0","ephemeris":"precise"})",
         {"--date", "01/01/1850", "--time", "00.00", "--zone", "0", "--ephemeris", "precise"}},
        {file["Charts"][0].dump(), {"--chart", chartFile}},
        {file.dump(), {"--chart", chartFile}},
    };
    std::string input;
    for (const auto& c : cases) input += c.Line + "\n";
    folder.Write("in.jsonl", input);
    const auto batch = Companion({"--batch", folder.Str() + "/in.jsonl", "--jobs", "3"});
    ASSERT_EQ(batch.ExitCode, 0) << batch.Err;
    const std::vector<std::string> out = Lines(batch.Out);
    // Must stop here on a wrong count, since the loop below runs to the size of the output and
    // indexes cases with it.
    ASSERT_EQ(out.size(), std::size(cases));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Compares the text and not the parsed JSON, so the order of keys and the way numbers are
        // printed must agree as well.
        EXPECT_EQ(out[i], Single(cases[i].Args)) << cases[i].Line;
    }
}

// AAF and JSON chart files whole, record by record: the charts, and the refusals where they
// stand, numbered by their lines.
TEST(Batch, ReadsChartFilesWholeAndAafRecordByRecord) {
    testing::TempFolder folder;
    folder.Write("births.aaf",
                 "#: two births and a broken one\n"
                 "#A93:Doe,Jane,*,1.1.1990,12:00,Paris,FR\n"
                 "#B93:*,48n51,2e21,1he00,0\n"
                 "#A93:Doe,John,*,31.2.1990,12:00,Paris,FR\n"
                 "#B93:*,48n51,2e21,1he00,0\n"
                 "#A93:Roe,Ann,*,2.1.1990,13:30,Paris,FR\n"
                 "#B93:*,48n51,2e21,1he00,0\n");
    const auto aaf = Companion({"--batch", folder.Str() + "/births.aaf"});
    EXPECT_EQ(aaf.ExitCode, 3);
    const std::vector<std::string> lines = Lines(aaf.Out);
    ASSERT_EQ(lines.size(), 3u) << aaf.Out;
    EXPECT_EQ(nlohmann::json::parse(lines[0])["input"]["Day"], 1);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["line"], 4) << lines[1];
    EXPECT_EQ(nlohmann::json::parse(lines[2])["input"]["Day"], 2);
    // --pick counts the readable charts and passes over the refused one: the third record is chart
    // 2.
    EXPECT_EQ(lines[2], Single({"--chart", folder.Str() + "/births.aaf", "--pick", "2"}));

    // The window's own file, pretty-printed over many lines.
    const std::string two = folder.Str() + "/two.json";
    ASSERT_EQ(Companion({"--chart", folder.Str() + "/births.aaf", "--pick", "2", "--save",
                         folder.Str() + "/a.json"})
                  .ExitCode,
              0);
    std::ifstream in(folder.Str() + "/a.json");
    nlohmann::json file = nlohmann::json::parse(in);
    // Copies the record and then moves the copy to 3 January, so that the two charts differ and a
    // swapped or repeated output line would fail the comparison with --pick 2.
    file["Charts"].push_back(file["Charts"][0]);
    file["Charts"][1]["Date"] = "1990-01-03";
    folder.Write("two.json", file.dump(2));
    const auto json = Companion({"--batch", two});
    ASSERT_EQ(json.ExitCode, 0) << json.Err;
    ASSERT_EQ(Lines(json.Out).size(), 2u);
    EXPECT_EQ(Lines(json.Out)[1], Single({"--chart", two, "--pick", "2"}));
}

TEST(Batch, BadLinesBecomeErrorLinesAndTheRestGoOn) {
    testing::TempFolder folder;
    const std::string good = R"({"date":"21/03/1990","time":"12.00","zone":"1"})";
    folder.Write("in.jsonl", good + "\n" +  // 1
                                 R"({"date":"31/02/1990"})"
                                 "\n"          // 2
                                 "not json\n"  // 3
                                 "[1, 2]\n"    // 4
                                 R"({"zone":1})"
                                 "\n"  // 5
                                 R"({"colour":"red"})"
                                 "\n"  // 6
                                 "\n"  // 7: passed over
                                 R"({"date":")" +
                                 std::string(70000, '1') + "\"}\n" +  // 8
                                 good + "\n");                        // 9
    const auto r = Companion({"--batch", folder.Str() + "/in.jsonl"});
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_NE(r.Err.find("6 of 8 charts refused"), std::string::npos) << r.Err;
    const std::vector<std::string> lines = Lines(r.Out);
    ASSERT_EQ(lines.size(), 8u) << r.Out;
    const struct {
        int Line;
        const char* Says;
    } errors[] = {{2, "day 31 does not exist in February 1990"},
                  {3, "not JSON"},
                  {4, "not a JSON object"},
                  {5, "\"zone\" is not a text"},
                  {6, "unknown key \"colour\""},
                  {8, "longer than 65536 bytes"}};
    EXPECT_EQ(lines[0], Single({"--date", "21/03/1990", "--time", "12.00", "--zone", "1"}));
    for (std::size_t k = 0; k < std::size(errors); ++k) {
        const nlohmann::json error = nlohmann::json::parse(lines[k + 1]);
        EXPECT_EQ(error["line"], errors[k].Line);
        EXPECT_NE(error["error"].get<std::string>().find(errors[k].Says), std::string::npos)
            << error["error"];
    }
    EXPECT_EQ(lines[7], lines[0]);
}

// Thousands of lines over many threads come out in their order.
TEST(Batch, KeepsTheInputsOrderOverThreads) {
    testing::TempFolder folder;
    std::string input;
    for (int i = 0; i < 3000; ++i) {
        // The day stays within 28 and so exists in every month. Day and year together belong to
        // one i alone, so two swapped lines would show: i = 2999 gives 4/12/2007, from 2999 % 28 =
        // 3, 2999 % 12 = 11 and 2999 / 28 = 107.
        input += "{\"date\":\"" + std::to_string(i % 28 + 1) + "/" + std::to_string(i % 12 + 1) +
                 "/" + std::to_string(1900 + i / 28 % 200) +
                 "\",\"time\":\"12.00\",\"zone\":\"0\"}\n";
    }
    folder.Write("in.jsonl", input);
    const auto r = Companion({"--batch", folder.Str() + "/in.jsonl", "--jobs", "8"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = Lines(r.Out);
    ASSERT_EQ(lines.size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
        const auto in = nlohmann::json::parse(lines[i])["input"];
        // ASSERT ends the test at the first line out of place, where EXPECT could report
        // thousands.
        ASSERT_EQ(in["Day"], i % 28 + 1) << i;
        ASSERT_EQ(in["Month"], i % 12 + 1) << i;
        ASSERT_EQ(in["Year"], 1900 + i / 28 % 200) << i;
    }
}

// Each of these ends with status 2 and an empty stdout, unlike a bad line inside a batch, which
// gives status 3 and an error line. Where the file is "x", the message expected is about the
// option and not about the file.
TEST(Batch, RefusesWhatItCannotDo) {
    const struct {
        std::vector<std::string> Args;
        const char* Says;
    } cases[] = {
        {{"--batch", "/nonexistent.jsonl"}, "/nonexistent.jsonl: No such file or directory"},
        {{"--batch", "/"}, "/: a folder, not a file"},
        {{"--batch", "x", "--jobs", "0"}, "--jobs 0: not a whole number from 1 to 1024"},
        {{"--jobs", "2"}, "--jobs only applies with --batch FILE"},
        {{"--batch", "x", "--png", "a.png"}, "--png does not apply with --batch"},
        {{"--batch", "x", "--ephemeris", "exact"}, "--ephemeris exact: not model or precise"},
        {{"--batch"}, "--batch needs a value"},
    };
    for (const auto& c : cases) {
        const auto r = Companion(c.Args);
        EXPECT_EQ(r.ExitCode, 2) << c.Says;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
}

// The README's example of a batch over many machines, with this machine as the only host.
TEST(Batch, SpreadsOverHostsWithGnuParallelAsTheReadmeShows) {
    std::ifstream readme(std::string(ZV_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << readme.rdbuf();
    const std::string command =
        "parallel --pipe --block 10M --keep-order --sshlogin host1,host2,host3 \\\n"
        "  zodivex-chart --batch - <births.jsonl >charts.jsonl";
    // Searches for the exact text, the backslash and the line break included, so an edit of the
    // README's example has to be made here too.
    ASSERT_NE(text.str().find(command), std::string::npos) << "the README's example changed";

    testing::TempFolder folder;
    std::string input;
    // A line takes 46 to 48 bytes, so 2000 of them make about 95 kB, or about five blocks of 20
    // kB.
    for (int i = 0; i < 2000; ++i) {
        input += "{\"date\":\"" + std::to_string(i % 28 + 1) + "/01/2000\",\"time\":\"" +
                 std::to_string(i % 24) + ".00\",\"zone\":\"1\"}\n";
    }
    folder.Write("births.jsonl", input);
    // Blocks of 20 kB, so that the 2000 lines go out as many jobs.
    const std::string local =
        "cd '" + folder.Str() + "' && PATH='" + ZV_BIN_DIR +
        "':$PATH parallel --will-cite --pipe --block 20k --keep-order --sshlogin : "
        "zodivex-chart --batch - <births.jsonl >charts.jsonl";
    const auto r = testing::RunProcess("/bin/bash", {"-c", local});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const auto direct = Companion({"--batch", folder.Str() + "/births.jsonl"});
    ASSERT_EQ(direct.ExitCode, 0);
    std::ifstream spread(folder.Str() + "/charts.jsonl");
    std::stringstream spreadText;
    spreadText << spread.rdbuf();
    EXPECT_EQ(Lines(spreadText.str()).size(), 2000u);
    // Compares inside EXPECT_TRUE, so a failure does not print both texts of 2000 charts.
    EXPECT_TRUE(spreadText.str() == direct.Out);
}

}  // namespace
}  // namespace zv
