/*
 * Opening either kind of frame first runs closeAll, then creates the frame, stores it in one of
 * two slots and hands it to attach, which makes it a child of the sticker. The slots only point at
 * a frame that lives in the scene tree, so a frame that closes itself or is destroyed must report
 * back through forgetSelectOperate.
 */
#include "game/toolkit/SelectOperateManager.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "game/frame/Singletons.h"
#include "game/toolkit/SelectOperateView.h"

namespace game {

SelectOperateManager* SelectOperateManager::getInstance() { return Singleton<SelectOperateManager>::get(); }

void SelectOperateManager::addSelectOperate(eng::Node* sticker, float leftBottomX, float leftBottomY,
                                            float rightTopX, float rightTopY) {
    closeAll();
    // A null sticker still closes the open frame, because closeAll has already run.
    if (sticker == nullptr) return;
    SelectOperateView* frame = eng::create<SelectOperateView>();
    if (frame == nullptr) return;
    operateView = frame;
    frame->setLeftBottom(eng::Vec2(leftBottomX, leftBottomY));
    frame->setRightTop(eng::Vec2(rightTopX, rightTopY));
    attach(frame, sticker);
}

void SelectOperateManager::addSelectOperateNoMove(eng::Node* sticker) {
    closeAll();
    if (sticker == nullptr) return;
    SelectOperateNoMoveView* frame = eng::create<SelectOperateNoMoveView>();
    if (frame == nullptr) return;
    noMoveView = frame;
    attach(frame, sticker);
}

void SelectOperateManager::removeSelectOperate() { closeAll(); }

void SelectOperateManager::clearSelectOperate() {
    operateView = nullptr;
    noMoveView = nullptr;
}

// Only addresses are compared, so a frame can pass itself from its destructor, and an old frame
// leaves a newer one's slot alone.
void SelectOperateManager::forgetSelectOperate(const eng::Node* frame) {
    if (frame == nullptr) return;
    if (operateView == frame) operateView = nullptr;
    if (noMoveView == frame) noMoveView = nullptr;
}

void SelectOperateManager::closeAll() {
    if (SelectOperateView* frame = operateView) {
        // The slot is emptied before the removal, which may destroy the frame and re-enter
        // forgetSelectOperate.
        operateView = nullptr;
        frame->removeFromParent();
    }
    if (SelectOperateNoMoveView* frame = noMoveView) {
        noMoveView = nullptr;
        frame->removeFromParent();
    }
}

void SelectOperateManager::attach(eng::Node* frame, eng::Node* sticker) {
    const eng::Size& content = sticker->getContentSize();
    sticker->addChild(frame);
    frame->setPosition(content.width / 2, content.height / 2);
    const float frameWidth = frame->getContentSize().width;
    // A 200 by 150 sticker with a frame 105 wide gives (200 + 10) / 105 = 2; the check avoids
    // dividing by zero.
    if (frameWidth > 0) frame->setScale((std::max(content.width, content.height) + 10) / frameWidth);
}

}  // namespace game
