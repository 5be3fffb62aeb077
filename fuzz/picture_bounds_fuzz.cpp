// Picture decoding of untrusted bytes within the decoders' bounds and a caller's budget: on
// both paths (CPU images and drawing surfaces) a picture over the budget is refused, the PNG
// decoder never holds more than its bounded working memory, a JPEG is never read past the
// scan limit, and the bytes read stay within the input.
#include <cstddef>
#include <cstdint>

#include "engine/render/ImageCodecs.h"

namespace {

constexpr size_t kBudget = 1u << 20;
// libpng's own structures, one row's buffers and its inflate window: far below this.
constexpr size_t kMostDecoderMemory = 1u << 20;

void checkStats(const eng::codec::DecodeStats& stats, size_t size) {
    if (stats.decoderPeak > kMostDecoderMemory) __builtin_trap();
    if (stats.scans > eng::codec::kMaxJpegScans + 1) __builtin_trap();
    if (stats.inputRead > size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::codec::Limits limits;
    size_t asked = 0;
    limits.allow = [&asked](size_t bytes) {
        asked = bytes;
        return bytes <= kBudget;
    };

    eng::codec::Decoded image;
    eng::codec::DecodeStats stats;
    bool ok = eng::codec::looksLikePng(data, size)    ? eng::codec::decodePng(data, size, image, limits, &stats)
              : eng::codec::looksLikeJpeg(data, size) ? eng::codec::decodeJpeg(data, size, image, limits, &stats)
                                                      : false;
    checkStats(stats, size);
    if (ok && (asked == 0 || asked > kBudget || image.rgba.size() != asked)) __builtin_trap();
    if (!ok && !image.rgba.empty()) __builtin_trap();

    asked = 0;
    eng::codec::Surface surface;
    eng::codec::DecodeStats surfaceStats;
    bool drawn = eng::codec::decodeToSurface(data, size, surface, limits, &surfaceStats);
    checkStats(surfaceStats, size);
    if (drawn && (asked == 0 || asked > kBudget ||
                  static_cast<size_t>(surface.stride) * static_cast<size_t>(surface.height) != asked))
        __builtin_trap();
    if (drawn != ok) __builtin_trap();  // both paths take the same pictures
    return 0;
}
