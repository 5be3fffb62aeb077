/*
 * Covers the screen with a picture while something changes behind it, claiming the touches it is
 * offered. The first onEnter adds the touch listener and fades the picture in; onClear later
 * dissolves the curtain in tiles and takes it off its parent.
 */
#include "game/frame/LoadingView.h"


#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/TouchBinding.h"

namespace game {

void LoadingView::onEnter() {
    // Entering the scene again must not add a second listener and picture, so later entries only
    // pass the call on to the base.
    if (built) {
        eng::NodeGrid::onEnter();
        return;
    }
    built = true;

    // Owned by the dispatcher and tied to this node: it goes with the curtain.
    eng::EventListenerTouchOneByOne* listener = bindTouchHandlers(this);
    eng::Engine::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    eng::NodeGrid::onEnter();

    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    eng::Sprite* picture = eng::Sprite::create(kPicture);
    picture->setPosition(window.width / 2, window.height / 2);
    picture->setScale(ScreenManager::getInstance()->getScreenBigScale(768, 1024));
    picture->setOpacity(0);
    addChild(picture);
    picture->runAction(eng::FadeIn::create(kFadeInTime));
}

bool LoadingView::onTouchBegan(eng::Touch*, eng::Event*) { return true; }
void LoadingView::onTouchMoved(eng::Touch*, eng::Event*) {}
void LoadingView::onTouchEnded(eng::Touch*, eng::Event*) {}
void LoadingView::onTouchCancelled(eng::Touch* touch, eng::Event* event) { onTouchEnded(touch, event); }

void LoadingView::onClear() {
    // The fade and the timer run side by side for the same kClearTime, so the curtain is removed
    // just as the last tiles have gone.
    runAction(eng::TiledFadeOutTR::create(kClearTime, kClearTiles, kClearTiles));
    runAction(eng::Sequence::create(eng::DelayTime::create(kClearTime), eng::RemoveSelf::create()));
}

}  // namespace game
