// Animated WebP, written frame by frame: the file's header (RIFF, VP8X with the animation
// flag, ANIM looping for ever), then per frame an ANMF chunk of the rectangle that changed
// since the frame before, its unchanged pixels clear and blended over what shows, encoded
// losslessly by libwebp (the chart's thin lines and small text stay sharp) with its fastest
// method, since a year of daily frames must take seconds. A frame is written once the next
// shows it differs, so that a run of equal frames is one frame of their time together; the
// RIFF size, known only at the end, is written over its placeholder then. A sink that cannot
// go back gets the whole file at the end instead.

#include <webp/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation_file.h"

namespace zv {
namespace {

void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put24(std::string& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    out += static_cast<char>((v >> 16) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
std::string Le32(std::uint32_t v) {
    std::string out;
    Put32(out, v);
    return out;
}

// The largest RIFF a WebP can be, less its first 8 bytes.
constexpr std::uint64_t kMaxRiff = 0xFFFFFFF6u;

class WebPEncoder final : public AnimationEncoder {
  public:
    WebPEncoder(int width, int height, int fps, AnimationSink sink)
        : width_(width), height_(height), fps_(fps), sink_(std::move(sink)) {}

    Result<void> Add(const Surface& frame) override {
        if (frame.Width() != width_ || frame.Height() != height_) {
            return Fail("a frame of " + std::to_string(frame.Width()) + " x " +
                        std::to_string(frame.Height()) + " in an animation of " +
                        std::to_string(width_) + " x " + std::to_string(height_));
        }
        if (failed_) return *failed_;
        if (!started_) {
            if (!WebPConfigInit(&config_)) {
                return Fail("cannot write the WebP: the library does not match its headers");
            }
            config_.lossless = 1;
            config_.method = 0;
            config_.quality = 0;  // for lossless: the least effort
            config_.thread_level = 0;
            std::string header = "RIFF";
            Put32(header, 0);  // the size, written over at the end
            header += "WEBPVP8X";
            Put32(header, 10);
            header += '\x12';  // an animation, with alpha (a frame's unchanged pixels are clear)
            Put24(header, 0);
            Put24(header, static_cast<unsigned>(width_ - 1));
            Put24(header, static_cast<unsigned>(height_ - 1));
            header += "ANIM";
            Put32(header, 6);
            Put32(header, 0xFFFFFFFF);  // background: white
            Put16(header, 0);           // loop for ever
            if (Result<void> written = Emit(header); !written) return written;
            started_ = true;
        }

        // The rectangle that differs from the frame before (all of the first), its left and
        // top on even pixels as the format places frames.
        int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
        if (frames_ > 0) {
            const ChangedRect changed =
                ChangedRectOf(frame.Data(), previous_.data(), width_, height_);
            left = changed.Left;
            top = changed.Top;
            right = changed.Right;
            bottom = changed.Bottom;
            if (right < 0) {  // the same picture: the frame before lasts longer
                ++frames_;
                return {};
            }
            left &= ~1;
            top &= ~1;
        }
        if (Result<void> written = EmitPending(); !written) return written;

        WebPPicture picture;
        if (!WebPPictureInit(&picture)) return Fail("cannot write the WebP: bad library version");
        picture.use_argb = 1;
        picture.width = right - left + 1;
        picture.height = bottom - top + 1;
        WebPMemoryWriter encoded;
        WebPMemoryWriterInit(&encoded);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &encoded;
        const bool imported = WebPPictureAlloc(&picture) != 0;
        if (imported) {
            // Opaque where the frame differs from the one before, clear where it is the same,
            // so that the frame is blended over what shows and its unchanged pixels cost
            // next to nothing.
            for (int y = 0; y < picture.height; ++y) {
                const Pixel* now = frame.Row(top + y) + left;
                std::uint32_t* out =
                    picture.argb + static_cast<std::size_t>(y) * picture.argb_stride;
                if (frames_ == 0) {
                    for (int x = 0; x < picture.width; ++x) out[x] = 0xFF000000u | now[x];
                    continue;
                }
                const Pixel* before =
                    previous_.data() + static_cast<std::size_t>(top + y) * width_ + left;
                for (int x = 0; x < picture.width; ++x)
                    out[x] = now[x] == before[x] ? 0u : 0xFF000000u | now[x];
            }
        }
        const bool done = imported && WebPEncode(&config_, &picture) != 0;
        const int error = picture.error_code;
        WebPPictureFree(&picture);
        if (!done) {
            WebPMemoryWriterClear(&encoded);
            return Fail(imported
                            ? "cannot write the WebP frame: libwebp error " + std::to_string(error)
                            : std::string("cannot write the WebP frame: out of memory"));
        }
        // The frame's own chunks: what follows the RIFF header of the still picture.
        pending_.assign(reinterpret_cast<const char*>(encoded.mem) + 12,
                        encoded.size > 12 ? encoded.size - 12 : 0);
        // A lossless still is the plain form: RIFF, WEBP and one VP8L chunk.
        const bool whole = encoded.size > 20 && std::memcmp(encoded.mem + 8, "WEBPVP8L", 8) == 0;
        WebPMemoryWriterClear(&encoded);
        if (!whole) return Fail("cannot write the WebP frame: libwebp gave no picture");
        pendingLeft_ = left;
        pendingTop_ = top;
        pendingWidth_ = right - left + 1;
        pendingHeight_ = bottom - top + 1;
        pendingStart_ = frames_;
        previous_.assign(frame.Data(), frame.Data() + static_cast<std::size_t>(width_) * height_);
        ++frames_;
        return {};
    }

    Result<void> Finish() override {
        if (frames_ == 0) return Fail("an animation needs at least one frame");
        if (failed_) return *failed_;
        if (Result<void> written = EmitPending(); !written) return written;
        if (written_ - 8 > kMaxRiff) return Fail("cannot write the WebP: larger than 4 GiB");
        const std::string size = Le32(static_cast<std::uint32_t>(written_ - 8));
        if (sink_.WriteAt) return Sunk(sink_.WriteAt(4, size));
        whole_.replace(4, 4, size);
        return Sunk(sink_.Write(whole_));
    }

  private:
    // The frame waiting for the next, as an ANMF chunk lasting until the frame that differs.
    Result<void> EmitPending() {
        if (pending_.empty()) return {};
        const long long duration =
            FrameStart(frames_, fps_, 1000) - FrameStart(pendingStart_, fps_, 1000);
        std::string chunk = "ANMF";
        Put32(chunk, static_cast<std::uint32_t>(16 + pending_.size()));
        Put24(chunk, static_cast<unsigned>(pendingLeft_ / 2));
        Put24(chunk, static_cast<unsigned>(pendingTop_ / 2));
        Put24(chunk, static_cast<unsigned>(pendingWidth_ - 1));
        Put24(chunk, static_cast<unsigned>(pendingHeight_ - 1));
        Put24(chunk, static_cast<unsigned>(std::min<long long>(duration, 0xFFFFFF)));
        // Blended over what shows (the first frame, opaque, replaces the background); nothing
        // disposed.
        chunk += pendingStart_ == 0 ? '\x02' : '\x00';
        chunk += pending_;
        if (chunk.size() % 2 == 1) chunk += '\0';
        pending_.clear();
        return Emit(chunk);
    }

    Result<void> Emit(const std::string& bytes) {
        written_ += bytes.size();
        if (!sink_.WriteAt) {
            whole_ += bytes;
            return {};
        }
        return Sunk(sink_.Write(bytes));
    }

    Result<void> Sunk(Result<void> written) {
        if (!written) failed_ = written.Error();
        return written;
    }

    int width_;
    int height_;
    int fps_;
    AnimationSink sink_;
    WebPConfig config_{};
    bool started_ = false;  // the header is out
    long long frames_ = 0;
    std::uint64_t written_ = 0;  // bytes of the file so far
    std::string whole_;          // the file, for a sink that cannot go back
    std::optional<Problem> failed_;
    std::vector<Pixel> previous_;
    std::string pending_;  // the waiting frame's chunks
    int pendingLeft_ = 0, pendingTop_ = 0, pendingWidth_ = 0, pendingHeight_ = 0;
    long long pendingStart_ = 0;  // its first frame
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeWebPEncoder(int width, int height, int fps,
                                                  AnimationSink sink) {
    return std::make_unique<WebPEncoder>(width, height, fps, std::move(sink));
}

}  // namespace zv
