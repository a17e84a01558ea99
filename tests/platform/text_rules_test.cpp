/*
 * Checks number reading with LeadingNumber and number writing with NumberText, first by tables of
 * cases and then by reading back what was written.
 */
#include "platform/text_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

// Reading stops at the first character that does not fit: 51,05 gives 51, and 1e308 gives 1 since
// exponents are not read. Text without digits gives 0.
TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {" 51.05", 51.05}, {"2.4", 2.4}, {"-5", -5},        {"+3", 3},     {"51,05", 51},
        {"abc", 0},        {"", 0},      {"   ", 0},        {"-", 0},      {".", 0},
        {".5", 0.5},       {"5.", 5},    {"1.2.3", 1.2},    {"12abc", 12}, {"1e308", 1},
        {"- 5", 0},        {"\t7", 7},   {"120.30", 120.3}, {"0.30", 0.3},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_TRUE(std::isinf(LeadingNumber(std::string(400, '9'))));
}

// A blank stands where a minus would. Seven significant digits are kept, so 12345678 becomes
// 12345680.
TEST(NumberText, ShortestFormWithALeadingBlank) {
    struct Case {
        double value;
        const char* text;
    } const cases[] = {
        {51.05f, " 51.05"},
        {2.4f, " 2.4"},
        {0, " 0"},
        {-3, "-3"},
        {-0.5, "-0.5"},
        {12345678, " 12345680"},
        {1e-9, " 0.000000001"},
        {0.1f, " 0.1"},
        {180, " 180"},
        {-0.0, " 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, ReadsBackAsItsValue) {
    for (float v = -180; v <= 180; v += 0.37f) {
        const double back = LeadingNumber(NumberText(v));
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-6 + 1e-9) << v;
    }
}

}  // namespace
}  // namespace zv
