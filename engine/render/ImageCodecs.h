#pragma once

// Internal to the engine: PNG and JPEG coding for Image. Not for game code.

#include <cstddef>
#include <cstdint>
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

bool encodePng(int width, int height, const uint8_t* rgba, std::string& out);

}  // namespace eng::codec
