// PNG files: what is written reads back, and a failed write loses nothing.
#include "platform/png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/temp_folder.h"

namespace zv {
namespace {

Surface Random(int width, int height) {
    std::mt19937 random(9);
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.Set(x, y, random() & 0x00FFFFFF);
    return s;
}

std::string Content(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Png, WhatIsWrittenReadsBack) {
    testing::TempFolder folder;
    const Surface picture = Random(13, 7);
    const std::string path = (folder.Path() / "picture.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(picture, path, error)) << error;
    Surface back;
    ASSERT_TRUE(ReadPng(path, back, error)) << error;
    EXPECT_EQ(back, picture);
    // Nothing but the picture is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    ASSERT_TRUE(WritePng(Random(3, 2), path, error)) << "an existing file is replaced";
    ASSERT_TRUE(ReadPng(path, back, error));
    EXPECT_EQ(back.Width(), 3);
}

TEST(Png, FailuresSayWhyAndLeaveFilesAsTheyWere) {
    testing::TempFolder folder;
    const auto old = folder.Write("old.png", "previous content");
    std::string error;
    EXPECT_FALSE(WritePng(Surface(), old.string(), error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    EXPECT_EQ(Content(old), "previous content");

    error.clear();
    EXPECT_FALSE(WritePng(Random(2, 2), (folder.Path() / "missing" / "x.png").string(), error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file left behind";

    Surface kept(1, 1, 0x123456);
    for (const std::string& bad : {old.string(), (folder.Path() / "none.png").string()}) {
        error.clear();
        EXPECT_FALSE(ReadPng(bad, kept, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(kept, Surface(1, 1, 0x123456));
    }
}

}  // namespace
}  // namespace zv
