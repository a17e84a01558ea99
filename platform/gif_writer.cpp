// GIF89a animations through giflib: each frame with its own colour table (exact when the
// frame has at most 256 colours, as chart pictures do; median cut otherwise), only the
// rectangle that changed since the frame before, kept on screen under the next. The bytes go
// to the sink as each frame is done, through a buffer of 64 KiB, and the frame's working
// pictures are kept from frame to frame: memory stays flat however long the animation.

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation_file.h"

namespace zv {
namespace {

std::string GifReason(const char* doing, int error) {
    const char* text = GifErrorString(error);
    return std::string("cannot write the GIF (") + doing + "): " + (text ? text : "unknown error");
}

// Up to 256 colours of one frame and each one's index, by open addressing.
class ExactPalette {
  public:
    // False when the pixels hold more than 256 colours.
    bool Build(const Pixel* pixels, std::size_t count) {
        keys_.fill(kEmpty);
        colours_.clear();
        Pixel last = ~Pixel{0};
        for (std::size_t i = 0; i < count; ++i) {
            const Pixel p = pixels[i] & 0xFFFFFF;
            if (p == last) continue;
            last = p;
            if (Find(p) >= 0) continue;
            if (colours_.size() == 256) return false;
            Insert(p, static_cast<int>(colours_.size()));
            colours_.push_back(p);
        }
        return true;
    }
    int Find(Pixel p) const {
        for (std::size_t slot = Hash(p);; slot = (slot + 1) & kMask) {
            if (keys_[slot] == kEmpty) return -1;
            if (keys_[slot] == p) return values_[slot];
        }
    }
    const std::vector<Pixel>& Colours() const { return colours_; }

  private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::size_t kMask = kSlots - 1;
    static constexpr Pixel kEmpty = 0xFF000000;  // no xRGB pixel has this
    static std::size_t Hash(Pixel p) { return (p * 2654435761u) >> 22 & kMask; }
    void Insert(Pixel p, int value) {
        std::size_t slot = Hash(p);
        while (keys_[slot] != kEmpty) slot = (slot + 1) & kMask;
        keys_[slot] = p;
        values_[slot] = value;
    }
    std::array<Pixel, kSlots> keys_{};
    std::array<int, kSlots> values_{};
    std::vector<Pixel> colours_;
};

class GifEncoder final : public AnimationEncoder {
  public:
    GifEncoder(int width, int height, int fps, AnimationSink sink)
        : width_(width), height_(height), fps_(fps), sink_(std::move(sink)) {
        buffer_.reserve(kBuffer);
    }
    ~GifEncoder() override {
        if (gif_) EGifCloseFile(gif_, nullptr);
    }

    Result<void> Add(const Surface& frame) override {
        if (frame.Width() != width_ || frame.Height() != height_) {
            return Fail("a frame of " + std::to_string(frame.Width()) + " x " +
                        std::to_string(frame.Height()) + " in an animation of " +
                        std::to_string(width_) + " x " + std::to_string(height_));
        }
        if (!gif_) {
            if (Result<void> started = Start(); !started) return started;
        }
        const std::size_t count = static_cast<std::size_t>(width_) * height_;
        // What the frame shows, in palette colours (the same pixels when the palette is exact).
        std::vector<Pixel>& shown = shown_;
        std::vector<GifByteType>& indices = indices_;
        std::vector<GifColorType>& table = table_;
        indices.resize(count);
        table.clear();
        if (palette_.Build(frame.Data(), count)) {
            shown.assign(frame.Data(), frame.Data() + count);
            for (std::size_t i = 0; i < count; ++i) {
                indices[i] = static_cast<GifByteType>(palette_.Find(shown[i] & 0xFFFFFF));
            }
            for (const Pixel p : palette_.Colours()) {
                table.push_back({static_cast<GifByteType>(p >> 16),
                                 static_cast<GifByteType>(p >> 8), static_cast<GifByteType>(p)});
            }
        } else {
            std::vector<GifByteType> r(count), g(count), b(count);
            for (std::size_t i = 0; i < count; ++i) {
                const Pixel p = frame.Data()[i];
                r[i] = static_cast<GifByteType>(p >> 16);
                g[i] = static_cast<GifByteType>(p >> 8);
                b[i] = static_cast<GifByteType>(p);
            }
            int size = 256;
            table.resize(256);
            if (GifQuantizeBuffer(static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                                  &size, r.data(), g.data(), b.data(), indices.data(),
                                  table.data()) == GIF_ERROR) {
                return Fail("cannot write the GIF: the frame's colours cannot be reduced");
            }
            table.resize(static_cast<std::size_t>(size));
            shown.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const GifColorType& c = table[indices[i]];
                shown[i] = MakePixel(c.Red, c.Green, c.Blue);
            }
        }

        // The rectangle that differs from what is on screen (all of the first frame).
        int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
        if (!previous_.empty()) {
            const ChangedRect changed =
                ChangedRectOf(shown.data(), previous_.data(), width_, height_);
            left = changed.Left;
            top = changed.Top;
            right = changed.Right;
            bottom = changed.Bottom;
            if (right < 0) left = right = top = bottom = 0;  // unchanged: one pixel, same colour
        }

        const long long delay = FrameStart(frames_ + 1, fps_, 100) - FrameStart(frames_, fps_, 100);
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = static_cast<int>(delay);
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR) {
            return Failed("frame timing", gif_->Error);
        }

        int tableSize = 2;
        while (tableSize < static_cast<int>(table.size())) tableSize *= 2;
        table.resize(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
        ColorMapObject* map = GifMakeMapObject(tableSize, table.data());
        if (!map) return Fail("cannot write the GIF: out of memory");
        const int width = right - left + 1;
        const int height = bottom - top + 1;
        const bool described =
            EGifPutImageDesc(gif_, left, top, width, height, false, map) != GIF_ERROR;
        GifFreeMapObject(map);
        if (!described) return Failed("frame", gif_->Error);
        for (int y = top; y <= bottom; ++y) {
            GifByteType* row = indices.data() + static_cast<std::size_t>(y) * width_ + left;
            if (EGifPutLine(gif_, row, width) == GIF_ERROR) return Failed("pixels", gif_->Error);
        }
        previous_.swap(shown);
        ++frames_;
        return Flush();
    }

    Result<void> Finish() override {
        if (frames_ == 0) return Fail("an animation needs at least one frame");
        int error = 0;
        const int closed = EGifCloseFile(gif_, &error);
        gif_ = nullptr;
        if (closed == GIF_ERROR) return Failed("end", error);
        return Flush();
    }

  private:
    static constexpr std::size_t kBuffer = 64 * 1024;

    // giflib's output: into the buffer, which goes to the sink when full. A sink that failed
    // takes nothing more, and giflib sees a failed write.
    static int Output(GifFileType* gif, const GifByteType* bytes, int length) {
        auto* self = static_cast<GifEncoder*>(gif->UserData);
        if (self->sinkFailed_) return 0;
        self->buffer_.append(reinterpret_cast<const char*>(bytes),
                             static_cast<std::size_t>(length));
        if (self->buffer_.size() >= kBuffer && !self->Flush()) return 0;
        return length;
    }
    Result<void> Flush() {
        if (sinkFailed_) return *sinkFailed_;
        if (buffer_.empty()) return {};
        Result<void> written = sink_.Write(buffer_);
        buffer_.clear();
        if (!written) sinkFailed_ = written.Error();
        return written;
    }
    // giflib's reason, or the sink's when it was a write that failed.
    Result<void> Failed(const char* doing, int error) const {
        if (sinkFailed_) return *sinkFailed_;
        return Fail(GifReason(doing, error));
    }

    Result<void> Start() {
        int error = 0;
        gif_ = EGifOpen(this, Output, &error);
        if (!gif_) return Fail(GifReason("start", error));
        EGifSetGifVersion(gif_, true);
        if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr) == GIF_ERROR) {
            return Failed("screen", gif_->Error);
        }
        // Loop for ever: the application extension "NETSCAPE2.0" with a loop count of 0.
        static const GifByteType kName[] = "NETSCAPE2.0";
        static const GifByteType kLoop[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 11, kName) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 3, kLoop) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
            return Failed("loop", gif_->Error);
        }
        return {};
    }

    int width_;
    int height_;
    int fps_;
    long long frames_ = 0;
    AnimationSink sink_;
    std::string buffer_;
    std::optional<Problem> sinkFailed_;
    GifFileType* gif_ = nullptr;
    ExactPalette palette_;
    std::vector<Pixel> previous_;
    // The frame's working pictures, kept for their storage.
    std::vector<Pixel> shown_;
    std::vector<GifByteType> indices_;
    std::vector<GifColorType> table_;
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeGifEncoder(int width, int height, int fps,
                                                 AnimationSink sink) {
    return std::make_unique<GifEncoder>(width, height, fps, std::move(sink));
}

}  // namespace zv
