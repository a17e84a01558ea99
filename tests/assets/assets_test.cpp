// The shipped pictures, help document and desktop entry: what the window relies on.

#include <png.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/texts.h"
#include "cli/options.h"
#include "data/astro.h"

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<Rgba> Pixels;
    const Rgba& At(int x, int y) const { return Pixels[y * Width + x]; }
};

std::string AssetPath(const std::string& name) {
    return std::string(ZV_ASSETS_DIR) + "/" + name;
}

// Decodes any PNG into straight RGBA; fails the test when the file cannot be read.
Picture ReadPicture(const std::string& name) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = AssetPath(name);
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    if (!png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        png_image_free(&image);
        return Picture{};
    }
    return picture;
}

std::string ReadText(const std::string& name) {
    std::ifstream in(AssetPath(name), std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << AssetPath(name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first group of every match of pattern in text.
std::vector<std::string> Captures(const std::string& text, const char* pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it) {
        found.push_back((*it)[1].str());
    }
    return found;
}

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kDarkGrey{128, 128, 128, 255};
constexpr Rgba kLightGrey{192, 192, 192, 255};

// The map is plate carree at 2 degrees a pixel, longitude -180 at the left edge and
// latitude +90 at the top: the window puts longitude L at x = L / 2 + 90 and latitude B
// at y = 45 - B / 2, so a shifted or flipped map puts the cross-hair in the wrong place.
TEST(WorldMap, IsTwoGreysInPlateCarreeWithTheContinentsWhereTheyBelong) {
    const Picture map = ReadPicture("world.png");
    ASSERT_EQ(map.Width, 180);
    ASSERT_EQ(map.Height, 90);
    for (const Rgba& p : map.Pixels) {
        ASSERT_TRUE(p == kDarkGrey || p == kLightGrey)
            << "colour " << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a);
    }

    struct Case {
        const char* place;
        double longitude, latitude;  // decimal degrees, east and north positive
        bool land;
    };
    const Case cases[] = {
        {"Congo basin", 20, 0, true},
        {"Sahara", 10, 25, true},
        {"Amazon", -60, -5, true},
        {"central Australia", 134, -25, true},
        {"Siberia", 100, 65, true},
        {"Canada", -100, 55, true},
        {"Greenland ice sheet", -40, 72, true},
        {"South Pole", 0, -89, true},
        {"Antarctica, Wilkes Land", 120, -75, true},
        {"Great Britain, the Midlands", -1.5, 53, true},
        {"Honshu", 138.5, 36, true},
        {"New Zealand, South Island", 170.5, -44, true},
        {"Madagascar", 47, -20, true},
        {"mid Pacific", -150, 0, false},
        {"North Atlantic", -40, 40, false},
        {"South Atlantic", -15, -30, false},
        {"Indian Ocean", 75, -20, false},
        {"North Sea", 3, 56, false},
        {"Tasman Sea", 160, -40, false},
        {"Arctic Ocean near the pole", 0, 88, false},
        {"Caspian Sea", 51, 42, false},
    };
    for (const Case& c : cases) {
        const int x = static_cast<int>((c.longitude + 180) / 2);
        const int y = static_cast<int>((90 - c.latitude) / 2);
        EXPECT_EQ(map.At(x, y) == kDarkGrey, c.land)
            << c.place << " at (" << c.longitude << ", " << c.latitude << ") is pixel (" << x
            << ", " << y << ")";
    }
}

// Each arrow is 15 x 15 black on the buttons' light grey, and points its own way: the
// outermost black line in its direction is the single pixel of the tip, the opposite
// one the wider end of the shaft.
TEST(Arrows, AreBlackOnLightGreyAndPointTheirOwnWay) {
    struct Case {
        const char* file;
        int dx, dy;
    };
    const Case cases[] = {
        {"arrow_up.png", 0, -1},
        {"arrow_down.png", 0, 1},
        {"arrow_left.png", -1, 0},
        {"arrow_right.png", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture arrow = ReadPicture(c.file);
        ASSERT_EQ(arrow.Width, 15);
        ASSERT_EQ(arrow.Height, 15);
        // Black pixels counted on each line across the arrow's direction, ordered from the
        // tip's side to the tail's side.
        std::vector<int> counts(15, 0);
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 15; ++x) {
                const Rgba& p = arrow.At(x, y);
                ASSERT_TRUE(p == kBlack || p == kLightGrey) << "pixel (" << x << ", " << y << ")";
                if (p == kBlack) {
                    const int along = c.dx != 0 ? x : y;
                    const int forward = (c.dx + c.dy) > 0 ? 14 - along : along;
                    ++counts[forward];
                }
            }
        }
        std::vector<int> used;
        for (int count : counts) {
            if (count > 0) used.push_back(count);
        }
        ASSERT_GE(used.size(), 5u);
        EXPECT_EQ(used.front(), 1) << "the tip";
        EXPECT_GT(used.back(), 1) << "the tail";
    }
}

// Icons and the cursor are drawn over other pictures, so their outside must be clear.
TEST(Icons, HaveTheirSizeAndATransparentOutside) {
    struct Case {
        std::string file;
        int size;
    };
    std::vector<Case> cases = {{"icon.png", 32}, {"help_cursor.png", 32}};
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        cases.push_back({"icons/hicolor/" + n + "x" + n + "/apps/zodivex.png", size});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture icon = ReadPicture(c.file);
        ASSERT_EQ(icon.Width, c.size);
        ASSERT_EQ(icon.Height, c.size);
        EXPECT_EQ(icon.At(c.size - 1, c.size - 1).a, 0) << "bottom right corner";
        int opaque = 0;
        for (const Rgba& p : icon.Pixels) opaque += p.a == 255;
        EXPECT_GT(opaque, c.size * c.size / 8);
    }
    // The cursor's hotspot is (0, 0), the tip of its pointer: it must be a visible pixel.
    EXPECT_EQ(ReadPicture("help_cursor.png").At(0, 0), kBlack);
}

// The help document names the window's controls by the texts the window shows, and
// its contents links all lead somewhere.
TEST(HelpDocument, NamesEveryControlAndItsLinksResolve) {
    const std::string html = ReadText("help.html");
    for (const char* text : {"<title>",
                             "Help (F1)",
                             "Date and time",
                             "Place",
                             "Longitude",
                             "Latitude",
                             "Time zone",
                             "One hour later",
                             "2 degrees west",
                             "Ascendant/MC",
                             "Houses",
                             "Aspects",
                             "Fixed zodiac",
                             "Variant radii",
                             "astro.dat",
                             "symbols.dat",
                             "zodivex-chart",
                             "degrees.minutes",
                             "retrograde (backward)",
                             "direct (forward)",
                             "Keyboard shortcuts"}) {
        EXPECT_NE(html.find(text), std::string::npos) << "missing: " << text;
    }
    // Every form of text the boxes take, as the reasons list them.
    std::string shown = std::regex_replace(html, std::regex("&deg;"), "\u00B0");
    shown = std::regex_replace(shown, std::regex("&prime;"), "\u2032");
    for (const zv::TextForm& form : zv::TextForms()) {
        EXPECT_NE(shown.find(std::string("<code>") + form.Example + "</code>"), std::string::npos)
            << "form not shown: " << form.Example;
    }
    // The help window opens no address outside the help: credits show theirs as text.
    EXPECT_EQ(html.find("href=\"http"), std::string::npos);
    for (const char* forbidden : {"<script", "javascript:", "&amp;MC", "&MC"}) {
        EXPECT_EQ(html.find(forbidden), std::string::npos) << "found: " << forbidden;
    }

    const std::vector<std::string> names = Captures(html, R"re(<a name="([^"]+)")re");
    const std::set<std::string> anchors(names.begin(), names.end());
    const std::vector<std::string> targets = Captures(html, R"re(<a href="#([^"]+)")re");
    EXPECT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        EXPECT_TRUE(anchors.count(target)) << "link to a missing anchor: #" << target;
    }
}

// A companion option that the help document leaves out is an option nobody finds.
TEST(HelpDocument, DescribesEveryOptionOfTheCompanion) {
    const std::string html = ReadText("help.html");
    const std::string usage = zv::CliUsage();
    const std::vector<std::string> options = Captures(usage, R"((--[a-z][a-z-]*))");
    EXPECT_GT(options.size(), 10u);
    for (const std::string& option : options) {
        EXPECT_NE(html.find("<code>" + option), std::string::npos) << option << " is not described";
    }
}

// The wheel draws aspect k of astro.dat in line colour k, so the help's colour for each
// aspect follows the file's order, not a fixed list.
TEST(HelpDocument, GivesEachAspectTheColourOfItsPlaceInAstroDat) {
    std::string html = ReadText("help.html");
    html = std::regex_replace(html, std::regex(R"(\s+)"), " ");
    zv::AstroData astro;
    ASSERT_TRUE(zv::LoadAstroData(ZV_ASSETS_DIR, astro));
    const char* colours[] = {"", "black", "blue", "red", "green", "yellow", "magenta"};
    for (int k = 1; k <= 6; ++k) {
        std::string name = astro.AspectLabels[k];
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::ostringstream expected;
        expected << "the " << name << " (" << astro.AspectAngleA[k] << "&deg;, " << colours[k]
                 << ")";
        EXPECT_NE(html.find(expected.str()), std::string::npos) << "missing: " << expected.str();
    }
}

// The entry's icon name must be the name the icons are installed under.
TEST(DesktopEntry, StartsTheProgramWithTheInstalledIcon) {
    const std::string entry = ReadText("zodivex.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    for (const char* line : {"\nType=Application\n", "\nName=Zodivex\n", "\nExec=zodivex %f\n",
                             "\nTerminal=false\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << "missing line: " << line + 1;
    }
    std::smatch icon;
    ASSERT_TRUE(std::regex_search(entry, icon, std::regex(R"(\nIcon=([^\n]+)\n)")));
    EXPECT_EQ(ReadPicture("icons/hicolor/48x48/apps/" + icon[1].str() + ".png").Width, 48);
    EXPECT_TRUE(std::ifstream(AssetPath(icon[1].str() + ".svg")).good());
}

// Every font shipped is one whose origin and licence the folder's README gives, and the
// licences it names are there.
TEST(Fonts, EachFileIsAccountedForWithItsLicence) {
    const std::string readme = ReadText("fonts/README.md");
    int fonts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AssetPath("fonts"))) {
        if (entry.path().extension() != ".ttf") continue;
        ++fonts;
        const std::string name = entry.path().filename().string();
        EXPECT_NE(readme.find("| `" + name + "` |"), std::string::npos) << name;
    }
    EXPECT_GT(fonts, 0);
    for (const char* licence : {"LICENSE-Liberation.txt", "LICENSE-DejaVu.txt"}) {
        EXPECT_NE(readme.find(licence), std::string::npos) << licence;
        EXPECT_GT(ReadText(std::string("fonts/") + licence).size(), 1000u) << licence;
    }
}

}  // namespace
