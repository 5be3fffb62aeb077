/*
 * Loads the decoration bar's layout and turns gestures on it into calls on the level and its item
 * list, both reached through the bar's parent. Drags pass whole to the shared tool-drag operations
 * of TiaoZhanListView; taps are handled here, where just "sure" moves the level on.
 */
#include "game/stages/challenge/TiaoZhanHunShaToolView.h"

#include "game/frame/ReaderManager.h"
#include "game/stages/challenge/TiaoZhanHunShaListView.h"
#include "game/stages/challenge/TiaoZhanHunShaView.h"
#include "game/toolkit/SelectOperateManager.h"

namespace game {

namespace {

TiaoZhanHunShaView* levelOf(eng::Node* bar) { return dynamic_cast<TiaoZhanHunShaView*>(bar->getParent()); }

// A null result is accepted by both drag operations that take it: beginToolDrag() refuses the
// drag, endToolDrag() opens nothing.
TiaoZhanListView* listOf(eng::Node* bar) {
    TiaoZhanHunShaView* level = levelOf(bar);
    return level != nullptr ? level->listView : nullptr;
}

}  // namespace

void TiaoZhanHunShaToolView::onRun() {
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("cvb_csb/3_hunsha_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, 768, 1024);
    setUINode(layout);
    addChild(layout);
}

bool TiaoZhanHunShaToolView::onToolDropBegan(eng::Touch* touch) {
    return TiaoZhanListView::beginToolDrag(this, touch, listOf(this));
}

void TiaoZhanHunShaToolView::onToolDropMoved(eng::Touch* touch) { TiaoZhanListView::moveToolDrag(this, touch); }

void TiaoZhanHunShaToolView::onToolDropEnded(eng::Touch* touch) {
    TiaoZhanListView::endToolDrag(this, touch, listOf(this));
}

void TiaoZhanHunShaToolView::onToolClick(eng::Touch*) {
    // Read before initTool(), so the test below cannot depend on that call.
    eng::Node* tool = getClickNode();
    initTool();
    onToolClickShake();
    if (tool == nullptr || tool->getName() != "sure") return;
    SelectOperateManager::getInstance()->removeSelectOperate();
    if (TiaoZhanHunShaView* level = levelOf(this)) level->changeStep(64);
}

}  // namespace game
