#pragma once

// What the dress-up and photo-show tests share: a game booted to the title, a scene entered as
// the map does, nodes of a view's layout by path, and the picture of the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/scene/NodePath.h"
#include "game/frame/BaseView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SceneQueries.h"

namespace dressup_test {

using test::childOf;

// The scene's current view as a `View`, or null.
template <typename View>
View* current() {
    return dynamic_cast<View*>(game::MainLayer::getInstance()->getUINode());
}

inline eng::Node* at(game::BaseView* view, const std::string& path) {
    return eng::findNodeByPath(view->getUINode(), path);
}

inline std::string fileOf(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite != nullptr ? sprite->getFile() : "(not a sprite)";
}

// Whether a sound ending in `name` was played since `from` plays.
inline bool played(const std::vector<std::string>& sounds, const std::string& name, size_t from = 0) {
    return std::any_of(sounds.begin() + static_cast<long>(std::min(from, sounds.size())), sounds.end(),
                       [&](const std::string& s) {
                           return s.size() >= name.size() && s.compare(s.size() - name.size(), name.size(), name) == 0;
                       });
}

// The main layer as it is on screen now, as the player sees it (top layers left out).
inline eng::Image screen(test::GameHarness& h) {
    eng::RenderTexture* picture = eng::RenderTexture::create();
    eng::RefGuard keep(picture);
    picture->begin();
    picture->visitNode(game::MainLayer::getInstance());
    picture->end();
    h.step();
    return picture->newImage();
}

// The colour at a window point (origin bottom-left) of a picture of the window, as 0xRRGGBBAA.
inline uint32_t pixel(const eng::Image& image, eng::Vec2 point) {
    return image.pixelAt(static_cast<int>(point.x), image.getHeight() - 1 - static_cast<int>(point.y));
}

// A game launched and brought to a quiet title; scenes are then entered without the curtain,
// as the map's entries lead to them.
class BeautyTest : public ::testing::Test {
protected:
    explicit BeautyTest(eng::Size window = {768, 1024}) : h(window) {
        h.launch();
        h.advance(4.0);
    }
    void enter(game::CURRENTSCENE scene) {
        game::ScreenManager::getInstance()->changeScene(scene, false);
        h.step();
    }
    test::GameHarness h;
};

}  // namespace dressup_test
