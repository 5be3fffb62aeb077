/*
 * Creates particle systems and places them either on the effect layer, in window coordinates, or
 * inside a node, in that node's own coordinates. The general add methods take a definition file,
 * while the named bursts choose their own file, and some of them add a sound or a path. A burst on
 * the effect layer takes the node's position once and does not follow it afterwards.
 */
#include "game/frame/ParManager.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/Singletons.h"
#include "game/frame/SoundManager.h"

namespace game {

namespace {

// "prefix" + 1, 2 or 3 + ".plist".
std::string numbered(const char* prefix) {
    // The remainder is 0, 1 or 2, so a draw of 7 gives 7 % 3 + 1 = 2 and the file ending
    // "2.plist".
    const int k = eng::Engine::getInstance().getRandom().next() % 3 + 1;
    return prefix + std::to_string(k) + ".plist";
}

// Where the node's position lies on the window.
eng::Vec2 worldPosition(const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    // A node without a parent has no outer space to convert from, so its own position is used as
    // the window point.
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A system on the effect layer at a window point, unscaled.
eng::ParticleSystem* addToEffectLayer(const std::string& file, const eng::Vec2& point) {
    eng::ParticleSystem* system = eng::ParticleSystem::create(file);
    system->setPosition(point);
    EffectLayer::getInstance()->addChild(system);
    return system;
}

// The six points each big costume emitter passes, in units of the node's box: two zigzag up
// from the bottom corners, two down from the top corners, each pair starting on opposite sides.
constexpr float kSeventh = 1.f / 7.f;
constexpr float kSixSevenths = 6.f / 7.f;
// On a box of 210 x 300 the first row runs (210, 0), (0, 60), (180, 120), (30, 180), (180, 240),
// (30, 300). The second row mirrors it from left to right, and the last two run the same shapes
// from the top down.
const eng::Vec2 kZigzags[4][6] = {
    {{1, 0}, {0, 0.2f}, {kSixSevenths, 0.4f}, {kSeventh, 0.6f}, {kSixSevenths, 0.8f}, {kSeventh, 1}},
    {{0, 0}, {1, 0.2f}, {kSeventh, 0.4f}, {kSixSevenths, 0.6f}, {kSeventh, 0.8f}, {kSixSevenths, 1}},
    {{1, 1}, {0, 0.8f}, {kSixSevenths, 0.6f}, {kSeventh, 0.4f}, {kSixSevenths, 0.2f}, {kSeventh, 0}},
    {{0, 1}, {1, 0.8f}, {kSeventh, 0.6f}, {kSixSevenths, 0.4f}, {kSeventh, 0.2f}, {kSixSevenths, 0}},
};

}  // namespace

ParManager* ParManager::getInstance() { return Singleton<ParManager>::get(); }

eng::ParticleSystem* ParManager::addParticle(const std::string& file, const eng::Vec2& point) {
    eng::ParticleSystem* system = addToEffectLayer(file, point);
    system->setScale(ScreenManager::getInstance()->getScreenSmallScale(768, 1024));
    return system;
}

eng::ParticleSystem* ParManager::addParticle(const std::string& file, eng::Node* node) {
    return addParticle(file, worldPosition(node));
}

eng::ParticleSystem* ParManager::addNodeParticle(const std::string& file, eng::Node* node, float x, float y) {
    eng::ParticleSystem* system = eng::ParticleSystem::create(file);
    const eng::Size& size = node->getContentSize();
    // The factors are fractions of the box: 0.5 and 1 on a 100 x 80 node give (50, 80), the middle
    // of the top edge.
    system->setPosition(x * size.width, y * size.height);
    node->addChild(system);
    return system;
}

void ParManager::addChuXianParticle(eng::Node* node) {
    addParticle("particle/chuxian/xiaoxing.plist", node);
    SoundManager::getInstance()->playEffect("chuxian.mp3");
}

void ParManager::addWanChengParticle(eng::Node* node, bool sound) {
    addParticle("particle/wancheng/particle_xingxing.plist", node);
    if (sound) SoundManager::getInstance()->playEffect("wancheng.mp3");
}

void ParManager::addWanChengXiaoParticle(eng::Node* node, bool sound) {
    addParticle(numbered("particle/wancheng/particle_wancheng"), node);
    // The flag governs the sound alone; the burst is shown either way.
    if (sound) SoundManager::getInstance()->playEffect("wancheng.mp3");
}

void ParManager::addHuanZhuangParticle(eng::Node* node, bool big) {
    if (!big) {
        SoundManager::getInstance()->playEffect("huanzhuang_duan.mp3");
        // Outfit sparkles use addToEffectLayer directly, so they keep the size in their
        // definition, whereas addParticle would apply the window's fit scale.
        addToEffectLayer(numbered("particle/huanzhuang/particle_x"), worldPosition(node));
        return;
    }
    SoundManager::getInstance()->playEffect("huanzhuang.mp3");
    const eng::Size& size = node->getContentSize();
    for (const auto& zigzag : kZigzags) {
        eng::ParticleSystem* emitter =
            addToEffectLayer(numbered("particle/huanzhuang/particle_da"), node->convertToWorldSpace(eng::Vec2()));
        // The path is fixed where the node is now; the emitter does not follow it later.
        std::vector<eng::Vec2> path;
        for (const eng::Vec2& unit : zigzag)
            path.push_back(node->convertToWorldSpace(eng::Vec2(unit.x * size.width, unit.y * size.height)));
        // The spline passes through all six points in 2 s. Tension 0 rounds the turns; at 1 the
        // legs would be straight.
        emitter->runAction(eng::CardinalSplineTo::create(2.0, path, 0.f));
    }
}

void ParManager::addHuanRaoParticle(eng::Node* node) {
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("particle/huanrao/particle_huanrao.plist");
    sparkle->setName("huanrao_par");
    sparkle->setPosition(0, 0);
    node->addChild(sparkle);
    const eng::Size& size = node->getContentSize();
    // The last leg ends at (0, 0), where the sparkle was placed, so laps join without a jump. Each
    // side takes 1 s whatever its length, so on a tall box the sparkle moves faster up and down
    // than across. The corners are fixed from the size at this call.
    sparkle->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(1.0, eng::Vec2(size.width, 0)), eng::MoveTo::create(1.0, eng::Vec2(size.width, size.height)),
        eng::MoveTo::create(1.0, eng::Vec2(0, size.height)), eng::MoveTo::create(1.0, eng::Vec2(0, 0)))));
}

}  // namespace game
