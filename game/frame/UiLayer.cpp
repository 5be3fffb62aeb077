/*
 * Gives access to the one top layer and ties panels on it to the banner: adding one hides the
 * banner, removing one asks for it again.
 */
#include "game/frame/UiLayer.h"

#include "game/frame/Singletons.h"
#include "game/promo/SDKManager.h"

namespace game {

UiLayer* UiLayer::getInstance() { return NodeSingleton<UiLayer>::get(); }

void UiLayer::addHideBannerUI(eng::Node* node) {
    addChild(node, 0);
    SDKManager::getInstance()->hideBanner(true);
}

void UiLayer::removeHideBannerUI(eng::Node* node) {
    // A panel that is null or sits under another parent is left alone, but the banner is still
    // asked for.
    if (node != nullptr && node->getParent() == this) removeChild(node, true);
    SDKManager::getInstance()->showBanner();
}

}  // namespace game
