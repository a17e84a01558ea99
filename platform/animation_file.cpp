#include "platform/animation_file.h"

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

long long FrameStart(long long index, int fps, int perSecond) {
    // Rounded half up, in whole units.
    return (index * perSecond * 2 + fps) / (2LL * fps);
}

std::unique_ptr<AnimationEncoder> MakeAnimationEncoder(AnimationFormat format, int width,
                                                       int height, int fps, AnimationSink sink) {
    return format == AnimationFormat::Gif ? MakeGifEncoder(width, height, fps, std::move(sink))
                                          : MakeWebPEncoder(width, height, fps, std::move(sink));
}

}  // namespace zv
