/*
 * Ties the life of an advert view to the banner and its taps to QzADManager. Entering hides the
 * banner and leaving asks for it again; in between, a finished touch on the node picked earlier
 * either closes the advert or counts as a click on it.
 */
#include "game/promo/OwnAdvertView.h"

#include "game/frame/EffectManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzADManager.h"
#include "game/promo/SDKManager.h"

namespace game {

void OwnAdvertView::onEnter() {
    SDKManager::getInstance()->hideBanner(true);
    SUIView::onEnter();
}

void OwnAdvertView::onExit() {
    SDKManager::getInstance()->showBanner();
    SUIView::onExit();
}

void OwnAdvertView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    SoundManager::getInstance()->playClickToolDouDou();
    if (clicked->getName() == "close") {
        EffectManager::getInstance()->playToFlatToInit(clicked, 1.f, 1.f);
        addExitAction();
        // This empties the manager's list and requests a new one, so the sliding view can no
        // longer rely on the manager's advert.
        QzADManager::getInstance()->closeQzAD();
    } else {
        QzADManager::getInstance()->clickQzAD();
    }
}

}  // namespace game
