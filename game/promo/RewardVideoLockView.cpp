/*
 * Puts the padlock picture on the view and names it for lookup.
 */
#include "game/promo/RewardVideoLockView.h"

#include "engine/nodes/Sprite.h"

namespace game {

void RewardVideoLockView::addLockPng() {
    addChild(eng::Sprite::create("lock_ad.png"));
    setName("lock_rewardvideo");
}

}  // namespace game
