/*
 * Loads the card layout with its sound and rays, and puts the view's whole life on one action
 * sequence: wait, fly, stop the flight sound, remove itself. The card comes separately through
 * addCollectCard, which looks for "core" in the layout that onRun installs, so onRun has to run
 * first. flyAway then takes over that same "core" and finds the trail again by its name.
 */
#include "game/frame/CollectCardView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"

namespace game {

namespace {

constexpr const char* kFlySound = "lizilingling.mp3";

// Turns a node forever, a half turn every `half` seconds.
eng::Action* spin(double half) {
    // A round ends at 360; the reset to 0 lets the next one turn forward from 0 to 180 again.
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(half, 180.f), eng::RotateTo::create(half, 360.f),
                              eng::CallFuncN::create([](eng::Node* node) { node->setRotation(0.f); })));
}

}  // namespace

void CollectCardView::onRun() {
    addGrayLayer();
    eng::Node* ui = ReaderManager::getNodeFromStudio("collect/collect.csb", ALIGN_CENTER, SCALE_SMALL, 768, 1024);
    setUINode(ui);
    addChild(ui);
    SoundManager::getInstance()->playEffect("hecai.mp3");
    if (eng::Node* rays = uiNode("guang")) rays->runAction(spin(1.0));
    // The 1.0 s wait equals the flight time in flyAway, so the loop sound and the view end as the
    // card arrives, 5 s in. Change both together.
    runAction(eng::Sequence::create(eng::DelayTime::create(4.0), eng::CallFunc::create([this] { flyAway(); }),
                                    eng::DelayTime::create(1.0), eng::CallFunc::create([] {
                                        SoundManager::getInstance()->stopLoopEffect(kFlySound);
                                    }),
                                    eng::RemoveSelf::create()));
}

void CollectCardView::addCollectCard(int id) {
    eng::Node* core = uiNode("core");
    if (core == nullptr) return;
    core->removeAllChildren();
    core->addChild(eng::Sprite::create("collect/card_" + std::to_string(id) + ".png"));
    // ScaleTo takes absolute scales, so the pulse is built on the holder's own scale: a core at
    // 0.8 swings between 0.88 and 0.72.
    const float sx = core->getScaleX();
    const float sy = core->getScaleY();
    core->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::ScaleTo::create(0.5, 1.1f * sx, 1.1f * sy),
                                                                     eng::ScaleTo::create(0.5, 0.9f * sx, 0.9f * sy))));
    if (eng::Node* parent = core->getParent()) {
        // The trail is a sibling of the core, not its child, so it shares the core's coordinates
        // but not its pulse.
        eng::ParticleSystem* trail = eng::ParticleSystem::create("collect/gensui.plist");
        trail->setName("particle");
        trail->setPosition(core->getPosition());
        parent->addChild(trail);
    }
}

void CollectCardView::flyAway() {
    if (eng::Node* rays = uiNode("guang")) rays->setVisible(false);
    SoundManager::getInstance()->playLoopEffect(kFlySound);
    eng::Node* core = uiNode("core");
    if (core == nullptr || core->getParent() == nullptr) return;
    // Ends the pulse, whose ScaleTo would fight the shrink below over the same scale.
    core->stopAllActions();

    eng::Node* parent = core->getParent();
    // Without a slot that has a parent, the target stays the card's own place and it shrinks where
    // it stands.
    eng::Vec2 target = core->getPosition();
    eng::MenuItem* slot = ButtonLayer::getInstance()->getAchievementItem();
    if (slot != nullptr && slot->getParent() != nullptr)
        target = parent->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));

    // A half turn per 0.25 s makes two full turns during the 1 s flight.
    core->runAction(spin(0.25));
    core->runAction(eng::Spawn::create(eng::MoveTo::create(1.0, target), eng::ScaleTo::create(1.0, 0.1f)));
    if (eng::Node* trail = parent->getChildByName("particle"))
        trail->runAction(eng::Spawn::create(eng::MoveTo::create(1.0, target), eng::ScaleTo::create(1.0, 0.1f)));
}

}  // namespace game
