#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// A CPU picture: 8-bit RGBA, straight (not premultiplied) alpha, rows stored from the top.
// Pixel (x, y) counted from the top-left starts at byte (y * width + x) * 4; in a sprite's node
// space (y up) pixel (x, y) starts at ((height - 1 - y) * width + x) * 4. Decoding and saving
// touch no shared state, so they may run on any thread.
class Image {
public:
    // Pictures larger than this on a side, or than kMaxBytes decoded, are refused.
    static constexpr int kMaxSide = 8192;
    static constexpr size_t kMaxBytes = 64u * 1024u * 1024u;

    Image() = default;
    Image(int width, int height);  // transparent black

    // PNG or JPEG, told apart by content. False (and an empty image) for missing, truncated,
    // corrupt or oversized input; never a crash. Decoding keeps the engine's bounds on what
    // any bytes may cost (ImageCodecs.h), so untrusted bytes are safe to give.
    bool initWithFile(const std::string& path);
    bool initWithBytes(const uint8_t* data, size_t size);
    // The same, asking `allow` with the decoded size in bytes (width x height x 4) before the
    // pixels are allocated; false from it refuses the picture.
    bool initWithBytes(const uint8_t* data, size_t size, const std::function<bool(size_t bytes)>& allow);
    bool initWithRGBA(int width, int height, const uint8_t* rgba);

    bool isEmpty() const { return _width == 0 || _height == 0; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _pixels.data(); }
    uint8_t* getMutableData() { return _pixels.data(); }
    size_t getDataSize() const { return _pixels.size(); }
    // Straight-alpha RGBA of the pixel counted from the top-left, red in the high byte
    // (0xRRGGBBAA); 0 outside the picture.
    uint32_t pixelAt(int x, int y) const;

    // Written atomically (a temporary file, then a rename); false for an empty image or a
    // file that cannot be written.
    bool saveToPNG(const std::string& path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace eng
