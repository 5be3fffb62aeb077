#include "engine/render/PixelMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace eng::pixels {

namespace {

// Kept just before the pixels.
struct Header {
    size_t total;  // bytes from the header on
    bool mapped;
};
constexpr size_t kHeader = 64;  // keeps the pixels 64-byte aligned in mapped blocks
constexpr size_t kMapFrom = 256 * 1024;

const cairo_user_data_key_t kPixelsKey{};

// Large blocks freed lately, kept a little while for the next block of the same size (a scene
// change frees window-sized copies shortly before it needs new ones), which spares mapping and
// unmapping them. A kept block's pages, all but its first, go back to the system at once, so
// that it costs no memory while it waits and reads as zero when it is taken again. A block not
// taken again within kKeepTicks frames is unmapped.
struct Spare {
    void* block;
    size_t total;
    uint64_t tick;
};
constexpr size_t kMaxSpares = 1;
constexpr uint64_t kKeepTicks = 90;
struct Spares {
    std::mutex mutex;
    std::vector<Spare> blocks;
    uint64_t ticks = 0;
};
// Never destroyed: worker threads may still free pictures while the process exits.
Spares& theSpares() {
    static Spares* s = new Spares();
    return *s;
}

void* takeSpare(size_t total) {
    Spares& all = theSpares();
    std::vector<Spare>& spares = all.blocks;
    std::lock_guard<std::mutex> lock(all.mutex);
    for (size_t i = spares.size(); i-- > 0;) {
        if (spares[i].total == total) {
            void* block = spares[i].block;
            spares.erase(spares.begin() + static_cast<long>(i));
            return block;
        }
    }
    return nullptr;
}

size_t pageSize() {
    static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// A kept block's bytes that went back with its pages read as zero; what was kept (the first
// page, and the part of a page at the end) is zeroed here, from `kHeader` on.
void zeroKept(uint8_t* block, size_t total) {
    const size_t page = pageSize();
    const size_t kept0 = std::min(total, page), kept1 = std::max(kept0, total / page * page);
    std::memset(block + kHeader, 0, kept0 - kHeader);
    std::memset(block + kept1, 0, total - kept1);
}

void keepSpare(void* block, size_t total) {
    if (total > pageSize()) discard(static_cast<uint8_t*>(block) + pageSize(), total - pageSize());
    void* unmap = nullptr;
    size_t unmapTotal = 0;
    {
        Spares& all = theSpares();
        std::lock_guard<std::mutex> lock(all.mutex);
        std::vector<Spare>& spares = all.blocks;
        if (spares.size() >= kMaxSpares) {
            unmap = spares.front().block;
            unmapTotal = spares.front().total;
            spares.erase(spares.begin());
        }
        spares.push_back({block, total, all.ticks});
    }
    if (unmap) munmap(unmap, unmapTotal);
}

void releaseForPixman(pixman_image_t*, void* pixels) { release(pixels); }


}  // namespace

uint8_t* allocate(size_t bytes, bool zeroed) {
    size_t total = bytes + kHeader;
    if (total < bytes) return nullptr;
    void* block = nullptr;
    bool mapped = total >= kMapFrom;
    if (mapped) {
        block = takeSpare(total);
        if (block != nullptr) {
            if (zeroed) zeroKept(static_cast<uint8_t*>(block), total);
        } else {
            // Fresh mappings read as zero already.
            block = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED) return nullptr;
        }
    } else {
        block = zeroed ? std::calloc(1, total) : std::malloc(total);
        if (block == nullptr) return nullptr;
    }
    auto* header = static_cast<Header*>(block);
    header->total = total;
    header->mapped = mapped;
    return static_cast<uint8_t*>(block) + kHeader;
}

void release(void* pixels) {
    if (pixels == nullptr) return;
    auto* block = static_cast<uint8_t*>(pixels) - kHeader;
    const Header* header = reinterpret_cast<const Header*>(block);
    if (header->mapped)
        keepSpare(block, header->total);
    else
        std::free(block);
}

void tick() {
    std::vector<Spare> old;
    {
        Spares& all = theSpares();
        std::lock_guard<std::mutex> lock(all.mutex);
        std::vector<Spare>& spares = all.blocks;
        ++all.ticks;
        for (auto it = spares.begin(); it != spares.end();) {
            if (all.ticks - it->tick > kKeepTicks) {
                old.push_back(*it);
                it = spares.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Spare& s : old) munmap(s.block, s.total);
}

void discard(void* from, size_t bytes) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t start = reinterpret_cast<uintptr_t>(from), end = start + bytes;
    start = (start + page - 1) / page * page;
    end = end / page * page;
    if (start < end) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

bool populate(void* from, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t start = reinterpret_cast<uintptr_t>(from) / page * page, end = reinterpret_cast<uintptr_t>(from) + bytes;
    return start < end && madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0;
#else
    (void)from;
    (void)bytes;
    return false;
#endif
}

cairo_surface_t* newSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0) return nullptr;
    uint8_t* data = allocate(static_cast<size_t>(stride) * static_cast<size_t>(height), true);
    if (data == nullptr) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kPixelsKey, data, release) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        release(data);
        return nullptr;
    }
    return s;
}

pixman_image_t* newImage(pixman_format_code_t format, int width, int height) {
    if (width <= 0 || height <= 0 || PIXMAN_FORMAT_BPP(format) != 32) return nullptr;
    size_t stride = static_cast<size_t>(width) * 4u;
    uint8_t* data = allocate(stride * static_cast<size_t>(height), false);
    if (data == nullptr) return nullptr;
    pixman_image_t* image =
        pixman_image_create_bits(format, width, height, reinterpret_cast<uint32_t*>(data), static_cast<int>(stride));
    if (image == nullptr) {
        release(data);
        return nullptr;
    }
    pixman_image_set_destroy_function(image, releaseForPixman, data);
    return image;
}

}  // namespace eng::pixels
