// PNG files: what is written reads back, and a failed write loses nothing.
#include "platform/png.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// The fixed seed gives the same pixels on every run, so a failure can be repeated. The mask leaves
// the top byte zero and lets only the lower 24 bits vary.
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
    // Width and height differ, so swapping them or mixing up rows would show.
    const Surface picture = Random(13, 7);
    const std::string path = (folder.Path() / "picture.png").string();
    const Result<void> written = WritePng(picture, path);
    ASSERT_TRUE(written) << written.Reason();
    const Result<Surface> back = ReadPng(path);
    ASSERT_TRUE(back) << back.Reason();
    EXPECT_EQ(*back, picture);
    // Nothing but the picture is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    // The new picture has another size, so the width read back tells it from the old one.
    ASSERT_TRUE(WritePng(Random(3, 2), path)) << "an existing file is replaced";
    const Result<Surface> again = ReadPng(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Width(), 3);
}

TEST(Png, FailuresSayWhyAndLeaveFilesAsTheyWere) {
    testing::TempFolder folder;
    const auto old = folder.Write("old.png", "previous content");
    // A picture without pixels is refused, and the file already under that path must keep its
    // content.
    const Result<void> empty = WritePng(Surface(), old.string());
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.Reason().find("empty"), std::string::npos) << empty.Reason();
    EXPECT_EQ(Content(old), "previous content");

    const Result<void> nowhere =
        WritePng(Random(2, 2), (folder.Path() / "missing" / "x.png").string());
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.Reason().find("No such file"), std::string::npos) << nowhere.Reason();
    // The one entry is old.png. The count comes before the FIFO is made, which would add a second.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file left behind";

    const auto fifo = folder.Path() / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A file that is no PNG, a path with nothing there and a FIFO: each must fail with some
    // reason, whose wording is left open.
    for (const std::string& bad :
         {old.string(), (folder.Path() / "none.png").string(), fifo.string()}) {
        const Result<Surface> read = ReadPng(bad);  // a FIFO is refused, not waited on
        ASSERT_FALSE(read) << bad;
        EXPECT_FALSE(read.Reason().empty());
    }
}

}  // namespace
}  // namespace zv
