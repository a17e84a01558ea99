// The GIF and WebP encoders on their own: frames of many colours (GIF reduces them), frames
// that do not change, and sizes that do not fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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
        std::string bytes;
        const auto encoder = MakeAnimationEncoder(format, 80, 60, 25, AppendTo(bytes));
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(encoder->Add(Gradient(i < 10 ? i : 10)));
        EXPECT_FALSE(encoder->Add(Surface(81, 60)));
        const Result<void> finished = encoder->Finish();
        ASSERT_TRUE(finished) << finished.Reason();
        const std::string path = folder.Str() + (gif ? "/a.gif" : "/a.webp");
        ASSERT_TRUE(WriteWholeFile(path, bytes));
        const testing::ReadAnimation read = gif ? testing::ReadGif(path) : testing::ReadWebP(bytes);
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
    std::string bytes;
    EXPECT_FALSE(MakeAnimationEncoder(AnimationFormat::Gif, 10, 10, 5, AppendTo(bytes))->Finish());
}

// A GIF reaches its sink as its frames are encoded, never more than a buffer at a time; a sink
// that fails ends the animation with the sink's own reason.
TEST(AnimationEncoder, GifBytesFlowAsFramesAreAdded) {
    std::string bytes;
    std::size_t largest = 0;
    int pieces = 0;
    const auto encoder = MakeAnimationEncoder(AnimationFormat::Gif, 80, 60, 25,
                                              [&](std::string_view piece) -> Result<void> {
                                                  bytes.append(piece);
                                                  largest = std::max(largest, piece.size());
                                                  ++pieces;
                                                  return {};
                                              });
    ASSERT_TRUE(encoder->Add(Gradient(0)));
    const std::size_t afterOne = bytes.size();
    EXPECT_GT(afterOne, 0u);  // the first frame is out before the second comes
    for (int i = 1; i < 200; ++i) ASSERT_TRUE(encoder->Add(Gradient(i)));
    ASSERT_TRUE(encoder->Finish());
    EXPECT_GT(bytes.size(), afterOne);
    EXPECT_EQ(bytes.back(), ';');  // the trailer
    EXPECT_LE(largest, 64u * 1024 + 255 + 1);
    EXPECT_GE(pieces, 200);

    int calls = 0;
    const auto failing = MakeAnimationEncoder(
        AnimationFormat::Gif, 80, 60, 25, [&calls](std::string_view) -> Result<void> {
            if (++calls < 3) return {};
            return Fail("/tmp/x.gif: no space left on device", 28);
        });
    Result<void> added;
    for (int i = 0; i < 10 && added; ++i) added = failing->Add(Gradient(i));
    ASSERT_FALSE(added);
    EXPECT_EQ(added.Reason(), "/tmp/x.gif: no space left on device");
    EXPECT_EQ(added.Error().Number, 28);
    EXPECT_FALSE(failing->Finish());
}

}  // namespace
}  // namespace zv
