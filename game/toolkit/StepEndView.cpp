#include "game/toolkit/StepEndView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"

namespace game {

namespace {

// A burst on the effect layer at a window point, scaled to fit the screen.
void addParticle(const std::string& file, const eng::Vec2& point) {
    EffectLayer* layer = EffectLayer::getInstance();
    eng::ParticleSystem* burst = eng::ParticleSystem::create(file);
    if (layer == nullptr || burst == nullptr) return;
    burst->setPosition(point);
    burst->setScale(ScreenManager::getInstance()->getScreenSmallScale(768, 1024));
    layer->addChild(burst);
}

}  // namespace

void StepEndView::onRun() {
    SoundManager::getInstance()->playEffect("guankajieshu.mp3");
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    addParticle("particle/jieshu/particle_cg1.plist", eng::Vec2(window.width / 2, 0));
    addParticle("particle/jieshu/particle_cg2.plist", eng::Vec2(window.width / 2, 0));
    addParticle("particle/jieshu/particle_cg3.plist", eng::Vec2(window.width / 2, window.height / 2));
}

}  // namespace game
