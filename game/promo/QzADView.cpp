/*
 * Builds the picture advert from its layout, puts the downloaded picture of QzADManager's first
 * advert in place of the placeholder and slides the whole layout in. Touches are matched by name
 * to the close button or the card, and the click node set here is what a later step can act on.
 * The slide helpers set the view's opacity, which decides whether a touch may pick a node.
 */
#include "game/promo/QzADView.h"

#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/promo/QzADManager.h"
#include "game/promo/QzADSlide.h"
#include "game/promo/QzAppManager.h"

namespace game {

void QzADView::onRun() {
    addGrayLayer();
    eng::Node* ui =
        ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_chaye.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    eng::Node* badge = uiNode("play");
    if (auto* picture = dynamic_cast<eng::Sprite*>(badge))
        if (QzAppManager::getInstance()->getCountry() == "zh-CN")
            picture->setTexture("qzad/qzad_shuping/play_z.png");
    addChild(ui);
    if (badge != nullptr) EffectManager::getInstance()->playShake(badge);

    // The advert picture, stretched on each axis over the placeholder's drawn box.
    eng::Node* card = uiNode("chaye");
    eng::Node* placeholder = uiNode("chaye/icon");
    // With either node missing the picture is left out, but the view must still slide in to reach
    // its resting opacity and take clicks.
    if (card == nullptr || placeholder == nullptr) {
        addComeAction();
        return;
    }
    const std::vector<QZAD_TYPE>& adverts = QzADManager::getInstance()->getAdverts();
    eng::Texture* texture =
        !adverts.empty() && adverts.front().image ? eng::Texture::createWithImage(*adverts.front().image) : nullptr;
    if (texture != nullptr) {
        eng::Sprite* picture = eng::Sprite::createWithTexture(texture);
        card->addChild(picture, -1);
        picture->setPosition(placeholder->getPosition());
        const eng::Size& box = placeholder->getContentSize();
        const eng::Size& size = picture->getContentSize();
        // Each axis has its own factor, so the proportions may change. A box 600 wide at scale 0.5
        // is drawn 300 wide, and a picture 1200 wide then gets 300 / 1200 = 0.25.
        picture->setScale(box.width * placeholder->getScaleX() / size.width,
                          box.height * placeholder->getScaleY() / size.height);
    }
    // Removed only now, since its position, size and scale were needed above.
    placeholder->removeFromParent();
    addComeAction();
}

void QzADView::addComeAction() {
    eng::Node* ui = getUINode();
    const eng::Vec2 home = ui->getPosition();
    // In a window 680 wide the layout starts at x -340, at its final height.
    promo::slideIn(this, ui, eng::Vec2(-0.5f * promo::window().width, home.y), home);
}

void QzADView::addExitAction() {
    eng::Node* ui = getUINode();
    promo::slideOut(this, ui, eng::Vec2(ui->getPositionX() - promo::window().width, ui->getPositionY()));
}

bool QzADView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    if (getOpacity() == promo::kResting) {
        const eng::Vec2 at = touch->getLocation();
        // "close" is tested first, so it wins where it overlaps the card.
        for (const char* name : {"close", "chaye"}) {
            eng::Node* node = uiNode(name);
            if (getIsClickNode(node, at)) {
                setClickNode(node);
                break;
            }
        }
    }
    return true;
}

}  // namespace game
