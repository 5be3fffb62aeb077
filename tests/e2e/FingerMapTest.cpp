// The desktop host's finger ids.

#include <gtest/gtest.h>

#include "host/desktop/FingerMap.h"

TEST(FingerMap, FingersTakeTheLowestFreeIdAboveTheMouse) {
    host::FingerMap fingers;
    EXPECT_EQ(fingers.press(1, 100), 1);
    EXPECT_EQ(fingers.press(1, 200), 2);
    EXPECT_EQ(fingers.press(2, 100), 3);  // same finger number on another screen
    EXPECT_EQ(fingers.press(1, 200), 2);  // already down: same id
    EXPECT_EQ(fingers.find(1, 200), 2);
    EXPECT_EQ(fingers.release(1, 100), 1);
    EXPECT_EQ(fingers.find(1, 100), -1);
    EXPECT_EQ(fingers.release(1, 100), -1);
    EXPECT_EQ(fingers.press(1, 300), 1);  // the freed id comes back
    EXPECT_EQ(fingers.size(), 3u);
}
