#pragma once

// Internal to the engine: PNG and JPEG coding for Image. Not for game code.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::codec {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows from the top
};

// Within Image::kMaxSide on each side and Image::kMaxBytes decoded.
bool sizeAllowed(long long width, long long height);

bool looksLikePng(const uint8_t* data, size_t size);
bool looksLikeJpeg(const uint8_t* data, size_t size);

// False for truncated, corrupt or oversized input; `out` is then left empty.
bool decodePng(const uint8_t* data, size_t size, Decoded& out);
bool decodeJpeg(const uint8_t* data, size_t size, Decoded& out);

// Straight RGBA rows as a PNG; RGB when every pixel is opaque (it reads back the same).
bool encodePng(int width, int height, const uint8_t* rgba, std::string& out);

// --- pictures for drawing ---

// Frees pixel memory (PixelMemory.h).
struct PixelsDeleter {
    void operator()(uint8_t* p) const;
};

// Premultiplied ARGB32 pixels (cairo's image format: one native-endian word a pixel, alpha in
// the high byte), rows from the top, `stride` bytes apart, in pixel memory of their own.
struct Surface {
    int width = 0;
    int height = 0;
    int stride = 0;
    bool opaque = false;  // every pixel fully opaque
    std::unique_ptr<uint8_t, PixelsDeleter> pixels;
};

// The picture's size from its header alone; false when the bytes are not a PNG or JPEG or
// the size is refused. `opaque` tells whether the header promises no see-through pixel (a
// JPEG; a PNG without alpha channel or transparency chunk).
bool readSize(const uint8_t* data, size_t size, int& width, int& height, bool* opaque = nullptr);
// Decodes a PNG or JPEG straight into premultiplied ARGB32: one buffer, written row by row as
// the decoder delivers it. The pixels equal those of decoding to RGBA and premultiplying.
// False (and `out` empty) for truncated, corrupt or oversized input.
bool decodeToSurface(const uint8_t* data, size_t size, Surface& out);

// Rows of premultiplied ARGB32 pixels written as a PNG of straight colours: RGBA, or RGB
// when every pixel is opaque or `keepAlpha` is false (alpha dropped). Like encodePng, one
// cheap fixed row filter and fast compression: what is written here is screenshots and
// drawings, not assets.
bool encodeSurfacePng(int width, int height, const uint8_t* argb, int stride, bool keepAlpha, std::string& out);

}  // namespace eng::codec
