/*
 * Converts between a Surface and an RGB PNG through libpng's simplified png_image interface.
 * Writing packs the pixels into three-byte samples, encodes them in memory and hands the finished
 * bytes to WriteOutputFile. Reading goes from an open descriptor to a stdio stream, then through
 * the header, the size check and the decoding, and last into the rows of a new Surface. The steps
 * share one png_image, which is zeroed first and freed on each way out once libpng has worked on
 * it.
 */
#include "platform/png.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/output_file.h"
#include "platform/printable.h"

namespace zv {
namespace {

// Printable also cuts the path after kPrintableLimit bytes, so a very long name still gives a
// short message.
std::string Reason(const std::string& path, const std::string& why) {
    return Printable(path) + ": " + why;
}

}  // namespace

Result<void> WritePng(const Surface& surface, const std::string& path) {
    if (path.empty()) return Fail("no file name given for the picture");
    if (surface.Width() <= 0 || surface.Height() <= 0) {
        return Fail(Reason(path, "the picture is empty"));
    }
    // The cast makes the whole product std::size_t: 40000 x 40000 x 3 is 4800000000, too much for
    // a 32-bit int.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(surface.Width()) * surface.Height() *
                                   3);
    unsigned char* out = rgb.data();
    for (int y = 0; y < surface.Height(); ++y) {
        const Pixel* row = surface.Row(y);
        // The pixel 0x00112233 becomes the bytes 11 22 33, the red, green, blue order of
        // PNG_FORMAT_RGB.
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
    // Encoded once, into room for the largest PNG the picture can make.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<unsigned char> encoded(size);
    // size goes in as the room in encoded and comes back as the bytes used, so the write below
    // takes size, not encoded.size(). The row stride 0 means rows packed without padding, as rgb
    // holds them.
    const bool ok =
        png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
    const std::string message = ok ? "" : image.message;
    png_image_free(&image);
    if (!ok) return Fail(Reason(path, "cannot encode the picture: " + message));
    return WriteOutputFile(path,
                           std::string_view(reinterpret_cast<const char*>(encoded.data()), size));
}

Result<Surface> ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Opened without waiting, so that a FIFO in the file's place cannot hold the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(Reason(path, std::strerror(errno)), errno);
    struct stat info {};
    // The open descriptor is checked, not the path, so the file examined is the one read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(Reason(path, "not a regular file"), EINVAL);
    }
    // From here the stream owns fd: fclose closes both, while a failed fdopen leaves fd to be
    // closed by hand.
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return Fail(Reason(path, std::strerror(errno)), errno);
    }
    if (!png_image_begin_read_from_stdio(&image, file)) {
        const std::string message = image.message;
        png_image_free(&image);
        std::fclose(file);
        return Fail(Reason(path, "not a readable PNG: " + message));
    }
    // Checked after the header and before the pixel buffer is allocated, which limits it to 16384
    // x 16384 x 3 = 805306368 bytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide ||
        image.height > kMaxPngSide) {
        const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        std::fclose(file);
        return Fail(Reason(
            path, "picture size " + size + " is outside 1 to " + std::to_string(kMaxPngSide)));
    }
    // Replaces the format found in the header and so asks libpng to convert. It must come before
    // PNG_IMAGE_SIZE, which computes from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    // With no background given, libpng composes transparent pixels over what the buffer holds; the
    // vector's zeros make that black.
    const bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    const std::string message = ok ? "" : image.message;
    png_image_free(&image);
    std::fclose(file);
    if (!ok) return Fail(Reason(path, "damaged PNG: " + message));
    Surface result(static_cast<int>(image.width), static_cast<int>(image.height));
    const unsigned char* in = rgb.data();
    for (int y = 0; y < result.Height(); ++y) {
        Pixel* row = result.Row(y);
        for (int x = 0; x < result.Width(); ++x, in += 3) row[x] = MakePixel(in[0], in[1], in[2]);
    }
    return result;
}

}  // namespace zv
