/*
 * Supplies the puzzle base with a single pane and a single place: a touch can pick up only that
 * pane, and closing hands the mending to the level.
 */
#include "game/stages/challenge/TiaoZhanXiuFuBoLiView.h"

#include "game/stages/challenge/TiaoZhanXiuFuView.h"

namespace game {

void TiaoZhanXiuFuBoLiView::onRun() {
    buildPinTu("cvb_csb/3_xiufu_boli.csb");
    if (eng::Node* place = uiNode("boli")) place->setOpacity(kEmpty);
}

eng::Node* TiaoZhanXiuFuBoLiView::pieceAt(const eng::Vec2& point) {
    eng::Node* pane = uiNode("tool/boli");
    return getIsClickNode(pane, point) ? pane : nullptr;
}

// The piece is ignored because there is just one place; without its node the list is empty.
std::vector<eng::Node*> TiaoZhanXiuFuBoLiView::placesFor(eng::Node*) {
    if (eng::Node* place = uiNode("boli")) return {place};
    return {};
}

void TiaoZhanXiuFuBoLiView::onClosed(TiaoZhanXiuFuView* level) { level->decodeBoLi(); }

}  // namespace game
