/*
 * Decodes a GIF from a file or a WebP animation from bytes into the same ReadAnimation, so that
 * tests can compare either with the frames they expect. Both readers store the full canvas for
 * each frame and turn the format's own timing into milliseconds. A caller should look at Ok before
 * using the frames.
 */
#pragma once
// Animations read back with their own libraries (giflib's DGifSlurp, libwebp's
// WebPAnimDecoder): frame count, canvas size, each frame's delay and the frames' pixels.

#include <gif_lib.h>
#include <webp/demux.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace zv::testing {

// DelaysMs and Frames grow together, so the same index names one frame in both.
struct ReadAnimation {
    bool Ok = false;
    std::string Error;
    int Width = 0;
    int Height = 0;
    std::vector<int> DelaysMs;    // how long each frame is shown
    std::vector<Surface> Frames;  // the whole canvas after each frame
};

inline ReadAnimation ReadGif(const std::string& path) {
    ReadAnimation out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        out.Error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        // The message is taken before the close, which frees gif.
        out.Error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    out.Width = gif->SWidth;
    out.Height = gif->SHeight;
    // Kept across the frames, because a frame may cover only part of it and the rest must still
    // show what was there before.
    Surface canvas(gif->SWidth, gif->SHeight);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        // GIF delays are in hundredths of a second: 7 becomes 70 ms.
        out.DelaysMs.push_back(control.DelayTime * 10);
        // A frame's own colour table takes precedence over the file's shared one.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                // Rows are as wide as the frame, not the canvas; Left and Top then move the pixel
                // to its place.
                const GifColorType c = map->Colors[image.RasterBits[y * d.Width + x]];
                canvas.Set(d.Left + x, d.Top + y, MakePixel(c.Red, c.Green, c.Blue));
            }
        }
        out.Frames.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    out.Ok = true;
    return out;
}

inline ReadAnimation ReadWebP(const std::string& bytes) {
    ReadAnimation out;
    // Only points into bytes, which therefore has to outlive the decoder.
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) {
        out.Error = "not an animated WebP";
        return out;
    }
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    out.Width = static_cast<int>(info.canvas_width);
    out.Height = static_cast<int>(info.canvas_height);
    int before = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) break;
        // The timestamp is the time at which the frame ends, so 40 and then 100 give delays of 40
        // and 60 ms.
        out.DelaysMs.push_back(timestamp - before);
        before = timestamp;
        Surface frame(out.Width, out.Height);
        for (int i = 0; i < out.Width * out.Height; ++i) {
            // The buffer belongs to the decoder and is reused, so the pixels are copied. Blue
            // comes first in BGRA, red is at offset 2.
            frame.Data()[i] = MakePixel(pixels[4 * i + 2], pixels[4 * i + 1], pixels[4 * i]);
        }
        out.Frames.push_back(std::move(frame));
    }
    WebPAnimDecoderDelete(decoder);
    // Fewer frames than the header announces means that decoding stopped early.
    out.Ok = out.Frames.size() == info.frame_count;
    return out;
}

}  // namespace zv::testing
