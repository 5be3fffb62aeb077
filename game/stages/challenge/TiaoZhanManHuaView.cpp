/*
 * Builds the comic with "nan" and "nv" hidden and, 1 s later, slides the two in from opposite
 * sides. The bubble hangs on the end of the bride's slide, so without an "nv" node addRen opens no
 * bubble. The end of bubble 1 then brings up Next.
 */
#include "game/stages/challenge/TiaoZhanManHuaView.h"

#include "engine/actions/Actions.h"
#include "game/frame/ButtonLayer.h"
#include "game/toolkit/DuiHuaView.h"

namespace game {

void TiaoZhanManHuaView::onRun() {
    buildManHua("cvb_csb/3_manhua_bj.csb", "cvb_csb/3_manhua.csb", ALIGN_CENTER, SCALE_SMALL, {{1, "26"}});
    if (eng::Node* groom = getPicture("nan")) groom->setVisible(false);
    if (eng::Node* bride = getPicture("nv")) bride->setVisible(false);
    runAfter(1.0, [this] { addRen(); });
}

void TiaoZhanManHuaView::addRen() {
    if (eng::Node* groom = getPicture("nan")) {
        groom->setVisible(true);
        const eng::Vec2 home = groom->getPosition();
        groom->setPositionX(home.x + DuiHuaView::kSlide);
        groom->runAction(eng::EaseBackOut::create(eng::MoveTo::create(1.0, home)));
    }
    if (eng::Node* bride = getPicture("nv")) {
        bride->setVisible(true);
        const eng::Vec2 home = bride->getPosition();
        // The groom starts kSlide to the right of his home, but the bride starts at x = -kSlide
        // wherever her home is.
        bride->setPositionX(-DuiHuaView::kSlide);
        bride->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(1.0, home)),
                                               eng::CallFunc::create([this] { addDuiHua(1); })));
    }
}

bool TiaoZhanManHuaView::onManHuaEnd(int tag) {
    if (tag != 1) return false;
    ButtonLayer::getInstance()->setNextVisible(true);
    return true;
}

}  // namespace game
