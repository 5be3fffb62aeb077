/*
 * Presents a newly won trophy over a grey layer, then moves on to the trophy room. onRun() loads
 * the layout, lets onJiangBei() pick and animate the trophy, and starts the timed sequence that
 * changes the scene and removes the pop-up. The id to present is shared through TrophyManager and
 * is used up here.
 */
#include "game/frame/TrophyOpenView.h"

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/frame/TrophyManager.h"

namespace game {

namespace {

constexpr double kShowTime = 4.0;

}  // namespace

bool TrophyOpenView::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

void TrophyOpenView::onRun() {
    addGrayLayer();
    eng::Node* ui = ReaderManager::getNodeFromStudio("6_open.csb", ALIGN_CENTER, SCALE_SMALL, 768, 1024);
    setUINode(ui);
    addChild(ui);

    onJiangBei();
    // Cleared only after onJiangBei() has read it, and before the scene change below, which a
    // trophy still pending would stop.
    TrophyManager::getInstance()->setNewOpenTrophy(0);

    if (eng::Node* rays = uiNode("guang")) {
        rays->setVisible(false);
        // One turn takes 2 s; setting the angle back to 0 makes each round start from the same
        // place instead of from 360.
        rays->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::RotateTo::create(1.0, 180.f), eng::RotateTo::create(1.0, 360.f),
                                  eng::CallFuncN::create([](eng::Node* node) { node->setRotation(0.f); }))));
    }

    runAction(eng::Sequence::create(
        eng::DelayTime::create(kShowTime),
        eng::CallFunc::create([] { ScreenManager::getInstance()->changeScene(SCENE_TROPHY, false); }),
        eng::RemoveSelf::create()));
    SoundManager::getInstance()->playEffect("hecai.mp3");
}

void TrophyOpenView::onJiangBei() {
    eng::Node* ui = getUINode();
    const int newTrophy = TrophyManager::getInstance()->getNewOpenTrophy();
    for (eng::Node* child : ui->getChildren()) {
        if (child->getName() != "jiangbei") continue;
        // The layout holds one "jiangbei" per trophy, told apart by tag; those with another tag
        // are hidden.
        if (child->getTag() != newTrophy) {
            child->setVisible(false);
            continue;
        }
        child->setVisible(true);
        SoundManager::getInstance()->playEffect("lingling.mp3");
        eng::ParticleSystem* sparkle = eng::ParticleSystem::create("particle/wancheng/particle_xingxing.plist");
        sparkle->setPosition(child->getPosition());
        ui->addChild(sparkle);
        // Grows from nothing to full size in 0.5 s; only then do the rays appear and the pulse
        // between 1.2 and 0.8 begin, leaving about 3.5 s of the 4 s show.
        child->setScale(0.f);
        child->runAction(eng::Sequence::create(
            eng::EaseBackOut::create(eng::ScaleTo::create(0.5, 1.f)), eng::CallFuncN::create([ui](eng::Node* trophy) {
                if (eng::Node* rays = ui->getChildByName("guang")) rays->setVisible(true);
                trophy->runAction(eng::RepeatForever::create(
                    eng::Sequence::create(eng::EaseBackOut::create(eng::ScaleTo::create(0.5, 1.2f)),
                                          eng::EaseBackOut::create(eng::ScaleTo::create(0.5, 0.8f)))));
            })));
    }
}

}  // namespace game
