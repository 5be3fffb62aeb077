/*
 * Plays the comic as a timed entrance followed by bubbles: the messenger waits hidden for a
 * second, slides in for another, and then the first bubble opens.
 */
#include "game/stages/care/JinGongManHuaView.h"

#include "engine/actions/Actions.h"
#include "game/stages/care/JinGongView.h"
#include "game/toolkit/DuiHuaView.h"

namespace game {

void JinGongManHuaView::onRun() {
    buildManHua("cvb_csb/2_manhua_bj.csb", "cvb_csb/2_manhua.csb", ALIGN_CENTER, SCALE_SMALL,
                {{1, "7"}, {2, "8"}, {3, "9"}});
    if (eng::Node* messenger = getPicture("ren")) messenger->setVisible(false);
    runAfter(1.0, [this] { addRen(); });
}

void JinGongManHuaView::addRen() {
    eng::Node* messenger = getPicture("ren");
    if (messenger == nullptr) return;
    messenger->setVisible(true);
    // Read before the node is moved, since it is the slide's target. Only x changes, so the
    // messenger comes in level.
    const eng::Vec2 home = messenger->getPosition();
    messenger->setPositionX(-DuiHuaView::kSlide);
    messenger->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(1.0, home)),
                                               eng::CallFunc::create([this] { addDuiHua(1); })));
}

bool JinGongManHuaView::onManHuaEnd(int tag) {
    // Bubbles 1 and 2 report false; bubble 3 reports true even when the parent isn't the palace
    // stage.
    if (tag != 3) return false;
    if (auto* stage = dynamic_cast<JinGongView*>(getParent())) stage->onNext();
    return true;
}

}  // namespace game
