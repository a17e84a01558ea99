#pragma once
// Animated pictures of surfaces: GIF (giflib) and animated WebP (libwebp), encoded in
// memory frame by frame; the caller writes the finished bytes with WriteWholeFile, so that
// a cancelled or failed animation leaves no file.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/surface.h"

namespace zv {

enum class AnimationFormat { Gif, WebP };

// The format a file name asks for by its extension (.gif, .webp, any case); none for others.
std::optional<AnimationFormat> AnimationFormatOf(std::string_view path);

// Frames a second a GIF can show: its delays are whole hundredths of a second, and viewers
// slow delays under 2 hundredths down.
inline constexpr int kMinFps = 1;
inline constexpr int kMaxFps = 50;

// One animation being encoded. Frames all have the size given at the start. The animation
// loops for ever; frame i is shown from i / fps seconds on (rounded to the format's unit:
// hundredths of a second for GIF, milliseconds for WebP, without drift over the frames).
class AnimationEncoder {
  public:
    virtual ~AnimationEncoder() = default;
    virtual Result<void> Add(const Surface& frame) = 0;
    // The whole file, once every frame is in.
    virtual Result<std::string> Finish() = 0;
};

// An encoder; width, height and fps must be in range (checked by the caller: 1 to 16384, and
// kMinFps to kMaxFps).
std::unique_ptr<AnimationEncoder> MakeAnimationEncoder(AnimationFormat format, int width,
                                                       int height, int fps);

// When frame `index` starts, in units of 1/perSecond seconds, for fps frames a second.
long long FrameStart(long long index, int fps, int perSecond);

}  // namespace zv
