// ZhiLiaoView (treatment stage): the stage played through the game: the comics, the strips
// sliding in, each tool dragged onto its target and the step that follows, both close-ups, and
// the edge cases of the drags.

#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/care/ZhiLiaoJinGongManHuaView.h"
#include "game/stages/care/ZhiLiaoManHuaView.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "game/toolkit/StepEndView.h"
#include "tests/game/stages/care/TreatmentFixture.h"

namespace {

using game::ZhiLiaoView;

using treatment_test::childOf;

class TreatmentStageTest : public treatment_test::TreatmentFixture {};

TEST_F(TreatmentStageTest, PlaysFromTheOpeningComicToTheStageEnd) {
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->step, 2);
    EXPECT_NE(childOf<game::ZhiLiaoManHuaView>(stage), nullptr);
    EXPECT_FALSE(stage->toolView->isVisible());
    EXPECT_FALSE(stage->tool2View->isVisible());
    EXPECT_FALSE(game::ButtonLayer::getInstance()->getNextItem()->isVisible());
    EXPECT_EQ(tool1("niezi")->getColor(), eng::Color3B::black());
    EXPECT_FALSE(tool1("tang")->isVisible());

    tapUntil(3, 30);
    ASSERT_EQ(stage->step, 3);
    EXPECT_TRUE(stage->toolView->isVisible());
    h.advance(0.6);
    EXPECT_EQ(stage->toolView->getPosition(), eng::Vec2(0, 0)) << "strip 1 has slid in";
    EXPECT_EQ(tool1("niezi")->getColor(), eng::Color3B::white());

    // Tweezers: each piece goes to the plate, which slides away at the release.
    grab(tool1("niezi"));
    EXPECT_TRUE(ui("panzi")->isVisible());
    for (eng::Node* piece : ui("zawu")->getChildren()) {
        workAt(stage->toolView, h.nodeCentre(piece), -0.5f, 0.5f);
        EXPECT_EQ(piece->getOpacity(), 0) << "held in the tweezers";
        EXPECT_EQ(stage->toolView->getDropingView()->getChildren().size(), 1u);
        workAt(stage->toolView, h.nodeCentre(ui("panzi")), -0.5f, 0.5f);
        EXPECT_FALSE(piece->isVisible()) << "on the plate";
        EXPECT_EQ(piece->getOpacity(), 255);
    }
    EXPECT_EQ(ui("panzi")->getChildren().size(), ui("zawu")->getChildren().size());
    release();
    EXPECT_EQ(stage->step, 4);
    EXPECT_EQ(stage->toolView->step, 4);
    h.advance(0.5);
    EXPECT_FALSE(ui("panzi")->isVisible());

    // Alcohol, at once at the first hit, while the finger is still down.
    h.advance(0.7);
    grab(tool1("jiujing"));
    workAt(stage->toolView, h.nodeCentre(ui("wangzi/yifu")), -0.3f, 0.3f);
    EXPECT_EQ(stage->step, 5);
    release();
    EXPECT_TRUE(stage->tool2View->isVisible());
    h.advance(0.2);
    EXPECT_EQ(stage->step, 6) << "0.5 s after step 5";
    h.advance(0.5);

    // Cotton: 26 rubs take a spot from 255 to 0.
    grab(tool2("mianqiu"));
    for (eng::Node* spot : ui("zangwu")->getChildren()) {
        for (int i = 0; i < 25; ++i) workAt(stage->tool2View, h.nodeCentre(spot) + eng::Vec2(i % 2, 0), -0.3f, 0.3f);
        EXPECT_EQ(spot->getOpacity(), 5);
        workAt(stage->tool2View, h.nodeCentre(spot), -0.3f, 0.3f);
        EXPECT_EQ(spot->getOpacity(), 0);
    }
    release();
    EXPECT_EQ(stage->step, 7);
    h.advance(1.1);

    // Medicine: 1, 11, ... 251, then 255.
    grab(tool2("yaoshui"));
    for (eng::Node* patch : ui("yaoshui")->getChildren()) {
        for (int i = 0; i < 25; ++i) workAt(stage->tool2View, h.nodeCentre(patch) + eng::Vec2(i % 2, 0), -0.7f, -0.1f);
        EXPECT_EQ(patch->getOpacity(), 251);
        workAt(stage->tool2View, h.nodeCentre(patch), -0.7f, -0.1f);
        EXPECT_EQ(patch->getOpacity(), 255);
    }
    release();
    EXPECT_EQ(stage->step, 8);
    h.advance(1.1);

    // Plasters: one hit each.
    grab(tool2("chuangketie"));
    for (eng::Node* plaster : ui("chuangketie")->getChildren()) {
        workAt(stage->tool2View, h.nodeCentre(plaster), -0.48f, 0.49f);
        EXPECT_EQ(plaster->getOpacity(), 255);
    }
    release();
    EXPECT_EQ(stage->step, 9);
    h.advance(3.0);
    EXPECT_EQ(stage->step, 10);
    EXPECT_FALSE(stage->tool2View->isVisible()) << "strip 2 has left";
    for (eng::Node* plaster : ui("chuangketie")->getChildren()) EXPECT_EQ(plaster->getOpacity(), 0);
    h.advance(1.1);

    // The lamp is lit during the drag, the step follows at the release.
    grab(tool1("jingyoudeng"));
    workAt(stage->toolView, h.nodeCentre(ui("jingyoudeng")), -0.3f, 0.3f);
    EXPECT_EQ(ui("jingyoudeng")->getOpacity(), 255);
    EXPECT_TRUE(ui("jingyoudeng")->getChildren().front()->isVisible());
    EXPECT_EQ(stage->step, 10);
    release();
    EXPECT_EQ(stage->step, 11);
    h.advance(2.0);
    ASSERT_EQ(stage->step, 12);
    EXPECT_TRUE(ui("hudie")->isVisible());
    h.advance(0.6);

    // Butterflies to the lamp; step 13 only at the release after the last one.
    for (eng::Node* butterfly : ui("hudie")->getChildren()) {
        h.down(h.nodeCentre(butterfly));
        h.advance(0.3);
        finger = h.nodeCentre(ui("jingyoudeng"));
        h.move(finger);
        h.step();
        EXPECT_EQ(butterfly->getOpacity(), 254);
        EXPECT_EQ(stage->step, 12);
        release();
    }
    EXPECT_EQ(stage->step, 13);
    h.advance(2.0);
    EXPECT_EQ(stage->step, 14);
    EXPECT_TRUE(ui("wangzi/face/zui_kaixin")->isVisible());
    EXPECT_FALSE(ui("wangzi/face/zui_tongku")->isVisible());
    h.advance(1.0);
    ASSERT_EQ(stage->step, 15);
    h.advance(1.1);

    // The needle opens the wound-care close-up, which hands back step 22.
    grab(tool1("yiyaozhen"));
    workAt(stage->toolView, h.nodeCentre(ui("daoshang")), 0.33f, 0.16f);
    EXPECT_EQ(stage->step, 16);
    release();
    auto* woundCare = childOf<game::ZhiLiaoDaoShangView>(stage);
    ASSERT_NE(woundCare, nullptr);
    playWoundCare(woundCare);
    ASSERT_EQ(stage->step, 22);
    EXPECT_EQ(childOf<game::ZhiLiaoDaoShangView>(stage), nullptr);
    EXPECT_FALSE(ui("daoshang")->isVisible());
    h.advance(1.1);

    // The bowl opens the soup close-up and stays grey; the close-up hands back step 33.
    use(stage->toolView, tool1("wan"), ui("wangzi/yifu"), -0.3f, 0.3f);
    auto* soupCare = childOf<game::ZhiLiaoJiTangView>(stage);
    ASSERT_NE(soupCare, nullptr);
    EXPECT_EQ(tool1("wan")->getColor(), eng::Color3B(100, 100, 100));
    EXPECT_EQ(stage->step, 22);
    playSoup(soupCare);
    ASSERT_EQ(stage->step, 33);
    EXPECT_EQ(childOf<game::ZhiLiaoJiTangView>(stage), nullptr);
    h.advance(0.2);
    EXPECT_EQ(tool1("wan")->getOpacity(), 0);
    EXPECT_TRUE(tool1("tang")->isVisible());

    // The soup is served; the bowl shrinks away and 3 s later comes step 34.
    use(stage->toolView, tool1("tang"), ui("wan/wan"), -0.3f, 0.3f);
    EXPECT_EQ(ui("wan")->getOpacity(), 255);
    h.advance(2.7);
    EXPECT_EQ(stage->step, 34);
    EXPECT_FALSE(ui("wan")->isVisible());
    h.advance(1.1);

    // The new clothes, then the curtain and the closing comic.
    use(stage->toolView, tool1("yifu"), ui("wangzi/yifu"), -0.3f, 0.3f);
    EXPECT_EQ(stage->step, 35);
    EXPECT_FALSE(ui("wangzi/yifu_jiu")->isVisible());
    EXPECT_EQ(ui("wangzi/yifu")->getOpacity(), 255);
    h.advance(3.1);
    ASSERT_NE(childOf<game::ZhiLiaoJinGongManHuaView>(stage), nullptr);
    tapUntil(36, 30);
    ASSERT_EQ(stage->step, 36);
    EXPECT_NE(childOf<game::StepEndView>(stage), nullptr);
    EXPECT_FALSE(game::ButtonLayer::getInstance()->getNextItem()->isVisible());
    h.advance(2.0);
    EXPECT_TRUE(game::ButtonLayer::getInstance()->getNextItem()->isVisible());
}

TEST_F(TreatmentStageTest, TweezersGiveBackAHeldPieceAndToolsOfOtherStepsOnlyClick) {
    tapUntil(3, 30);
    ASSERT_EQ(stage->step, 3);
    h.advance(0.6);

    // A tap on the alcohol at step 3 only clicks.
    const size_t soundsBefore = h.soundsPlayed().size();
    h.tap(h.nodeCentre(tool1("jiujing")));
    h.step();
    const std::vector<std::string> sounds = h.soundsPlayed();
    ASSERT_GT(sounds.size(), soundsBefore);
    EXPECT_NE(sounds.back().find("click_btn.mp3"), std::string::npos);
    EXPECT_EQ(stage->toolView->getDropingView(), nullptr);
    EXPECT_EQ(stage->step, 3);

    // A piece held at the release goes back onto the prince; the plate leaves.
    eng::Node* piece = ui("zawu")->getChildren().front();
    grab(tool1("niezi"));
    workAt(stage->toolView, h.nodeCentre(piece), -0.5f, 0.5f);
    EXPECT_EQ(piece->getOpacity(), 0);
    release();
    EXPECT_EQ(piece->getOpacity(), 255);
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(stage->step, 3);
    h.advance(0.5);
    EXPECT_FALSE(ui("panzi")->isVisible());
}

TEST_F(TreatmentStageTest, TheNextToolDragsDuringTheTickPause) {
    clearDebris();
    ASSERT_EQ(stage->step, 4);
    EXPECT_EQ(tool1("jiujing")->getColor(), eng::Color3B::black()) << "still before its enabling";
    grab(tool1("jiujing"));
    workAt(stage->toolView, h.nodeCentre(ui("wangzi/yifu")), -0.3f, 0.3f);
    EXPECT_EQ(stage->step, 5);
    release();
}

TEST_F(TreatmentStageTest, AButterflyDroppedAwayFromTheLampDriftsOnAndADeliveredOneStays) {
    tapUntil(3, 30);  // the opening comic takes every touch until it goes
    stage->changeStep(12);
    h.advance(0.6);
    eng::Node* first = ui("hudie")->getChildren().front();

    // Dropped on the grass: back at 255 and still drifting; no step.
    h.down(h.nodeCentre(first));
    h.advance(0.2);
    finger = {384, 300};
    h.move(finger);
    h.step();
    release();
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_TRUE(first->isVisible());
    const eng::Vec2 before = first->getPosition();
    h.advance(0.5);
    EXPECT_NE(first->getPosition(), before) << "still drifting";
    EXPECT_EQ(stage->step, 12);

    // Delivered: it stays where the finger met the lamp and cannot be picked up again.
    h.down(h.nodeCentre(first));
    h.advance(0.2);
    finger = h.nodeCentre(ui("jingyoudeng"));
    h.move(finger);
    h.step();
    release();
    const eng::Vec2 resting = first->getPosition();
    h.advance(1.0);
    EXPECT_EQ(first->getPosition(), resting);
    EXPECT_EQ(first->getOpacity(), 254);
    EXPECT_EQ(stage->step, 12) << "another butterfly is still out";
    h.down(h.nodeCentre(first));
    EXPECT_EQ(stage->getDropingView(), nullptr);
    h.up(h.nodeCentre(first));
}

TEST_F(TreatmentStageTest, LeavingTheSceneDropsThePendingTimers) {
    for (int pending : {9, 35}) {
        SCOPED_TRACE(pending);
        stage->changeStep(pending);
        h.advance(0.5);
        game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, false);
        h.advance(4.0);  // the timers would have fired by now
        EXPECT_EQ(childOf<ZhiLiaoView>(game::MainLayer::getInstance()), nullptr);
        game::ScreenManager::getInstance()->changeScene(game::SCENE_ZHILIAO, false);
        h.step();
        stage = childOf<ZhiLiaoView>(game::MainLayer::getInstance());
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->step, 2) << "built afresh";
    }
}

}  // namespace
