/*
 * Plays the closing comic: bubble 1 opens 1.5 s after the pictures are built, and once bubble 2 is
 * dismissed the stage gets step 36, if a stage is found.
 */
#include "game/stages/care/ZhiLiaoJinGongManHuaView.h"

#include "game/stages/care/ZhiLiaoView.h"
#include "game/toolkit/DuiHuaView.h"

namespace game {

void ZhiLiaoJinGongManHuaView::onRun() {
    buildManHua("cvb_csb/1_jingong_manhua_bj.csb", "cvb_csb/1_jingong_manhua.csb", ALIGN_BOTTOM_CENTER,
                SCALE_FULL_X, {{1, "4"}, {2, "5"}});
    runAfter(1.5, [this] { addDuiHua(1); });
}

bool ZhiLiaoJinGongManHuaView::onManHuaEnd(int tag) {
    if (tag != 2) return false;
    if (StepView* stage = DuiHuaView::getStepStage<ZhiLiaoView>(this)) stage->changeStep(36);
    return true;
}

}  // namespace game
