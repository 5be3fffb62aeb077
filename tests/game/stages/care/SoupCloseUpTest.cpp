// ZhiLiaoJiTangView (soup close-up): opened by the bowl at the stage's step 22, the seven
// ingredients dragged into the pot one after another, the cooking, the pot tapped, the
// hand-back of step 33, pours still held when their step moves on, and its claim on every
// touch.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frame/EffectLayer.h"
#include "game/frame/SoundManager.h"
#include "tests/game/stages/care/TreatmentFixture.h"

namespace {

using game::ZhiLiaoJiTangView;
using treatment_test::childOf;

bool looping(const std::string& file) {
    const std::vector<game::LOOPEFFECT>& loops = game::SoundManager::getInstance()->getLoopEffects();
    return std::any_of(loops.begin(), loops.end(),
                       [&](const game::LOOPEFFECT& loop) { return loop.name == file; });
}

class SoupCloseUpTest : public treatment_test::TreatmentFixture {
protected:
    SoupCloseUpTest() {
        skipTo(22);
        soup = openSoup();
    }
    eng::Node* part(const std::string& path) { return in(soup, path); }
    eng::Node* ingredient(const std::string& name) { return part("tool/" + name); }
    // Puts the finger on the ingredient and its working point on its target, finger kept down.
    void pourIn(const Ingredient& item) {
        grab(ingredient(item.name));
        workAt(soup, h.nodeCentre(part(item.target)), item.fx, item.fy);
    }
    eng::Node* guideHand() { return game::EffectLayer::getInstance()->getChildByName("tishiquan_head"); }

    ZhiLiaoJiTangView* soup = nullptr;
};

TEST_F(SoupCloseUpTest, SevenIngredientsTheCookingAndThePotThenItHandsBackStepThirtyThree) {
    ASSERT_NE(soup, nullptr);
    EXPECT_EQ(stage->step, 22);
    EXPECT_EQ(soup->step, 23);
    EXPECT_NE(soup->getChildByName("grayLayer"), nullptr);
    EXPECT_FALSE(part("wan")->isVisible());
    EXPECT_FALSE(part("huo")->isVisible());
    for (eng::Node* layer : part("tang")->getChildren())
        EXPECT_EQ(layer->getOpacity(), 1) << layer->getName();
    for (eng::Node* item : part("tool")->getChildren())
        EXPECT_EQ(item->isVisible(), item->getName() == "jirou") << item->getName();
    h.advance(0.7);

    // The chicken jumps in at the hit; the step moves on only at the release.
    pourIn(kIngredients[0]);
    for (const char* piece : {"jirou1", "jirou2", "jirou3"})
        EXPECT_EQ(part(std::string("tang/") + piece)->getOpacity(), 255);
    EXPECT_EQ(h.soundsPlayed().back(), "cvb_1/rushui.mp3");
    EXPECT_EQ(soup->step, 23);
    release();
    EXPECT_EQ(soup->step, 24);
    EXPECT_EQ(ingredient("jirou")->getOpacity(), 0);
    EXPECT_TRUE(ingredient("shui")->isVisible());
    h.advance(0.7);

    // The water pours for 1.5 s on its animation: the loop, the layer rising from nothing.
    pourIn(kIngredients[1]);
    eng::Node* water = part("tang/shui");
    EXPECT_EQ(water->getOpacity(), 255);
    EXPECT_LT(water->getScaleY(), 0.1f) << "rises from nothing";
    EXPECT_TRUE(looping("daoshui.mp3"));
    EXPECT_NE(part("1_jitang_shui_animate"), nullptr);
    release();
    EXPECT_EQ(soup->step, 24) << "a pour waits for its timer";
    EXPECT_EQ(ingredient("shui")->getOpacity(), 0);
    h.advance(1.1);
    EXPECT_EQ(soup->step, 25);
    EXPECT_EQ(water->getScaleY(), 1);
    EXPECT_FALSE(looping("daoshui.mp3"));
    EXPECT_EQ(part("1_jitang_shui_animate"), nullptr);
    h.advance(0.7);

    // The matches light the fire.
    pourIn(kIngredients[2]);
    EXPECT_TRUE(part("huo")->isVisible());
    release();
    EXPECT_EQ(soup->step, 26);

    // Oil rises, salt and spices fade in, the mushrooms jump in.
    for (const Ingredient& item : {kIngredients[3], kIngredients[4], kIngredients[5]}) {
        SCOPED_TRACE(item.name);
        const int step = soup->step;
        h.advance(0.7);
        pourIn(item);
        release();
        EXPECT_EQ(soup->step, step);
        h.advance(1.2);
        EXPECT_EQ(soup->step, step + 1);
        EXPECT_EQ(part(std::string("tang/") + item.name)->getOpacity(), 255);
    }
    h.advance(0.7);
    pourIn(kIngredients[6]);
    release();
    ASSERT_EQ(soup->step, 30);
    for (const char* piece : {"mogu1", "mogu2"})
        EXPECT_EQ(part(std::string("tang/") + piece)->getOpacity(), 255);

    // The soup cooks for 4 s; then the bowl slides in and a hand points at the pot.
    h.advance(3.4);
    EXPECT_EQ(soup->step, 30);
    EXPECT_LT(part("tang/tang_hao")->getOpacity(), 255);
    h.advance(0.3);
    ASSERT_EQ(soup->step, 31);
    EXPECT_TRUE(part("wan")->isVisible());
    EXPECT_FALSE(part("wan/tang")->isVisible());
    EXPECT_NE(guideHand(), nullptr);
    h.advance(0.6);

    // A touch that ends on the pot but began beside it does nothing; one that began on the pot
    // counts wherever it ends.
    h.down({384, 760});
    h.move(h.nodeCentre(part("guo")));
    h.up(h.nodeCentre(part("guo")));
    EXPECT_EQ(soup->step, 31);
    h.down(h.nodeCentre(part("guo")));
    EXPECT_EQ(guideHand(), nullptr);
    h.move({384, 760});
    h.up({384, 760});
    ASSERT_EQ(soup->step, 32);

    // The pot empties into the bowl; 1 s in the close-up shrinks, then hands back.
    h.advance(0.5);
    EXPECT_LT(part("tang/tang_hao")->getOpacity(), 255);
    EXPECT_TRUE(part("wan/tang")->isVisible());
    EXPECT_GT(part("wan/tang")->getOpacity(), 0);
    h.advance(0.6);
    EXPECT_EQ(h.soundsPlayed().back(), "caidantui.mp3");
    EXPECT_EQ(stage->step, 22);
    h.advance(0.5);
    EXPECT_EQ(stage->step, 33);
    EXPECT_EQ(childOf<ZhiLiaoJiTangView>(stage), nullptr);
    h.advance(0.2);
    EXPECT_TRUE(tool1("tang")->isVisible()) << "the strip's soup is ready";
}

TEST_F(SoupCloseUpTest, APourStillHeldWhenItsStepMovesOnEndsAsThatPour) {
    // Each pour moves on 1.5 s after its hit, finger down; the release then ends the pour and
    // leaves the next ingredient's task alone.
    for (int pour : {1, 3, 4, 5}) {
        const Ingredient& item = kIngredients[pour];
        SCOPED_TRACE(item.name);
        if (soup->step != 23 + pour) soup->changeStep(23 + pour);
        h.advance(0.7);
        pourIn(item);
        h.advance(1.6);
        ASSERT_EQ(soup->step, 24 + pour) << "moved on, finger still down";
        eng::Node* next = ingredient(kIngredients[pour + 1].name);
        EXPECT_TRUE(next->isVisible());
        release();
        EXPECT_EQ(soup->step, 24 + pour);
        EXPECT_EQ(ingredient(item.name)->getOpacity(), 0);
        EXPECT_EQ(next->getOpacity(), 255);
        EXPECT_TRUE(next->isVisible());
    }
}

TEST_F(SoupCloseUpTest, ClaimsEveryTouchSoTheBowlCannotOpenASecondOne) {
    // The strip is still at step 22, where the bowl can be dragged: only the close-up over it
    // keeps the bowl from reaching the prince again.
    ASSERT_EQ(stage->toolView->step, 22);
    for (int step : {23, 25, 31}) {
        SCOPED_TRACE(step);
        soup->changeStep(step);
        h.advance(0.7);
        h.down(h.nodeCentre(tool1("wan")));
        h.advance(0.4);
        EXPECT_EQ(stage->toolView->getDropingView(), nullptr) << "no drag of the bowl";
        h.move(h.nodeCentre(ui("wangzi/yifu")));
        h.step();
        h.up(h.nodeCentre(ui("wangzi/yifu")));
        h.advance(0.4);
        EXPECT_EQ(treatment_test::countOf<ZhiLiaoJiTangView>(stage), 1);
        EXPECT_EQ(stage->step, 22);
    }
}

}  // namespace
