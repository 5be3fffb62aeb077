#include "game/frame/SUIADView.h"

#include "game/frame/SUIView.h"
#include "game/frame/TouchBinding.h"

namespace game {

SUIADView::~SUIADView() { dropTouchListener(touchListener); }

void SUIADView::onEnter() {
    dropTouchListener(touchListener);
    touchListener = createTouchListener();
    registerPopUpListener(touchListener, kFirstPriority);
    eng::Node::onEnter();
}

void SUIADView::onExit() {
    dropTouchListener(touchListener);
    eng::Node::onExit();
}

}  // namespace game
