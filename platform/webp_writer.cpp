// Animated WebP through libwebp's animation encoder: lossless frames (the chart's thin
// lines and small text stay sharp), with the library keeping only what changed between
// frames; the fastest lossless method, since a year of daily frames must take seconds. The
// library assembles the file only at the end, so the whole of it reaches the sink then.

#include <webp/encode.h>
#include <webp/mux.h>

#include "platform/animation_file.h"

namespace zv {
namespace {

class WebPEncoder final : public AnimationEncoder {
  public:
    WebPEncoder(int width, int height, int fps, AnimationSink sink)
        : width_(width), height_(height), fps_(fps), sink_(std::move(sink)) {}
    ~WebPEncoder() override {
        if (encoder_) WebPAnimEncoderDelete(encoder_);
    }

    Result<void> Add(const Surface& frame) override {
        if (frame.Width() != width_ || frame.Height() != height_) {
            return Fail("a frame of " + std::to_string(frame.Width()) + " x " +
                        std::to_string(frame.Height()) + " in an animation of " +
                        std::to_string(width_) + " x " + std::to_string(height_));
        }
        if (!encoder_) {
            WebPAnimEncoderOptions options;
            if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_)) {
                return Fail("cannot write the WebP: the library does not match its headers");
            }
            options.anim_params.loop_count = 0;  // for ever
            options.minimize_size = 0;
            options.allow_mixed = 0;
            // A key frame now and then, so that a viewer can seek.
            options.kmin = 9;
            options.kmax = 17;
            config_.lossless = 1;
            config_.method = 0;
            config_.quality = 0;  // for lossless: the least effort
            config_.thread_level = 0;
            encoder_ = WebPAnimEncoderNew(width_, height_, &options);
            if (!encoder_) return Fail("cannot write the WebP: out of memory");
        }
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) return Fail("cannot write the WebP: bad library version");
        picture.use_argb = 1;
        picture.width = width_;
        picture.height = height_;
        // 0x00RRGGBB in memory, low byte first, is blue, green, red, unused.
        const bool imported =
            WebPPictureImportBGRX(&picture, reinterpret_cast<const uint8_t*>(frame.Data()),
                                  width_ * 4) != 0;
        const int timestamp = static_cast<int>(FrameStart(frames_, fps_, 1000));
        const bool added =
            imported && WebPAnimEncoderAdd(encoder_, &picture, timestamp, &config_) != 0;
        WebPPictureFree(&picture);
        if (!added) {
            const char* why = imported ? WebPAnimEncoderGetError(encoder_) : "out of memory";
            return Fail(std::string("cannot write the WebP frame: ") +
                        (why ? why : "unknown error"));
        }
        ++frames_;
        return {};
    }

    Result<void> Finish() override {
        if (frames_ == 0) return Fail("an animation needs at least one frame");
        // The end of the last frame.
        const int end = static_cast<int>(FrameStart(frames_, fps_, 1000));
        WebPData data;
        WebPDataInit(&data);
        if (!WebPAnimEncoderAdd(encoder_, nullptr, end, nullptr) ||
            !WebPAnimEncoderAssemble(encoder_, &data)) {
            const char* why = WebPAnimEncoderGetError(encoder_);
            WebPDataClear(&data);
            return Fail(std::string("cannot write the WebP: ") + (why ? why : "unknown error"));
        }
        Result<void> written =
            sink_(std::string_view(reinterpret_cast<const char*>(data.bytes), data.size));
        WebPDataClear(&data);
        return written;
    }

  private:
    int width_;
    int height_;
    int fps_;
    long long frames_ = 0;
    AnimationSink sink_;
    WebPConfig config_{};
    WebPAnimEncoder* encoder_ = nullptr;
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeWebPEncoder(int width, int height, int fps,
                                                  AnimationSink sink) {
    return std::make_unique<WebPEncoder>(width, height, fps, std::move(sink));
}

}  // namespace zv
