// Pixel memory: recycled blocks handed out zeroed read as zero everywhere, whether they are
// zeroed by writing or (sparse) by giving their pages back, for sizes that do not fall on
// page boundaries.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/PixelMemory.h"

TEST(PixelMemory, RecycledBlocksComeBackZeroed) {
    for (bool sparse : {false, true}) {
        for (size_t bytes : {size_t{1} << 20, (size_t{1} << 20) + 4 * 333}) {
            SCOPED_TRACE(std::to_string(bytes) + (sparse ? " sparse" : ""));
            uint8_t* first = eng::pixels::allocate(bytes, false);
            ASSERT_NE(first, nullptr);
            std::memset(first, 0xab, bytes);
            eng::pixels::release(first);  // kept as the spare for the next block of its size
            uint8_t* again = eng::pixels::allocate(bytes, true, sparse);
            ASSERT_NE(again, nullptr);
            size_t nonZero = 0;
            for (size_t i = 0; i < bytes; ++i) nonZero += again[i] != 0;
            EXPECT_EQ(nonZero, 0u);
            eng::pixels::release(again);
        }
    }
}
