#pragma once

// Internal to the engine: PNG and JPEG coding for Image. Not for game code.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::codec {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows from the top
};

// Bounds every decode keeps, whatever the bytes. A picture from the network can make the
// decoders neither keep much memory of their own nor work long:
// - PNG: ancillary chunks (text, colour profiles, unknown chunks) are skipped unread, except
//   the transparency chunk; no chunk over kMaxPngChunkBytes is taken; the compressed pixel
//   data may not exceed what the picture's rows can need (kMaxPngDataFor); inflating stops
//   at the picture's last row, so surplus data is never inflated.
// - JPEG: at most kMaxJpegScans scans are read and at most kMaxJpegMemory bytes of working
//   memory taken (a progressive picture keeps all its coefficients); reading stops at the
//   last row; pictures of more than four components are refused.
// - both: the size is checked (sizeAllowed, then Limits::allow) from the header, before the
//   pixels are allocated.
constexpr size_t kMaxPngChunkBytes = 1024u * 1024u;
constexpr int kMaxJpegScans = 100;
constexpr long kMaxJpegMemory = 136L * 1024L * 1024L;
// The most compressed pixel data (all IDAT chunks together) a PNG of these rows may carry:
// the raw rows with their filter bytes, plus generous room for the compressor's framing.
size_t kMaxPngDataFor(size_t rawBytes);

// What a caller asks of one decode.
struct Limits {
    // Called with the decoded size in bytes (width x height x 4) once the header has been
    // read and before the pixels are allocated; false refuses the picture.
    std::function<bool(size_t bytes)> allow;
};

// What a decode took, for tests and the fuzz targets.
struct DecodeStats {
    size_t inputRead = 0;    // bytes of the file the PNG decoder read
    size_t decoderPeak = 0;  // most bytes the PNG decoder held at once, pixels not counted
    int scans = 0;           // JPEG scans begun
};

// Within Image::kMaxSide on each side and Image::kMaxBytes decoded.
bool sizeAllowed(long long width, long long height);

bool looksLikePng(const uint8_t* data, size_t size);
bool looksLikeJpeg(const uint8_t* data, size_t size);

// False for truncated, corrupt, oversized or refused input; `out` is then left empty.
bool decodePng(const uint8_t* data, size_t size, Decoded& out, const Limits& limits = {},
               DecodeStats* stats = nullptr);
bool decodeJpeg(const uint8_t* data, size_t size, Decoded& out, const Limits& limits = {},
                DecodeStats* stats = nullptr);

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
bool decodeToSurface(const uint8_t* data, size_t size, Surface& out, const Limits& limits = {},
                     DecodeStats* stats = nullptr);

// Rows of premultiplied ARGB32 pixels written as a PNG of straight colours: RGBA, or RGB
// when every pixel is opaque or `keepAlpha` is false (alpha dropped). Like encodePng, one
// cheap fixed row filter and fast compression: what is written here is screenshots and
// drawings, not assets.
bool encodeSurfacePng(int width, int height, const uint8_t* argb, int stride, bool keepAlpha, std::string& out);

}  // namespace eng::codec
