#pragma once

// What the palace stage tests share: the game booted to a quiet title and then scene 5 built
// without the curtain, the palace views found as children, and drags that put a tool's
// working point where a test wants it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/care/JinGongHuHuLiToolView.h"
#include "game/stages/care/JinGongHuLiView.h"
#include "game/stages/care/JinGongView.h"
#include "tests/game/toolkit/StoryStages.h"
#include "tests/support/SceneQueries.h"

namespace palacetest {

using test::childOf;
using test::countOf;

inline bool nextShown() { return game::ButtonLayer::getInstance()->getNextItem()->isVisible(); }

// The black phase change is on the effect layer.
inline bool blackCover() {
    for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
            if (sprite->getFile() == "hei.png") return true;
    return false;
}

// How often `file` was played since the test began.
inline int played(const test::GameHarness& h, const std::string& file) {
    int n = 0;
    for (const std::string& f : h.soundsPlayed()) n += f == file ? 1 : 0;
    return n;
}

// Public, so that the tables of cases can reach it from their lambdas.
class PalaceTest : public ::testing::Test {
public:
    PalaceTest() {
        storytest::bootToTitle(h);
        game::ScreenManager::getInstance()->changeScene(game::SCENE_JINGONG, false);
        h.step();
        stage = childOf<game::JinGongView>(game::MainLayer::getInstance());
        care = childOf<game::JinGongHuLiView>(stage);
    }

    eng::Node* ui(const std::string& path) { return care->ui(path); }
    eng::Node* tool(const std::string& group, const std::string& name) { return care->toolView->getTool(group, name); }

    // Steps 38 and 39: the dialogue's bubble 1 (in at 1.5 s, resting 0.5 s later) is dismissed
    // and the tray has slid in.
    void openTray() {
        h.advance(2.1);
        h.tap({384, 512});
        h.advance(1.2);
    }
    // Puts the finger on a tool and lets its ghost grow to full size.
    void grab(eng::Node* toolNode) {
        finger = h.nodeCentre(toolNode);
        h.down(finger);
        h.advance(0.6);
    }
    // Moves the finger so that the working point (fx, fy) of the tray's ghost lands on `at`.
    void workAt(eng::Vec2 at, float fx, float fy) {
        eng::Sprite* ghost = care->toolView->getDropingView();
        ASSERT_NE(ghost, nullptr) << "no drag is running";
        const eng::Size& size = ghost->getContentSize();
        finger = at - eng::Vec2(fx * size.width * ghost->getScaleX(), fy * size.height * ghost->getScaleY());
        h.move(finger);
    }
    void release() {
        h.up(finger);
        h.advance(0.4);
    }

    test::GameHarness h;
    game::JinGongView* stage = nullptr;
    game::JinGongHuLiView* care = nullptr;
    eng::Vec2 finger;
};

}  // namespace palacetest
