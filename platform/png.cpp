#include "platform/png.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zv {
namespace {

std::string Reason(const std::string& path, const std::string& why) {
    return path + ": " + why;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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
    std::string temp = FolderOf(path) + "/.zodivex-png-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Reason(path, std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private; give it the permissions a new file would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        error = Reason(path, std::strerror(errno));
        ::close(fd);
        ::unlink(temp.c_str());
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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.Width());
    image.height = static_cast<png_uint_32>(surface.Height());
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    const std::string pngMessage = written ? "" : image.message;
    png_image_free(&image);
    const bool flushed = written && std::fflush(file) == 0 && ::fsync(fd) == 0;
    const int flushErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        error = Reason(path, !written ? "cannot encode the picture: " + pngMessage
                                      : std::strerror(flushed ? errno : flushErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason(path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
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
