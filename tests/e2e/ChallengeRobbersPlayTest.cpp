// TiaoZhanQiangDaoView (robbers level) played as the headless host plays it: from the stage
// map's third entry through the proposal comic and the level select into the robbers level,
// through the crossbow fight, the plasters and the ring decoration to the king and the level's
// end, until its heart shows on the level select. Which robber to aim at is read from the scene
// tree. The robbers come out at random, so the built lunavelle-headless replays the walkthrough
// with the same seed and clock, which brings the same robbers out in the same order, and its
// tree dump shows the heart as well.

#include <gtest/gtest.h>

#include "tests/e2e/ChallengePlay.h"

namespace {

using ChallengeRobbersPlay = e2e::ChallengePlayTest;

TEST_F(ChallengeRobbersPlay, FromTheMapThroughTheFightThePlastersAndTheRingToItsHeart) {
    ASSERT_NO_FATAL_FAILURE(challenge.enterFromMap());
    ASSERT_NO_FATAL_FAILURE(challenge.playRobbersLevel());
    EXPECT_TRUE(challenge.heartShown("qiangdao"));

    ASSERT_NO_FATAL_FAILURE(replay());
    expectHeartInReplay("qiangdao");
}

}  // namespace
