/*
 * Moves a pop-up's node in or out and marks the owning view's opacity for the length of the move,
 * which the views' touch handlers read as a busy sign. It also supplies the window measures and
 * the loading spinner that the promotion views share.
 */
#include "game/promo/QzADSlide.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

namespace game {
namespace promo {

void slideIn(eng::Node* view, eng::Node* node, const eng::Vec2& from, const eng::Vec2& to) {
    if (node == nullptr) {
        view->setOpacity(kResting);
        return;
    }
    view->setOpacity(kSliding);
    node->setPosition(from);
    // The action runs on `node` but its last step changes `view`, so `view` must still exist when
    // the move ends.
    node->runAction(eng::Sequence::create(eng::MoveTo::create(kSlideTime, to),
                                          eng::CallFunc::create([view] { view->setOpacity(kResting); })));
}

void slideOut(eng::Node* view, eng::Node* node, const eng::Vec2& to) {
    if (node == nullptr) {
        view->removeFromParentAndCleanup(true);
        return;
    }
    view->setOpacity(kSliding);
    node->runAction(eng::Sequence::create(eng::MoveTo::create(kSlideTime, to),
                                          eng::CallFunc::create([view] { view->removeFromParentAndCleanup(true); })));
}

eng::Size window() { return eng::Engine::getInstance().getWinSize(); }

float topInset() {
    const eng::Rect safe = eng::Engine::getInstance().getSafeAreaRect();
    // A window 1000 high with a safe area at y 40, 900 high, leaves 60 at the top.
    return window().height - safe.origin.y - safe.size.height;
}

eng::Node* createSpinner() {
    eng::Sprite* spinner = eng::Sprite::create("qzad/loading.png");
    spinner->setName("loader_view");
    // Without the reset to 0, the second round would begin at 360 and turn back to 180.
    spinner->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateTo::create(1.0, 180.f), eng::RotateTo::create(1.0, 360.f),
        eng::CallFuncN::create([](eng::Node* node) { node->setRotation(0.f); }))));
    return spinner;
}

}  // namespace promo
}  // namespace game
