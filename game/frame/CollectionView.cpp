/*
 * Fills the album from the card records and runs the enlarge and return cycle through the touch
 * handlers. The click node and a copy named "selectView" together hold the state: the click node
 * stays on the card from the first touch until giveBack's callback clears it, and the copy exists
 * from enlarge to the end of giveBack. A touch selects and its release acts: with no copy the card
 * is enlarged, with a fully opaque copy it is given back.
 */
#include "game/frame/CollectionView.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/CollectionManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/frame/UiLayer.h"

namespace game {

namespace {

constexpr double kMoveTime = 0.5;
// Doubles as a flag: onTouchEnded gives back only a copy at 255, so 254, which looks the same,
// makes it ignore taps during the return.
constexpr uint8_t kReturning = 254;  // the enlarged copy's opacity while it goes back
const eng::Vec2 kBackingPlace(340, 512);
const eng::Vec2 kEnlargedPlace(340, 440);

bool isCard(const eng::Node* node) { return node != nullptr && node->getName() == "card"; }

// The node's tag is the card id; a tag outside the table counts as not won.
bool isWon(const eng::Node* card) { return CollectionManager::getInstance()->getCollect(card->getTag()).open; }

}  // namespace

void CollectionView::onRun() {
    addGrayLayer();
    eng::Node* ui = ReaderManager::getNodeFromStudio("collect/collection.csb", ALIGN_CENTER, SCALE_SMALL, 768, 1024);
    setUINode(ui);
    addChild(ui);

    std::vector<eng::Node*> won;
    for (eng::Node* child : ui->getChildren()) {
        if (!isCard(child)) continue;
        const bool open = isWon(child);
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
            sprite->setTexture(open ? "collect/card_" + std::to_string(child->getTag()) + ".png" : "collect/card_0.png");
        if (open) won.push_back(child);
    }

    // One or two won cards all sparkle. With more, two draws are made with replacement, so both
    // can hit the same card: with five won, draws of 17 and 22 both give index 2.
    std::vector<eng::Node*> sparkling = won;
    if (won.size() > 2) {
        eng::Random& random = eng::Engine::getInstance().getRandom();
        sparkling.clear();
        for (int pick = 0; pick < 2; ++pick) sparkling.push_back(won[random.next() % won.size()]);
    }
    for (eng::Node* card : sparkling) ParManager::getInstance()->addNodeParticle("collect/kapian.plist", card, 0.5f, 0.5f);
}

bool CollectionView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Node* ui = getUINode();
    if (ui == nullptr) return true;
    // While a card is enlarged the next release sends it back, whatever is touched.
    if (ui->getChildByName("selectView") != nullptr && isCard(getClickNode())) return true;

    // Forgets the last choice, so a touch on empty space or on a card not won leaves the release
    // nothing to do.
    setClickNode(nullptr);
    const eng::Vec2& at = touch->getLocation();
    eng::Node* close = uiNode("close");
    if (getIsClickNode(close, at)) {
        setClickNode(close);
        return true;
    }
    for (eng::Node* child : ui->getChildren()) {
        if (!isCard(child) || !getIsClickNode(child, at) || !isWon(child)) continue;
        setClickNode(child);
        SoundManager::getInstance()->playEffect("click_btn.mp3");
        break;
    }
    return true;
}

void CollectionView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    eng::Node* ui = getUINode();
    if (clicked == nullptr || ui == nullptr) return;
    if (isCard(clicked)) {
        eng::Node* copy = ui->getChildByName("selectView");
        if (copy == nullptr)
            enlarge(clicked);
        else if (copy->getOpacity() == 255)
            giveBack(clicked, copy);
        return;
    }
    if (clicked->getName() == "close") {
        setClickNode(nullptr);
        UiLayer::getInstance()->removeSUINode(this, ADD_UI_WHOLE, nullptr);
    }
}

void CollectionView::enlarge(eng::Node* card) {
    eng::Node* ui = getUINode();
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    eng::Sprite* backing = eng::Sprite::create("hui.png");
    backing->setName("huiceng");
    backing->setPosition(kBackingPlace);
    const eng::Size& picture = backing->getContentSize();
    // A picture of size 0 would mean dividing by zero, so such a backing keeps its default scale.
    if (picture.width > 0 && picture.height > 0)
        backing->setScale(2 * window.width / picture.width * ui->getScaleX(),
                          2 * window.height / picture.height * ui->getScaleY());
    ui->addChild(backing);

    card->setVisible(false);
    auto* cardSprite = dynamic_cast<eng::Sprite*>(card);
    // A copy is made even when there is no texture to show, since only its return makes the hidden
    // card visible again.
    eng::Sprite* copy =
        cardSprite != nullptr ? eng::Sprite::createWithTexture(cardSprite->getTexture()) : eng::Sprite::create();
    copy->setName("selectView");
    copy->setPosition(card->getPosition());
    copy->setScale(card->getScaleX(), card->getScaleY());
    ui->addChild(copy);
    copy->runAction(eng::Spawn::create(eng::MoveTo::create(kMoveTime, kEnlargedPlace), eng::ScaleTo::create(kMoveTime, 2.f)));
}

void CollectionView::giveBack(eng::Node* card, eng::Node* copy) {
    copy->setOpacity(kReturning);
    // A tap may come while the copy is still growing; the rest of that move must stop before the
    // way back starts.
    copy->stopAllActions();
    copy->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(kMoveTime, card->getPosition()),
                           eng::ScaleTo::create(kMoveTime, card->getScaleX(), card->getScaleY())),
        eng::CallFunc::create([this, card] {
            // Runs after the 0.5 s trip, so the card reappears as the copy reaches it; clearing
            // the click node lets the next touch choose again.
            card->setVisible(true);
            setClickNode(nullptr);
            if (eng::Node* ui = getUINode()) ui->removeChildByName("huiceng");
        }),
        eng::RemoveSelf::create()));
}

}  // namespace game
