#include "game/frame/LoadingView.h"

namespace game {

bool LoadingView::onTouchBegan(eng::Touch*, eng::Event*) { return true; }
void LoadingView::onTouchMoved(eng::Touch*, eng::Event*) {}
void LoadingView::onTouchEnded(eng::Touch*, eng::Event*) {}
void LoadingView::onTouchCancelled(eng::Touch* touch, eng::Event* event) { onTouchEnded(touch, event); }

}  // namespace game
