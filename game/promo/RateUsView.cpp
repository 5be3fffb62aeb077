/*
 * Loads the rate-us button, gives it the picture for the current language and turns a tap on it
 * into two calls, one to SDKManager and one to QzRateUsManager. The touch start stores the button
 * as the click node, and the touch end acts on that node.
 */
#include "game/promo/RateUsView.h"

#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/ReaderManager.h"
#include "game/promo/QzRateUsManager.h"
#include "game/promo/SDKManager.h"

namespace game {

void RateUsView::onRun() {
    eng::Node* ui = ReaderManager::getActionNodeFromStudio("rateus/rateus.csb", ALIGN_BOTTOM_RIGHT, SCALE_SMALL, true,
                                                           680, 1024);
    // uiNode() looks in the node set here, so this has to come before the search for "common".
    setUINode(ui);
    addChild(ui);

    // Chinese and English have pictures of their own; every other language keeps the layout's.
    auto* button = dynamic_cast<eng::Sprite*>(uiNode("common"));
    if (button == nullptr) return;
    const LANGUAGE_TYPE language = LanguageManager::getInstance()->getCurrentLanguage();
    if (language == LANGUAGE_CHINESE) button->setTexture("rateus/pingjia_zhongwen.png");
    else if (language == LANGUAGE_ENGLISH) button->setTexture("rateus/pingjia_yingwen.png");
}

bool RateUsView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Node* button = uiNode("common");
    // Returning false leaves the touch to whatever lies below; the click node is set just for a
    // hit.
    if (!getIsClickNode(button, touch->getLocation())) return false;
    setClickNode(button);
    return true;
}

// Every tap opens the page and reports again; no sound.
void RateUsView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr || clicked->getName() != "common") return;
    SDKManager::getInstance()->onCommon();
    QzRateUsManager::getInstance()->onClickRateUsHttp();
}

}  // namespace game
