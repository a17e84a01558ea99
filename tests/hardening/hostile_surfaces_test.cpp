// What chart files, the environment and the terminal can do to the companion, as a user (or
// an attacker) meets it: each surface as a table of hostile inputs, run through the program
// itself, with what it must do instead of hanging, growing, lying or passing bytes on raw.
//
// Readers: hostile chart files are refused in bounded time and memory, with their reason.
// Start-up: nothing the environment names (TZ, TZDIR, SE_EPHE_PATH) can make it wait.
// Precise positions: damaged ephemeris files are found out and named.
// Messages: every text from outside is escaped and cut; the reasons are said rightly.
// Options and outputs: every option checked, every output checked before the first is
// written, what is read can be saved and read back.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(ZV_BIN_DIR) + "/zodivex-chart";

// The companion in universal time, unless the environment given names another TZ.
testing::ProcessResult Companion(const std::vector<std::string>& args,
                                 std::vector<std::string> environment = {}, int seconds = 60) {
    testing::ProcessSetup setup;
    setup.Extra = std::move(environment);
    if (std::none_of(setup.Extra.begin(), setup.Extra.end(),
                     [](const std::string& e) { return e.rfind("TZ=", 0) == 0; })) {
        setup.Extra.push_back("TZ=UTC");
    }
    setup.TimeLimitSeconds = seconds;
    return testing::RunProcess(kProgram, args, setup);
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One chart file of one chart; `fields` replaces the given fields' text (`"Name": "x"`).
std::string JsonChart(const std::string& name = "\"Test\"", const std::string& place = "null",
                      const std::string& more = "") {
    return "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[{\"Name\":" + name +
           ",\"Date\":\"1990-03-21\",\"Time\":\"12:00\",\"OffsetSeconds\":3600,\"TimeZone\":null,"
           "\"Abbreviation\":null,\"Place\":" +
           place + more +
           ",\"Longitude\":2.4,\"Latitude\":51.05,\"Options\":{\"AscMc\":true,\"Houses\":false,"
           "\"Aspects\":true,\"FixedZodiac\":false,\"VariantRadii\":true},\"Ephemeris\":\"model\"}]"
           "}";
}

bool HasRawControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
        if (byte >= 0x80 && byte < 0xA0) return true;  // raw C1, or a stray continuation
        // U+0080..U+009F, U+200E/F, U+202A..E, U+2066..9, U+2028/9 as UTF-8
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            return true;
        }
        if (byte == 0xE2 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const auto third = static_cast<unsigned char>(text[i + 2]);
            if (third == 0x8E || third == 0x8F || (third >= 0xA8 && third <= 0xAE)) return true;
        }
        if (byte == 0xE2 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x81) {
            const auto third = static_cast<unsigned char>(text[i + 2]);
            if (third >= 0xA6 && third <= 0xA9) return true;
        }
        if (byte >= 0x80) {
            // Skip the rest of a well-formed character.
            const int length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
            i += static_cast<std::size_t>(length - 1);
        }
    }
    return false;
}

// ---- Readers: a hostile chart file is refused with its reason, in bounded memory.

TEST(HostileReaders, EachChartFileRefusedWithItsReason) {
    testing::TempFolder folder;
    const std::string good = JsonChart();
    std::string manyKeys = "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[{";
    for (int i = 0; manyKeys.size() < (16u << 20) - 32; ++i)
        manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    manyKeys += "}]}";
    std::string numbers = "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[0";
    while (numbers.size() < (16u << 20) - 8) numbers += ",0";
    numbers += "]}";
    // A text of 5 MB that never ends: the parser's message quotes the text it last read.
    const std::string longLine =
        "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[{\"Name\":\"" +
        std::string(5 << 20, 'x');
    struct Case {
        const char* What;
        const char* Name;
        std::string Text;
        int Exit;
        const char* Says;
    };
    const Case cases[] = {
        // 1: a chart object with 1.5 million keys was read in quadratic time (37 minutes and
        // more); an unknown key is refused where it stands.
        {"1.5 million keys", "keys.json", manyKeys, 2, "unknown field \"k0\""},
        // 5: an 8-million-number array grew to 23 times the file.
        {"8 million numbers", "numbers.json", numbers, 2, "a chart is a JSON object"},
        // 5: a parse error quoted its whole 5 MB line.
        {"a 5 MB line", "line.json", longLine, 2, "not JSON"},
        // 8: the last of two latitudes won.
        {"a field given twice", "twice.json", JsonChart("\"Test\"", "null", ",\"Latitude\":999"), 2,
         "the field \"Latitude\" is given twice"},
        // 8: a zero byte ended the file, and what came after it was never seen.
        {"a zero byte", "nul.json", good + std::string(1, '\0') + std::string(25000, 'x'), 2,
         "a zero byte (at byte "},
        {"text after the object", "after.json", good + "{\"more\":1}", 2, "not JSON"},
        // 12: a Version beyond 63 bits read as "no Version of 1 or more".
        {"a Version of 2^63", "version.json",
         "{\"Format\":\"zodivex-chart-file\",\"Version\":9223372036854775808,\"Charts\":[]}", 2,
         "file version 9223372036854775808"},
        // 12: an offset of 2^64-1 quoted as 1073741824.
        {"an offset of 2^64-1", "offset.json",
         [&] {
             std::string text = good;
             text.replace(text.find("3600"), 4, "18446744073709551615");
             return text;
         }(),
         2, "\"OffsetSeconds\" 18446744073709551615 is not an offset"},
        // 12: a file of 16 MiB and one byte was "16 MiB; at most 16 MiB".
        {"16 MiB and a byte", "big.json", std::string((16u << 20) + 1, ' '), 2,
         "the file is 16777217 bytes; at most 16 MiB (16777216 bytes) are read"},
        // 12: a byte-order mark before an AAF file's first record.
        {"a byte-order mark", "bom.aaf",
         "\xEF\xBB\xBF#A93:Ferber,Tobias,m,27.9.1970,11:04,Kandel/Pfalz,D\n"
         "#B93:*,49n05,8e11,1he00,0\n",
         0, ""},
    };
    // What a chart of a small good file takes, libraries and fonts and all.
    const long baseline =
        Companion({"--chart", folder.Write("good.json", good).string()}).MaxResidentKiB;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const fs::path file = folder.Write(c.Name, c.Text);
        const auto r = Companion({"--chart", file.string()});
        EXPECT_FALSE(r.TimedOut) << "it ran past its time";
        if (r.TimedOut) continue;
        EXPECT_EQ(r.ExitCode, c.Exit) << r.Err.substr(0, 300);
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err.substr(0, 300);
        // One line, whatever the file held; memory a small multiple of the file.
        EXPECT_LE(r.Err.size(), 1000u);
        EXPECT_LT(r.MaxResidentKiB,
                  baseline + 8 * 1024 + 3 * static_cast<long>(c.Text.size() / 1024))
            << "peak " << r.MaxResidentKiB << " KiB for a file of " << c.Text.size() / 1024
            << " KiB";
    }
}

// 5: out of memory is one line and a failed run (status 1), not an abort.
TEST(HostileReaders, OutOfMemoryIsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own memory does not take a limit";
#else
    testing::TempFolder folder;
    std::string numbers = "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[0";
    while (numbers.size() < (16u << 20) - 8) numbers += ",0";
    numbers += "]}";
    const fs::path file = folder.Write("numbers.json", numbers);
    testing::ProcessSetup setup;
    setup.Extra = {"TZ=UTC"};
    const auto r = testing::RunProcess(
        "/usr/bin/prlimit",
        {"--data=" + std::to_string(8 << 20), "--", kProgram, "--chart", file.string()}, setup);
    EXPECT_EQ(r.Signal, 0) << r.Err;
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    EXPECT_NE(r.Err.find("memory"), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
#endif
}

// ---- Start-up: nothing the environment names can make the program wait or grow.

TEST(HostileStartUp, NothingItIsPointedAtMakesItWait) {
    testing::TempFolder folder;
    const std::string fifo = folder.Str() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A zone folder whose list is a FIFO, one whose list is endless, one whose zone file is.
    const fs::path fifoList = folder.Path() / "fifo-list";
    const fs::path zeroList = folder.Path() / "zero-list";
    const fs::path fifoZone = folder.Path() / "fifo-zone";
    for (const fs::path& dir : {fifoList, zeroList, fifoZone}) fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((fifoList / "tzdata.zi").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", zeroList / "tzdata.zi");
    fs::copy_file("/usr/share/zoneinfo/tzdata.zi", fifoZone / "tzdata.zi");
    fs::create_directories(fifoZone / "Europe");
    ASSERT_EQ(::mkfifo((fifoZone / "Europe/Paris").c_str(), 0600), 0);
    // An ephemeris folder whose planet file is a FIFO.
    const fs::path fifoEphemeris = folder.Path() / "ephe";
    fs::create_directories(fifoEphemeris);
    ASSERT_EQ(::mkfifo((fifoEphemeris / "sepl_18.se1").c_str(), 0600), 0);

    const std::vector<std::string> chart = {"--date", "21/03/1990", "--time", "12.00"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = chart;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    struct Case {
        const char* What;
        std::vector<std::string> Environment;
        std::vector<std::string> Args;
        int Exit;
        const char* Says;
    };
    const Case cases[] = {
        {"--help with TZ a FIFO", {"TZ=:" + fifo}, {"--help"}, 0, "Usage: zodivex-chart"},
        {"--version with TZ a FIFO", {"TZ=" + fifo}, {"--version"}, 0, "zodivex-chart "},
        {"a chart with TZ a FIFO",
         {"TZ=:" + fifo},
         chart,
         0,
         "is a FIFO, not a regular file; the clock is read in universal time"},
        // Without the list, and with no zone files there, the zone is refused at once.
        {"TZDIR's list a FIFO",
         {"TZDIR=" + fifoList.string()},
         with({"--tz", "Europe/Paris"}),
         2,
         "the time zone Europe/Paris cannot be read"},
        {"TZDIR's list endless",
         {"TZDIR=" + zeroList.string()},
         with({"--tz", "Europe/Paris"}),
         2,
         "the time zone Europe/Paris cannot be read"},
        {"TZDIR's zone file a FIFO",
         {"TZDIR=" + fifoZone.string()},
         with({"--tz", "Europe/Paris"}),
         2,
         "the time zone Europe/Paris cannot be read: "},
        {"SE_EPHE_PATH's planet file a FIFO",
         {"SE_EPHE_PATH=" + fifoEphemeris.string()},
         with({"--ephemeris", "precise"}),
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto r = Companion(c.Args, c.Environment, 20);
        EXPECT_FALSE(r.TimedOut) << "it waited";
        if (r.TimedOut) continue;
        EXPECT_EQ(r.ExitCode, c.Exit) << r.Err;
        EXPECT_NE((r.Out + r.Err).find(c.Says), std::string::npos) << r.Err;
        EXPECT_LT(r.MaxResidentKiB, 256 * 1024) << "it grew";
    }
}

// ---- Precise positions: damaged files found out, every fallback with its true reason.

TEST(HostileStartUp, DamagedEphemerisFilesAreNamed) {
    const std::string shipped = "/usr/share/libswe/ephe";
    if (!fs::exists(shipped + "/sepl_18.se1")) GTEST_SKIP() << "no ephemeris files here";
    const std::string planets = Read(shipped + "/sepl_18.se1");
    std::string flipped = planets;
    for (std::size_t i = 2856; i < 2920; ++i) flipped[i] ^= 0x40;  // wrong without a word
    testing::TempFolder folder;
    struct Case {
        const char* What;
        std::string Content;  // of sepl_18.se1; "/" a folder
        const char* Source;   // the Sun's
        const char* Says;     // the note's reason
    };
    const Case cases[] = {
        {"flipped", flipped, "moshier", "are damaged: they put "},
        {"truncated", planets.substr(0, 100000), "moshier", "is damaged"},
        {"empty", "", "moshier", "is damaged"},
        {"folder", "/", "moshier", "sepl_18.se1: is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const fs::path dir = folder.Path() / c.What;
        fs::create_directories(dir);
        fs::copy_file(shipped + "/semo_18.se1", dir / "semo_18.se1");
        if (c.Content == "/") {
            fs::create_directory(dir / "sepl_18.se1");
        } else {
            std::ofstream(dir / "sepl_18.se1", std::ios::binary) << c.Content;
        }
        const std::vector<std::string> args = {"--date", "21/03/1990",  "--time",
                                               "12.00",  "--ephemeris", "precise"};
        const auto text = Companion(args, {"SE_EPHE_PATH=" + dir.string()});
        ASSERT_EQ(text.ExitCode, 0) << text.Err;
        // The Sun where it stood (0°34′ Aries), never silently elsewhere.
        EXPECT_NE(text.Out.find("Sun        0 \xC2\xB0"), std::string::npos) << text.Out;
        EXPECT_NE(text.Out.find(c.Says), std::string::npos) << text.Out;
        EXPECT_EQ(text.Out.find("ends at AD 3000"), std::string::npos) << text.Out;
        std::vector<std::string> json = args;
        json.push_back("--json");
        const auto r = Companion(json, {"SE_EPHE_PATH=" + dir.string()});
        EXPECT_NE(r.Out.find(std::string("\"source\":\"") + c.Source + "\",\"sourceReason\":"),
                  std::string::npos)
            << r.Out.substr(0, 2000);
    }
}

// ---- Messages: texts from outside escaped; the reasons said rightly.

TEST(HostileMessages, TextsFromOutsideReachTheTerminalEscaped) {
    testing::TempFolder folder;
    // 4: C1 controls raw and as UTF-8, an escape sequence, a right-to-left override and a
    // line separator, in an AAF field (quoted by a refusal) and a JSON key and place.
    const fs::path aaf =
        folder.Write("c1.aaf",
                     "#A93:x,x,m,27.9.1970\x9b"
                     "31m\xc2\x9b"
                     "0m\x1b]0;t\x07,11:04,*,*\n"
                     "#B93:*,49n05,8e11,1he00,0\n#A93:Good,x,m,27.9.1970,11:04,*,*\n"
                     "#B93:*,49n05,8e11,1he00,0\n");
    const fs::path key = folder.Write("key.json", JsonChart("\"Test\"", "null",
                                                            ",\"\xc2\x9b"
                                                            "31mKey\xe2\x80\xae\":1"));
    const fs::path place =
        folder.Write("place.json", JsonChart("\"Test\"", "\"Paris\\t\\u202eevil\\u2028more\""));
    struct Case {
        const char* What;
        std::vector<std::string> Args;
        const char* Says;
    };
    const Case cases[] = {
        {"an AAF field", {"--chart", aaf.string()}, "27.9.1970\\x9b31m\\u009b0m\\x1b]0;t\\x07"},
        {"a JSON key", {"--chart", key.string()}, "unknown field \"\\u009b31mKey\\u202e\""},
        {"a place in the text output", {"--chart", place.string()}, "Place: Paris\\x09\\u202eevil"},
        {"a place in the JSON",
         {"--chart", place.string(), "--json"},
         "\"Place\":\"Paris\\u0009\\u202eevil\\u2028more\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto r = Companion(c.Args);
        EXPECT_FALSE(HasRawControl(r.Err)) << r.Err;
        EXPECT_FALSE(HasRawControl(r.Out)) << r.Out;
        EXPECT_NE((r.Out + r.Err).find(c.Says), std::string::npos) << r.Err << r.Out;
    }
}

TEST(HostileMessages, ReasonsSaidRightly) {
    testing::TempFolder folder;
    // A date field of 38 ASCII bytes and a three-byte character across the 40-byte cut.
    const fs::path cut = folder.Write("cut.aaf", "#A93:x,x,m," + std::string(38, '7') +
                                                     "\xe2\x82\xac\xe2\x82\xac,11:04,*,*\n"
                                                     "#B93:*,49n05,8e11,1he00,0\n");
    struct Case {
        const char* What;
        std::vector<std::string> Args;
        std::string Says;
    };
    const Case cases[] = {
        // The day Apia skipped: "jumped from 00.00 to 00.00".
        {"a day skipped",
         {"--tz", "Pacific/Apia", "--date", "30/12/2011", "--time", "12.00"},
         "the clocks jumped from 30/12/2011 00.00 to 31/12/2011 00.00"},
        // A step of a million days: "not a step".
        {"a step too large",
         {"--animate", folder.Str() + "/a.gif", "--step", "1000000d"},
         "--step 1000000d: a step counts 1 to 1000 units"},
        // A quoted field cut inside a character: the cut falls before it.
        {"a cut at a character's end",
         {"--chart", cut.string()},
         "the date \"" + std::string(38, '7') + "... (44 bytes in all)\""},
        // A town's name of 30,000 letters: 16 seconds of spellings.
        {"a place's name far too long",
         {"--place", std::string(30000, 'a')},
         "longer than 100 bytes"},
        {"a listing's query far too long",
         {"--places", std::string(100000, 'a')},
         "longer than 100 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto r = Companion(c.Args);
        EXPECT_EQ(r.ExitCode, 2) << r.Err;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err.substr(0, 400);
        EXPECT_LE(r.Err.size(), 600u);
    }
}

// ---- Options: each checked whether or not it changes the result.

TEST(HostileOptions, EveryOptionIsChecked) {
    testing::TempFolder folder;
    const fs::path one = folder.Write("one.json", JsonChart());
    // Three charts on one line: the first refused, the second with a note (a zone this
    // machine does not know), the third plain.
    std::string three = JsonChart();
    const std::string chart =
        three.substr(three.find("[{") + 1, three.rfind("}]") - three.find("[{"));
    std::string noted = chart;
    noted.replace(noted.find("\"TimeZone\":null"), 15, "\"TimeZone\":\"Nowhere/At_All\"");
    std::string bad = chart;
    bad.replace(bad.find("\"Time\":\"12:00\""), 14, "\"Time\":\"12.00\"");
    three = "{\"Format\":\"zodivex-chart-file\",\"Version\":1,\"Charts\":[" + bad + "," + noted +
            "," + chart + "]}";
    const fs::path threeFile = folder.Write("three.json", three);
    // The second 02.30 of 25 October 2026 in Paris, saved at its first reading.
    std::string twice = JsonChart();
    twice.replace(twice.find("1990-03-21"), 10, "2026-10-25");
    twice.replace(twice.find("12:00"), 5, "02:30");
    twice.replace(twice.find("\"OffsetSeconds\":3600"), 20, "\"OffsetSeconds\":7200");
    twice.replace(twice.find("\"TimeZone\":null"), 15, "\"TimeZone\":\"Europe/Paris\"");
    const fs::path twiceFile = folder.Write("twice.json", twice);

    struct Case {
        const char* What;
        std::vector<std::string> Args;
        int Exit;
        const char* Says;     // on standard error or output
        const char* NotSaid;  // nowhere
    };
    const Case cases[] = {
        {"--pick 5 of one chart",
         {"--chart", one.string(), "--pick", "5"},
         2,
         "--pick 5: not a whole number from 1 to 1",
         ""},
        {"--pick banana", {"--chart", one.string(), "--pick", "banana"}, 2, "--pick banana", ""},
        {"--pick 0", {"--chart", one.string(), "--pick", "0"}, 2, "--pick 0", ""},
        // --fold with a chart file and no date: the file's time read again in its zone.
        {"--fold with a chart file",
         {"--chart", twiceFile.string(), "--fold", "second", "--json"},
         0,
         "\"OffsetMinutes\":60,",
         ""},
        // The notes of the chart picked, and no "line 0:".
        {"notes of the chart picked",
         {"--chart", threeFile.string(), "--pick", "2"},
         0,
         "line 1: chart 1: ",
         "Nowhere/At_All"},
        {"no line 0", {"--chart", threeFile.string(), "--pick", "2"}, 0, "", "line 0"},
        // A value given twice is no less checked for being overridden.
        {"an overridden date",
         {"--date", "banana", "--date", "01/01/2000"},
         2,
         "--date banana",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto r = Companion(c.Args);
        EXPECT_EQ(r.ExitCode, c.Exit) << r.Err;
        EXPECT_NE((r.Err + r.Out).find(c.Says), std::string::npos) << r.Err << r.Out.substr(0, 400);
        if (*c.NotSaid) {
            EXPECT_EQ((r.Err + r.Out).find(c.NotSaid), std::string::npos) << r.Err;
        }
    }
}

// ---- Re-saving keeps every field the format can hold; what is read reads back.

TEST(HostileOptions, WhatIsReadIsSavedAndReadBack) {
    testing::TempFolder folder;
    const fs::path znam = folder.Write(
        "cet.aaf",
        "#A93:Ferber,Tobias,m,27.9.1970,11:04,Kandel/Pfalz,D\n#B93:*,49n05,8e11,1he00,0\n"
        "#ZNAM:CET\n");
    // 7: 14he00 with two hours of summer time is +16:00.
    const fs::path sixteen = folder.Write(
        "sixteen.aaf", "#A93:Far,East,m,1.1.2000,12:00,*,*\n#B93:*,0n00,179e00,14he00,2\n");
    const fs::path comma = folder.Write("comma.json", JsonChart("\"Test\"", "\"Paris, Texas\""));
    const fs::path star = folder.Write("star.json", JsonChart("\"*\""));
    struct Case {
        const char* What;
        fs::path From;
        const char* To;
        int Exit;
        const char* Holds;  // the file written holds it
    };
    const Case cases[] = {
        {"the abbreviation to AAF", znam, "cet2.aaf", 0, "#ZNAM:CET"},
        {"the abbreviation to JSON", znam, "cet2.json", 0, "\"Abbreviation\": \"CET\""},
        {"+16:00 to JSON", sixteen, "sixteen.json", 0, "\"OffsetSeconds\": 57600"},
        {"+16:00 to AAF", sixteen, "sixteen2.aaf", 0, ",16he00,0"},
        {"a place with a comma", comma, "comma.aaf", 0, ",Paris/Texas,"},
        {"a name that is AAF's mark of no name", star, "star.aaf", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const fs::path to = folder.Path() / c.To;
        const auto saved = Companion({"--chart", c.From.string(), "--save", to.string(), "--json"});
        ASSERT_EQ(saved.ExitCode, c.Exit) << saved.Err;
        if (!c.Holds) {
            EXPECT_FALSE(fs::exists(to));
            continue;
        }
        EXPECT_NE(Read(to).find(c.Holds), std::string::npos) << Read(to);
        // What was written reads back as what was read.
        const auto again = Companion({"--chart", to.string(), "--json"});
        ASSERT_EQ(again.ExitCode, 0) << again.Err;
        const auto input = [](const std::string& json) {
            return json.substr(0, json.find("\"Place\""));
        };
        EXPECT_EQ(input(again.Out), input(saved.Out));
    }
}

// ---- Outputs: every one checked before the first is written; no temporary file left.

TEST(HostileOutputs, ARefusedOutputLeavesNoOther) {
    testing::TempFolder folder;
    const std::string png = folder.Str() + "/chart.png";
    const std::string sheet = folder.Str() + "/sheet.png";
    const std::string gif = folder.Str() + "/late.gif";
    const auto r = Companion({"--date", "28/12/9999", "--png", png, "--sheet", sheet, "--animate",
                              gif, "--frames", "7"});
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_NE(r.Err.find("frame 5 of 7 would lie after 31/12/9999"), std::string::npos) << r.Err;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 0);
}

// A program killed (SIGKILL: no handler runs) in the middle of a write leaves the old file
// and nothing beside it.
TEST(HostileOutputs, AKilledWriteLeavesNoTemporaryFile) {
    testing::TempFolder folder;
    const fs::path target = folder.Write("chart.gif", "the old animation");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        OutputFile file;
        if (!file.Open(target.string()) || !file.Write(std::string(4 << 20, 'x'))) _exit(3);
        if (::write(ready[1], "w", 1) != 1) _exit(4);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    const bool started = ::read(ready[0], &said, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(started);
    EXPECT_EQ(Read(target), "the old animation");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
}  // namespace zv
