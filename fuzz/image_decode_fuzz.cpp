// Picture decoding from untrusted bytes (downloaded adverts): PNG and JPEG must give a picture
// or an empty image, never a crash, a leak or an oversized allocation.
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image image;
    bool ok = image.initWithBytes(data, size);
    if (ok) {
        // A decoded picture is whole: every byte of it is there and within the limits.
        if (image.isEmpty() || image.getWidth() > eng::Image::kMaxSide || image.getHeight() > eng::Image::kMaxSide ||
            image.getDataSize() != static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight()) * 4u)
            __builtin_trap();
        volatile uint32_t sink = image.pixelAt(image.getWidth() - 1, image.getHeight() - 1);
        (void)sink;
    } else if (!image.isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
