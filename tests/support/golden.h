#pragma once
// Comparison of a drawing with its reference picture under tests/golden/, pixel for pixel.
//
//     EXPECT_TRUE(zv::testing::MatchesGolden(surface, "glyph_sheet"));
//
// On a difference the test fails with the number of wrong pixels and the first of them, and
// writes <name>_actual.png and <name>_diff.png (wrong pixels magenta, the rest dimmed) into
// golden-out/ of the build tree. With ZV_UPDATE_GOLDEN=1 in the environment the reference is
// written from the drawing instead (and the test still fails, so that an update is never
// silent). Needs the ZV_SOURCE_DIR and ZV_BINARY_DIR definitions of zodivex_add_test().

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/png.h"
#include "platform/surface.h"

namespace zv::testing {

inline std::string GoldenPath(const std::string& name) {
    return std::string(ZV_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

inline ::testing::AssertionResult MatchesGolden(const Surface& actual, const std::string& name) {
    const std::string reference = GoldenPath(name);
    const char* update = std::getenv("ZV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (const Result<void> written = WritePng(actual, reference); !written)
            return ::testing::AssertionFailure() << "cannot update " << written.Reason();
        return ::testing::AssertionFailure() << "reference " << reference << " rewritten; "
                                             << "run again without ZV_UPDATE_GOLDEN";
    }
    const Result<Surface> read = ReadPng(reference);
    if (!read)
        return ::testing::AssertionFailure()
               << read.Reason() << " (run with ZV_UPDATE_GOLDEN=1 to create the reference)";
    const Surface& expected = *read;

    const std::filesystem::path out = std::filesystem::path(ZV_BINARY_DIR) / "golden-out";
    std::error_code ignored;
    std::filesystem::create_directories(out, ignored);
    const std::string actualPath = (out / (name + "_actual.png")).string();
    const std::string diffPath = (out / (name + "_diff.png")).string();

    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        (void)WritePng(actual, actualPath);
        return ::testing::AssertionFailure()
               << name << ": size " << actual.Width() << " x " << actual.Height() << ", reference "
               << expected.Width() << " x " << expected.Height() << "; actual picture in "
               << actualPath;
    }
    long wrong = 0;
    int firstX = -1, firstY = -1;
    Surface diff(actual.Width(), actual.Height());
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const Pixel a = actual.At(x, y), e = expected.At(x, y);
            if (a != e) {
                if (wrong++ == 0) firstX = x, firstY = y;
                diff.Set(x, y, MakePixel(255, 0, 255));
            } else {
                diff.Set(x, y, (e >> 2) & 0x003F3F3F);
            }
        }
    }
    std::remove(actualPath.c_str());
    std::remove(diffPath.c_str());
    if (wrong == 0) return ::testing::AssertionSuccess();
    (void)WritePng(actual, actualPath);
    (void)WritePng(diff, diffPath);
    char first[128];
    std::snprintf(first, sizeof first, "first at (%d, %d): 0x%06X, reference 0x%06X", firstX,
                  firstY, actual.At(firstX, firstY), expected.At(firstX, firstY));
    return ::testing::AssertionFailure() << name << ": " << wrong << " pixels differ, " << first
                                         << "; see " << actualPath << " and " << diffPath;
}

}  // namespace zv::testing
