// TiaoZhanXiuFuView (garden-repair level) played as the headless host plays it: from the stage
// map's third entry through the proposal comic and the level select into the garden, which is
// cleaned, mended (both puzzles), sown, watered and decorated by taps and drags on its nodes,
// until its heart shows on the level select. The built lunavelle-headless then replays the
// walkthrough and its tree dump shows the heart as well.

#include <gtest/gtest.h>

#include "tests/e2e/ChallengePlay.h"

namespace {

class ChallengeGardenPlay : public e2e::ChallengePlayTest {
protected:
    ChallengeGardenPlay() : ChallengePlayTest({768, 1024}, 5) {}
};

TEST_F(ChallengeGardenPlay, FromTheMapThroughTheSelectToTheRepairedGardensHeart) {
    ASSERT_NO_FATAL_FAILURE(challenge.enterFromMap());
    ASSERT_NO_FATAL_FAILURE(challenge.playGardenLevel());
    EXPECT_TRUE(challenge.heartShown("xiufu"));
    EXPECT_FALSE(challenge.heartShown("hunsha"));

    ASSERT_NO_FATAL_FAILURE(replay());
    expectHeartInReplay("xiufu");
}

}  // namespace
