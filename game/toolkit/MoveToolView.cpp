/*
 * Adds sideways paging to the tool tray. A press is offered to the tools first and to the backing
 * second; while a click node is set the page container follows the finger, and on release the
 * distance decides the page. Each release ends in initPage, which slides to currentPage, redraws
 * the dots and reports a page change through decodePage.
 */
#include "game/toolkit/MoveToolView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"

namespace game {

void MoveToolView::onEnter() {
    ToolView::onEnter();
    // ToolView::onEnter sets TOOL_DROP_TOUCH, so the swipe type must be set after it.
    setDropType(TOOL_DROP_SWIPE);
}

eng::Node* MoveToolView::pageContainer() {
    return uiNode("tool");
}

bool MoveToolView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (ToolView::onTouchBegan(touch, event)) return true;
    eng::Node* bg = uiNode("bg");
    if (bg == nullptr || !getIsClickNode(bg, touch->getLocation())) return false;
    touchBegin = touch->getLocation();
    setClickNode(bg);
    return true;
}

void MoveToolView::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    const bool hadClickNode = getClickNode() != nullptr;
    // The base clears the click node when a pull starts a tool drag; comparing before and after
    // finds that one move, on which the shifted pages snap back.
    ToolView::onTouchMoved(touch, event);
    eng::Node* pages = pageContainer();
    if (getClickNode() != nullptr) {
        if (pages == nullptr) return;
        const float scaleX = getUINode()->getScaleX();
        if (scaleX == 0) return;
        const eng::Node* page = pages->getChildByName("tool" + std::to_string(currentPage));
        const float pageX = page != nullptr ? page->getPositionX() : (currentPage - 1) * kPageWidth;
        // Window pixels become design units: 100 pixels left at scale 0.5 on page 2 (x 768) put
        // the container at -200 - 768 = -968.
        pages->setPositionX((touch->getLocation().x - touchBegin.x) / scaleX - pageX);
    } else if (hadClickNode) {
        initPage(true);  // a drag has just begun
    }
}

void MoveToolView::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    ToolView::onTouchEnded(touch, event);
    if (getClickNode() != nullptr) {
        const float flip = eng::Engine::getInstance().getWinSize().width / 7;
        const float dx = touch->getLocation().x - touchBegin.x;
        if (currentPage > 1 && dx > flip) {
            --currentPage;
        } else if (currentPage < maxPage && -dx > flip) {
            ++currentPage;
        }
    }
    initPage(true);
}

void MoveToolView::initPage(bool animated) {
    if (eng::Node* pages = pageContainer()) {
        const eng::Vec2 target((1 - currentPage) * kPageWidth, 0);
        if (!animated) pages->setPositionX((1 - maxPage) * kPageWidth);
        pages->stopAllActions();
        pages->runAction(eng::MoveTo::create(animated ? kSnapTime : kIntroTimePerPage * maxPage, target));
    }
    if (pageDots == nullptr && getUINode() != nullptr) {
        pageDots = eng::create<eng::Node>();
        if (pageDots != nullptr) getUINode()->addChild(pageDots, 0, "pageDots");
    }
    if (pageDots != nullptr) {
        pageDots->removeAllChildren();
        for (int i = 1; i <= maxPage; ++i) {
            eng::Sprite* dot = eng::Sprite::create(i == currentPage ? "common/page_c.png" : "common/page_n.png");
            if (dot == nullptr) continue;
            const eng::Size size = dot->getContentSize();
            const float gap = 1.5f * size.width;
            // Centres the row: three dots 20 wide have gap 30 and offset (768 - 90) / 2 = 339, so
            // they stand at 354, 384 and 414.
            dot->setPosition(0.5f * gap + gap * (i - 1) + (kPageWidth - gap * maxPage) / 2, size.height / 2);
            pageDots->addChild(dot);
        }
    }
    if (lastPage != currentPage) {
        // Stored before the call, so an initPage made inside decodePage does not report the same
        // page again.
        lastPage = currentPage;
        decodePage();
    }
}

}  // namespace game
