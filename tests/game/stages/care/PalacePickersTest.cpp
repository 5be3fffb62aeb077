// JinGongHuLiTouFaView and JinGongHuLiYiFuView (hair and outfit pickers): what a tap stores in
// the shared game data and puts on the bride, and how each picker hands back its step.

#include <string>

#include "engine/base/Create.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/DataManager.h"
#include "game/stages/care/JinGongHuLiTouFaView.h"
#include "game/stages/care/JinGongHuLiYiFuView.h"
#include "tests/game/stages/care/PalaceFixture.h"

namespace {

using palacetest::childOf;

// Gives an empty string for a null node or one that is not a sprite, so a missing picture fails
// the comparison instead of crashing the test.
std::string pictureOf(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite != nullptr ? sprite->getFile() : "";
}

// The choices of a picker share one name, so the tag tells them apart. Only direct children of the
// UI node are searched, and null comes back when none matches.
eng::Node* choice(game::BaseView* picker, const char* name, int tag) {
    for (eng::Node* child : picker->getUINode()->getChildren())
        if (child->getName() == name && child->getTag() == tag) return child;
    return nullptr;
}

// Counts the ticks rather than looking for one, so a second tick stacked on the same choice is
// noticed too. The node must not be null.
int ticks(eng::Node* node) {
    int n = 0;
    for (eng::Node* child : node->getChildren()) n += child->getName() == "duigou" ? 1 : 0;
    return n;
}

class PalacePickersTest : public palacetest::PalaceTest {
protected:
    // The base constructor has already built the stage, so care is ready here. The dialogue is
    // dismissed first, then the step jumps straight to 49, where the hair picker's tests begin.
    PalacePickersTest() {
        openTray();
        care->changeStep(49);
    }
};

TEST_F(PalacePickersTest, EachHairStyleTappedIsStoredAndPutOnBothPictures) {
    auto* picker = eng::create<game::JinGongHuLiTouFaView>();
    care->addSUINode(picker, game::ADD_UI_WHOLE);
    h.advance(0.6);

    // Only styles 3 and 4 have their own back hair; the last style tapped counts.
    struct Case {
        int style;
        const char* back;
        const char* fullBack;
    };
    // Style 2 sits between the two styles with their own back hair, so the back picture must go
    // from 4 to the shared 0 and then to 3. Ending on 3 fixes the value checked after the loop.
    const Case cases[] = {
        {4, "cvb_2/cvb_st/cvb_toufahou4.png", "cvb_2/cvb_quanshen/cvb_tfhou4.png"},
        {2, "cvb_2/cvb_st/cvb_toufa0.png", "cvb_2/cvb_quanshen/cvb_tf0.png"},
        {3, "cvb_2/cvb_st/cvb_toufahou3.png", "cvb_2/cvb_quanshen/cvb_tfhou3.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The count runs from the start of the test, so each case compares with the number before
        // its own tap.
        const int sparkles = palacetest::played(h, "wancheng.mp3");
        h.tap(h.nodeCentre(choice(picker, "toufa", c.style)));
        EXPECT_EQ(game::DataManager::getInstance()->getZhuangBanTouFa(), c.style);
        const std::string n = std::to_string(c.style);
        EXPECT_EQ(pictureOf(ui("banshen/toufa")), "cvb_2/cvb_st/cvb_toufa" + n + ".png");
        EXPECT_EQ(pictureOf(ui("banshen/toufa_hou")), c.back);
        EXPECT_EQ(pictureOf(ui("quanshen/toufa")), "cvb_2/cvb_quanshen/cvb_tf" + n + ".png");
        EXPECT_EQ(pictureOf(ui("quanshen/toufa_hou")), c.fullBack);
        // The default hair has its own front and back nodes, and both must be hidden or they would
        // show together with the chosen style.
        EXPECT_FALSE(ui("banshen/toufa_moren")->isVisible());
        EXPECT_FALSE(ui("banshen/toufa_moren_hou")->isVisible());
        EXPECT_EQ(palacetest::played(h, "wancheng.mp3"), sparkles + 1);
        h.advance(0.4);
    }

    // A tap beside every choice is claimed and changes nothing.
    h.down({20, 20});
    // Read while the finger is still down, before the release.
    EXPECT_EQ(picker->getClickNode(), nullptr);
    h.up({20, 20});
    EXPECT_EQ(care->step, 49);
    EXPECT_EQ(game::DataManager::getInstance()->getZhuangBanTouFa(), 3);

    // Close: the touches go off, it scales out, and its closing sets step 50 while attached.
    h.tap(h.nodeCentre(picker->getUINode()->getChildByName("close")));
    EXPECT_EQ(palacetest::played(h, "caidantui.mp3"), 1);
    // The two waits bracket the change: still step 49 at 0.45 s after the tap, step 50 by 0.55 s.
    h.advance(0.45);
    EXPECT_EQ(care->step, 49);
    h.advance(0.1);
    EXPECT_EQ(care->step, 50);
    EXPECT_EQ(childOf<game::JinGongHuLiTouFaView>(care), nullptr);
}

TEST_F(PalacePickersTest, ClosingWithoutAChoiceKeepsTheDefaultHair) {
    auto* picker = eng::create<game::JinGongHuLiTouFaView>();
    care->addSUINode(picker, game::ADD_UI_WHOLE);
    h.advance(0.6);
    h.tap(h.nodeCentre(picker->getUINode()->getChildByName("close")));
    h.advance(0.6);
    EXPECT_EQ(care->step, 50);
    EXPECT_EQ(game::DataManager::getInstance()->getZhuangBanTouFa(), 1) << "the default";
    EXPECT_TRUE(ui("banshen/toufa_moren")->isVisible());
}

TEST_F(PalacePickersTest, TheOutfitPickerTicksStoresAndSlidesAsideOnSure) {
    // Sets by hand the step that the hair picker's closing would set.
    care->changeStep(50);
    h.advance(1.1);
    auto* picker = eng::create<game::JinGongHuLiYiFuView>();
    care->addChild(picker);
    eng::Node* sure = picker->getUINode()->getChildByName("sure");
    EXPECT_FALSE(sure->isVisible());

    // Every touch sparkles where it lands and is claimed; "sure" cannot be hit while hidden.
    const size_t effects = game::EffectLayer::getInstance()->getChildrenCount();
    h.tap(h.nodeCentre(sure));
    EXPECT_GT(game::EffectLayer::getInstance()->getChildrenCount(), effects);
    // A hit on "sure" would have set step 51 at once, so an unchanged 50 shows that it was missed.
    EXPECT_EQ(care->step, 50);

    struct Case {
        int outfit;
        bool sureAppears;
    };
    // Outfit 3 brings up "sure" with its sound, 5 replaces it silently, and the second tap on 5
    // must neither remove the tick nor add another.
    const Case cases[] = {{3, true}, {5, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outfit);
        const int appears = palacetest::played(h, "chuxian.mp3");
        h.tap(h.nodeCentre(choice(picker, "yifu", c.outfit)));
        EXPECT_TRUE(sure->isVisible());
        EXPECT_EQ(palacetest::played(h, "chuxian.mp3"), appears + (c.sureAppears ? 1 : 0));
        EXPECT_EQ(game::DataManager::getInstance()->getZhuangBanYiFu(), c.outfit);
        // Checks all six choices, so after the change from 3 to 5 a tick left on 3 would fail.
        for (int tag = 1; tag <= 6; ++tag)
            EXPECT_EQ(ticks(choice(picker, "yifu", tag)), tag == c.outfit ? 1 : 0) << tag;
        const std::string n = std::to_string(c.outfit);
        // The front and back file names differ only by "shang": outfit 3 gives cvb_yifushang3.png
        // in front and cvb_yifu3.png behind.
        EXPECT_EQ(pictureOf(ui("quanshen/yifu")), "cvb_2/cvb_quanshen/cvb_yifushang" + n + ".png");
        EXPECT_EQ(pictureOf(ui("quanshen/yifu_hou")), "cvb_2/cvb_quanshen/cvb_yifu" + n + ".png");
        h.advance(0.4);
    }

    h.tap(h.nodeCentre(sure));
    // Unlike the hair picker, the step does not wait for the picker's movement to end.
    EXPECT_EQ(care->step, 51) << "at once";
    h.advance(0.6);
    EXPECT_EQ(picker->getPosition(), eng::Vec2(150, 0));
    EXPECT_EQ(picker->getParent(), care) << "it stays";
    // The centre is read after the slide, so the tap aims at the choice's new place. Outfit 2 was
    // not tapped before, so a stored 5 means this tap was ignored.
    h.tap(h.nodeCentre(choice(picker, "yifu", 2)));
    EXPECT_EQ(game::DataManager::getInstance()->getZhuangBanYiFu(), 5) << "its touches are off";
}

}  // namespace
