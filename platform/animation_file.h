#pragma once
// Animated pictures of surfaces: GIF (giflib) and animated WebP (libwebp), encoded frame by
// frame into a sink that takes the file's bytes a piece at a time (WriteAnimation's sink
// writes them on into an OutputFile, so that a cancelled or failed animation leaves its path
// as it was).

#include <cstdint>
#include <functional>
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

// Where an animation's bytes go as they are encoded. A failure there ends the animation: the
// encoder hands the sink's problem back from the Add or Finish that met it.
struct AnimationSink {
    // Appends bytes.
    std::function<Result<void>(std::string_view bytes)> Write;
    // Writes over bytes written before, from offset on; empty where the output cannot go back
    // (a pipe).
    std::function<Result<void>(std::uint64_t offset, std::string_view bytes)> WriteAt;
};
// A sink that appends to bytes (which must outlive the encoder).
AnimationSink AppendTo(std::string& bytes);

// One animation being encoded. Frames all have the size given at the start. The animation
// loops for ever; frame i is shown from i / fps seconds on (rounded to the format's unit:
// hundredths of a second for GIF, milliseconds for WebP, without drift over the frames).
class AnimationEncoder {
  public:
    virtual ~AnimationEncoder() = default;
    virtual Result<void> Add(const Surface& frame) = 0;
    // The end of the file, once every frame is in.
    virtual Result<void> Finish() = 0;
};

// An encoder; width, height and fps must be in range (checked by the caller: 1 to 16384, and
// kMinFps to kMaxFps). The file reaches the sink frame by frame, so that the encoder's memory
// is the same however many frames there are: a GIF's through a buffer of 64 KiB; a WebP's
// each frame once the next shows it differs (a run of equal frames is one frame of their time
// together), with the size in its header written over at the end; to a sink that cannot go
// back, a WebP comes whole at Finish.
std::unique_ptr<AnimationEncoder> MakeAnimationEncoder(AnimationFormat format, int width,
                                                       int height, int fps, AnimationSink sink);

// When frame `index` starts, in units of 1/perSecond seconds, for fps frames a second.
long long FrameStart(long long index, int fps, int perSecond);

// The smallest rectangle (edges included) outside which two pictures of width x height pixels,
// rows top to bottom without padding, are the same; right < 0 when they are the same.
struct ChangedRect {
    int Left = 0, Top = 0, Right = -1, Bottom = -1;
};
ChangedRect ChangedRectOf(const Pixel* now, const Pixel* before, int width, int height);

}  // namespace zv
