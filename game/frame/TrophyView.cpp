/*
 * Shows the trophy room and lets the player arrange the won trophies. onRun first sets what is
 * visible, then puts each won trophy at its saved place. A drag runs from onTouchBegan, which
 * picks the trophy, through onTouchMoved, which shifts it, to onTouchEnded, which saves it; the
 * click node and lastTouch carry the drag between them.
 */
#include "game/frame/TrophyView.h"

#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/TrophyManager.h"
#include "game/toolkit/HeadManager.h"

namespace game {

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
// The dragged trophy is drawn above its resting siblings, then drops back to kRestZOrder.
constexpr int kDragZOrder = 100;
constexpr int kRestZOrder = 1;

bool isTrophy(const eng::Node* node) { return node->getName() == "jiangbei"; }

}  // namespace

void TrophyView::onRun() {
    addUIBgNode("6_bj.csb");
    eng::Node* ui = ReaderManager::getNodeFromStudio("6.csb", ALIGN_CENTER, SCALE_SMALL, kDesignWidth, kDesignHeight);
    setUINode(ui);
    addChild(ui);

    showOpenTrophy();

    TrophyManager* trophies = TrophyManager::getInstance();
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    for (eng::Node* child : ui->getChildren()) {
        if (!isTrophy(child)) continue;
        TROPHY_TYPE record = trophies->getTrophy(child->getTag());
        if (!record.open) continue;
        // 0, 0 is the mark for "never placed". Trophy 1 also gets a moving head towards the
        // window's centre the first time, which the first touch on a won trophy removes.
        if (record.x == 0 && record.y == 0) {
            // Never placed: it stays at its layout place, which is saved now.
            if (record.id == 1)
                HeadManager::getInstance()->addMoveHead(child, eng::Vec2(window.width / 2, window.height / 2));
            const eng::Vec2& at = child->getPosition();
            // Saved coordinates are whole numbers, so a layout place of 350.8, 120.3 is stored as
            // 350, 120 and used as such from the next visit on.
            trophies->changeTrophyPosition(record.id, static_cast<int>(at.x), static_cast<int>(at.y));
        } else {
            child->setPosition(eng::Vec2(static_cast<float>(record.x), static_cast<float>(record.y)));
        }
    }
}

void TrophyView::showOpenTrophy() {
    TrophyManager* trophies = TrophyManager::getInstance();
    for (eng::Node* child : getUINode()->getChildren()) {
        if (isTrophy(child)) {
            // A trophy and its placeholder carry the same tag and get opposite visibility, so
            // exactly one of the two is seen.
            child->setVisible(trophies->getTrophy(child->getTag()).open);
            if (child->getTag() == trophies->getNewOpenTrophy()) ParManager::getInstance()->addChuXianParticle(child);
        } else if (child->getName() == "jiangbeihui") {
            child->setVisible(!trophies->getTrophy(child->getTag()).open);
        }
    }
}

bool TrophyView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    lastTouch = touch->getLocation();
    // Forgets any earlier pick first, so a touch that hits nothing leaves no trophy to drag.
    setClickNode(nullptr);
    eng::Node* ui = getUINode();
    if (ui == nullptr) return false;
    TrophyManager* trophies = TrophyManager::getInstance();
    for (eng::Node* child : ui->getChildren()) {
        if (!isTrophy(child) || !getIsClickNode(child, lastTouch)) continue;
        // A placeholder's hidden trophy can lie under the finger too; it is passed over and the
        // search goes on.
        if (!trophies->getTrophy(child->getTag()).open) continue;
        HeadManager::getInstance()->removeMoveHead();
        setClickNode(child);
        child->setLocalZOrder(kDragZOrder);
        return true;
    }
    return false;
}

void TrophyView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Node* trophy = getClickNode();
    const eng::Vec2& at = touch->getLocation();
    if (trophy != nullptr && trophy->getParent() != nullptr) {
        const eng::Node* parent = trophy->getParent();
        // Both points are converted to the parent's space before subtracting, as the layout may be
        // scaled. With the layout at half size, a finger moving 10 pixels gives a shift of 20
        // units, which keeps the trophy under the finger.
        eng::Vec2 delta = parent->convertToNodeSpace(at) - parent->convertToNodeSpace(lastTouch);
        trophy->setPosition(trophy->getPosition() + delta);
    }
    // Each move adds only the step since the last one, so this must be updated after every move.
    lastTouch = at;
}

void TrophyView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* trophy = getClickNode();
    if (trophy == nullptr) return;
    setClickNode(nullptr);
    trophy->setLocalZOrder(kRestZOrder);
    const eng::Vec2& at = trophy->getPosition();
    // The place is saved once per drag, on release, because each call writes all the trophies.
    TrophyManager::getInstance()->changeTrophyPosition(trophy->getTag(), static_cast<int>(at.x),
                                                       static_cast<int>(at.y));
}

}  // namespace game
