#include "platform/animation_file.h"

#include <cctype>

namespace zv {

std::unique_ptr<AnimationEncoder> MakeGifEncoder(int width, int height, int fps);
std::unique_ptr<AnimationEncoder> MakeWebPEncoder(int width, int height, int fps);

std::optional<AnimationFormat> AnimationFormatOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string extension;
    for (const char c : path.substr(dot + 1)) {
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == "gif") return AnimationFormat::Gif;
    if (extension == "webp") return AnimationFormat::WebP;
    return std::nullopt;
}

long long FrameStart(long long index, int fps, int perSecond) {
    // Rounded half up, in whole units.
    return (index * perSecond * 2 + fps) / (2LL * fps);
}

std::unique_ptr<AnimationEncoder> MakeAnimationEncoder(AnimationFormat format, int width, int height,
                                                       int fps) {
    return format == AnimationFormat::Gif ? MakeGifEncoder(width, height, fps)
                                          : MakeWebPEncoder(width, height, fps);
}

}  // namespace zv
