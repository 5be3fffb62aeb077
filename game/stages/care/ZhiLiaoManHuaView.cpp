/*
 * Runs the opening comic as a chain of timers and bubble dismissals: the first picture fades in,
 * bubble 1 opens, the end of bubble 2 starts the pan, and the end of bubble 3 hands over to the
 * stage. For other bubble tags onManHuaEnd returns false.
 */
#include "game/stages/care/ZhiLiaoManHuaView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "game/toolkit/DuiHuaView.h"

namespace game {

void ZhiLiaoManHuaView::onRun() {
    buildManHua("cvb_csb/1_manhua_bj.csb", "cvb_csb/1_manhua.csb", ALIGN_BOTTOM_CENTER, SCALE_FULL_X,
                {{1, "1"}, {2, "2"}, {3, "3"}});
    if (eng::Node* first = getPicture("1")) first->setOpacity(0);
    if (eng::Node* second = getPicture("2")) second->setVisible(false);
    runAfter(1.5, [this] { addRen1(); });
}

void ZhiLiaoManHuaView::addRen1() {
    if (eng::Node* first = getPicture("1")) first->runAction(eng::FadeTo::create(2.0, 255));
    runAfter(1.0, [this] { addDuiHua(1); });
}

void ZhiLiaoManHuaView::addJiuZhi() {
    runAction(eng::MoveTo::create(3.0, eng::Vec2(eng::Engine::getInstance().getWinSize().width, 0)));
    if (eng::Node* first = getPicture("1"))
        first->runAction(eng::Sequence::create(eng::DelayTime::create(2.0), eng::FadeTo::create(1.0, 0)));
    if (eng::Node* second = getPicture("2")) {
        const eng::Vec2 home = second->getPosition();
        second->setPositionX(DuiHuaView::kSlide);
        second->runAction(eng::Sequence::create(eng::DelayTime::create(3.0), eng::Show::create(),
                                                eng::MoveTo::create(1.0, home)));
    }
    // One second after the second picture has settled: it shows at 3 s and slides until 4 s.
    runAfter(5.0, [this] { addDuiHua(3); });
}

bool ZhiLiaoManHuaView::onManHuaEnd(int tag) {
    if (tag == 2) {
        addJiuZhi();
        return true;
    }
    if (tag == 3) {
        if (StepView* stage = DuiHuaView::getStepStage<ZhiLiaoView>(this)) {
            // The step is set first, because the removal may destroy this comic; nothing of it is
            // used afterwards.
            stage->changeStep(3);
            removeFromParentAndCleanup(true);
        }
        return true;
    }
    return false;
}

}  // namespace game
