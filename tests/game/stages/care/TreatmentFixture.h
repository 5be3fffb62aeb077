#pragma once

// The treatment stage (scene 4) built by the scene manager on a quiet title, and the hands a
// player uses on it: a finger on a tool, the tool's working point put on a target, a release,
// and the two close-ups played through by their drags.

#include <gtest/gtest.h>

#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/care/ZhiLiaoDaoShangView.h"
#include "game/stages/care/ZhiLiaoJiTangView.h"
#include "game/stages/care/ZhiLiaoTool2View.h"
#include "game/stages/care/ZhiLiaoToolView.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "tests/game/toolkit/StoryStages.h"
#include "tests/support/SceneQueries.h"

namespace treatment_test {

using test::childOf;
using test::countOf;

class TreatmentFixture : public ::testing::Test {
protected:
    TreatmentFixture() {
        storytest::bootToTitle(h);
        game::ScreenManager::getInstance()->changeScene(game::SCENE_ZHILIAO, false);
        h.step();
        stage = childOf<game::ZhiLiaoView>(game::MainLayer::getInstance());
    }

    eng::Node* ui(const std::string& path) { return eng::findNodeByPath(stage->getUINode(), path); }
    eng::Node* tool1(const std::string& name) {
        return eng::findNodeByPath(stage->toolView->getUINode(), "tool/tool1/" + name);
    }
    eng::Node* tool2(const std::string& name) {
        return eng::findNodeByPath(stage->tool2View->getUINode(), "tool/tool1/" + name);
    }
    static eng::Node* in(game::BaseView* view, const std::string& path) {
        return eng::findNodeByPath(view->getUINode(), path);
    }

    // Taps the comic on until the stage reaches `step`, at most `seconds` long.
    void tapUntil(int step, double seconds) {
        for (double t = 0; t < seconds && stage->step != step; t += 0.5) {
            h.advance(0.5);
            h.tap({384, 512});
        }
        h.advance(0.1);
    }
    // Puts the finger on a tool and lets its ghost grow to full size.
    void grab(eng::Node* tool) {
        finger = h.nodeCentre(tool);
        h.down(finger);
        h.advance(0.4);
    }
    // Moves the finger so that the view's working point (fx, fy) lands on `at`.
    void workAt(game::DropView* view, eng::Vec2 at, float fx, float fy) {
        eng::Sprite* ghost = view->getDropingView();
        ASSERT_NE(ghost, nullptr) << "no drag is running";
        const eng::Size& size = ghost->getContentSize();
        const eng::Vec2 offset(fx * size.width * ghost->getScaleX(), fy * size.height * ghost->getScaleY());
        finger = at - offset;
        h.move(finger);
        h.step();
    }
    void release() {
        h.up(finger);
        h.advance(0.4);
    }
    // Drags a tool to put its working point on the target `hits` times, then lets go.
    void use(game::DropView* view, eng::Node* tool, eng::Node* target, float fx, float fy, int hits = 1) {
        grab(tool);
        for (int i = 0; i < hits; ++i) workAt(view, h.nodeCentre(target) + eng::Vec2(i % 2, 0), fx, fy);
        release();
    }

    // Steps 2 to 4 played: the comic is dismissed and the tweezers clear the debris.
    void clearDebris() {
        tapUntil(3, 30);
        ASSERT_EQ(stage->step, 3);
        h.advance(0.6);
        grab(tool1("niezi"));
        for (eng::Node* piece : ui("zawu")->getChildren()) {
            workAt(stage->toolView, h.nodeCentre(piece), -0.5f, 0.5f);
            workAt(stage->toolView, h.nodeCentre(ui("panzi")), -0.5f, 0.5f);
        }
        release();
    }
    // Past the opening comic, which takes every touch while it is up, to the stage at `step`.
    void skipTo(int step) {
        tapUntil(3, 30);
        stage->changeStep(step);
        h.advance(1.1);
    }
    // The needle of strip 1 reaches the wound: the wound-care close-up opens.
    game::ZhiLiaoDaoShangView* openWoundCare() {
        use(stage->toolView, tool1("yiyaozhen"), ui("daoshang"), 0.33f, 0.16f);
        return childOf<game::ZhiLiaoDaoShangView>(stage);
    }
    // The bowl of strip 1 reaches the prince: the soup close-up opens.
    game::ZhiLiaoJiTangView* openSoup() {
        use(stage->toolView, tool1("wan"), ui("wangzi/yifu"), -0.3f, 0.3f);
        return childOf<game::ZhiLiaoJiTangView>(stage);
    }

    // Swab, needle and gauze, each dragged onto its target, until the close-up hands back.
    void playWoundCare(game::ZhiLiaoDaoShangView* care) {
        h.advance(0.7);  // the swab slides in
        use(care, in(care, "tool/xiaodushui"), in(care, "shangkou"), -0.67f, -0.06f, 51);
        ASSERT_EQ(care->step, 18);
        h.advance(0.7);
        use(care, in(care, "tool/zhen"), in(care, "fenghe"), -0.1f, -0.1f);
        ASSERT_EQ(care->step, 19);
        h.advance(2.0);
        ASSERT_EQ(care->step, 20);
        h.advance(0.7);
        use(care, in(care, "tool/shabu"), in(care, "shabu"), -0.3f, 0.3f);
        ASSERT_EQ(care->step, 21);
        h.advance(3.6);  // the dressing falls away, then the pop-up shrinks
    }

    struct Ingredient {
        const char* name;
        const char* target;
        float fx, fy;
    };
    static constexpr Ingredient kIngredients[] = {
        {"jirou", "guo", -0.3f, 0.3f}, {"shui", "guo", -0.8f, 0.38f}, {"huochai", "chai", -0.8f, 0.8f},
        {"you", "guo", -0.8f, 0.38f},  {"yan", "guo", -0.8f, 0.38f},  {"xiangliao", "guo", -0.8f, 0.38f},
        {"mogu", "guo", -0.3f, 0.3f},
    };

    // The seven ingredients into the pot, the cooking, and the pot tapped, until the close-up
    // hands back.
    void playSoup(game::ZhiLiaoJiTangView* soup) {
        for (const Ingredient& item : kIngredients) {
            SCOPED_TRACE(item.name);
            const int step = soup->step;
            h.advance(0.7);  // it slides in
            use(soup, in(soup, std::string("tool/") + item.name), in(soup, item.target), item.fx, item.fy);
            h.advance(1.2);  // a pour moves on 1.5 s after the hit
            ASSERT_EQ(soup->step, step + 1);
        }
        h.advance(4.0);
        ASSERT_EQ(soup->step, 31);
        h.advance(0.6);
        h.tap(h.nodeCentre(in(soup, "guo")));
        ASSERT_EQ(soup->step, 32);
        h.advance(1.6);
    }

    test::GameHarness h;
    game::ZhiLiaoView* stage = nullptr;
    eng::Vec2 finger;
};

}  // namespace treatment_test
