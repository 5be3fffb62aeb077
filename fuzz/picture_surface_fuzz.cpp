// Picture files decoded straight into drawing surfaces (the texture path): PNG and JPEG must
// give a whole surface or nothing, never a crash, a leak or an oversized allocation, and the
// header read alone must agree with what the decoding found.
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"
#include "engine/render/ImageCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::codec::Surface surface;
    bool ok = eng::codec::decodeToSurface(data, size, surface);
    if (!ok) {
        if (surface.pixels != nullptr) __builtin_trap();
        return 0;
    }
    if (surface.pixels == nullptr || surface.width <= 0 || surface.height <= 0 ||
        surface.width > eng::Image::kMaxSide || surface.height > eng::Image::kMaxSide || surface.stride != surface.width * 4)
        __builtin_trap();
    volatile uint8_t sink = surface.pixels.get()[static_cast<size_t>(surface.stride) * (surface.height - 1) + surface.stride - 1];
    (void)sink;
    int w = 0, h = 0;
    bool opaque = false;
    if (!eng::codec::readSize(data, size, w, h, &opaque) || w != surface.width || h != surface.height) __builtin_trap();
    if (opaque && !surface.opaque) __builtin_trap();  // the header promised no see-through pixel
    return 0;
}
