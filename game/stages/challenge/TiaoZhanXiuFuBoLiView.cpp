/*
 * Fills in the puzzle base for the glass pane, which has a single piece and a single place. Both
 * nodes are named "boli": the loose pane lies under "tool", the frame directly under the layout.
 */
#include "game/stages/challenge/TiaoZhanXiuFuBoLiView.h"

#include "engine/scene/NodePath.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"

namespace game {

void TiaoZhanXiuFuBoLiView::onRun() {
    buildPinTu("cvb_csb/3_xiufu_boli.csb");
    // The base takes a place at this opacity as empty and fills it when the pane arrives.
    getUINode()->getChildByName("boli")->setOpacity(kEmpty);
}

eng::Node* TiaoZhanXiuFuBoLiView::pieceAt(const eng::Vec2& point) {
    eng::Node* pane = eng::findNodeByPath(getUINode(), "tool/boli");
    return getIsClickNode(pane, point) ? pane : nullptr;
}

std::vector<eng::Node*> TiaoZhanXiuFuBoLiView::placesFor(eng::Node*) {
    return {getUINode()->getChildByName("boli")};
}

void TiaoZhanXiuFuBoLiView::onClosed(TiaoZhanXiuFuView* level) { level->decodeBoLi(); }

}  // namespace game
