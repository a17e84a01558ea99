// The user's own places file: read line by line, a bad line refused alone and kept when a
// place is added.

#include "places/own_places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// Binary mode keeps every tab, carriage return and line feed as it stands, so the comparisons
// below are byte for byte. A file that cannot be opened gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(OwnPlaces, EachLineReadOrRefusedAlone) {
    testing::TempFolder folder;
    const std::string path =
        folder
            .Write("places.tsv",
                   "# a remark\n"
                   "Braunau am Inn\tUpper Austria\tAustria\t48.2566\t13.0343\tEurope/Vienna\n"
                   "Vinci\t\t\t43.7868\t10.9267\teurope/rome\r\n"
                   "\n"
                   "Short\tline\n"
                   "North\t\t\t91\t0\tUTC\n"
                   "Nowhere\t\t\t1\t2\tEurope/Nowhere\n"
                   "Bad\xFF\t\t\t1\t2\tUTC\n"
                   "Hex\t\t\t0x10\t2\tUTC\n"
                   " \t\t\t1\t2\tUTC\n"
                   "Tampico\tIllinois\tUnited States\t41.6303\t-89.7862\tAmerica/Chicago")
            .string();
    const OwnPlaces own = ReadOwnPlaces(path);
    ASSERT_EQ(own.Places.size(), 3u);
    EXPECT_EQ(own.Places[0].Shown.Name, "Braunau am Inn");
    EXPECT_EQ(own.Places[0].Shown.Region, "Upper Austria");
    EXPECT_EQ(own.Places[0].Shown.Latitude, 48.2566);
    EXPECT_EQ(own.Places[0].Shown.Longitude, 13.0343);
    EXPECT_TRUE(own.Places[0].Shown.Own);
    EXPECT_EQ(own.Places[1].Shown.Zone, "Europe/Rome");  // as tzdata spells it
    EXPECT_EQ(own.Places[2].Shown.Longitude, -89.7862);
    const std::vector<std::string> refused = {
        "line 5: a place has six fields set off by tabs (name, region, country, latitude, "
        "longitude, zone), this line 2",
        "line 6: the latitude is not a number of degrees from -90 to 90",
        "line 7: no time zone is called Europe/Nowhere",
        "line 8: the name, region or country is not UTF-8 text of at most 200 bytes",
        "line 9: the latitude is not a number of degrees from -90 to 90",
        "line 10: the place has no name",
    };
    EXPECT_EQ(own.Refused, refused);

    // A place added goes at the end; every line stays, read or not.
    const std::string before = Contents(path);
    City added = own.Places[0].Shown;
    added.Name = "Ried im Innkreis";
    ASSERT_TRUE(AddOwnPlace(path, added));
    // The file did not end in a line feed, so one is put before the new line; without it the name
    // would run on from "America/Chicago". Degrees are written with six decimals: 48.2566 becomes
    // 48.256600.
    EXPECT_EQ(Contents(path),
              before +
                  "\nRied im Innkreis\tUpper Austria\tAustria\t48.256600\t13.034300\t"
                  "Europe/Vienna\n");
    EXPECT_EQ(ReadOwnPlaces(path).Places.size(), 4u);
}

TEST(OwnPlaces, ANewFileInANewFolderAndTheDefaultPath) {
    testing::TempFolder folder;
    // Neither data nor zodivex exists yet, so adding the place has to make both folders.
    const std::string path = folder.Str() + "/data/zodivex/places.tsv";
    // A missing file is an empty list and not a refusal.
    EXPECT_TRUE(ReadOwnPlaces(path).Places.empty());
    EXPECT_TRUE(ReadOwnPlaces(path).Refused.empty());
    City place;
    place.Name = "Vinci";
    place.Latitude = 43.7868;
    place.Longitude = 10.9267;
    place.Zone = "Europe/Rome";
    ASSERT_TRUE(AddOwnPlace(path, place));
    // rfind from position 0 can match only at the start, so this asks whether the new file begins
    // with the remark. The reader passes over it, as the single place and its name show.
    EXPECT_EQ(Contents(path).rfind("# Zodivex: places of your own", 0), 0u);
    const OwnPlaces own = ReadOwnPlaces(path);
    ASSERT_EQ(own.Places.size(), 1u);
    EXPECT_EQ(own.Places[0].Shown.Name, "Vinci");

    // Not a regular file, or too large: one refusal.
    EXPECT_EQ(ReadOwnPlaces(folder.Str()).Refused.size(), 1u);
    // One byte over the limit. The content is a single long remark, which would be passed over in
    // silence if the size were not checked.
    folder.Write("large.tsv", std::string(kMaxOwnPlacesBytes + 1, '#'));
    EXPECT_EQ(ReadOwnPlaces(folder.Str() + "/large.tsv").Refused.size(), 1u);

    // The environment belongs to the whole process, so the old values are copied into strings
    // before setenv can change what these pointers refer to.
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string saved = data ? data : "";
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("XDG_DATA_HOME", "/somewhere", 1);
    EXPECT_EQ(DefaultOwnPlacesPath(), "/somewhere/zodivex/places.tsv");
    setenv("XDG_DATA_HOME", "", 1);  // empty or relative: as if unset
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DefaultOwnPlacesPath(), "/home/someone/.local/share/zodivex/places.tsv");
    if (data) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace zv
