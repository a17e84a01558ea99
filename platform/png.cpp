#include "platform/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/output_file.h"
#include "platform/printable.h"

namespace zv {
namespace {

std::string Reason(const std::string& path, const std::string& why) {
    return Printable(path) + ": " + why;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no file name given for the picture";
        return false;
    }
    if (surface.Width() <= 0 || surface.Height() <= 0) {
        error = Reason(path, "the picture is empty");
        return false;
    }
    std::vector<unsigned char> rgb(static_cast<std::size_t>(surface.Width()) * surface.Height() *
                                   3);
    unsigned char* out = rgb.data();
    for (int y = 0; y < surface.Height(); ++y) {
        const Pixel* row = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) {
            *out++ = static_cast<unsigned char>(row[x] >> 16);
            *out++ = static_cast<unsigned char>(row[x] >> 8);
            *out++ = static_cast<unsigned char>(row[x]);
        }
    }
    // The whole picture is encoded before the file is touched.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.Width());
    image.height = static_cast<png_uint_32>(surface.Height());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    std::vector<unsigned char> encoded;
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0;
    if (ok) {
        encoded.resize(size);
        ok = png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr) !=
             0;
    }
    const std::string message = ok ? "" : image.message;
    png_image_free(&image);
    if (!ok) {
        error = Reason(path, "cannot encode the picture: " + message);
        return false;
    }
    return WriteOutputFile(
        path, std::string_view(reinterpret_cast<const char*>(encoded.data()), size), error);
}

bool ReadPng(const std::string& path, Surface& surface, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = Reason(path, std::strerror(errno));
        return false;
    }
    if (!png_image_begin_read_from_stdio(&image, file)) {
        error = Reason(path, std::string("not a readable PNG: ") + image.message);
        png_image_free(&image);
        std::fclose(file);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide ||
        image.height > kMaxPngSide) {
        error = Reason(path, "picture size " + std::to_string(image.width) + " x " +
                                 std::to_string(image.height) + " is outside 1 to " +
                                 std::to_string(kMaxPngSide));
        png_image_free(&image);
        std::fclose(file);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    const std::string message = ok ? "" : image.message;
    png_image_free(&image);
    std::fclose(file);
    if (!ok) {
        error = Reason(path, "damaged PNG: " + message);
        return false;
    }
    Surface result(static_cast<int>(image.width), static_cast<int>(image.height));
    const unsigned char* in = rgb.data();
    for (int y = 0; y < result.Height(); ++y) {
        Pixel* row = result.Row(y);
        for (int x = 0; x < result.Width(); ++x, in += 3) row[x] = MakePixel(in[0], in[1], in[2]);
    }
    result.Font = surface.Font;
    surface = std::move(result);
    return true;
}

}  // namespace zv
