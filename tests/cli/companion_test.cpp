// The companion as a user runs it: its output, its exit status and its one-line refusals.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "places/civil_time.h"
#include "platform/png.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// Runs the chart program as a child process and checks its exit status, stdout, stderr and the
// files it writes. Most tests call Companion with a list of options and then parse the JSON or
// search the table; those that depend on the environment, a time limit or a redirected stdout call
// RunProcess with a ProcessSetup. Status 2 means a refused input or a failed start, with nothing
// on stdout, and status 1 a file or stream that could not be written. Tests that need files work
// in their own TempFolder, so they do not depend on each other's order.
const std::string kProgram = std::string(ZV_BIN_DIR) + "/zodivex-chart";

testing::ProcessResult Companion(const std::vector<std::string>& args) {
    return testing::RunProcess(kProgram, args);
}

// Compares the raw text and not the parsed JSON, which also fixes the order of the input's fields
// and the form of its numbers, such as 12.0 for the clock time and 2.4 for the longitude.
TEST(Companion, PrintsTheChartAsJson) {
    const auto r = Companion({"--json", "--date", "21/03/1990", "--time", "12.00", "--zone", "1",
                              "--lon", "2.4", "--lat", "51.05"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // rfind with position 0 can match only at the start, so a result of 0 means that the output
    // begins with this text. The other tests of a beginning in this file work the same way.
    EXPECT_EQ(r.Out.rfind("{\"input\":{\"Day\":21,\"Month\":3,\"Year\":1990,\"ClockTime\":12.0,"
                          "\"ExtraOffset\":0,\"ZoneHours\":1,\"PlaceLongitude\":2.4,"
                          "\"PlaceLatitude\":51.05,\"OffsetMinutes\":60,",
                          0),
              0u)
        << r.Out;
    EXPECT_NE(r.Out.find("\"ephemeris\":\"model\""), std::string::npos);
    // The literal is split after \xB0 because a hex escape takes every hex digit that follows:
    // unsplit, the 34 would become part of the escape.
    EXPECT_NE(r.Out.find("\"PositionText\":\"0 \xC2\xB0"
                         "34\""),
              std::string::npos);  // UTF-8
    EXPECT_EQ(r.Out.back(), '\n');
}

// Every field the companion printed before the chart document came in is still there, with
// the same value; the object only gained fields. Numbers agree within 1e-7: the moment
// reaches the ephemeris as a Julian day, which a double holds to 20 microseconds, and the
// fastest of these values (the sidereal time in degrees) moves 1e-7 degrees in 25 of them.
TEST(Companion, JsonKeepsEveryEarlierField) {
    const auto r = Companion({"--json", "--date", "21/03/1990", "--time", "12.00", "--zone", "1",
                              "--lon", "2.4", "--lat", "51.05"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    std::ifstream earlierFile(std::string(ZV_SOURCE_DIR) + "/tests/cli/chart_1990_zone1.json");
    const auto earlier = nlohmann::json::parse(earlierFile);
    const auto now = nlohmann::json::parse(r.Out);
    // Walks over the fields of the earlier output, so a field that is gone or changed fails, while
    // one added since is not looked at.
    for (const auto& [key, value] : earlier["input"].items()) {
        EXPECT_EQ(now["input"][key], value) << key;
    }
    constexpr double kSame = 1e-7;
    for (const auto& [key, value] : earlier["derived"].items()) {
        EXPECT_NEAR(now["derived"][key].get<double>(), value.get<double>(), kSame) << key;
    }
    for (const char* table : {"bodies", "houses"}) {
        // Has to stop on a different size, since the loop indexes both tables by the earlier one's
        // length.
        ASSERT_EQ(now[table].size(), earlier[table].size());
        for (std::size_t i = 0; i < earlier[table].size(); ++i) {
            for (const auto& [key, value] : earlier[table][i].items()) {
                SCOPED_TRACE(::testing::Message() << table << " " << i << " " << key);
                // Only values stored as floating-point numbers get the tolerance. Whole numbers,
                // texts and nulls must be equal.
                if (value.is_number_float()) {
                    EXPECT_NEAR(now[table][i][key].get<double>(), value.get<double>(), kSame);
                } else {
                    EXPECT_EQ(now[table][i][key], value);
                }
            }
        }
    }
}

// The option is in hours and minutes, the JSON in decimal hours: 5.30 is 5 h 30 min, hence 330
// minutes, a zone of 5.5 and a universal time of 12 - 5.5 = 6.5. Halves are exact in binary, so
// the values can be compared without a tolerance.
TEST(Companion, ZoneWithMinutes) {
    const auto r =
        Companion({"--json", "--date", "21/03/1990", "--time", "12.00", "--zone", "5.30"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const auto chart = nlohmann::json::parse(r.Out);
    EXPECT_EQ(chart["derived"]["UT"].get<double>(), 12 - 5.5);
    EXPECT_EQ(chart["input"]["OffsetMinutes"].get<int>(), 330);
    EXPECT_EQ(chart["input"]["ZoneHours"].get<double>(), 5.5);
}

// Universal time lies within its own day, with that day's date beside it: a birth in the
// evening west of Greenwich is early the next day in universal time, one in the morning far
// east of it late the day before. The Julian day is the same moment.
TEST(Companion, UniversalTimeWithinItsOwnDate) {
    struct Case {
        const char *date, *time, *zone;
        double ut;
        const char* utDate;
        double julianDay;
    } const cases[] = {
        {"04/08/1961", "19.24", "-10", 5.4, "1961-08-05", 2437516.5 + 5.4 / 24},
        {"01/01/2024", "05.00", "9", 20.0, "2023-12-31", 2460309.5 + 20.0 / 24},
        {"21/03/1990", "12.00", "1", 11.0, "1990-03-21", 2447971.5 + 11.0 / 24},
        {"01/01/0001", "05.00", "14", 15.0, "0000-12-31", 1721424.5 + 15.0 / 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.date << " " << c.time << " " << c.zone);
        const auto r = Companion({"--json", "--date", c.date, "--time", c.time, "--zone", c.zone});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const auto derived = nlohmann::json::parse(r.Out)["derived"];
        // UT must be the very double that 5.4 is, so the remainder of a sum such as 29.4 - 24,
        // which differs in its last digits, would fail here.
        EXPECT_EQ(derived["UT"].get<double>(), c.ut);
        EXPECT_EQ(derived["UTDate"], c.utDate);
        // 1e-9 days is about 0.09 ms, some two steps of a double at this size of Julian day.
        EXPECT_NEAR(derived["JulianDayUT"].get<double>(), c.julianDay, 1e-9);
    }
}

// A chart set up as an astrologer sets it up: the header and the JSON say how, the points
// join the bodies, the aspects found are listed by the set of the file given, and a chart
// file saved with it reads back as the same chart.
TEST(Companion, TheChartsSetUpInTheHeaderTheJsonAndTheChartFile) {
    testing::TempFolder folder;
    // Two aspects with orbs of their own and a separate orb for the Moon. The table's Orbs line,
    // the check of each aspect found and the chart file read back all go by these numbers.
    const std::string aspects = folder
                                    .Write("aspects.json", R"({"Format": "zodivex-aspects",
      "Version": 1, "Aspects": [{"Aspect": "square", "Orb": 3}, {"Aspect": "semisextile",
      "Orb": 1.5}], "MoonOrb": 6})")
                                    .string();
    // The options that belong to the chart itself, shared by the table, the JSON and the save. The
    // ephemeris is left out because it is given again when the saved chart is read.
    const std::vector<std::string> setup = {
        "--date",   "21/03/1990",       "--time",    "12.00",    "--zone",
        "1",        "--house-system",   "placidus",  "--zodiac", "sidereal:lahiri",
        "--points", "true-node,chiron", "--aspects", aspects};
    std::vector<std::string> args = setup;
    args.insert(args.end(), {"--ephemeris", "precise"});
    const auto table = Companion(args);
    ASSERT_EQ(table.ExitCode, 0) << table.Err;
    // Where an entry starts and ends with a line feed it must match a whole line. The others, such
    // as the ayanamsa and the count of aspects, are left open after the part that is fixed.
    for (const char* line :
         {"\nHouses: Placidus\n", "\nZodiac: sidereal, Lahiri ayanamsa 23\u00B043\u2032",
          "\nNode: the mean node, and the true node beside it\n", "\nPoints: True node, Chiron\n",
          "\nOrbs: square 3\u00B0, semisextile 1.5\u00B0; every aspect with the Moon 6\u00B0\n",
          "\nDelta T: +57.0 s, the Swiss Ephemeris' own\n", "\nZone: +1:00, a fixed offset\n",
          "\n   Chiron     ", "\nHouse cusps (Placidus)\n", "\nAspects ("}) {
        EXPECT_NE(table.Out.find(line), std::string::npos) << line << "\n" << table.Out;
    }
    args.push_back("--json");
    const auto json = Companion(args);
    ASSERT_EQ(json.ExitCode, 0) << json.Err;
    const auto chart = nlohmann::json::parse(json.Out);
    // The setup repeats the keys that the options take, in lower case, while the houseSystem
    // beside it at the top level is the name shown to the reader.
    EXPECT_EQ(chart["setup"]["houseSystem"], "placidus");
    EXPECT_EQ(chart["setup"]["zodiac"], "sidereal:lahiri");
    EXPECT_EQ(chart["setup"]["points"], nlohmann::json::parse(R"(["true-node","chiron"])"));
    EXPECT_EQ(chart["houseSystem"], "Placidus");
    // The two points follow the 13 usual bodies, at positions 13 and 14. A body's index is not its
    // position in the array: the last one stands at 14 and has index 17.
    ASSERT_EQ(chart["bodies"].size(), 15u);
    EXPECT_EQ(chart["bodies"][13]["key"], "true-node");
    EXPECT_EQ(chart["bodies"][14]["index"], 17);
    for (const auto& found : chart["aspects"]) {
        const std::string aspect = found["aspect"];
        EXPECT_TRUE(aspect == "square" || aspect == "semisextile") << aspect;
        const bool moon = found["bodies"][0] == "moon" || found["bodies"][1] == "moon";
        // The Moon's orb replaces the aspect's own, whichever side the Moon is on. With the half
        // degree of slack, a square may be 3.5 degrees off, a semisextile 2, and either of them
        // 6.5 with the Moon.
        EXPECT_LE(found["orb"].get<double>(), (moon ? 6 : aspect == "square" ? 3 : 1.5) + 0.5);
    }
    // Without an aspect found, the loop above would pass without having checked anything.
    EXPECT_FALSE(chart["aspects"].empty());

    // Saved and read back: the same chart.
    const std::string saved = (folder.Path() / "set-up.json").string();
    std::vector<std::string> save = setup;
    save.insert(save.end(), {"--save", saved});
    ASSERT_EQ(Companion(save).ExitCode, 0);
    // No set-up option is repeated here, not even --aspects, so the houses, zodiac, points and
    // orbs must come from the chart file.
    const auto back = Companion({"--chart", saved, "--ephemeris", "precise", "--json"});
    ASSERT_EQ(back.ExitCode, 0) << back.Err;
    const auto reread = nlohmann::json::parse(back.Out);
    // The values must be equal without a tolerance, so the file has to keep the moment and place
    // in full.
    for (const char* field : {"setup", "bodies", "houses", "aspects", "derived"}) {
        EXPECT_EQ(reread[field], chart[field]) << field;
    }
}

// Takes one variable in the form NAME=value and leaves the rest of the set-up at its defaults.
testing::ProcessSetup WithEnvironment(std::string variable) {
    testing::ProcessSetup setup;
    setup.Extra.push_back(std::move(variable));
    return setup;
}

// The chart of now is the chart of this moment, whatever zone the system's clock keeps: the
// default zone is the system's own offset now.
TEST(Companion, ChartOfNowIsNowInTheSystemsZone) {
    // An even offset, one with a half hour, one west of Greenwich and one with 45 minutes. All
    // four must give the same moment, as the offset shown and the clock time read cancel out.
    for (const char* zone : {"UTC", "Asia/Kolkata", "America/New_York", "Pacific/Chatham"}) {
        SCOPED_TRACE(zone);
        // Read before the program starts, so the program's own clock can only be later.
        const double before = static_cast<double>(std::time(nullptr));
        const auto r =
            testing::RunProcess(kProgram, {"--json"}, WithEnvironment(std::string("TZ=") + zone));
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const auto chart = nlohmann::json::parse(r.Out);
        // Days since 1950 January 1, 0h UT, 7305 days before 1970.
        const double expected = before / 86400 + 7305;
        // The clock is read to the minute, seconds dropped.
        EXPECT_NEAR(chart["derived"]["days"].get<double>(), expected - 30 / 86400.0,
                    31 / 86400.0 + 2e-4)
            << r.Out.substr(0, 200);
    }
}

// No place is given, so the heading also fixes the default one, longitude 2.4 and latitude 51.05.
// The clock time, the offset and the columns are checked as text.
TEST(Companion, PlainTableLikeThePositionsPanel) {
    const auto r = Companion({"--date", "21/03/1990", "--time", "12.00", "--zone", "1"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(
        r.Out.rfind("Chart for 21/03/1990 12.00, zone +1:00, longitude 2.4, latitude 51.05\n", 0),
        0u)
        << r.Out;
    EXPECT_NE(r.Out.find("   Sun        0 \xC2\xB0"
                         "34  Aries\n"),
              std::string::npos)
        << r.Out;
    // The R stands before the name of a body in retrograde motion.
    EXPECT_NE(r.Out.find("R  Pluto"), std::string::npos);
    EXPECT_NE(r.Out.find("House cusps (Koch)\n 1  "), std::string::npos);
    // Beyond the polar circle the table says what its cusps are worth.
    const auto north = Companion({"--date", "21/03/1990", "--lat", "69.39"});
    ASSERT_EQ(north.ExitCode, 0) << north.Err;
    EXPECT_NE(north.Out.find(
                  "House cusps (Porphyry)\nKoch houses are undefined beyond the polar circles: "
                  "these are Porphyry houses\n 1  "),
              std::string::npos)
        << north.Out;
}

// The whole of stderr is compared, so a second line or another wording fails. Coordinates and
// zones are read as degrees or hours and minutes: 89.75 is refused for its minute 75, though as
// decimal degrees it would lie below 90.
TEST(Companion, RefusesBadInputWithOneLineAndStatus2) {
    testing::TempFolder folder;
    const std::string png = (folder.Path() / "never.png").string();
    // The case with --png pairs a good file name with a bad latitude, to show that options are
    // checked before anything is drawn or written.
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--time", "25.00"}, "zodivex-chart: --time 25.00: hour 25 does not exist (0 to 23)\n"},
        {{"--date", "01/13/2000"}, "zodivex-chart: --date 01/13/2000: month 13 does not exist\n"},
        {{"--lon", "east"},
         "zodivex-chart: --lon east: not a longitude (2.20, 0.07W, 151.13E, 2°20′E, 0 7 W, 0W07 "
         "or -0.1278°)\n"},
        {{"--nonsense"}, "zodivex-chart: unknown option --nonsense (see --help)\n"},
        {{"--png", png, "--lat", "91"},
         "zodivex-chart: --lat 91: 91 lies beyond 90 degrees north or south\n"},
        {{"--lat", "89.75"},
         "zodivex-chart: --lat 89.75: minute 75 does not exist in degrees.minutes (0 to 59)\n"},
        {{"--lon", "179.99"},
         "zodivex-chart: --lon 179.99: minute 99 does not exist in degrees.minutes (0 to 59)\n"},
        {{"--lon", "2.60"},
         "zodivex-chart: --lon 2.60: minute 60 does not exist in degrees.minutes (0 to 59)\n"},
        {{"--zone", "5.60"},
         "zodivex-chart: --zone 5.60: minute 60 does not exist in hours.minutes (0 to 59)\n"},
        {{"--zone", "-14.30"},
         "zodivex-chart: --zone -14.30: -14.30 is not a time zone (-14.00 to +14.00)\n"},
    };
    for (const auto& c : cases) {
        const auto r = Companion(c.args);
        EXPECT_EQ(r.ExitCode, 2) << c.line;
        EXPECT_EQ(r.Err, c.line);
        EXPECT_EQ(r.Out, "");
    }
    // Checked after the loop: the refused run must not have left even an empty picture behind.
    EXPECT_FALSE(std::filesystem::exists(png));
}

// Copies the program into a bin folder inside a fresh temporary folder, so its search for
// astro.dat, beside itself and then in ../share/zodivex, finds only what the case puts there. Both
// lines on stderr are compared whole.
TEST(Companion, DataFileFailureIsTheStartUpMessageWithWhatIsWrongFirst) {
    // The program in a folder of its own (bin), with or without an astro.dat beside it.
    struct Case {
        const char* what;
        const char* astro;  // nullptr: none beside the program
        bool fifo;
        bool unreadable;
        // Empty for the last case, whose message holds the temporary folder's path and is put
        // together in the loop.
        std::string reason;  // the first line after "Error: "
        const char* folder;  // where the second line says the file is missing
    };
    const Case cases[] = {
        {"cut short", "\"Aries\",\"Ar\",\"FC\",1\n", false, false, "61 astro.dat ends after item 4",
         "bin"},
        {"a FIFO", nullptr, true, false, "22 astro.dat is a FIFO, not a regular file", "bin"},
        {"unreadable", "\"Aries\"\n", false, true, "13 astro.dat cannot be read: permission denied",
         "bin"},
        {"in neither place", nullptr, false, false, "", "share/zodivex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // File permissions do not stop root from reading, so this case would find a readable file.
        // It is reported and passed over, and the other cases still run.
        if (c.unreadable && ::geteuid() == 0) {
            std::cout << "case not run here: " << c.what
                      << ": permissions do not bind the superuser\n";
            continue;
        }
        testing::TempFolder folder;
        const std::filesystem::path bin = folder.Path() / "bin";
        std::filesystem::create_directory(bin);
        std::filesystem::copy_file(kProgram, bin / "zodivex-chart");
        if (c.astro) {
            // The file has to be written before its permissions are taken away; the other order
            // would leave nothing able to write it.
            folder.Write("bin/astro.dat", c.astro);
            if (c.unreadable) {
                std::filesystem::permissions(bin / "astro.dat", std::filesystem::perms::none);
            }
        }
        // Opening a FIFO for reading waits until a writer comes, and none does here. A program
        // that opened it without looking at its type first would hang.
        if (c.fifo) {
            ASSERT_EQ(::mkfifo((bin / "astro.dat").c_str(), 0644), 0);
        }
        const std::string reason = c.reason.empty()
                                       ? "2 astro.dat is neither in " + bin.string() + " nor in " +
                                             folder.Str() + "/share/zodivex"
                                       : c.reason;
        testing::ProcessSetup setup;
        // Bounds such a hang: the run is ended after a minute and shows as TimedOut, where the
        // test would otherwise wait for good.
        setup.TimeLimitSeconds = 60;
        const auto r = testing::RunProcess((bin / "zodivex-chart").string(), {"--json"}, setup);
        EXPECT_FALSE(r.TimedOut);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "Error: " + reason + "\n" + folder.Str() + "/" + c.folder +
                             "/ASTRO.DAT is missing!\nZodivex cannot start.\n");
    }
}

// An escape sequence in a path could act on the terminal and a line feed could fake a second
// message, so both must appear as \x1b and \x0a, each time the path is named. The status is 1, as
// the option was well formed and it was the writing that failed.
TEST(Companion, ControlBytesOfPathsAreEscapedInItsMessages) {
    testing::TempFolder folder;
    // The folder named before chart.png does not exist, which is what makes the run fail. ESC [2J
    // is the terminal's sequence for clearing the screen.
    const std::string path = folder.Str() + "/\x1b[2J\nnot a folder/chart.png";
    const auto r = Companion({"--png", path});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "zodivex-chart: " + folder.Str() +
                         "/\\x1b[2J\\x0anot a folder/chart.png: " + "cannot create a file in " +
                         folder.Str() + "/\\x1b[2J\\x0anot a folder: No such file or directory\n");
}

// Reads the pictures back with the project's own PNG reader, so the files must be whole and not
// merely present. One run can write the chart and the sheet together.
TEST(Companion, WritesThePicturesItIsAskedFor) {
    testing::TempFolder folder;
    const std::string chart = (folder.Path() / "chart.png").string();
    const std::string sheet = (folder.Path() / "sheet.png").string();
    const auto r = Companion({"--png", chart, "--houses", "--seed", "3", "--sheet", sheet});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const Result<Surface> picture = ReadPng(chart);
    ASSERT_TRUE(picture) << picture.Reason();
    EXPECT_EQ(picture->Width(), 443);
    EXPECT_EQ(picture->Height(), 348);  // with the caption line under it
    // Without it, the picture the window shows.
    ASSERT_EQ(Companion({"--png", chart, "--no-caption"}).ExitCode, 0);
    EXPECT_EQ(ReadPng(chart)->Height(), 330);
    const Result<Surface> sheetPicture = ReadPng(sheet);
    ASSERT_TRUE(sheetPicture) << sheetPicture.Reason();
    EXPECT_EQ(sheetPicture->Width(), 250);
    EXPECT_EQ(sheetPicture->Height(), 200);

    // A picture that cannot be written fails the run and prints nothing.
    const auto bad = Companion({"--png", (folder.Path() / "no" / "such" / "folder.png").string()});
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_EQ(bad.Out, "");
    EXPECT_NE(bad.Err.find("zodivex-chart: "), std::string::npos);
}

// In a sanitizer build the leak checker's suppressions are built in: run by hand, outside
// the test presets' environment, the companion reports nothing of other libraries' leaks.
TEST(Companion, RunsCleanOutsideTheTestEnvironment) {
    testing::TempFolder folder;
    testing::ProcessSetup setup;
    // Takes the three variables out of the environment that the child is given. A test preset that
    // sets them would otherwise hide whether the suppressions built into the program are enough.
    setup.Environment =
        testing::EnvironmentWithout({"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"});
    const auto r = testing::RunProcess(
        kProgram, {"--png", (folder.Path() / "chart.png").string(), "--seed", "1"}, setup);
    EXPECT_EQ(r.ExitCode, 0);
    // The sanitizers write their reports to stderr, so it must be empty for the run to count as
    // quiet.
    EXPECT_EQ(r.Err, "");
}

// A chart saved, read again with an option beside it that changes it, saved as AAF: the
// moment and place survive each step, and the option given wins.
TEST(Companion, SavesAndReadsChartFiles) {
    testing::TempFolder folder;
    const std::string json = (folder.Path() / "birth.json").string();
    const std::string aaf = (folder.Path() / "birth.aaf").string();
    auto r = Companion({"--date", "21/03/1990", "--time", "12.00", "--zone", "5.30", "--lon",
                        "-46.38", "--lat", "-23.33", "--houses", "--save", json});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // One run does three things: it reads the saved chart, replaces its 12.00 by 13.15 and writes
    // the result as AAF and as JSON. The offset of 330 minutes and the place must come from the
    // file.
    r = Companion({"--chart", json, "--time", "13.15", "--save", aaf, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const auto chart = nlohmann::json::parse(r.Out);
    EXPECT_EQ(chart["input"]["Day"], 21);
    EXPECT_EQ(chart["input"]["ClockTime"].get<double>(), 13.15);
    EXPECT_EQ(chart["input"]["OffsetMinutes"], 330);
    EXPECT_EQ(chart["input"]["PlaceLatitude"].get<double>(), -23.33);
    std::ifstream aafFile(aaf);
    std::string aafText((std::istreambuf_iterator<char>(aafFile)), {});
    // 13:15 less 5:30 is 7:45 UT, which is 0.32292 of a day after the midnight 2447971.5. Negative
    // coordinates become s and w, the offset east of Greenwich becomes 5he30, and the name is the
    // chart file's own, without its ending.
    EXPECT_EQ(aafText,
              "#A93:birth,*,*,21.3.1990,13:15,*,*\n#B93:2447971.82292,23s33,46w38,5he30,0\n");
    const auto back = Companion({"--chart", aaf, "--json"});
    ASSERT_EQ(back.ExitCode, 0) << back.Err;
    // Equal without a tolerance, so the moment must come back from the date, time and offset: the
    // day number in the AAF has only five decimals, which leaves it about 0.3 s off.
    EXPECT_EQ(nlohmann::json::parse(back.Out)["derived"], chart["derived"]);
}

TEST(Companion, ChartFileRefusals) {
    testing::TempFolder folder;
    const std::string two = folder
                                .Write("two.aaf",
                                       "#A93:One,*,*,1.1.2000,12:00,*,*\n#B93:*,51n05,2e40,1he,0\n"
                                       "#A93:Two,*,*,2.1.2000,12:00,*,*\n#B93:*,51n05,2e40,1he,0\n"
                                       "#A93:Bad,*,*,2.1.2000\n")
                                .string();
    auto r = Companion({"--chart", two});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err, "zodivex-chart: " + two +
                         " holds 2 charts (1 \"One\", 2 \"Two\"); choose one with --pick N\n");
    // With a chart picked the run succeeds, yet the broken record is still reported: status 0 does
    // not mean an empty stderr here.
    r = Companion({"--chart", two, "--pick", "2", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(nlohmann::json::parse(r.Out)["input"]["Day"], 2);
    EXPECT_EQ(r.Err, "zodivex-chart: " + two +
                         ": line 5: #A93 has 4 fields; it has 7 (name, first name, type, date, "
                         "time, place, country)\n");
    // Saving over a file of several charts would lose them.
    r = Companion({"--save", two});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("holds 2 charts"), std::string::npos) << r.Err;

    // Each of these is refused before any output. The last pair shows that files are told apart by
    // where they lie and not by spelling: a.gif and ./a.gif are the same one.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--chart", "/nonexistent.json"},
         "--chart /nonexistent.json: cannot open: No such file or directory"},
        {{"--chart", two, "--pick", "3"}, "--pick 3: not a whole number from 1 to 2"},
        {{"--save", "chart.txt"}, "--save chart.txt: a chart file's name ends in .json or .aaf"},
        {{"--animate", "a.mp4"}, "--animate a.mp4: an animation's name ends in .gif or .webp"},
        {{"--step", "1d"}, "--step only applies with --animate FILE"},
        {{"--animate", "a.gif", "--step", "1w"}, "--step 1w: not a step"},
        {{"--animate", "a.gif", "--frames", "0"}, "--frames 0: not a whole number from 1 to 3660"},
        {{"--animate", "a.gif", "--fps", "60"}, "--fps 60: not a whole number from 1 to 50"},
        {{"--animate", "a.gif", "--png", "./a.gif"}, "--png and --animate name the same file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const auto refused = Companion(c.args);
        EXPECT_EQ(refused.ExitCode, 2);
        // Looks for a part of the message, as several go on after the text given here.
        EXPECT_NE(refused.Err.find(c.error), std::string::npos) << refused.Err;
        EXPECT_EQ(refused.Out, "");
    }
}

// Progress goes to a terminal only: into a pipe the run is as quiet as any other.
TEST(Companion, WritesAnAnimation) {
    testing::TempFolder folder;
    const std::string gif = (folder.Path() / "week.gif").string();
    const auto r = Companion({"--date", "01/01/2027", "--animate", gif, "--step", "1d", "--frames",
                              "7", "--fps", "5", "--seed", "4"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // The child's stderr is captured and is not a terminal, so no progress may appear in it.
    EXPECT_EQ(r.Err, "");
    EXPECT_GT(std::filesystem::file_size(gif), 1000u);
    // With a day between frames, frame 1 is 28 December, frame 4 the 31st and frame 5 the first
    // day of the year 10000, which the calendar does not reach.
    const auto late =
        Companion({"--date", "28/12/9999", "--animate", gif + ".gif", "--frames", "7"});
    EXPECT_EQ(late.ExitCode, 2);
    EXPECT_NE(late.Err.find("frame 5 of 7 would lie after 31/12/9999"), std::string::npos)
        << late.Err;
    // The whole span must be checked before the first frame is written, or a part of an animation
    // would be left here.
    EXPECT_FALSE(std::filesystem::exists(gif + ".gif"));
}

// Help and version are answers that were asked for, so they go to stdout with status 0. The
// version also has to name the licence and the Swiss Ephemeris.
TEST(Companion, HelpAndVersion) {
    const auto help = Companion({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_EQ(help.Out.rfind("Usage: zodivex-chart", 0), 0u);
    const auto version = Companion({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out.rfind("zodivex-chart ", 0), 0u);
    EXPECT_NE(version.Out.find("AGPL-3.0-or-later"), std::string::npos);
    EXPECT_NE(version.Out.find("Swiss Ephemeris"), std::string::npos);
}

// Precise positions: the ephemeris named at the top, every body with its speed and where its
// position came from, and each fallback named: Moshier's model where the files end, the
// program's model after AD 3000, Porphyry cusps beyond the polar circle; in the table too.
TEST(Companion, PrecisePositionsNameTheirSource) {
    struct Case {
        const char* date;
        const char* latitude;
        const char* source;
        const char* houses;
        const char* note;  // in the table; empty: no note
    } const cases[] = {
        {"21/03/1990", "51.05", "files", "Koch", ""},
        {"21/03/1750", "51.05", "moshier", "Koch",
         "Note: Positions of every body from Moshier's analytic ephemeris"},
        {"21/03/3500", "51.05", "model", "Koch",
         "Note: Positions of every body from the program's own model"},
        {"21/03/1990", "70", "files", "Porphyry", "Note: Porphyry houses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.date << " at " << c.latitude << " N");
        // The same options serve for the JSON and for the table, so both describe one chart. Only
        // --json is added to a copy.
        const std::vector<std::string> args = {"--ephemeris", "precise", "--date", c.date,
                                               "--time",      "12.00",   "--zone", "1",
                                               "--lon",       "2.4",     "--lat",  c.latitude};
        std::vector<std::string> json = args;
        json.push_back("--json");
        const auto r = Companion(json);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const auto chart = nlohmann::json::parse(r.Out);
        EXPECT_EQ(chart["ephemeris"], "precise");
        EXPECT_EQ(chart["houseSystem"], c.houses);
        ASSERT_EQ(chart["bodies"].size(), 13u);
        for (const auto& body : chart["bodies"]) {
            SCOPED_TRACE(body["name"].get<std::string>());
            // The source is checked for each body, as one of them could fall back while the rest
            // do not.
            EXPECT_EQ(body["source"], c.source);
            const int index = body["index"].get<int>();
            // The library gives every body's speed, the model only the planets'; no angle has one.
            const bool planet = index >= 3 && index <= 10;
            // Index 11 has a speed with the files or Moshier's model but none with the program's
            // own, and from 12 on there is none with either. A missing speed has to be something
            // other than a number, such as null.
            EXPECT_EQ(body["Speed"].is_number(),
                      index <= 11 && (planet || std::string(c.source) != "model"));
        }

        const auto table = Companion(args);
        ASSERT_EQ(table.ExitCode, 0) << table.Err;
        EXPECT_NE(table.Out.find("Precise positions (Swiss Ephemeris)"), std::string::npos);
        // Works both ways: a note must appear where the case has one and must be absent where it
        // has none. *c.note is the first character, which is the terminating zero for an empty
        // text.
        EXPECT_EQ(table.Out.find("Note:") != std::string::npos, *c.note != '\0') << table.Out;
        if (*c.note) {
            EXPECT_NE(table.Out.find(c.note), std::string::npos) << table.Out;
        }
        EXPECT_NE(table.Out.find(std::string("House cusps (") + c.houses + ")"), std::string::npos);
    }

    // The model's JSON stays as it was: no speeds or sources.
    const auto model = Companion({"--json", "--date", "21/03/1750"});
    ASSERT_EQ(model.ExitCode, 0) << model.Err;
    EXPECT_EQ(model.Out.find("\"source\""), std::string::npos);
    EXPECT_EQ(model.Out.find("Note:"), std::string::npos);
}

// On Linux /dev/full accepts an open but fails each write as a full disk does. Text this short may
// sit in a buffer until the end, so the program has to check its final flush as well, or it would
// report success with nothing written.
TEST(Companion, HelpAndVersionThatCannotBeWrittenFailTheRun) {
    testing::ProcessSetup full;
    full.StdoutPath = "/dev/full";
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const auto r = testing::RunProcess(kProgram, {option}, full);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_EQ(r.Err, "zodivex-chart: standard output: No space left on device\n");
    }
}

// The measured reference cases through the companion: the offset and abbreviation that the
// zone's clocks kept at the local time given, or the refusal.
TEST(Companion, OffsetsTheClocksKept) {
    struct Case {
        const char* date;
        const char* time;
        const char* zone;
        int offsetMinutes;         // 0 where refused
        // Holds the whole of stderr where the time is refused, with its line feed.
        const char* abbreviation;  // or the refusal
    } const cases[] = {
        {"01/07/1943", "12.00", "Asia/Kolkata", 390, "+0630"},
        {"06/06/1944", "12.00", "Europe/London", 120, "BDST"},
        {"21/03/1990", "12.00", "Europe/Paris", 60, "CET"},
        {"24/12/2026", "12.00", "Asia/Kathmandu", 345, "+0545"},
        {"01/07/1918", "12.00", "America/New_York", -240, "EDT"},
        {"01/01/2026", "12.00", "Pacific/Chatham", 825, "+1345"},
        {"01/01/2040", "12.00", "Europe/Paris", 60, "CET"},
        {"01/07/2040", "12.00", "Europe/Paris", 120, "CEST"},
        {"25/10/2026", "02.30", "Europe/Paris", 0,
         "zodivex-chart: 25/10/2026 02.30 occurs twice in Europe/Paris: first at +2:00 (CEST), "
         "then "
         "at +1:00 (CET); choose one with --fold first or --fold second\n"},
        {"29/03/2026", "02.30", "Europe/Paris", 0,
         "zodivex-chart: 29/03/2026 02.30 does not exist in Europe/Paris: the clocks jumped from "
         "02.00 to 03.00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.date << " " << c.time << " " << c.zone);
        const auto r = Companion({"--json", "--tz", c.zone, "--date", c.date, "--time", c.time});
        // An offset of 0 marks a refusal, so a zone at Greenwich time cannot be added to this
        // table without another mark.
        if (c.offsetMinutes == 0) {
            EXPECT_EQ(r.ExitCode, 2);
            EXPECT_EQ(r.Err, c.abbreviation);
            EXPECT_EQ(r.Out, "");
            continue;
        }
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const auto input = nlohmann::json::parse(r.Out)["input"];
        EXPECT_EQ(input["OffsetMinutes"].get<int>(), c.offsetMinutes);
        EXPECT_EQ(input["TimeZone"], c.zone);
        EXPECT_EQ(input["Abbreviation"], c.abbreviation);
        EXPECT_EQ(input["Place"], nullptr);
    }
    // Local mean time has seconds, and is the place's own: at 2°20′ E, +0:09:20.
    const auto lmt = Companion({"--json", "--tz", "Europe/Paris", "--date", "01/01/1880", "--time",
                                "12.00", "--lon", "2.20"});
    ASSERT_EQ(lmt.ExitCode, 0) << lmt.Err;
    const auto chart = nlohmann::json::parse(lmt.Out);
    // A degree of longitude is 4 minutes of time, so 2°20′ gives 9 min 20 s or 560 s. The JSON's
    // minutes therefore have a fraction here, 9.333, where the zones above gave whole ones.
    EXPECT_EQ(chart["input"]["OffsetMinutes"].get<double>(), 9 + 20 / 60.0);
    EXPECT_EQ(chart["input"]["Abbreviation"], "LMT");
    EXPECT_NEAR(chart["derived"]["UT"].get<double>(), 12 - 560 / 3600.0, 1e-12);
    // The reading chosen.
    const auto second = Companion({"--json", "--tz", "Europe/Paris", "--date", "25/10/2026",
                                   "--time", "02.30", "--fold", "second"});
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    EXPECT_EQ(nlohmann::json::parse(second.Out)["input"]["Abbreviation"], "CET");
}

// A place brings its coordinates and its time zone with it, so neither --lon, --lat nor --tz is
// given. A place that is not found ends the run before any chart is printed.
TEST(Companion, PlaceFromTheAtlas) {
    const auto r =
        Companion({"--place", "Kathmandu", "--date", "24/12/2026", "--time", "12.00", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const auto input = nlohmann::json::parse(r.Out)["input"];
    EXPECT_EQ(input["Place"], "Kathmandu, Bagmati Province, Nepal");
    EXPECT_EQ(input["TimeZone"], "Asia/Kathmandu");
    EXPECT_EQ(input["OffsetMinutes"].get<int>(), 345);
    // These two fields are decimal degrees as the atlas has them, unlike the heading and the
    // options, which use degrees and minutes.
    EXPECT_EQ(input["LongitudeDegrees"].get<double>(), 85.3206);
    EXPECT_EQ(input["LatitudeDegrees"].get<double>(), 27.70169);

    const auto table =
        Companion({"--place", "London, Ontario", "--date", "01/07/1990", "--time", "12.00"});
    ASSERT_EQ(table.ExitCode, 0) << table.Err;
    // The heading turns the atlas's decimals into minutes: 42.98339 is 42°59′, shown as 42.59, and
    // -81.23304 is 81°14′ west, shown as -81.14. The region after the comma picks this London over
    // the English one.
    EXPECT_EQ(table.Out.rfind("Chart for 01/07/1990 12.00, zone -4:00 (America/Toronto, EDT), "
                              "longitude -81.14, latitude 42.59\nPlace: London, Ontario, Canada\n",
                              0),
              0u)
        << table.Out.substr(0, 300);
    // Asks the library for the tzdata version and does not spell it out, so an update of the
    // time-zone data does not break the comparison.
    EXPECT_NE(table.Out.find("\nZone: America/Toronto: EDT, -4:00, summer time; tzdata " +
                             TzdataVersion() + "\n\n"),
              std::string::npos)
        << table.Out.substr(0, 900);

    // One wrong letter is refused and not silently put right; the nearest name is offered in the
    // message.
    const auto none = Companion({"--place", "Kathmandoo", "--json"});
    EXPECT_EQ(none.ExitCode, 2);
    EXPECT_EQ(none.Out, "");
    EXPECT_EQ(none.Err.rfind("zodivex-chart: --place Kathmandoo: no place in the atlas is called "
                             "Kathmandoo (nearest: Kathmandu, Bagmati Province, Nepal)",
                             0),
              0u)
        << none.Err;
    // Counts line feeds to make sure that the suggestions do not spill over onto further lines.
    EXPECT_EQ(std::count(none.Err.begin(), none.Err.end(), '\n'), 1);
}

// A name in any language finds its town whatever the locale, shown under the name typed and
// the atlas's own; a name that several towns answer about equally is refused with the query
// that picks each.
TEST(Companion, EverySpellingAndAmbiguitySaid) {
    testing::TempFolder empty;  // no places of the user's own
    // An empty data folder keeps the places file of whoever runs the test from adding matches.
    // LANGUAGE and LANG are both set, so that neither is left over from the test's own
    // environment.
    const auto run = [&empty](std::vector<std::string> args, const char* language) {
        testing::ProcessSetup setup;
        setup.Extra = {"XDG_DATA_HOME=" + empty.Str(), std::string("LANGUAGE=") + language,
                       std::string("LANG=") + language};
        return testing::RunProcess(kProgram, args, setup);
    };
    // The same expected place for both locales: the name typed decides the spelling shown, and not
    // the language of the system.
    for (const char* language : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(language);
        const auto koeln =
            run({"--place", "Köln", "--date", "01/01/2000", "--time", "12.00", "--json"}, language);
        ASSERT_EQ(koeln.ExitCode, 0) << koeln.Err;
        const auto input = nlohmann::json::parse(koeln.Out)["input"];
        EXPECT_EQ(input["Place"], "Köln (Cologne), North Rhine-Westphalia, Germany");
        EXPECT_EQ(input["TimeZone"], "Europe/Berlin");
    }
    const auto springfield = run({"--place", "Springfield"}, "C");
    EXPECT_EQ(springfield.ExitCode, 2);
    EXPECT_EQ(springfield.Out, "");
    // The message begins with the number of matches and the query that picks the first of them.
    // The full list is not compared, only this beginning and one more town.
    EXPECT_EQ(springfield.Err.rfind("zodivex-chart: --place Springfield: 8 places answer about "
                                    "equally; name one: \"Springfield, Missouri\" (Springfield, "
                                    "Missouri, United States of America, 166,810 people); ",
                                    0),
              0u)
        << springfield.Err;
    EXPECT_NE(springfield.Err.find("\"Springfield, Illinois\""), std::string::npos);
    EXPECT_EQ(std::count(springfield.Err.begin(), springfield.Err.end(), '\n'), 1);
    // Uses a query that the refusal offered, to show that it can be typed back as it stands and
    // gives exactly one town.
    const auto illinois = run({"--place", "Springfield, Illinois", "--json"}, "C");
    ASSERT_EQ(illinois.ExitCode, 0) << illinois.Err;
    EXPECT_EQ(nlohmann::json::parse(illinois.Out)["input"]["Place"],
              "Springfield, Illinois, United States of America");
}

// Before its zone's standard time a town keeps its own mean time, in the header, the JSON
// and the chart files it is saved in; beyond ±14 h where the zone's was.
TEST(Companion, ATownsOwnMeanTime) {
    testing::TempFolder folder;
    const auto ulm = Companion({"--place", "Ulm", "--date", "14/03/1879", "--time", "11.30"});
    ASSERT_EQ(ulm.ExitCode, 0) << ulm.Err;
    // Ulm lies at 9°59′30″ E, and at 4 minutes of time a degree that is 2398 s, or 0:39:58. The
    // offset follows the town's longitude, although the zone is named after Berlin.
    EXPECT_EQ(ulm.Out.rfind("Chart for 14/03/1879 11.30, zone +0:39:58 (Europe/Berlin, LMT), "
                            "longitude 9.59, latitude 48.24\n"
                            "Place: Ulm, Baden-Württemberg, Germany\n",
                            0),
              0u)
        << ulm.Out;
    EXPECT_NE(ulm.Out.find("\nZone: Europe/Berlin: LMT, +0:39:58, the local mean time of "
                           "9°59′30″ E; tzdata " +
                           TzdataVersion() +
                           "\n"
                           "Note: Before 1970 the time-zone database keeps one history for "
                           "Europe/Berlin, Berlin's, and this place's clocks may have been "
                           "set otherwise then.\n\n"),
              std::string::npos)
        << ulm.Out.substr(0, 500);

    const std::string saved = folder.Str() + "/manila.json";
    const auto manila = Companion({"--place", "Manila", "--date", "01/01/1800", "--time", "12.00",
                                   "--json", "--save", saved});
    ASSERT_EQ(manila.ExitCode, 0) << manila.Err;
    const auto input = nlohmann::json::parse(manila.Out)["input"];
    // -57364 s is -15:56:04. A day more would be 29036 s or +8:03:56, the same time of day by the
    // sun with the date one later, so the sign shows which side of the date line the town kept.
    EXPECT_EQ(input["OffsetMinutes"].get<double>(), -57364 / 60.0);
    EXPECT_EQ(input["Abbreviation"], "LMT");
    EXPECT_EQ(input["LocalMeanTime"], true);
    EXPECT_EQ(input["SummerTime"], false);
    EXPECT_EQ(input["TzdataVersion"], TzdataVersion());
    EXPECT_TRUE(input["ZoneNote"].is_string());
    // The first file was written by the run above, the second is made from it inside the loop. The
    // order matters, since the AAF file does not exist until the JSON one has been read and saved
    // again.
    for (const std::string& file : {saved, folder.Str() + "/manila.aaf"}) {
        SCOPED_TRACE(file);
        if (file != saved) {
            ASSERT_EQ(Companion({"--chart", saved, "--save", file}).ExitCode, 0);
        }
        const auto read = Companion({"--chart", file, "--json"});
        ASSERT_EQ(read.ExitCode, 0) << read.Err;
        EXPECT_EQ(read.Err, "");  // nothing to say: the zone and offset are kept
        const auto back = nlohmann::json::parse(read.Out)["input"];
        EXPECT_EQ(back["OffsetMinutes"], input["OffsetMinutes"]);
        if (file == saved) {
            EXPECT_EQ(back["TimeZone"], "Asia/Manila");  // AAF has no place for it
        }
        // The moment must come through both formats without any loss, even with an offset in
        // seconds that no ordinary zone has.
        EXPECT_EQ(nlohmann::json::parse(read.Out)["derived"]["JulianDayUT"],
                  nlohmann::json::parse(manila.Out)["derived"]["JulianDayUT"]);
    }
    // From 1970 on no note; a fixed offset has no zone facts.
    const auto modern = Companion({"--tz", "Europe/Paris", "--date", "21/06/1990", "--json"});
    ASSERT_EQ(modern.ExitCode, 0) << modern.Err;
    EXPECT_EQ(nlohmann::json::parse(modern.Out)["input"]["ZoneNote"], nullptr);
    EXPECT_EQ(nlohmann::json::parse(modern.Out)["input"]["SummerTime"], true);
    const auto fixed = Companion({"--zone", "1", "--json"});
    ASSERT_EQ(fixed.ExitCode, 0) << fixed.Err;
    // Null and false differ: without a named zone it is not known whether summer time was kept,
    // while a fixed offset is certainly not a local mean time.
    EXPECT_EQ(nlohmann::json::parse(fixed.Out)["input"]["SummerTime"], nullptr);
    EXPECT_EQ(nlohmann::json::parse(fixed.Out)["input"]["LocalMeanTime"], false);
}

// A town the atlas lacks: with coordinates, the towns nearest it; a place of the user's own
// is found as the atlas's are, and a bad line of the places file is said.
TEST(Companion, TownsTheAtlasLacksAndPlacesOfOnesOwn) {
    testing::TempFolder data;
    // Points the program at the test's own data folder. It is empty for the first run and has a
    // places file for the later ones.
    const auto run = [&data](std::vector<std::string> args) {
        testing::ProcessSetup setup;
        setup.Extra = {"XDG_DATA_HOME=" + data.Str()};
        return testing::RunProcess(kProgram, args, setup);
    };
    // Has to run before the places file is written below, or the town would be found and nothing
    // refused. The coordinates do not make a chart here; they serve to list the nearest towns.
    const auto lacking = run({"--place", "Braunau am Inn", "--lon", "13.02", "--lat", "48.15"});
    EXPECT_EQ(lacking.ExitCode, 2);
    EXPECT_EQ(lacking.Err,
              "zodivex-chart: --place Braunau am Inn: no place in the atlas is called Braunau am "
              "Inn; nearest towns to 48°15′ N 13°02′ E: Burghausen, Bavaria, Germany, 17 km; "
              "Mühldorf, Bavaria, Germany, 38 km; Vilshofen, Bavaria, Germany, 44 km\n");

    std::filesystem::create_directories(data.Path() / "zodivex");
    // The first line has the six fields, set off by tabs. The second has two, and it must cost
    // only itself: the run below still succeeds and finds the town, with one warning.
    data.Write("zodivex/places.tsv",
               "Braunau am Inn\tUpper Austria\tAustria\t48.2566\t13.0343\tEurope/Vienna\n"
               "Broken\tline\n");
    const auto own =
        run({"--place", "braunau", "--date", "20/04/1889", "--time", "18.30", "--json"});
    ASSERT_EQ(own.ExitCode, 0) << own.Err;
    EXPECT_EQ(own.Err, "zodivex-chart: warning: the places file " + data.Str() +
                           "/zodivex/places.tsv: line 2: a place has six fields set off by tabs "
                           "(name, region, country, latitude, longitude, zone), this line 2\n");
    const auto input = nlohmann::json::parse(own.Out)["input"];
    EXPECT_EQ(input["Place"], "Braunau am Inn, Upper Austria, Austria");
    EXPECT_EQ(input["TimeZone"], "Europe/Vienna");
    // 13.0343 degrees at 240 s each is 3128 s, or +0:52:08. In 1889 the town is thus on its own
    // mean time and not on Vienna's.
    EXPECT_EQ(input["OffsetMinutes"].get<double>(), 3128 / 60.0);  // its own mean time
    // The list has eight columns: the six of the places file, the population, which is 0 as the
    // file gives none, and the name that matched. Coordinates are printed with five decimals.
    EXPECT_EQ(run({"--places", "Braunau"}).Out,
              "Braunau am Inn\tUpper Austria\tAustria\t48.25660\t13.03430\tEurope/Vienna\t0\t"
              "Braunau am Inn\n");
}

// Lists the spans of a zone in universal time, each beginning where the one before it ends. A dash
// stands for the open beginning of the first. The zone's name is accepted in lower case.
TEST(Companion, ZoneHistory) {
    const auto paris = Companion({"--zone-history", "europe/paris"});
    ASSERT_EQ(paris.ExitCode, 0) << paris.Err;
    // The first change is at local midnight: 23:50:39 UT + 0:09:21 is 00:00:00 on 16 March. The
    // next span keeps that offset and changes only the abbreviation, so a new name alone also
    // starts a line.
    EXPECT_EQ(paris.Out.rfind("from (UT)\tto (UT)\toffset\tabbreviation\tsummer time\n"
                              "-\t1891-03-15 23:50:39\t+0:09:21\tLMT\tno\n"
                              "1891-03-15 23:50:39\t1911-03-10 23:50:39\t+0:09:21\tPMT\tno\n"
                              "1911-03-10 23:50:39\t1916-06-14 23:00:00\t+0:00\tWET\tno\n"
                              "1916-06-14 23:00:00\t1916-10-01 23:00:00\t+1:00\tWEST\tyes\n",
                              0),
              0u)
        << paris.Out.substr(0, 400);
    // Spans in the future are listed as well, worked out from the rule in force.
    EXPECT_NE(paris.Out.find("\n2037-10-25 01:00:00\t2038-03-28 01:00:00\t+1:00\tCET\tno\n"),
              std::string::npos);
    const auto chicago = Companion({"--zone-history", "America/Chicago"});
    ASSERT_EQ(chicago.ExitCode, 0) << chicago.Err;
    // Both changes came at 02:00 by the clock: 08:00 UT at six hours west and 07:00 UT at five
    // hours west.
    EXPECT_NE(chicago.Out.find("\n1941-04-27 08:00:00\t1941-09-28 07:00:00\t-5:00\tCDT\tyes\n"),
              std::string::npos);
    const auto unknown = Companion({"--zone-history", "Europe/Pari"});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_EQ(unknown.Err.rfind("zodivex-chart: --zone-history Europe/Pari: no time zone is "
                                "called Europe/Pari (nearest: Europe/Paris",
                                0),
              0u);
    // --json is refused too, as the history has only the one form.
    EXPECT_EQ(Companion({"--zone-history", "UTC", "--json"}).Err,
              "zodivex-chart: --zone-history takes no other option\n");
}

// The columns are set off by tabs: name, region, country, latitude, longitude, zone, population
// and the name that matched. The larger London comes before the one in Ontario, though both match
// equally well.
TEST(Companion, PlacesListsTheMatchesBestFirst) {
    const auto r = Companion({"--places", "london"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind("London\tEngland\tUnited Kingdom\t51.50853\t-0.12574\tEurope/London\t"
                          "8961989\tLondon\n"
                          "London\tOntario\tCanada\t42.98339\t-81.23304\tAmerica/Toronto\t"
                          "346765\tLondon\n",
                          0),
              0u)
        << r.Out;
    // Under the name typed and the atlas's own, whatever the locale.
    const auto cologne = Companion({"--places", "Köln"});
    ASSERT_EQ(cologne.ExitCode, 0) << cologne.Err;
    EXPECT_EQ(cologne.Out.rfind("Cologne\tNorth Rhine-Westphalia\tGermany\t", 0), 0u)
        << cologne.Out;
    // The first column keeps the atlas's name and the last shows the spelling that was typed, so
    // the two may differ on one line.
    EXPECT_NE(cologne.Out.find("\tKöln\n"), std::string::npos) << cologne.Out;
    const auto none = Companion({"--places", "qqxq"});
    // No match is a refusal with status 2 and not an empty list with status 0, so a script can
    // tell the two apart.
    EXPECT_EQ(none.ExitCode, 2);
    EXPECT_EQ(none.Out, "");
}

// Without --tz or --zone the zone is the system's, by name where it has one.
TEST(Companion, TheSystemsZoneByName) {
    const auto r =
        testing::RunProcess(kProgram, {"--json", "--date", "21/06/1990", "--time", "12.00"},
                            WithEnvironment("TZ=Europe/Paris"));
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const auto input = nlohmann::json::parse(r.Out)["input"];
    EXPECT_EQ(input["TimeZone"], "Europe/Paris");
    EXPECT_EQ(input["OffsetMinutes"].get<int>(), 120);  // summer time then
    // A POSIX rule counts hours west of Greenwich, so XYZ-3 is three hours east, +180 minutes. It
    // names no zone of the database, hence the null.
    const auto rule = testing::RunProcess(kProgram, {"--json"}, WithEnvironment("TZ=XYZ-3"));
    ASSERT_EQ(rule.ExitCode, 0) << rule.Err;
    EXPECT_EQ(nlohmann::json::parse(rule.Out)["input"]["TimeZone"], nullptr);
    EXPECT_EQ(nlohmann::json::parse(rule.Out)["input"]["OffsetMinutes"].get<int>(), 180);
}

// The vector pictures beside the raster one, with the chart file's name in the PDF's caption.
TEST(Companion, WritesSvgAndPdfPictures) {
    testing::TempFolder folder;
    // The file's name matters: without its ending it is the chart's name, which the PDF's text is
    // searched for below.
    const std::string chart = folder.Str() + "/Equinox.json";
    ASSERT_EQ(Companion({"--date", "21/03/1990", "--time", "12.00", "--zone", "1", "--save", chart})
                  .ExitCode,
              0);
    const auto r = Companion({"--chart", chart, "--houses", "--svg", folder.Str() + "/c.svg",
                              "--pdf", folder.Str() + "/c.pdf", "--paper", "letter"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // Draws the SVG with librsvg's own tool, so the file must be valid for a reader other than
    // this project's. The size in pixels then has to equal that of the PNG picture.
    const auto svg = testing::RunProcess("/usr/bin/rsvg-convert",
                                         {"-o", folder.Str() + "/c.png", folder.Str() + "/c.svg"});
    EXPECT_EQ(svg.ExitCode, 0) << svg.Err;
    const Result<Surface> png = ReadPng(folder.Str() + "/c.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 443);
    EXPECT_EQ(png->Height(), 348);  // with the caption line, as the PNG picture
    const auto bare =
        Companion({"--chart", chart, "--svg", folder.Str() + "/bare.svg", "--no-caption"});
    ASSERT_EQ(bare.ExitCode, 0) << bare.Err;
    EXPECT_EQ(testing::RunProcess("/usr/bin/rsvg-convert",
                                  {"-o", folder.Str() + "/bare.png", folder.Str() + "/bare.svg"})
                  .ExitCode,
              0);
    EXPECT_EQ(ReadPng(folder.Str() + "/bare.png")->Height(), 330);
    // The dash sends the text to stdout. Finding the words shows that the PDF holds its caption as
    // text and not as drawn outlines.
    const auto text = testing::RunProcess("/usr/bin/pdftotext", {folder.Str() + "/c.pdf", "-"});
    EXPECT_EQ(text.ExitCode, 0) << text.Err;
    EXPECT_NE(text.Out.find("Equinox"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("Houses (Koch)"), std::string::npos) << text.Out;
    // pdfinfo names a page size it knows in brackets, which shows that --paper was followed.
    const auto info = testing::RunProcess("/usr/bin/pdfinfo", {folder.Str() + "/c.pdf"});
    EXPECT_NE(info.Out.find("(letter)"), std::string::npos) << info.Out;
}

// The events of a span as a table in the chart's zone, and as JSON lines with every field of
// an event: the equinox of 2024 and the eclipse of 8 April in Paris time, with the Swiss
// Ephemeris.
TEST(Companion, ListsEventsAsATableAndAsJsonLines) {
    // The span runs over 31 March, when Paris went to summer time. The equinox at 03:06:24 UT is
    // therefore shown one hour later, and the eclipse at 18:17:20 UT two hours later.
    const std::vector<std::string> args = {
        "--events",   "ingress,eclipse", "--bodies",    "sun",    "--date",
        "01/03/2024", "--time",          "00.00",       "--tz",   "Europe/Paris",
        "--until",    "01/05/2024",      "--ephemeris", "precise"};
    const auto table = Companion(args);
    ASSERT_EQ(table.ExitCode, 0) << table.Err;
    EXPECT_EQ(table.Out.rfind("Events from 01/03/2024 00.00 to 01/05/2024 00.00, zone "
                              "Europe/Paris, precise positions (Swiss Ephemeris)\n\n",
                              0),
              0u)
        << table.Out;
    EXPECT_NE(table.Out.find("20/03/2024 04.06.24  ingress   Sun enters Aries"), std::string::npos)
        << table.Out;
    EXPECT_NE(table.Out.find("08/04/2024 20.17.20  eclipse   Total solar eclipse"),
              std::string::npos)
        << table.Out;

    std::vector<std::string> json = args;
    json.push_back("--json");
    const auto lines = Companion(json);
    ASSERT_EQ(lines.ExitCode, 0) << lines.Err;
    std::vector<nlohmann::json> events;
    std::size_t start = 0;
    while (start < lines.Out.size()) {
        const std::size_t end = lines.Out.find('\n', start);
        // Each event, the last included, must end in a line feed. It has to be an ASSERT: npos + 1
        // is 0, so the loop would otherwise start again from the beginning without end.
        ASSERT_NE(end, std::string::npos);
        events.push_back(nlohmann::json::parse(lines.Out.substr(start, end - start)));
        start = end + 1;
    }
    ASSERT_GE(events.size(), 4u);  // Pisces to Aries to Taurus, and the two eclipses
    for (std::size_t k = 0; k < events.size(); ++k) {
        for (const char* field :
             {"kind", "utc", "jd_ut", "local", "bodies", "aspect", "sign", "direction", "phase",
              "eclipse", "longitude", "natal", "source"}) {
            // contains looks for the key and not for a value, so a field that does not apply to an
            // event must still be there as null.
            EXPECT_TRUE(events[k].contains(field)) << field << " in " << events[k].dump();
        }
        if (k > 0) {
            // Ingresses and eclipses have to come out merged by time and not one kind after the
            // other.
            EXPECT_LE(events[k - 1]["jd_ut"], events[k]["jd_ut"]);
        }
    }
    const auto equinox = std::find_if(events.begin(), events.end(), [](const auto& e) {
        // The span has two solar ingresses, Aries and Taurus, so the sign is needed to single out
        // the equinox.
        return e["kind"] == "ingress" && e["sign"] == "aries";
    });
    ASSERT_NE(equinox, events.end());
    EXPECT_EQ((*equinox)["utc"], "2024-03-20T03:06:24Z");
    EXPECT_EQ((*equinox)["local"], "20/03/2024 04.06");
    EXPECT_EQ((*equinox)["bodies"], nlohmann::json::array({"sun"}));
    EXPECT_EQ((*equinox)["direction"], "direct");
    // The longitude is exactly 0 and neither 359.99 nor a tiny remainder, since the event is the
    // crossing of that degree.
    EXPECT_EQ((*equinox)["longitude"], 0.0);
    EXPECT_EQ((*equinox)["aspect"], nullptr);
    EXPECT_EQ((*equinox)["natal"], false);
    EXPECT_EQ((*equinox)["source"], "files");
    const auto eclipse = std::find_if(events.begin(), events.end(),
                                      [](const auto& e) { return e["eclipse"] == "solar total"; });
    ASSERT_NE(eclipse, events.end());
    EXPECT_EQ((*eclipse)["local"], "08/04/2024 20.17");
    EXPECT_EQ((*eclipse)["bodies"], nlohmann::json::array({"moon", "sun"}));
    // 8 April begins at 2460408.5, and 18:17:20 is 0.762 of a day. The tolerance of 0.001 is about
    // a minute and a half.
    EXPECT_NEAR((*eclipse)["jd_ut"].get<double>(), 2460409.262, 1e-3);

    // The end lies a year before the start. Such a span is refused and not answered with an empty
    // list.
    const auto refused =
        Companion({"--events", "all", "--date", "01/01/2024", "--until", "01/01/2023"});
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.Out, "");
    EXPECT_NE(refused.Err.find("--until 01/01/2023 00.00: not after the moment"), std::string::npos)
        << refused.Err;
}

// Near the calendar's end the span stops there, and the heading says so in a date one could
// type, in a zone east of Greenwich (where that end is a local date after 9999) as in UTC.
TEST(Companion, EventsToTheCalendarsEndSayWhereItIs) {
    // No --until is given, so the program's own span meets the end of the calendar. That end is
    // 05.30 on the first day of year 10000 at +5:30, but 19.00 on 31/12/9999 at -5, which can be
    // shown as an ordinary local time.
    for (const char* zone : {"0", "5.30", "-5"}) {
        const auto table = Companion(
            {"--events", "lunation", "--date", "01/06/9999", "--time", "12.00", "--zone", zone});
        ASSERT_EQ(table.ExitCode, 0) << table.Err;
        const std::string heading = table.Out.substr(0, table.Out.find('\n'));
        EXPECT_EQ(heading.find("10000"), std::string::npos) << heading;
        // True for zone 0 as well: 24.00 UT is already the next date there, so the heading needs
        // the UT form.
        const bool east = std::string(zone) != "-5";
        EXPECT_EQ(heading.find("to the calendar's end (31/12/9999 24.00 UT)") != std::string::npos,
                  east)
            << heading;
    }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A birth chart inside: transits, a progression and a second person's chart, each with the
// birth chart and its contacts in the JSON and the table; the refusals of the options.
TEST(Companion, ABirthChartInsideWithItsContacts) {
    testing::TempFolder folder;
    const std::string birth = (folder.Path() / "birth.json").string();
    const std::string other = (folder.Path() / "other.json").string();
    ASSERT_EQ(Companion({"--date", "27/09/1970", "--time", "11.04", "--zone", "1", "--lon", "8.11",
                         "--lat", "49.05", "--save", birth})
                  .ExitCode,
              0);
    ASSERT_EQ(Companion({"--date", "03/02/1975", "--time", "04.05", "--zone", "1", "--save", other})
                  .ExitCode,
              0);
    // The moment of the 2024 solar eclipse in universal time. It is the outer chart for the
    // transits and the date to which the progression runs.
    const std::vector<std::string> moment = {"--date", "08/04/2024", "--time",
                                             "18.17",  "--zone",     "0"};
    // Adds the shared moment and --json to each list of options. A failed run is recorded and then
    // read as an empty object, because parsing an empty text would throw and hide the message from
    // stderr.
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), moment.begin(), moment.end());
        args.push_back("--json");
        const auto r = Companion(args);
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        return nlohmann::json::parse(r.Out.empty() ? "{}" : r.Out);
    };
    // With --natal alone the moment asked for is the outer ring. Its own data stay under "input",
    // while the birth chart goes under "natal" with the name of its file.
    const auto transits = run({"--natal", birth});
    EXPECT_EQ(transits["ring"], "transits");
    EXPECT_EQ(transits["natal"]["name"], "birth");
    EXPECT_EQ(transits["natal"]["input"]["Year"], 1970);
    EXPECT_EQ(transits["input"]["Year"], 2024);
    ASSERT_GE(transits["contacts"].size(), 10u);
    for (const auto& c : transits["contacts"]) {
        EXPECT_TRUE(c["outer"].is_string() && c["aspect"].is_string() && c["inner"].is_string());
        EXPECT_GE(c["orb"].get<double>(), 0);
        EXPECT_LE(c["orb"].get<double>(), 5);
        EXPECT_TRUE(c["applying"].is_boolean());
    }
    // Venus opposite the birth Sun, 34' past exact (the table shows the same contact).
    bool venus = false;
    for (const auto& c : transits["contacts"]) {
        if (c["outer"] == "venus" && c["inner"] == "sun") {
            venus = true;
            EXPECT_EQ(c["aspect"], "opposition");
            // 34 minutes of arc in degrees, give or take one minute, as the table shows whole
            // minutes.
            EXPECT_NEAR(c["orb"].get<double>(), 34 / 60.0, 1 / 60.0);
            EXPECT_EQ(c["applying"], false);
        }
    }
    EXPECT_TRUE(venus);

    const auto progressed = run({"--natal", birth, "--progressed"});
    EXPECT_EQ(progressed["ring"], "progressed");
    // 53 and a half years of life: 53.5 days after birth.
    EXPECT_NEAR(progressed["progressed"]["JulianDayUT"].get<double>() - 2440856.92, 53.53, 0.02);
    // 53.53 days after 27 September end late on 19 November 1970. The derived values are thus
    // those of the progressed moment and not of the date asked for.
    EXPECT_EQ(progressed["derived"]["UTDate"], "1970-11-19");
    // The ring comes from the second person's file, although run still adds the moment's options.
    // They are accepted beside --second.
    const auto synastry = run({"--natal", birth, "--second", other});
    EXPECT_EQ(synastry["ring"], "synastry");
    EXPECT_EQ(synastry["natal"]["name"], "birth");
    // With points: the birth chart holds them, and they meet the other ring under their keys.
    const auto points = run({"--natal", birth, "--points", "true-node,chiron"});
    // One flag for each ring: Chiron must be among the birth chart's bodies, and the true node
    // must make a contact from the outer ring under its key.
    bool chiron = false, node = false;
    for (const auto& b : points["natal"]["bodies"]) chiron = chiron || b["key"] == "chiron";
    for (const auto& c : points["contacts"]) {
        node = node ||
               (c["outer"] == "true-node" && c["aspect"] == "quincunx" && c["inner"] == "mars");
    }
    EXPECT_TRUE(chiron);
    EXPECT_TRUE(node) << points["contacts"].dump();

    const auto table =
        Companion({"--natal", birth, "--date", "08/04/2024", "--time", "18.17", "--zone", "0"});
    ASSERT_EQ(table.ExitCode, 0) << table.Err;
    EXPECT_NE(table.Out.find("Birth chart \"birth\": 27/09/1970 11.04, zone +1:00"),
              std::string::npos)
        << table.Out;
    EXPECT_NE(table.Out.find("Venus      Opposition     Sun         0\u00b034\u2032  separating"),
              std::string::npos)
        << table.Out;

    // The first three options mean nothing without a birth chart, and the next two pairs each name
    // two different outer rings. The birth file holds a single chart, which is why the range for
    // the pick is 1 to 1.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--progressed"}, "--progressed only applies with --natal FILE"},
        {{"--second", other}, "--second only applies with --natal FILE"},
        {{"--natal-pick", "2"}, "--natal-pick only applies with --natal FILE"},
        {{"--natal", birth, "--second", other, "--chart", other},
         "give either --chart or --second, not both"},
        {{"--natal", birth, "--second", other, "--progressed"},
         "give either --progressed or --second, not both"},
        {{"--events", "return"}, "--events return: the returns are to a birth chart"},
        {{"--natal", birth, "--natal-pick", "2"}, "--natal-pick 2: not a whole number from 1 to 1"},
        {{"--natal", "/nonexistent.json"}, "--natal /nonexistent.json: cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const auto refused = Companion(c.args);
        EXPECT_EQ(refused.ExitCode, 2);
        EXPECT_NE(refused.Err.find(c.error), std::string::npos) << refused.Err;
        EXPECT_EQ(refused.Out, "");
    }
}

// With a birth chart the events take in its points: the solar returns, one a year.
TEST(Companion, EventsAgainstABirthChart) {
    testing::TempFolder folder;
    const std::string birth = (folder.Path() / "birth.json").string();
    ASSERT_EQ(Companion({"--date", "27/09/1970", "--time", "11.04", "--zone", "1", "--save", birth})
                  .ExitCode,
              0);
    // The span covers three whole years and so three of the Sun's returns, each in late September.
    // --bodies limits the moving side to the Sun, while the birth chart's points all take part on
    // the other.
    const auto r = Companion({"--natal", birth, "--date", "01/01/2020", "--time", "00.00", "--zone",
                              "0", "--events", "return,aspect", "--bodies", "sun", "--until",
                              "01/01/2023", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    int returns = 0, natal = 0;
    std::istringstream lines(r.Out);
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["kind"] == "return") {
            ++returns;
            EXPECT_EQ(event["bodies"], nlohmann::json::array({"sun"}));
            EXPECT_EQ(event["natal"], true);
        } else if (event["natal"] == true) {
            ++natal;
            EXPECT_EQ(event["bodies"][0], "sun");  // the moving body first
        }
    }
    EXPECT_EQ(returns, 3);
    // A lower bound and not an exact count: the Sun goes round three times and meets each birth
    // point by several aspects, so 30 is well within reach.
    EXPECT_GT(natal, 30);
}

// With --progressed the events are the progression's: thirty years of it are thirty days of
// the Sun, which enters one sign.
TEST(Companion, EventsOfAProgression) {
    testing::TempFolder folder;
    const std::string birth = (folder.Path() / "birth.json").string();
    ASSERT_EQ(Companion({"--date", "27/09/1970", "--time", "11.04", "--zone", "1", "--save", birth})
                  .ExitCode,
              0);
    // From 2000 to 2030 the birth chart is 29.3 to 59.3 years old, so the Sun is followed from 26
    // October to 25 November 1970. It enters Sagittarius in that time and reaches Capricorn only
    // in December.
    const auto r = Companion({"--natal", birth, "--progressed", "--date", "01/01/2000", "--time",
                              "00.00", "--zone", "0", "--events", "ingress", "--bodies", "sun",
                              "--until", "01/01/2030"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // The heading gives the dates of the life, as asked for, and not the days after birth that
    // they stand for.
    EXPECT_EQ(r.Out.rfind("Events of the birth chart's progression from 01/01/2000 00.00 to "
                          "01/01/2030 00.00",
                          0),
              0u)
        << r.Out;
    EXPECT_NE(r.Out.find("Sun enters Sagittarius"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("Sun enters Capricorn"), std::string::npos) << r.Out;

    // Each JSON line says it is the progression's, and a transit's says it is not.
    const auto lines = Companion({"--natal", birth, "--progressed", "--date", "01/01/2000",
                                  "--time", "00.00", "--zone", "0", "--events", "ingress",
                                  "--bodies", "sun", "--until", "01/01/2030", "--json"});
    ASSERT_EQ(lines.ExitCode, 0) << lines.Err;
    // The first line is enough, as the table above showed a single sign entered in this span.
    const auto event = nlohmann::json::parse(lines.Out.substr(0, lines.Out.find('\n')));
    EXPECT_EQ(event["sign"], "sagittarius");
    EXPECT_EQ(event["progressed"], true);
    // The same birth chart without --progressed and with a span of two months, in which the real
    // Sun changes sign as well. The field must be there and false, not left out.
    const auto transits =
        Companion({"--natal", birth, "--date", "01/01/2000", "--time", "00.00", "--zone", "0",
                   "--events", "ingress", "--bodies", "sun", "--until", "01/03/2000", "--json"});
    ASSERT_EQ(transits.ExitCode, 0) << transits.Err;
    EXPECT_EQ(nlohmann::json::parse(transits.Out.substr(0, transits.Out.find('\n')))["progressed"],
              false);
}

}  // namespace
}  // namespace zv
