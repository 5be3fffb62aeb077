#include "game/stages/care/JinGongZhaoZeYaoShuiView.h"

#include "engine/actions/Actions.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"

// Timetable from the moment the pop-up is built:
//   0 s    grey layer fades in; "kaishi.mp3"
//   1.5 s  the panel's background shrinks; the character waits off to the left, hidden
//   2.0 s  the character shows and slides in over 1 s
//   4.0 s  the potion spins (1 s) and shrinks to 0.3 (1 s)
//   5.0 s  sparkle with its sound on the potion
//   6.0 s  Next

namespace game {

namespace {

constexpr float kDesignWidth = 768, kDesignHeight = 1024;
constexpr double kShrink = 0.5;
constexpr double kRenWait = 0.5;
constexpr double kRenSlide = 1.0;
constexpr double kRenRest = 1.0;
constexpr double kHalfTurn = 0.5;
constexpr double kPotionShrink = 1.0;
constexpr float kPotionScale = 0.3f;
constexpr double kNextDelay = 1.0;

}  // namespace

void JinGongZhaoZeYaoShuiView::onRun() {
    addGrayLayer();
    eng::Node* layout = ReaderManager::getActionNodeFromStudio("cvb_csb/2_zhaoze_tanchu.csb", ALIGN_CENTER,
                                                               SCALE_SMALL, true, kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);
    if (eng::Node* ren = uiNode("ren")) ren->setVisible(false);
    runAction(eng::Sequence::create(eng::DelayTime::create(kRenDelay), eng::CallFunc::create([this] { addRen(); })));
    SoundManager::getInstance()->playEffect("kaishi.mp3");
}

void JinGongZhaoZeYaoShuiView::addRen() {
    if (eng::Node* bg = uiNode("bg"))
        bg->runAction(eng::EaseBackIn::create(eng::ScaleTo::create(kShrink, 0)));
    eng::Node* ren = uiNode("ren");
    if (ren == nullptr) return;
    const eng::Vec2 home = ren->getPosition();
    ren->setPositionX(-kDesignWidth);
    ren->runAction(eng::Sequence::create(eng::DelayTime::create(kRenWait), eng::Show::create(),
                                         eng::EaseBackOut::create(eng::MoveTo::create(kRenSlide, home)),
                                         eng::DelayTime::create(kRenRest),
                                         eng::CallFunc::create([this] { addYaoShui(); })));
}

void JinGongZhaoZeYaoShuiView::addYaoShui() {
    eng::Node* potion = uiNode("yaoshui");
    if (potion == nullptr) return;
    potion->runAction(eng::Sequence::create(eng::RotateTo::create(kHalfTurn, 180), eng::RotateTo::create(kHalfTurn, 360)));
    potion->runAction(eng::Sequence::create(
        eng::ScaleTo::create(kPotionShrink, kPotionScale),
        eng::CallFunc::create([potion] { ParManager::getInstance()->addWanChengXiaoParticle(potion, true); }),
        eng::DelayTime::create(kNextDelay),
        eng::CallFunc::create([] { ButtonLayer::getInstance()->setNextVisible(true); })));
}

}  // namespace game
