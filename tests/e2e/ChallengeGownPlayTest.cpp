// TiaoZhanHunShaView (bridal-gown level) played as the headless host plays it: from the stage
// map's third entry through the proposal comic and the level select into the bridal-gown level,
// which is played to its end by taps and drags on its nodes, until its heart shows on the level
// select. The built lunavelle-headless then replays the walkthrough and its tree dump shows the
// heart as well.

#include <gtest/gtest.h>

#include "game/frame/DataManager.h"
#include "tests/e2e/ChallengePlay.h"

namespace {

using ChallengeGownPlay = e2e::ChallengePlayTest;

TEST_F(ChallengeGownPlay, FromTheMapThroughTheProposalAndTheSelectToTheFinishedGown) {
    ASSERT_NO_FATAL_FAILURE(challenge.enterFromMap());
    ASSERT_NO_FATAL_FAILURE(challenge.playGownLevel());
    EXPECT_TRUE(challenge.heartShown("hunsha"));
    EXPECT_FALSE(challenge.heartShown("xiufu"));
    EXPECT_NE(game::DataManager::getInstance()->getSaveHunSha(), nullptr) << "the gown's snapshot";
    EXPECT_EQ(game::DataManager::getInstance()->getZhuangBanShouTao(), 1) << "the gloves picked";

    ASSERT_NO_FATAL_FAILURE(replay());
    expectHeartInReplay("hunsha");
}

}  // namespace
