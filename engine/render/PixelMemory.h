#pragma once

// Internal to the engine: memory for pixel rows. A large block is mapped straight from the
// system and handed back soon after it is freed, rather than left in the allocator's heap, so
// that the process's memory follows the pictures it holds (frames, layers and pictures are
// megabytes each, and come and go with every scene). The last large block freed is kept
// mapped for a short while (frames, see tick) for a new block of the same size, its pages
// given back meanwhile: pages never written cost no memory, so rows of a layer or render
// target that nothing is drawn into cost nothing. Safe from any thread.

#include <cairo.h>
#include <pixman.h>

#include <cstddef>
#include <cstdint>

namespace eng::pixels {

// `bytes` of pixel memory, zero-filled when asked; null when there is none.
uint8_t* allocate(size_t bytes, bool zeroed);
// Frees what allocate gave (null is fine). Its signature suits cairo's user-data destroy.
void release(void* pixels);
// A frame has gone by: large blocks kept too long go back to the system.
void tick();

// Hands the whole pages within `bytes` from `from` back to the system: they cost no memory
// until touched again and then read as zero. For pixel rows whose contents no longer matter.
void discard(void* from, size_t bytes);
// Gives every page within `bytes` from `from` its memory now, as a first write would, without
// changing what it holds: the first touch of each page costs a fault, which a thread that
// draws would otherwise pay. Safe while another thread writes the pixels; false when the
// system cannot do it.
bool populate(void* from, size_t bytes);

// A new ARGB32 image surface on such memory, transparent; null on failure.
cairo_surface_t* newSurface(int width, int height);
// A new pixman image on such memory, its pixels left as they are; null on failure.
pixman_image_t* newImage(pixman_format_code_t format, int width, int height);

}  // namespace eng::pixels
