#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class ParticleSystem;
}  // namespace eng

namespace game {

template <typename T>
class Singleton;

// Particle effects for every view: any definition on the effect layer at a window point or
// over a node, a definition attached to a node, and the game's standard bursts with their
// sounds (under the sound switch). Nothing created here is removed here: a system stays in the
// scene graph until its parent is emptied (the effect layer is, at every scene change).
class ParManager {
public:
    static ParManager* getInstance();

    // On the effect layer at `point` (window pixels), scaled by the fit scale for 768 x 1024.
    eng::ParticleSystem* addParticle(const std::string& file, const eng::Vec2& point);
    // The same at the node's world position.
    eng::ParticleSystem* addParticle(const std::string& file, eng::Node* node);
    // A child of `node` at (x, y) times its content size, unscaled: it moves and scales with
    // the node.
    eng::ParticleSystem* addNodeParticle(const std::string& file, eng::Node* node, float x, float y);

    // Something became available: the appear burst with "chuxian.mp3".
    void addChuXianParticle(eng::Node* node);
    // A task is done: the big burst, with "wancheng.mp3" when `sound`.
    void addWanChengParticle(eng::Node* node, bool sound);
    // The same with one of the three small bursts, drawn at random.
    void addWanChengXiaoParticle(eng::Node* node, bool sound);
    // An outfit part was put on. Short: one sparkle at the node. Big: four emitters zigzag
    // over the node's box along curves for 2 s, two up and two down.
    void addHuanZhuangParticle(eng::Node* node, bool big);
    // A sparkle "huanrao_par" going round the node's box anticlockwise, 4 s a lap, for as long
    // as the node lives.
    void addHuanRaoParticle(eng::Node* node);

private:
    friend class Singleton<ParManager>;
    ParManager() = default;
};

}  // namespace game
