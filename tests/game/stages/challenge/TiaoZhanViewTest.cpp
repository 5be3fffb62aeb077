// TiaoZhanView (challenge stage): the phases from the proposal comic through the level select
// and the ending comic back to the stage map, Next hidden at every press.

#include <gtest/gtest.h>

#include "engine/nodes/Sprite.h"
#include "game/frame/EffectLayer.h"
#include "game/stages/challenge/TiaoZhanManHuaView.h"
#include "game/stages/challenge/TiaoZhanQiuHunManHuaView.h"
#include "tests/game/stages/challenge/ChallengePlay.h"

namespace {

using challengetest::childOf;

class TiaoZhanViewTest : public challengetest::ChallengePlay {
protected:
    // The black transition cover on the effect layer.
    bool covered() {
        for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
            if (challengetest::endsWith(challengetest::pictureOf(child), "hei.png")) return true;
        return false;
    }
    void pressNext() {
        h.tap(h.nodeCentre(game::ButtonLayer::getInstance()->getNextItem()));
        h.step();
    }
};

TEST_F(TiaoZhanViewTest, RunsFromTheProposalThroughTheLevelSelectAndTheEndingToTheMap) {
    enterStage();
    EXPECT_EQ(stage->phase, 1);
    ASSERT_EQ(stage->getChildrenCount(), 1u);
    EXPECT_NE(childOf<game::TiaoZhanQiuHunManHuaView>(stage), nullptr);
    EXPECT_FALSE(nextShown()) << "the scene build showed it; the stage hides it";

    // The comic's second bubble: a network interstitial is asked for and the select comes
    // under the cover 1 s later, in place of the comic.
    const int asked = h.javaCallCount("addAdmobInterstitial");
    tapUntil([this] { return stage->phase == 2; }, 20);
    ASSERT_EQ(stage->phase, 2);
    EXPECT_EQ(h.javaCallCount("addAdmobInterstitial"), asked + 1);
    EXPECT_TRUE(covered());
    h.advance(0.8);
    EXPECT_NE(childOf<game::TiaoZhanQiuHunManHuaView>(stage), nullptr);
    h.advance(0.3);
    ASSERT_EQ(stage->getChildrenCount(), 1u);
    auto* select = childOf<game::TiaoZhanGuanKaView>(stage);
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(nextShown());

    // Three finished levels show Next; its press hides it and brings the ending comic.
    for (const char* level : {"hunsha", "xiufu", "qiangdao"}) {
        select->addWanCheng(level);
        h.advance(2.1);
    }
    ASSERT_TRUE(nextShown());
    pressNext();
    EXPECT_FALSE(nextShown());
    EXPECT_EQ(stage->phase, 3);
    h.advance(1.1);
    ASSERT_EQ(stage->getChildrenCount(), 1u);
    EXPECT_NE(childOf<game::TiaoZhanManHuaView>(stage), nullptr);

    // The comic's bubble shows Next, whose press goes back to the map.
    tapUntil([this] { return nextShown(); }, 10);
    ASSERT_TRUE(nextShown());
    pressNext();
    EXPECT_FALSE(nextShown());
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
}

TEST_F(TiaoZhanViewTest, ANewVisitStartsAgainWithTheComicAndNoHearts) {
    enterStage();
    toSelect();
    select->addWanCheng("hunsha");
    h.advance(2.1);
    ASSERT_TRUE(selectNode("guanka/hunsha/xin")->isVisible());

    enterStage();
    EXPECT_EQ(stage->phase, 1);
    toSelect();
    for (eng::Node* entry : selectNode("guanka")->getChildren())
        EXPECT_FALSE(entry->getChildByName("xin")->isVisible()) << entry->getName();
}

}  // namespace
