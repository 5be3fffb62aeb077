/*
 * Builds the two-button switch and carries out a change of figure. A tap goes from onToolClick,
 * which swaps the buttons and the category bars, to addYiDong, which moves the figures held by the
 * parent stage. The slide borrows each figure's current position as its resting place, so a new
 * slide must not start while one is running; clearEvent brackets the slide for that reason.
 */
#include "game/stages/beauty/ZhuangBanToolView.h"

#include "engine/actions/Actions.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/beauty/ZhuangBanNanToolView.h"
#include "game/stages/beauty/ZhuangBanNvToolView.h"
#include "game/stages/beauty/ZhuangBanView.h"

namespace game {

void ZhuangBanToolView::onRun() {
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("cvb_csb/5_ui.csb", ALIGN_BOTTOM_LEFT, SCALE_SMALL,
                                         ZhuangBanView::kDesignWidth, ZhuangBanView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
    eng::Node* bride = uiNode("tool/tool1/nv");
    eng::Node* groom = uiNode("tool/tool1/nan");
    // The stage opens on the bride, so the button that would call her starts hidden.
    if (bride != nullptr) bride->setVisible(false);
    if (groom != nullptr) EffectManager::getInstance()->playShake(groom);
    if (bride != nullptr) EffectManager::getInstance()->playShake(bride);
}

void ZhuangBanToolView::onToolClick(eng::Touch*) {
    auto* stage = dynamic_cast<ZhuangBanView*>(getParent());
    eng::Node* button = getClickNode();
    if (stage == nullptr || button == nullptr) return;
    SoundManager::getInstance()->playClickTool();
    stage->listView->setListVisible(false);

    eng::Node* bride = uiNode("tool/tool1/nv");
    eng::Node* groom = uiNode("tool/tool1/nan");
    if (bride == nullptr || groom == nullptr) return;
    if (button->getName() == "nan") {
        ButtonLayer::getInstance()->setNextVisible(true);
        bride->setVisible(true);
        groom->setVisible(false);
        stage->nanToolView->setVisible(true);
        stage->nvToolView->setVisible(false);
        addYiDong("nan");
    } else if (button->getName() == "nv") {
        bride->setVisible(false);
        groom->setVisible(true);
        stage->nanToolView->setVisible(false);
        stage->nvToolView->setVisible(true);
        addYiDong("nv");
    }
}

void ZhuangBanToolView::addYiDong(const std::string& who) {
    auto* stage = dynamic_cast<ZhuangBanView*>(getParent());
    if (stage == nullptr) return;
    eng::Node* arriving = stage->uiNode(who);
    // Any name other than "nv" makes the bride the one who leaves.
    eng::Node* leaving = stage->uiNode(who == "nv" ? "nan" : "nv");
    if (arriving == nullptr || leaving == nullptr) return;
    // A tap during the slide would read a position in transit as the resting place and leave the
    // figure there.
    clearEvent(true);

    // Read before the figure is moved out: with home at x 384 it starts at 1152 and eases back to
    // 384.
    const eng::Vec2 home = arriving->getPosition();
    arriving->setVisible(true);
    arriving->setPosition(home + eng::Vec2(kSlide, 0));
    arriving->runAction(eng::EaseBackOut::create(eng::MoveTo::create(kSlideTime, home)));

    const eng::Vec2 place = leaving->getPosition();
    leaving->setVisible(true);
    leaving->runAction(eng::Sequence::create(
        eng::EaseBackIn::create(eng::MoveTo::create(kSlideTime, place - eng::Vec2(kSlide, 0))),
        eng::CallFunc::create([this, leaving, place] {
            // Put back while hiding, so the next arrival reads the true resting place and not the
            // one 768 to the left.
            leaving->setPosition(place);
            leaving->setVisible(false);
            clearEvent(false);
        })));
}

}  // namespace game
