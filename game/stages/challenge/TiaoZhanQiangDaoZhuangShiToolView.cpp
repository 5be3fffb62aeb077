/*
 * Builds the ring's tool bar and passes its touches on: drags of the tools go to the static drag
 * helpers of TiaoZhanListView, and a tap on "sure" goes to the ring view. The bar keeps no pointer
 * to either; it looks both up through its parent at each use, so it has to be a direct child of
 * the ring view.
 */
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiToolView.h"

#include "game/frame/ReaderManager.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiListView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiView.h"

namespace game {

namespace {

// Null when the bar has no parent or the parent is of another class.
TiaoZhanQiangDaoZhuangShiView* hostOf(eng::Node* bar) {
    return dynamic_cast<TiaoZhanQiangDaoZhuangShiView*>(bar->getParent());
}

// Null without a host, and also when the host's list could not be created; the drag calls below
// pass that null on as it is.
TiaoZhanListView* listOf(eng::Node* bar) {
    TiaoZhanQiangDaoZhuangShiView* host = hostOf(bar);
    return host != nullptr ? host->listView : nullptr;
}

}  // namespace

void TiaoZhanQiangDaoZhuangShiToolView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/3_qiangdao_zhuangshi_ui.csb", ALIGN_BOTTOM_CENTER,
                                                         SCALE_SMALL, 768, 1024);
    setUINode(layout);
    addChild(layout);
}

bool TiaoZhanQiangDaoZhuangShiToolView::onToolDropBegan(eng::Touch* touch) {
    return TiaoZhanListView::beginToolDrag(this, touch, listOf(this));
}

void TiaoZhanQiangDaoZhuangShiToolView::onToolDropMoved(eng::Touch* touch) {
    TiaoZhanListView::moveToolDrag(this, touch);
}

void TiaoZhanQiangDaoZhuangShiToolView::onToolDropEnded(eng::Touch* touch) {
    TiaoZhanListView::endToolDrag(this, touch, listOf(this));
}

// A tap on any tool gets the shake, but only "sure" passes the name test; the other four do their
// work through the drag handlers.
void TiaoZhanQiangDaoZhuangShiToolView::onToolClick(eng::Touch*) {
    eng::Node* tool = getClickNode();
    initTool();
    onToolClickShake();
    if (tool == nullptr || tool->getName() != "sure") return;
    if (TiaoZhanQiangDaoZhuangShiView* host = hostOf(this)) host->addGuang();
}

}  // namespace game
