// JinGongHuLiView and JinGongHuHuLiToolView (palace care close-up and its tray): the step
// script, the blink, each tool of the tray on its target, the tap tasks and the mask peel, and
// the hair and outfit tools that open their pickers once.

#include <functional>
#include <string>

#include "engine/events/Touch.h"
#include "game/frame/SoundManager.h"
#include "game/stages/care/JinGongDuiHuaView.h"
#include "game/stages/care/JinGongHuLiTouFaView.h"
#include "game/stages/care/JinGongHuLiYiFuView.h"
#include "game/toolkit/HeadManager.h"
#include "tests/game/stages/care/PalaceFixture.h"

namespace {

using palacetest::childOf;
using palacetest::countOf;
using palacetest::played;

class PalaceCareTest : public palacetest::PalaceTest {
public:
    game::JinGongHuHuLiToolView* tray() { return care->toolView; }
    eng::Sprite* ghost() { return tray()->getDropingView(); }
};

TEST_F(PalaceCareTest, BuildsHalfBodyBlinksAndStartsWithTheDialogue) {
    ASSERT_NE(care, nullptr);
    EXPECT_EQ(ui("banshen/face_liang")->getOpacity(), 1);
    EXPECT_EQ(ui("banshen/mianmo")->getOpacity(), 1);
    for (const char* path : {"banshen/ximiannai", "banshen/shuiguopian"})
        for (eng::Node* child : ui(path)->getChildren()) EXPECT_EQ(child->getOpacity(), 1) << path;
    for (const char* hidden : {"banshen/mianmo1", "banshen/mianmo2", "banshen/mianmo3", "quanshen"})
        EXPECT_FALSE(ui(hidden)->isVisible()) << hidden;
    EXPECT_FALSE(tray()->isVisible());
    EXPECT_EQ(tool("tool1", "niezi")->getColor(), eng::Color3B::black());

    // Open eyes blink for 0.1 s at the end of every 1.9 s.
    eng::Node* eyelids = ui("banshen/yanpi");
    h.advance(1.75);
    EXPECT_FALSE(eyelids->isVisible());
    h.advance(0.1);
    EXPECT_TRUE(eyelids->isVisible());
    h.advance(0.1);
    EXPECT_FALSE(eyelids->isVisible());

    // Step 38 came at 1.5 s with the dialogue; its bubble 1 hands back 39 and the tray slides up.
    EXPECT_EQ(care->step, 38);
    ASSERT_NE(childOf<game::JinGongDuiHuaView>(care), nullptr);
    h.advance(0.2);
    h.tap({384, 512});
    h.advance(0.6);
    EXPECT_EQ(care->step, 39);
    EXPECT_EQ(childOf<game::JinGongDuiHuaView>(care), nullptr);
    EXPECT_TRUE(tray()->isVisible());
    h.advance(0.5);
    EXPECT_EQ(tray()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(tool("tool1", "niezi")->getColor(), eng::Color3B::white());

    // Shut eyes stay shut through the blink.
    care->decodeZhaYan(true);
    for (int i = 0; i < 8; ++i) {
        h.advance(0.25);
        EXPECT_TRUE(eyelids->isVisible());
    }
}

// Every tool of the tray at its step: one move with its working point on its target, what the
// hit does there, the eyes, and the step after the release. Each case readies the other targets
// as done, so that this one hit finishes the task.
TEST_F(PalaceCareTest, EachToolWorksOnItsTargetAndItsReleaseSetsTheNextStep) {
    using Check = std::function<void(PalaceCareTest&)>;
    struct Row {
        const char* group;
        const char* name;
        int step;
        const char* target;  // under the UI node; null: the tool works anywhere
        float fx, fy;
        Check prepare;       // before the grab
        Check afterHit;      // after the one move, the finger still down
        bool shutsEyes;
        bool eyesOpenAfter;
        int stepAfter;
        Check afterRelease;
    };
    auto none = [](PalaceCareTest&) {};
    auto setAll = [](PalaceCareTest& t, const char* group, int opacity) {
        for (eng::Node* child : t.ui(group)->getChildren()) child->setOpacity(opacity);
    };
    const Row rows[] = {
        {"tool1", "niezi", 39, "banshen/zamei/zamei#1", -0.74f, 0.62f,
         [&](PalaceCareTest& t) {
             setAll(t, "banshen/zamei", 0);
             t.ui("banshen/zamei/zamei#1")->setOpacity(255);
         },
         [](PalaceCareTest& t) {
             EXPECT_EQ(t.ui("banshen/zamei/zamei#1")->getOpacity(), 254);
             EXPECT_EQ(played(t.h, "cvb_2/jiameimao.mp3"), 1);
         },
         true, true, 40, none},
        {"tool1", "ximiannai", 40, "banshen/ximiannai/paomo#1", -0.48f, 0.51f,
         [&](PalaceCareTest& t) {
             setAll(t, "banshen/ximiannai", 255);
             t.ui("banshen/ximiannai/paomo#1")->setOpacity(1);
         },
         [](PalaceCareTest& t) {
             eng::Node* patch = t.ui("banshen/ximiannai/paomo#1");
             EXPECT_EQ(patch->getOpacity(), 255);
             EXPECT_LT(patch->getScaleX(), 1.f) << "grows from 0";
         },
         true, true, 41, [](PalaceCareTest& t) { EXPECT_FALSE(t.ui("banshen/zangwu")->isVisible()); }},
        {"tool1", "pentou", 41, "banshen/ximiannai/paomo#1", -0.8f, 0.3f,
         [&](PalaceCareTest& t) {
             setAll(t, "banshen/ximiannai", 0);
             t.ui("banshen/ximiannai/paomo#1")->setOpacity(255);
         },
         [](PalaceCareTest& t) {
             EXPECT_EQ(t.ui("banshen/ximiannai/paomo#1")->getOpacity(), 254);
             EXPECT_EQ(game::SoundManager::getInstance()->getLoopEffects().size(), 1u) << "the shower sounds";
             EXPECT_EQ(t.ghost()->getChildrenCount(), 1u) << "and sprays";
         },
         true, true, 42,
         [](PalaceCareTest& t) { EXPECT_TRUE(game::SoundManager::getInstance()->getLoopEffects().empty()); }},
        {"tool1", "mianmo", 42, "banshen/mianmo", -0.3f, 0.3f, none,
         [](PalaceCareTest& t) {
             EXPECT_EQ(t.ui("banshen/mianmo")->getOpacity(), 255);
             EXPECT_FALSE(t.ghost()->isVisible());
         },
         true, false, 43, none},
        {"tool1", "shuiguopian", 43, "banshen/shuiguopian/huanggua#1", -0.3f, 0.3f,
         [](PalaceCareTest& t) { t.ui("banshen/shuiguopian/huanggua#2")->setOpacity(255); },
         [](PalaceCareTest& t) {
             EXPECT_EQ(t.ui("banshen/shuiguopian/huanggua#1")->getOpacity(), 255);
             EXPECT_FALSE(t.ghost()->isVisible());
         },
         true, false, 44, none},
        {"tool2", "meibaishuang", 47, "banshen/face_liang", -0.48f, 0.51f,
         [](PalaceCareTest& t) {
             // Past the timed step 45: its guide hands stay, harmless.
             t.h.advance(2.1);
             t.care->decodeZhaYan(false);
         },
         [](PalaceCareTest& t) { EXPECT_EQ(t.ui("banshen/face_liang")->getOpacity(), 6) << "1 + 5"; },
         true, true, 47,
         [](PalaceCareTest& t) {
             // The rest of the rubbing: 49 more moves take it to 251, the next one to 255.
             t.grab(t.tool("tool2", "meibaishuang"));
             eng::Node* glow = t.ui("banshen/face_liang");
             for (int i = 0; i < 49; ++i) t.workAt(t.h.nodeCentre(glow) + eng::Vec2(i % 2, 0), -0.48f, 0.51f);
             EXPECT_EQ(glow->getOpacity(), 251);
             t.workAt(t.h.nodeCentre(glow), -0.48f, 0.51f);
             EXPECT_EQ(glow->getOpacity(), 255);
             t.release();
             EXPECT_EQ(t.care->step, 48);
         }},
        {"tool2", "xiangshui", 48, "banshen/shenti", -0.3f, 0.3f, none,
         [](PalaceCareTest& t) {
             EXPECT_FALSE(t.ghost()->isVisible());
             EXPECT_NE(t.care->getUINode()->getChildByName("2_xiangshui_animate"), nullptr);
         },
         false, true, 49,
         [](PalaceCareTest& t) {
             t.h.advance(1.3);
             EXPECT_EQ(played(t.h, "cvb_2/xiangshui.mp3"), 6);
             EXPECT_EQ(t.care->getUINode()->getChildByName("2_xiangshui_animate"), nullptr) << "gone at 1.6 s";
         }},
        {"tool2", "toufa", 49, nullptr, 0, 0, none, none, false, true, 49,
         [](PalaceCareTest& t) {
             auto* picker = childOf<game::JinGongHuLiTouFaView>(t.care);
             ASSERT_NE(picker, nullptr);
             t.h.advance(0.2);
             t.h.tap(t.h.nodeCentre(picker->getUINode()->getChildByName("close")));
             t.h.advance(0.6);
             EXPECT_EQ(t.care->step, 50) << "the picker's close";
         }},
        {"tool2", "yifu", 50, nullptr, 0, 0, none, none, false, true, 50,
         [](PalaceCareTest& t) { EXPECT_NE(childOf<game::JinGongHuLiYiFuView>(t.care), nullptr); }},
    };

    openTray();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare(*this);
        if (care->step != row.step) care->changeStep(row.step);
        h.advance(1.1);
        ASSERT_EQ(tray()->step, row.step);
        EXPECT_EQ(tool(row.group, row.name)->getColor(), eng::Color3B::white()) << "enabled";
        ASSERT_TRUE(care->eyesOpen);

        grab(tool(row.group, row.name));
        ASSERT_NE(ghost(), nullptr) << "the drag starts at the tool's step";
        EXPECT_EQ(care->eyesOpen, !row.shutsEyes);
        EXPECT_EQ(care->step, row.step) << "nothing before the first move";
        if (row.target != nullptr)
            workAt(h.nodeCentre(ui(row.target)), row.fx, row.fy);
        else
            workAt({384, 600}, 0, 0);
        row.afterHit(*this);
        release();
        EXPECT_EQ(care->eyesOpen, row.eyesOpenAfter);
        EXPECT_EQ(care->step, row.stepAfter);
        row.afterRelease(*this);
        care->decodeZhaYan(false);
    }
}

TEST_F(PalaceCareTest, ToolsDragOnlyAtTheirStepAndTweezersPluckOneHairAMove) {
    openTray();
    h.advance(0.2);
    // The foam before its step and the tweezers after theirs only click.
    for (const char* name : {"ximiannai", "niezi"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "niezi") care->changeStep(40);
        const int clicks = played(h, "click_btn.mp3");
        h.down(h.nodeCentre(tool("tool1", name)));
        h.step();
        EXPECT_EQ(ghost(), nullptr);
        h.up(h.nodeCentre(tool("tool1", name)));
        h.step();
        EXPECT_EQ(played(h, "click_btn.mp3"), clicks + 1);
    }

    // Back at 39 (the tray slides in again): hairs 1 and 2 both within the tweezers' square;
    // only the first goes.
    care->changeStep(39);
    h.advance(0.6);
    grab(tool("tool1", "niezi"));
    eng::Node* first = ui("banshen/zamei/zamei#1");
    eng::Node* second = ui("banshen/zamei/zamei#2");
    workAt((h.nodeCentre(first) + h.nodeCentre(second)) * 0.5f, -0.74f, 0.62f);
    EXPECT_EQ(first->getOpacity(), 254);
    EXPECT_EQ(second->getOpacity(), 255);
    workAt((h.nodeCentre(first) + h.nodeCentre(second)) * 0.5f + eng::Vec2(1, 0), -0.74f, 0.62f);
    EXPECT_EQ(second->getOpacity(), 254) << "the next move takes the next";
    release();
    EXPECT_EQ(care->step, 39) << "two hairs are left";
    EXPECT_TRUE(care->eyesOpen);

    // A mask drag that never reaches the mask opens the eyes and leaves the step.
    care->changeStep(42);
    h.advance(0.2);
    grab(tool("tool1", "mianmo"));
    EXPECT_FALSE(care->eyesOpen);
    workAt({700, 900}, -0.3f, 0.3f);
    release();
    EXPECT_TRUE(care->eyesOpen);
    EXPECT_EQ(care->step, 42);
}

// A release follows the tool that was dragged even when the step moved on during the drag.
TEST_F(PalaceCareTest, TheReleaseFollowsTheDraggedToolWhenTheStepMovedOn) {
    openTray();
    care->changeStep(41);
    h.advance(0.2);
    grab(tool("tool1", "pentou"));
    EXPECT_EQ(game::SoundManager::getInstance()->getLoopEffects().size(), 1u);
    care->changeStep(42);
    release();
    EXPECT_TRUE(game::SoundManager::getInstance()->getLoopEffects().empty()) << "the shower's loop stops";
    EXPECT_TRUE(care->eyesOpen);
    EXPECT_EQ(care->step, 42) << "and does not set a step again";
}

// Steps 45 and 46: the slices and then the mask are tapped off; the mask peels in three frames
// of 0.2 s and step 47 comes with the eyes opening at the end of the last.
TEST_F(PalaceCareTest, SlicesAndMaskAreTappedOffAndTheMaskPeels) {
    openTray();
    ui("banshen/mianmo")->setOpacity(255);
    for (eng::Node* slice : ui("banshen/shuiguopian")->getChildren()) slice->setOpacity(255);
    care->decodeZhaYan(true);
    care->changeStep(44);
    h.advance(1.9);
    EXPECT_EQ(care->step, 44);
    EXPECT_TRUE(ui("banshen/queban")->isVisible());
    h.advance(0.2);
    ASSERT_EQ(care->step, 45);
    EXPECT_FALSE(ui("banshen/queban")->isVisible());
    EXPECT_FALSE(ui("banshen/heiyanquan")->isVisible());

    eng::Node* mask = ui("banshen/mianmo");
    eng::Node* first = ui("banshen/shuiguopian/huanggua#1");
    eng::Node* second = ui("banshen/shuiguopian/huanggua#2");
    // The mask is not tappable yet; the first slice falls and cannot be taken again.
    h.tap({h.nodeCentre(mask).x, h.nodeCentre(mask).y - 120});
    EXPECT_EQ(mask->getOpacity(), 255);
    h.tap(h.nodeCentre(first));
    EXPECT_EQ(first->getOpacity(), 254);
    h.advance(0.2);
    h.down(h.nodeCentre(first) + eng::Vec2(0, 20));
    EXPECT_EQ(care->getClickNode(), nullptr) << "a falling slice is not claimed";
    h.up(h.nodeCentre(first) + eng::Vec2(0, 20));
    EXPECT_EQ(care->step, 45);
    h.tap(h.nodeCentre(second));
    EXPECT_EQ(care->step, 46) << "slices still falling count as tapped";

    h.tap(h.nodeCentre(mask));
    EXPECT_FALSE(mask->isVisible());
    struct Moment {
        double at;
        const char* frame;  // the peel frame shown, or null
        int step;
    };
    const Moment moments[] = {{0.1, "banshen/mianmo1", 46}, {0.3, "banshen/mianmo2", 46},
                              {0.55, "banshen/mianmo3", 46}, {0.65, nullptr, 47}};
    double now = 1.0 / 60;  // the tap's own frame
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        h.advance(m.at - now);
        now = m.at;
        for (const char* frame : {"banshen/mianmo1", "banshen/mianmo2", "banshen/mianmo3"})
            EXPECT_EQ(ui(frame)->isVisible(), m.frame != nullptr && std::string(frame) == m.frame) << frame;
        EXPECT_EQ(care->step, m.step);
        EXPECT_EQ(care->eyesOpen, m.step == 47);
    }
}

// While a picker of the close-up is open or closing, the tray starts no new drag of the hair or
// outfit tool, so its step cannot come twice.
TEST_F(PalaceCareTest, NoSecondPickerWhileOneIsOpenOrClosing) {
    openTray();
    care->changeStep(47);
    h.advance(1.1);
    care->changeStep(49);
    h.advance(1.1);
    eng::Node* hair = tool("tool2", "toufa");
    grab(hair);
    EXPECT_FALSE(hair->isVisible()) << "the hair tool leaves the tray while dragged";
    release();
    ASSERT_EQ(countOf<game::JinGongHuLiTouFaView>(care), 1);
    auto* picker = childOf<game::JinGongHuLiTouFaView>(care);
    h.advance(0.2);
    EXPECT_TRUE(hair->isVisible());

    h.tap(h.nodeCentre(picker->getUINode()->getChildByName("close")));
    h.advance(0.1);
    grab(hair);  // the picker is closing, its touches off: the touch reaches the tray
    EXPECT_EQ(ghost(), nullptr);
    h.up(finger);
    h.advance(0.5);
    EXPECT_EQ(countOf<game::JinGongHuLiTouFaView>(care), 0);
    EXPECT_EQ(care->step, 50);
    EXPECT_EQ(played(h, "caidanchu.mp3"), 1);
    h.advance(1.1);
    int ticks = 0;
    for (eng::Node* child : hair->getChildren()) ticks += child->getName() == "duigou" ? 1 : 0;
    EXPECT_EQ(ticks, 1) << "step 50 ran once";

    // The outfit tool opens its picker once; the picker takes every touch while it is open.
    eng::Node* outfit = tool("tool2", "yifu");
    grab(outfit);
    release();
    ASSERT_EQ(countOf<game::JinGongHuLiYiFuView>(care), 1);
    h.down(h.nodeCentre(outfit));
    h.step();
    EXPECT_EQ(ghost(), nullptr);
    h.up(h.nodeCentre(outfit));
    h.step();
    EXPECT_EQ(countOf<game::JinGongHuLiYiFuView>(care), 1);
}

// Step 50 switches to the full-body picture under the black change; 51 ends the close-up.
TEST_F(PalaceCareTest, FullBodyAtFiftyAndTheEndAtFiftyOne) {
    openTray();
    care->changeStep(50);
    EXPECT_TRUE(palacetest::blackCover());
    h.advance(0.95);
    EXPECT_TRUE(ui("banshen")->isVisible());
    h.advance(0.1);
    EXPECT_FALSE(ui("banshen")->isVisible());
    EXPECT_TRUE(ui("quanshen")->isVisible());

    care->changeStep(51);
    h.advance(0.6);
    EXPECT_FALSE(tray()->isVisible()) << "slid out downwards";
}

}  // namespace
