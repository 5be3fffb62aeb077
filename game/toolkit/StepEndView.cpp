/*
 * Hands one sound and three particle effects to their managers on each onRun and keeps no handle
 * to them; positions use the window size at that moment, so a width of 768 puts them at x = 384.
 */
#include "game/toolkit/StepEndView.h"

#include "engine/core/Engine.h"
#include "game/frame/ParManager.h"
#include "game/frame/SoundManager.h"

namespace game {

void StepEndView::onRun() {
    SoundManager::getInstance()->playEffect("guankajieshu.mp3");
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    ParManager* particles = ParManager::getInstance();
    particles->addParticle("particle/jieshu/particle_cg1.plist", eng::Vec2(window.width / 2, 0));
    particles->addParticle("particle/jieshu/particle_cg2.plist", eng::Vec2(window.width / 2, 0));
    particles->addParticle("particle/jieshu/particle_cg3.plist", eng::Vec2(window.width / 2, window.height / 2));
}

}  // namespace game
