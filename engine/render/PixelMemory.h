#pragma once

// Internal to the engine: memory for pixel rows. A large block is mapped straight from the
// system and handed back soon after it is freed, rather than left in the allocator's heap, so
// that the process's memory follows the pictures it holds (frames, layers and pictures are
// megabytes each, and come and go with every scene). The last large block freed is kept
// for a short while (frames, see tick) for a new block of the same size, which saves touching
// fresh pages. Safe from any thread.

#include <cairo.h>
#include <pixman.h>

#include <cstddef>
#include <cstdint>

namespace eng::pixels {

// `bytes` of pixel memory, zero-filled when asked; null when there is none. With `sparse` (for
// pixels mostly left transparent, such as a blank render target) a recycled block is zeroed by
// handing its pages back to the system rather than by writing them, so that rows never drawn
// into cost no memory.
uint8_t* allocate(size_t bytes, bool zeroed, bool sparse = false);
// Frees what allocate gave (null is fine). Its signature suits cairo's user-data destroy.
void release(void* pixels);
// A frame has gone by: large blocks kept too long go back to the system.
void tick();

// Hands the whole pages within `bytes` from `from` back to the system: they cost no memory
// until touched again and then read as zero. For pixel rows whose contents no longer matter.
void discard(void* from, size_t bytes);

// A new ARGB32 image surface on such memory, transparent (`sparse` as for allocate); null on
// failure.
cairo_surface_t* newSurface(int width, int height, bool sparse = false);
// A new pixman image on such memory, its pixels left as they are; null on failure.
pixman_image_t* newImage(pixman_format_code_t format, int width, int height);

}  // namespace eng::pixels
