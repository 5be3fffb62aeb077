/*
 * Gives an advertising panel its own touch listener from entering to leaving the stage, using the
 * helpers and the counter shared with SUIView.
 */
#include "game/frame/SUIADView.h"

#include "game/frame/SUIView.h"

namespace game {

SUIADView::~SUIADView() { dropPopUpListener(touchListener); }

void SUIADView::onEnter() {
    dropPopUpListener(touchListener);
    touchListener = createTouchListener();
    registerPopUpListener(touchListener, kFirstPriority);
    eng::Node::onEnter();
}

void SUIADView::onExit() {
    dropPopUpListener(touchListener);
    eng::Node::onExit();
}

}  // namespace game
