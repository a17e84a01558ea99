// The GIF and WebP encoders on their own: frames of many colours (GIF reduces them), frames
// that do not change, and sizes that do not fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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

// The file reaches its sink as the frames are encoded, a frame or a buffer at a time, and
// reads back whole; a WebP's size in its header is written over at the end, and a sink that
// cannot go back gets the same bytes at the end.
TEST(AnimationEncoder, BytesFlowAsFramesAreAdded) {
    for (const AnimationFormat format : {AnimationFormat::Gif, AnimationFormat::WebP}) {
        const bool gif = format == AnimationFormat::Gif;
        SCOPED_TRACE(gif ? "gif" : "webp");
        std::string bytes;
        std::size_t largest = 0;
        AnimationSink sink = AppendTo(bytes);
        const auto append = sink.Write;
        sink.Write = [&](std::string_view piece) {
            largest = std::max(largest, piece.size());
            return append(piece);
        };
        const auto encoder = MakeAnimationEncoder(format, 80, 60, 25, sink);
        std::vector<std::size_t> sizes;
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(encoder->Add(Gradient(i)));
            sizes.push_back(bytes.size());
        }
        // Out before the animation ends: the first frame by the time the third comes.
        EXPECT_GT(sizes[2], sizes[0]);
        EXPECT_GT(sizes[199], sizes[100]);
        ASSERT_TRUE(encoder->Finish());
        EXPECT_LE(largest, 64u * 1024 + 256);
        testing::TempFolder folder;
        const std::string path = folder.Str() + (gif ? "/a.gif" : "/a.webp");
        ASSERT_TRUE(WriteWholeFile(path, bytes));
        const testing::ReadAnimation read = gif ? testing::ReadGif(path) : testing::ReadWebP(bytes);
        ASSERT_TRUE(read.Ok) << read.Error;
        ASSERT_EQ(read.Frames.size(), 200u);
        if (!gif) {
            for (int i = 0; i < 200; i += 37) EXPECT_TRUE(read.Frames[i] == Gradient(i)) << i;
            std::string whole;
            const auto once = MakeAnimationEncoder(format, 80, 60, 25, {AppendTo(whole).Write, {}});
            for (int i = 0; i < 200; ++i) ASSERT_TRUE(once->Add(Gradient(i)));
            EXPECT_TRUE(whole.empty());
            ASSERT_TRUE(once->Finish());
            EXPECT_EQ(whole, bytes);
        }
    }
}

// A sink that fails ends the animation with the sink's own reason.
TEST(AnimationEncoder, AFailingSinkEndsTheAnimationWithItsReason) {
    for (const AnimationFormat format : {AnimationFormat::Gif, AnimationFormat::WebP}) {
        SCOPED_TRACE(format == AnimationFormat::Gif ? "gif" : "webp");
        int calls = 0;
        const AnimationSink sink{
            [&calls](std::string_view) -> Result<void> {
                if (++calls < 3) return {};
                return Fail("/tmp/x: no space left on device", 28);
            },
            [](std::uint64_t, std::string_view) -> Result<void> { return {}; }};
        const auto encoder = MakeAnimationEncoder(format, 80, 60, 25, sink);
        Result<void> added;
        for (int i = 0; i < 10 && added; ++i) added = encoder->Add(Gradient(i));
        ASSERT_FALSE(added);
        EXPECT_EQ(added.Reason(), "/tmp/x: no space left on device");
        EXPECT_EQ(added.Error().Number, 28);
        EXPECT_FALSE(encoder->Finish());
    }
}

}  // namespace
}  // namespace zv
