/*
 * Plays the proposal comic on timers: the groom's fade starts at 1.5 s, bubble 1 follows at 2.5 s
 * and the fade ends at 3.5 s, counted from onRun. The end of bubble 2 calls onNext on the parent
 * stage.
 */
#include "game/stages/challenge/TiaoZhanQiuHunManHuaView.h"

#include "engine/actions/Actions.h"
#include "game/stages/challenge/TiaoZhanView.h"

namespace game {

void TiaoZhanQiuHunManHuaView::onRun() {
    buildManHua("cvb_csb/3_qiuhun_manhua_bj.csb", "cvb_csb/3_qiuhun_manhua.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                {{1, "13"}, {2, "14"}});
    // Hidden at once, so that addRen can fade him in from zero.
    if (eng::Node* groom = getPicture("nan")) groom->setOpacity(0);
    runAfter(1.5, [this] { addRen(); });
}

void TiaoZhanQiuHunManHuaView::addRen() {
    if (eng::Node* groom = getPicture("nan")) groom->runAction(eng::FadeTo::create(2.0, 255));
    runAfter(1.0, [this] { addDuiHua(1); });
}

bool TiaoZhanQiuHunManHuaView::onManHuaEnd(int tag) {
    if (tag != 2) return false;
    if (auto* stage = dynamic_cast<TiaoZhanView*>(getParent())) stage->onNext();
    return true;
}

}  // namespace game
