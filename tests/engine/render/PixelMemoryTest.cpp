// Pixel memory: recycled blocks, whose pages went back to the system while they were kept,
// read as zero everywhere when handed out zeroed, for sizes that do not fall on page
// boundaries.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/PixelMemory.h"

TEST(PixelMemory, RecycledBlocksComeBackZeroed) {
    for (size_t bytes : {size_t{1} << 20, (size_t{1} << 20) + 4 * 333}) {
        SCOPED_TRACE(std::to_string(bytes));
        uint8_t* first = eng::pixels::allocate(bytes, false);
        ASSERT_NE(first, nullptr);
        std::memset(first, 0xab, bytes);
        eng::pixels::release(first);  // kept as the spare for the next block of its size
        uint8_t* again = eng::pixels::allocate(bytes, true);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again, first) << "the spare is taken again";
        size_t nonZero = 0;
        for (size_t i = 0; i < bytes; ++i) nonZero += again[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        eng::pixels::release(again);
    }
}

// Giving a block's pages their memory ahead changes none of its bytes, written or not.
TEST(PixelMemory, PopulatingKeepsWhatTheBlockHolds) {
    const size_t bytes = (size_t{1} << 20) + 4 * 333;
    uint8_t* block = eng::pixels::allocate(bytes, true);
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < bytes / 2; ++i) block[i] = static_cast<uint8_t>(i * 7);
    eng::pixels::populate(block, bytes);
    size_t wrong = 0;
    for (size_t i = 0; i < bytes; ++i) wrong += block[i] != (i < bytes / 2 ? static_cast<uint8_t>(i * 7) : 0);
    EXPECT_EQ(wrong, 0u);
    eng::pixels::release(block);
}
