/*
 * Fills an RGBA pixel buffer from a file, from encoded bytes or from raw pixels, and writes it
 * back out as PNG. The file loader hands its bytes to the decoding overload, which picks a codec
 * by signature. Each init call empties the image first and sets size and pixels only on success.
 */
#include "engine/render/Image.h"

#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/render/ImageCodecs.h"

namespace eng {

Image::Image(int width, int height) {
    // A refused size leaves the image empty: 4096 x 4096 x 4 is exactly 64 MiB and passes, 8192 x
    // 8192 does not.
    if (width <= 0 || height <= 0 || !codec::sizeAllowed(width, height)) return;
    _width = width;
    _height = height;
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
}

bool Image::initWithFile(const std::string& path) {
    std::optional<std::string> bytes = FileUtils::readFile(path);
    if (!bytes) {
        *this = Image();
        return false;
    }
    return initWithBytes(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

bool Image::initWithBytes(const uint8_t* data, size_t size) { return initWithBytes(data, size, nullptr); }

bool Image::initWithBytes(const uint8_t* data, size_t size, const std::function<bool(size_t bytes)>& allow) {
    *this = Image();
    if (data == nullptr || size == 0) return false;
    codec::Decoded decoded;
    codec::Limits limits;
    limits.allow = allow;
    bool ok = false;
    // Bytes matching neither signature leave `ok` false and are refused below.
    if (codec::looksLikePng(data, size))
        ok = codec::decodePng(data, size, decoded, limits);
    else if (codec::looksLikeJpeg(data, size))
        ok = codec::decodeJpeg(data, size, decoded, limits);
    if (!ok || decoded.width <= 0 || decoded.height <= 0) return false;
    _width = decoded.width;
    _height = decoded.height;
    _pixels = std::move(decoded.rgba);
    return true;
}

// `rgba` must hold width * height * 4 bytes and must not point into this image, whose pixels are
// dropped before the copy.
bool Image::initWithRGBA(int width, int height, const uint8_t* rgba) {
    *this = Image();
    if (rgba == nullptr || width <= 0 || height <= 0 || !codec::sizeAllowed(width, height)) return false;
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    _width = width;
    _height = height;
    _pixels.assign(rgba, rgba + bytes);
    return true;
}

uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4u];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool Image::saveToPNG(const std::string& path) const {
    if (isEmpty()) return false;
    std::string encoded;
    // Encoding finishes in memory first, so a failure here leaves any existing file untouched.
    if (!codec::encodePng(_width, _height, _pixels.data(), encoded)) return false;
    return FileUtils::writeFileAtomically(path, encoded);
}

}  // namespace eng
