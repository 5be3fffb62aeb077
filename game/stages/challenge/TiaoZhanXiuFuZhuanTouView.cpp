/*
 * Sets up a brick-matching puzzle in which the hole to fill is marked by its opacity, while hit
 * tests and drop targets are answered by walking the layout's nodes and comparing tags.
 */
#include "game/stages/challenge/TiaoZhanXiuFuZhuanTouView.h"

#include "engine/core/Engine.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"

namespace game {

void TiaoZhanXiuFuZhuanTouView::onRun() {
    buildPinTu("cvb_csb/3_xiufu_zhuantou.csb");
    const int empty = eng::Engine::getInstance().getRandom().next() % 3 + 1;
    for (eng::Node* hole : childrenOf(uiNode("zhuantou")))
        hole->setOpacity(hole->getTag() == empty ? kEmpty : kFilled);
}

eng::Node* TiaoZhanXiuFuZhuanTouView::pieceAt(const eng::Vec2& point) {
    for (eng::Node* brick : childrenOf(uiNode("tool")))
        if (getIsClickNode(brick, point)) return brick;
    return nullptr;
}

std::vector<eng::Node*> TiaoZhanXiuFuZhuanTouView::placesFor(eng::Node* brick) {
    std::vector<eng::Node*> holes;
    // Tags alone decide the match and opacity is not looked at: a brick tagged 2 gets hole 2 even
    // when hole 1 is the empty one.
    for (eng::Node* hole : childrenOf(uiNode("zhuantou")))
        if (hole->getTag() == brick->getTag()) holes.push_back(hole);
    return holes;
}

void TiaoZhanXiuFuZhuanTouView::onClosed(TiaoZhanXiuFuView* level) { level->decodeZhuangTou(); }

}  // namespace game
