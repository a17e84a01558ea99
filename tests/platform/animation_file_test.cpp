// The GIF and WebP encoders on their own: frames of many colours (GIF reduces them), frames
// that do not change, and sizes that do not fit.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/animation_file.h"
#include "platform/whole_file.h"
#include "tests/support/animation_reader.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// A gradient of 64 x 64 x 4 colours, moved by a pixel a frame.
Surface Gradient(int shift) {
    Surface s(80, 60);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) s.Set(x, y, MakePixel((x + shift) * 3, y * 4, (x ^ y) & 0xC0));
    }
    return s;
}

TEST(AnimationEncoder, ManyColoursAndStillFrames) {
    testing::TempFolder folder;
    for (const AnimationFormat format : {AnimationFormat::Gif, AnimationFormat::WebP}) {
        const bool gif = format == AnimationFormat::Gif;
        SCOPED_TRACE(gif ? "gif" : "webp");
        const auto encoder = MakeAnimationEncoder(format, 80, 60, 25);
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(encoder->Add(Gradient(i < 10 ? i : 10)));
        EXPECT_FALSE(encoder->Add(Surface(81, 60)));
        const Result<std::string> bytes = encoder->Finish();
        ASSERT_TRUE(bytes) << bytes.Reason();
        const std::string path = folder.Str() + (gif ? "/a.gif" : "/a.webp");
        ASSERT_TRUE(WriteWholeFile(path, *bytes));
        const testing::ReadAnimation read =
            gif ? testing::ReadGif(path) : testing::ReadWebP(*bytes);
        ASSERT_TRUE(read.Ok) << read.Error;
        if (!gif) {
            // libwebp shows a run of equal frames as one frame of their time together.
            ASSERT_EQ(read.Frames.size(), 11u);
            EXPECT_EQ(read.DelaysMs.back(), 10 * 40);
            EXPECT_TRUE(read.Frames.back() == Gradient(10));
            continue;
        }
        ASSERT_EQ(read.Frames.size(), 20u);
        EXPECT_EQ(read.DelaysMs, std::vector<int>(20, 40));
        for (int i = 0; i < 20; ++i) {
            // 256 colours stay near the picture on the whole.
            const Surface expected = Gradient(i < 10 ? i : 10);
            long total = 0;
            for (int p = 0; p < 80 * 60; ++p) {
                for (int shift : {0, 8, 16}) {
                    const int d =
                        std::abs(static_cast<int>((read.Frames[i].Data()[p] >> shift) & 0xFF) -
                                 static_cast<int>((expected.Data()[p] >> shift) & 0xFF));
                    total += d;
                }
            }
            EXPECT_LE(total / (80 * 60 * 3), 8) << "frame " << i;
        }
    }
}

TEST(AnimationEncoder, FormatByExtension) {
    EXPECT_EQ(AnimationFormatOf("year.GIF"), AnimationFormat::Gif);
    EXPECT_EQ(AnimationFormatOf("/a.b/year.webp"), AnimationFormat::WebP);
    EXPECT_EQ(AnimationFormatOf("/a.gif/year"), std::nullopt);
    EXPECT_EQ(AnimationFormatOf("year.png"), std::nullopt);
    EXPECT_FALSE(MakeAnimationEncoder(AnimationFormat::Gif, 10, 10, 5)->Finish());
}

}  // namespace
}  // namespace zv
