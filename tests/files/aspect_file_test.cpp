// Aspect files: what they hold, what they read back as, and what is refused, with why.

#include "files/aspect_file.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

// An aspect is given by name and orb alone, so the angles checked below must come from the
// aspect's kind. The expected values spell out both what was written and what was left out.
TEST(AspectFile, ReadsTheSetItHolds) {
    const Result<AspectSet> set = ParseAspectFile(R"({
      "Format": "zodivex-aspects", "Version": 1,
      "Aspects": [{"Aspect": "conjunction", "Orb": 8}, {"Aspect": "square", "Orb": 6.5},
                  {"Aspect": "quintile", "Orb": 1}],
      "SunOrb": 10})");
    // ASSERT leaves the test here on a refusal, so the set is not dereferenced when there is none.
    // The size is asserted next for the same reason, before Kinds is indexed.
    ASSERT_TRUE(set) << set.Reason();
    ASSERT_EQ(set->Kinds.size(), 3u);
    EXPECT_EQ(set->Kinds[0], KindOf(Aspect::Conjunction, 8));
    EXPECT_EQ(set->Kinds[1].AngleA, 90);
    // The same separation measured the other way round the circle: 360 - 90 = 270 for the square,
    // and 360 - 72 = 288 for the quintile below.
    EXPECT_EQ(set->Kinds[1].AngleB, 270);
    EXPECT_EQ(set->Kinds[1].Orb, 6.5);
    EXPECT_EQ(set->Kinds[2].AngleB, 288);
    EXPECT_EQ(set->SunOrb, 10);
    EXPECT_EQ(set->MoonOrb, 0);  // left out: the aspects' own
}

TEST(AspectFile, WhatIsWrittenReadsBackTheSame) {
    AspectSet set;
    for (const Term<Aspect>& term : AspectTerms()) {
        // Adding 0.1 gives most orbs no exact binary form, so a writer that rounds its digits
        // would fail the comparison. Reading refuses an orb above 10, so a default orb above 9.9
        // would break this test.
        set.Kinds.push_back(KindOf(term.Value, DefaultOrb(term.Value) + 0.1));
    }
    set.SunOrb = 7.25;
    // A third has no finite decimal form; it can take up to 17 significant digits to get the same
    // double back.
    set.MoonOrb = 1.0 / 3;
    const Result<AspectSet> file = ParseAspectFile(AspectFileText(set));
    ASSERT_TRUE(file) << file.Reason();
    EXPECT_EQ(*file, set);
    // The set's own text goes through a second writer and reader, so both pairs are held to the
    // same exact round trip.
    const Result<AspectSet> text = ParseAspectSetText(AspectSetText(set));
    ASSERT_TRUE(text) << text.Reason();
    EXPECT_EQ(*text, set);
}

TEST(AspectFile, RefusedWithTheReason) {
    struct Case {
        const char* text;
        // Each reason is only a fragment of the full message. The second case has a wrong version
        // too, yet the format must be what is named.
        const char* reason;
    } const cases[] = {
        {"{", "not JSON"},
        {R"({"Format": "zodivex-chart-file", "Version": 2})", "not a Zodivex aspect file"},
        {R"({"Format": "zodivex-aspects", "Version": 2, "Aspects": []})", "\"Version\" 1"},
        {R"({"Format": "zodivex-aspects", "Version": 1})", "no \"Aspects\" array"},
        {R"({"Format": "zodivex-aspects", "Version": 1, "Aspects": [{"Aspect": "septile", "Orb": 1}]})",
         "no aspect is called \"septile\"; the aspects are conjunction, opposition, square, "
         "sextile, quincunx, trine, semisextile, semisquare, sesquiquadrate, quintile or "
         "biquintile"},
        {R"({"Format": "zodivex-aspects", "Version": 1, "Aspects": [{"Aspect": "trine", "Orb": 11}]})",
         "the orb of the trine 11 is not 0 to 10 degrees"},
        {R"({"Format": "zodivex-aspects", "Version": 1, "Aspects": [{"Aspect": "trine", "Orb": -1}]})",
         "is not 0 to 10 degrees"},
        {R"({"Format": "zodivex-aspects", "Version": 1, "Aspects": [{"Aspect": "trine"}]})",
         "the trine has no \"Orb\""},
        {R"({"Format": "zodivex-aspects", "Version": 1, "Aspects": [{"Aspect": "trine", "Orb": "5"}]})",
         "is a number of degrees"},
        {R"({"Format": "zodivex-aspects", "Version": 1, "Aspects": [{"Aspect": "trine", "Orb": 5},
             {"Aspect": "trine", "Orb": 3}]})",
         "the trine is given twice"},
        {R"({"Format": "zodivex-aspects", "Version": 1, "Aspects": [], "Orbs": 3})",
         "unknown field \"Orbs\""},
        {R"({"Format": "zodivex-aspects", "Version": 1, "Aspects": [], "MoonOrb": 12})",
         "\"MoonOrb\" 12 is not 0 to 10 degrees"},
        {R"({"Format": "zodivex-aspects", "Version": 1, "Aspects": [[[[[]]]]]})", "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<AspectSet> set = ParseAspectFile(c.text);
        // A text that is wrongly accepted ends the whole test here, so the cases after it are not
        // tried.
        ASSERT_FALSE(set);
        EXPECT_NE(set.Reason().find(c.reason), std::string::npos) << set.Reason();
    }
    // The set alone, as the settings keep it, gives every field.
    EXPECT_FALSE(ParseAspectSetText(R"({"Aspects": [], "SunOrb": 5})"));
}

}  // namespace
}  // namespace zv
