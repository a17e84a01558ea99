// Faces that cannot be had: each is reported with the file and package that provide it, and
// the picture draws what it can. The program's own fonts come from a scratch folder, and
// fontconfig sees only the folder of "system" fonts that a test gives it (none at first).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/reference.h"
#include "ephemeris/chart.h"
#include "output/chart_scene.h"
#include "platform/font_face.h"
#include "platform/raster.h"
#include "tests/support/chart_input.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

std::string Shipped(const std::string& name) {
    return std::string(ZV_ASSETS_DIR) + "/fonts/" + name;
}

// Every test starts with an empty program font folder and a fontconfig set-up without any font
// folder, so a face can be found only after Own() or SystemFonts() supplies it. The environment
// variable and the font folder belong to the whole process, which is why TearDown puts both back.
class MissingFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied because a later setenv may invalidate the pointer from getenv. The
        // flag tells a variable that was unset from one that was set but empty, so TearDown can
        // restore either state.
        if (const char* old = std::getenv("FONTCONFIG_FILE")) oldConfig_ = old, hadConfig_ = true;
        SystemFonts({});
        SetFontFolder(own_.Str());
    }
    void TearDown() override {
        if (hadConfig_)
            ::setenv("FONTCONFIG_FILE", oldConfig_.c_str(), 1);
        else
            ::unsetenv("FONTCONFIG_FILE");
        SetFontFolder("");
        // The body of the test has returned by now and its local scenes, surfaces and fonts are
        // destroyed, so a count above zero means that raster objects outlived it.
        EXPECT_EQ(RasterObjectsAlive(), 0);
    }

    // fontconfig from now on sees exactly these of the shipped files, as the system's fonts.
    void SystemFonts(const std::vector<std::string>& names) {
        // The cache folder lies in the scratch folder too, which keeps fontconfig's cache for
        // these tests apart from the user's own.
        std::string config =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig>\n<cachedir>" +
            (system_.Path() / "cache").string() + "</cachedir>\n";
        // With no names the configuration gets no <dir> entry at all. Otherwise each call fills a
        // new folder (fonts1, then fonts2), so fonts from an earlier call are no longer listed and
        // copy_file, which fails on an existing target, can copy the same name again.
        if (!names.empty()) {
            const fs::path folder = system_.Path() / ("fonts" + std::to_string(++systemSets_));
            fs::create_directories(folder);
            for (const std::string& name : names) fs::copy_file(Shipped(name), folder / name);
            config += "<dir>" + folder.string() + "</dir>\n";
        }
        config += "</fontconfig>\n";
        const fs::path file = system_.Write("fonts.conf", config);
        ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
        // This has to follow the setenv: faces already looked up, and the problems recorded for
        // them, belong to the previous configuration.
        ClearFontFaces();
    }
    // Puts a shipped file into the program's own font folder.
    void Own(const std::string& name) { fs::copy_file(Shipped(name), own_.Path() / name); }
    // The path as the problem messages spell it. The file need not exist, and in most uses here
    // its absence is the point.
    std::string OwnPath(const std::string& name) const { return (own_.Path() / name).string(); }

    // own_ stands for the program's font folder; system_ holds fonts.conf, the cache and the
    // numbered folders of system fonts.
    testing::TempFolder own_, system_;
    int systemSets_ = 0;
    std::string oldConfig_;
    bool hadConfig_ = false;
};

const ReferenceData& Data() {
    // Loaded on the first call and never deleted, so the reference stays valid until the process
    // ends. A failed load aborts, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    static const ReferenceData* data = [] {
        auto* d = new ReferenceData;
        if (!LoadReferenceData(ZV_ASSETS_DIR, *d)) std::abort();
        return d;
    }();
    return *data;
}

// The order matters: FindAspects works from the computed positions in Result and from the aspect
// kinds, so both must be filled in before it runs.
Chart TestChart() {
    Chart chart;
    ComputeChart(Data().Astro.Elements, testing::InputAt(21, 3, 1990, 12.00, 1, 2.4f, 51.05f),
                 chart.Result);
    chart.AspectKinds = DefaultAspectSet(Data().Astro);
    FindAspects(chart.Result, chart.AspectKinds, chart.Aspects);
    return chart;
}

TEST_F(MissingFonts, EveryFaceOfTheProgramIsNamedWithTheFileAndPackageThatProvideIt) {
    FontSpec other;
    std::strcpy(other.FaceName, "No Such Face 123");
    // This lookup also records a problem, which is why the made-up face comes first in the
    // expected list, ahead of those CheckProgramFonts finds itself. Its message names no file or
    // package, since it is not one of the program's faces.
    ASSERT_EQ(FindFontFace(other), nullptr) << "fontconfig sees no font here";

    const std::vector<FontProblem> problems = CheckProgramFonts();
    const struct {
        const char* face;
        bool bold;
        std::string message;
    } expected[] = {
        {"No Such Face 123", false,
         "no font for \"No Such Face 123\" (fontconfig finds none): texts in it are not drawn"},
        {"Arial", false,
         "no font for \"Arial\" (the program's own " + OwnPath("LiberationSans-Regular.ttf") +
             " is missing; Debian package fonts-liberation2 provides it): the wheel's texts are "
             "not drawn"},
        {"Courier New", true,
         "no font for \"Courier New\" bold (the program's own " +
             OwnPath("LiberationMono-Bold.ttf") +
             " is missing; Debian package fonts-liberation2 provides it): position texts are not "
             "drawn"},
        {"Times New roman", false,
         "no font for \"Times New roman\" (the program's own " +
             OwnPath("LiberationSerif-Regular.ttf") +
             " is missing; Debian package fonts-liberation2 provides it): the title's letters "
             "are not drawn"},
        {"WingDings", false,
         "no font with the zodiac signs for \"WingDings\" (the program's own " +
             OwnPath("DejaVuSans.ttf") +
             " is missing; Debian package fonts-dejavu-core provides it): sign glyphs are not "
             "drawn"},
        {"MS Sans Serif", false,
         "no font for \"MS Sans Serif\" (the program's own " +
             OwnPath("LiberationSans-Regular.ttf") +
             " is missing; Debian package fonts-liberation2 provides it): the window's texts are "
             "not drawn"},
        {"MS Sans Serif", true,
         "no font for \"MS Sans Serif\" bold (the program's own " +
             OwnPath("LiberationSans-Bold.ttf") +
             " is missing; Debian package fonts-liberation2 provides it): the window's texts are "
             "not drawn"},
    };
    // Must stop the test on a mismatch, because the loop below indexes expected by the position in
    // problems.
    ASSERT_EQ(problems.size(), std::size(expected));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(expected[i].face);
        EXPECT_EQ(problems[i].Face, expected[i].face);
        EXPECT_EQ(problems[i].Bold, expected[i].bold);
        EXPECT_FALSE(problems[i].Italic);
        EXPECT_EQ(problems[i].StandIn, "");
        EXPECT_EQ(problems[i].Message, expected[i].message);
    }
    // The second check meets the same missing faces again, yet the list must stay at seven
    // entries: the made-up face and six of the program's.
    EXPECT_EQ(CheckProgramFonts().size(), problems.size()) << "each problem once";
    EXPECT_TRUE(ProgramFontFiles().empty());

    ClearFontFaces();
    EXPECT_TRUE(FontProblems().empty()) << "a cold start forgets them";
}

TEST_F(MissingFonts, AChartWithoutAnyFontStillDrawsItsWheelAndGlyphs) {
    ChartScene scene(Data(), 7);
    scene.Draw(TestChart(), DisplayOptions{});
    const Surface picture = scene.Compose();

    std::vector<std::pair<std::string, bool>> faces;
    // The list follows the lookups made while drawing, so WingDings comes first here, whereas
    // CheckProgramFonts starts with Arial. The window's face, MS Sans Serif, is absent because
    // drawing a chart does not ask for it.
    for (const FontProblem& p : FontProblems()) faces.emplace_back(p.Face, p.Bold);
    EXPECT_EQ(faces, (std::vector<std::pair<std::string, bool>>{{"WingDings", false},
                                                                {"Arial", false},
                                                                {"Courier New", true},
                                                                {"Times New roman", false}}));
    // Only the texts and the signs are missing: the wheel, its lines and the body glyphs (vector
    // drawings) are the same as with every face.
    SetFontFolder("");
    // Both scenes get the same arguments and the same chart, so the fonts are the only thing that
    // changes between the two pictures.
    ChartScene full(Data(), 7);
    full.Draw(TestChart(), DisplayOptions{});
    const Surface reference = full.Compose();
    long different = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            different += picture.At(x, y) != reference.At(x, y);
    // The lower bound proves that the missing faces did not survive the change of folder, which
    // would make the pictures equal. The upper bound proves that the rest was drawn: a picture of
    // 600 by 400, for example, could differ in fewer than 24,000 pixels.
    EXPECT_GT(different, 1000);
    EXPECT_LT(different, picture.Width() * picture.Height() / 10);
}

// Position texts come from the system's copy of their face, silently; the sign glyphs have no
// face with the zodiac signs, and that is said.
TEST_F(MissingFonts, WithOnlySomeFacesTheMissingSignsAreReportedAndTheTextsDrawn) {
    const Chart chart = TestChart();
    SetFontFolder("");  // every face of the program
    ChartScene full(Data(), 7);
    full.Draw(chart, DisplayOptions{});
    const Surface table = full.Positions();

    SetFontFolder(own_.Str());
    Own("LiberationSans-Regular.ttf");
    Own("LiberationSerif-Regular.ttf");
    // The bold mono face is left out of the program's folder and given to fontconfig alone. As it
    // is the same file, its texts must match the reference pixel for pixel. SystemFonts also
    // clears the faces, so the problems read below come from the partial scene only.
    SystemFonts({"LiberationMono-Bold.ttf"});
    ChartScene partial(Data(), 7);
    partial.Draw(chart, DisplayOptions{});

    const std::vector<FontProblem> problems = FontProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Face, "WingDings");
    EXPECT_EQ(problems[0].Message,
              "no font with the zodiac signs for \"WingDings\" (the program's own " +
                  OwnPath("DejaVuSans.ttf") +
                  " is missing; Debian package fonts-dejavu-core provides it): sign glyphs are "
                  "not drawn");

    // Motion marks, body glyphs and position texts lie left of the sign column at x = 82.
    const Surface& drawn = partial.Positions();
    int sameText = 0, differentSigns = 0;
    for (int y = 0; y < table.Height(); ++y)
        for (int x = 0; x < table.Width(); ++x) {
            if (x < 82) {
                // ASSERT ends the test at the first differing pixel instead of reporting thousands
                // of them.
                ASSERT_EQ(drawn.At(x, y), table.At(x, y)) << x << "," << y;
                ++sameText;
            } else {
                differentSigns += drawn.At(x, y) != table.At(x, y);
            }
        }
    EXPECT_GT(differentSigns, 100) << "the signs are missing";
    // Only files taken from the program's own folder are listed, so the mono face found through
    // fontconfig does not appear although it was used.
    EXPECT_EQ(ProgramFontFiles(),
              (std::vector<std::string>{OwnPath("LiberationSans-Regular.ttf"),
                                        OwnPath("LiberationSerif-Regular.ttf")}));
}

TEST_F(MissingFonts, AStandInFaceIsNamed) {
    SystemFonts({"DejaVuSans.ttf"});
    std::vector<std::string> messages;
    for (const FontProblem& p : CheckProgramFonts()) {
        EXPECT_EQ(p.StandIn, "DejaVu Sans") << p.Face;
        messages.push_back(p.Message);
    }
    // The program asks for six faces, counting bold MS Sans Serif separately; without WingDings
    // five remain. The check also guards messages[1], which is Courier New because the order is
    // that of the first test, right after Arial.
    ASSERT_EQ(messages.size(), 5u) << "every face but the signs, which DejaVu Sans has";
    EXPECT_EQ(messages[1], "\"Courier New\" bold is drawn in \"DejaVu Sans\" (the program's own " +
                               OwnPath("LiberationMono-Bold.ttf") +
                               " is missing; Debian package fonts-liberation2 provides it): "
                               "position texts look different");
}

// Opening a FIFO for reading normally blocks until a writer appears, so a font check that simply
// opened the file would hang here. The other cases are a folder, a file of plain text, and a valid
// font that lacks the signs.
TEST_F(MissingFonts, AFileThatIsNoUsableFontIsReportedWithoutWaitingOnIt) {
    const struct {
        const char* file;
        const char* face;
        const char* cause;
        // Creates the unusable file at the path given. An ASSERT inside one of these functions
        // leaves only that function, not the test.
        void (*make)(const fs::path&);
    } cases[] = {
        {"LiberationSerif-Regular.ttf", "Times New roman", "is not a regular file",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"LiberationMono-Bold.ttf", "Courier New", "is not a regular file",
         [](const fs::path& p) { fs::create_directory(p); }},
        {"LiberationSans-Regular.ttf", "Arial", "is not a font that can be read",
         [](const fs::path& p) { std::ofstream(p) << "not a font"; }},
        {"DejaVuSans.ttf", "WingDings", "has no zodiac signs",
         [](const fs::path& p) { fs::copy_file(Shipped("LiberationSans-Regular.ttf"), p); }},
    };
    for (const auto& c : cases) c.make(own_.Path() / c.file);
    const std::vector<FontProblem> problems = CheckProgramFonts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The semicolon marks the end of the cause, so the match covers the whole phrase, such as
        // "DejaVuSans.ttf has no zodiac signs;" after the folder's path.
        const std::string cause = OwnPath(c.file) + " " + c.cause + ";";
        bool found = false;
        // Searched by face rather than by index, since one bad file can cause several problems:
        // LiberationSans-Regular.ttf serves both Arial and MS Sans Serif.
        for (const FontProblem& p : problems)
            found |= p.Face == c.face && p.Message.find(cause) != std::string::npos;
        EXPECT_TRUE(found);
    }
}

}  // namespace
}  // namespace zv
