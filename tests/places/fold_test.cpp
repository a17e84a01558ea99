// Names folded so that a user's spelling meets the atlas's, and the distance of spellings.

#include "places/fold.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(FoldName, MeetsTheSpellingsUsersType) {
    struct Case {
        const char* name;
        const char* folded;
    } const cases[] = {
        {"Zürich", "zurich"},
        {"Zurich", "zurich"},
        {"ZÜRICH", "zurich"},
        {"Tromsø", "tromso"},
        {"Kraków", "krakow"},
        {"Łódź", "lodz"},
        {"Đà Nẵng", "da nang"},
        {"Straße", "strasse"},
        {"Ærøskøbing", "aeroskobing"},
        {"Reykjavík", "reykjavik"},
        {"İstanbul", "istanbul"},
        {"Xi'an", "xian"},
        {"Homyel’ Voblasc’", "homyel voblasc"},
        {"Île-de-France Region", "ile de france region"},
        {"  St. Gallen ", "st gallen"},
        {"Burgdorf, Hanover", "burgdorf hanover"},
        {"Washington D.C.", "washington dc"},  // initials are one word
        {"Washington D. C.", "washington dc"},
        {"Frankfurt a.M.", "frankfurt am"},
        {"U.S.A", "usa"},
        {"J.Smith", "j smith"},  // a name after an initial is a word of its own
        {"A-B", "a b"},          // only a point joins initials
        {"Ho Chi Minh", "ho chi minh"},
        {"Москва", "москва"},  // other scripts in lower case
        {"МОСКВА", "москва"},
        {"", ""},
        {"\xFF\xFEParis", "paris"},  // bytes that are not UTF-8
        {"Pa\xC3", "pa"},            // a sequence cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FoldName(c.name), c.folded) << c.name;
    }
}

TEST(EditDistance, CountsEachSlipOnce) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t distance;
    } const cases[] = {
        {"kathmandu", "kathmandu", 0},
        {"kathmandoo", "kathmandu", 2},
        {"katmandu", "kathmandu", 1},
        {"kahtmandu", "kathmandu", 1},  // two neighbours swapped
        {"", "paris", 5},
        {"paris", "", 5},
        {"lodnon", "london", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    }
}

}  // namespace
}  // namespace zv
