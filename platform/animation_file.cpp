/*
 * Holds what the GIF and WebP encoders have in common: the choice of encoder, a sink into memory,
 * frame times and the search for the changed part of a picture.
 */
#include "platform/animation_file.h"

#include <cstring>

#include "platform/whole_file.h"

namespace zv {

std::unique_ptr<AnimationEncoder> MakeGifEncoder(int width, int height, int fps,
                                                 AnimationSink sink);
std::unique_ptr<AnimationEncoder> MakeWebPEncoder(int width, int height, int fps,
                                                  AnimationSink sink);

AnimationSink AppendTo(std::string& bytes) {
    return {[&bytes](std::string_view piece) -> Result<void> {
                bytes.append(piece);
                return {};
            },
            [&bytes](std::uint64_t offset, std::string_view piece) -> Result<void> {
                // WriteAt replaces bytes that are already there and does not lengthen the output.
                if (offset + piece.size() > bytes.size()) return Fail("beyond what was written");
                bytes.replace(static_cast<std::size_t>(offset), piece.size(), piece);
                return {};
            }};
}

std::optional<AnimationFormat> AnimationFormatOf(std::string_view path) {
    const std::string extension = ExtensionOf(path);
    if (extension == "gif") return AnimationFormat::Gif;
    if (extension == "webp") return AnimationFormat::WebP;
    return std::nullopt;
}

// Each start is worked out from the index, not by adding up rounded delays, so no error builds up.
// At 30 fps in hundredths, frames 0 to 3 start at 0, 3, 7 and 10, which gives delays of 3, 4 and
// 3.
long long FrameStart(long long index, int fps, int perSecond) {
    // Rounded half up, in whole units.
    return (index * perSecond * 2 + fps) / (2LL * fps);
}

ChangedRect ChangedRectOf(const Pixel* now, const Pixel* before, int width, int height) {
    // These start values lie outside the picture, so the first differing row sets all four edges,
    // and equal pictures leave Right at -1.
    ChangedRect r{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        const Pixel* a = now + static_cast<std::size_t>(y) * width;
        const Pixel* b = before + static_cast<std::size_t>(y) * width;
        // Past this test the row has a differing pixel, which is what stops the two searches
        // below; they check no bounds.
        if (std::memcmp(a, b, sizeof(Pixel) * width) == 0) continue;
        int x0 = 0;
        while (a[x0] == b[x0]) ++x0;
        int x1 = width - 1;
        while (a[x1] == b[x1]) --x1;
        if (x0 < r.Left) r.Left = x0;
        if (x1 > r.Right) r.Right = x1;
        if (y < r.Top) r.Top = y;
        r.Bottom = y;
    }
    return r;
}

std::unique_ptr<AnimationEncoder> MakeAnimationEncoder(AnimationFormat format, int width,
                                                       int height, int fps, AnimationSink sink) {
    return format == AnimationFormat::Gif ? MakeGifEncoder(width, height, fps, std::move(sink))
                                          : MakeWebPEncoder(width, height, fps, std::move(sink));
}

}  // namespace zv
