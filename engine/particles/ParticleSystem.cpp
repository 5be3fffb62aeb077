/*
 * Runs a particle emitter as a scene node: it reads its settings from a property list, gives birth
 * to particles with random spread, moves them each frame and draws each as a textured square.
 * Loading funnels through applyDefinition, which fills the members that emitParticle later
 * samples. A frame's update first emits, then ages and moves every particle, and draw turns the
 * stored offsets into quads without changing them. Each particle carries per-second rates fixed at
 * birth, so later changes to colours, sizes or life affect new particles and leave living ones on
 * their course.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/particles/ParticlePlist.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// Blend factors of a definition are stored as the numbers of the usual graphics API.
BlendFactor blendFactorFromNumber(int n, BlendFactor fallback) {
    switch (n) {
        case 0: return BlendFactor::Zero;
        case 1: return BlendFactor::One;
        case 0x300: return BlendFactor::SrcColor;
        case 0x301: return BlendFactor::OneMinusSrcColor;
        case 0x302: return BlendFactor::SrcAlpha;
        case 0x303: return BlendFactor::OneMinusSrcAlpha;
        case 0x304: return BlendFactor::DstAlpha;
        case 0x305: return BlendFactor::OneMinusDstAlpha;
        case 0x306: return BlendFactor::DstColor;
        case 0x307: return BlendFactor::OneMinusDstColor;
        default: return fallback;
    }
}

// A whole number stored as a float; `fallback` when it is out of the range of int.
int wholeNumber(float v, int fallback = 0) {
    // Written as a negated range test so that NaN, which fails both comparisons, also takes the
    // fallback. The bounds lie inside the range of int, so the cast below is defined; it drops the
    // fraction, so 2.9 gives 2.
    if (!(v > -1e9f && v < 1e9f)) return fallback;
    return static_cast<int>(v);
}

// The argument order matters: with 0 as the first operand of max, a NaN compares false and comes
// out as 0.
float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

// Takes four random numbers in the order r, g, b, a. Changing the order or the count changes
// everything a seeded run draws afterwards.
Color4F randomColor(const Color4F& base, const Color4F& var, Random& rnd) {
    Color4F c;
    c.r = clamp01(base.r + var.r * rnd.nextMinus1To1());
    c.g = clamp01(base.g + var.g * rnd.nextMinus1To1());
    c.b = clamp01(base.b + var.b * rnd.nextMinus1To1());
    c.a = clamp01(base.a + var.a * rnd.nextMinus1To1());
    return c;
}

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/",
// and a path without a slash gives "".
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = create();
    // The result is ignored on purpose of the contract: a failed load still returns a system, left
    // with a rate and a particle limit of zero.
    if (system != nullptr) system->initWithFile(plistFile);
    return system;
}

ParticleSystem* ParticleSystem::create() { return eng::create<ParticleSystem>(); }

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    if (_texture != nullptr) _texture->release();
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    // Active here does not yet mean emitting: the rate and the particle limit start at 0, and
    // update needs both above 0 before it emits.
    _active = true;
    scheduleUpdate();
    return true;
}

// init has already asked for updates, so the first entry asks a second time; scheduleUpdate has to
// tolerate repeated calls.
void ParticleSystem::onEnter() {
    Node::onEnter();
    // A system removed with cleanup and added again keeps running.
    scheduleUpdate();
}

// Emission state is cleared before anything can fail, so both early returns leave a system that
// emits nothing, even when an earlier definition was running. On success applyDefinition sets
// these members again and switches emission back on.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    _file = plistFile;
    _particles.clear();
    _active = false;
    _totalParticles = 0;
    _emissionRate = 0;
    std::string path = FileUtils::getInstance().fullPathForFilename(plistFile);
    std::optional<std::string> text = path.empty() ? std::nullopt : FileUtils::readFile(path);
    if (!text) {
        warnf("particles", "particle file '%s' not found; the system stays empty", plistFile.c_str());
        return false;
    }
    ParticlePlist plist;
    std::string error;
    if (!plist.parse(*text, error)) {
        warnf("particles", "particle file '%s' is broken (%s); the system stays empty", plistFile.c_str(),
              error.c_str());
        return false;
    }
    // The resolved path is passed, not the name the caller gave, because the picture is looked for
    // in the directory where the definition was really found.
    applyDefinition(plist, path);
    return true;
}

// Overwrites every emission setting: a key absent from the definition becomes 0 unless a fallback
// is given here, so nothing set earlier in code survives a load.
void ParticleSystem::applyDefinition(const ParticlePlist& d, const std::string& resolvedPath) {
    auto num = [&d](const char* key, float fallback = 0.f) { return d.number(key, fallback); };
    auto color = [&num](const char* prefix) {
        std::string p(prefix);
        return Color4F(num((p + "Red").c_str()), num((p + "Green").c_str()), num((p + "Blue").c_str()),
                       num((p + "Alpha").c_str()));
    };

    _mode = num("emitterType") == 1.f ? Mode::Radius : Mode::Gravity;
    int pos = wholeNumber(num("positionType"));
    _positionType = pos == 1 ? PositionType::Relative : pos == 2 ? PositionType::Grouped : PositionType::Free;
    _duration = num("duration", kDurationInfinity);
    // update compares with kDurationInfinity exactly, so any negative duration, say -5, is folded
    // into that one value.
    if (_duration < 0) _duration = kDurationInfinity;
    // The cap is applied while the value is still a float. A definition asking for 2e9 particles
    // thus gets kMaxTotalParticles; passed straight to wholeNumber it would be out of range and
    // become 0.
    setTotalParticles(wholeNumber(std::min(num("maxParticles"), static_cast<float>(kMaxTotalParticles))));
    _life = std::max(0.f, num("particleLifespan"));
    _lifeVar = num("particleLifespanVariance");
    if (d.has("emissionRate")) {
        setEmissionRate(num("emissionRate"));
    } else {
        // Without an explicit rate, the rate is the one that keeps the system about full: 200
        // particles living 4 seconds give 50 per second. This relies on _totalParticles and _life
        // having been set just above, and a zero life gives rate 0 instead of a division by zero.
        setEmissionRate(_life > 0 ? static_cast<float>(_totalParticles) / _life : 0.f);
    }

    _angle = num("angle");
    _angleVar = num("angleVariance");
    // The definition's source position places the emitter node itself.
    setPosition(Vec2(num("sourcePositionx"), num("sourcePositiony")));
    // The node's own position already carries the definition's source position; keeping it here as
    // well would count it twice.
    _sourcePosition = Vec2();
    _posVar = Vec2(num("sourcePositionVariancex"), num("sourcePositionVariancey"));

    _startSize = num("startParticleSize");
    _startSizeVar = num("startParticleSizeVariance");
    _endSize = num("finishParticleSize", kStartSizeEqualToEndSize);
    // Definitions may spell this key with a small or a capital first letter; the small one wins
    // when both are present.
    _endSizeVar = d.has("finishParticleSizeVariance") ? num("finishParticleSizeVariance")
                                                       : num("FinishParticleSizeVariance");
    _startSpin = num("rotationStart");
    _startSpinVar = num("rotationStartVariance");
    _endSpin = num("rotationEnd");
    _endSpinVar = num("rotationEndVariance");
    _startColor = color("startColor");
    _startColorVar = color("startColorVariance");
    _endColor = color("finishColor");
    _endColorVar = color("finishColorVariance");

    _gravity = Vec2(num("gravityx"), num("gravityy"));
    _speed = num("speed");
    _speedVar = num("speedVariance");
    _radialAccel = num("radialAcceleration");
    _radialAccelVar = num("radialAccelVariance");
    _tangentialAccel = num("tangentialAcceleration");
    _tangentialAccelVar = num("tangentialAccelVariance");
    _rotationIsDir = num("rotationIsDir") != 0.f;

    // The larger radius is the start and the smaller the end, so with maxRadius 100 and minRadius
    // 0 particles travel inwards to the centre.
    _startRadius = num("maxRadius");
    _startRadiusVar = num("maxRadiusVariance");
    _endRadius = num("minRadius");
    _endRadiusVar = num("minRadiusVariance");
    _rotatePerSecond = num("rotatePerSecond");
    _rotatePerSecondVar = num("rotatePerSecondVariance");

    // An out-of-range number becomes -1, which matches no case of the switch and so selects the
    // fallback factor. With 0 it would be taken for BlendFactor::Zero.
    _blend.src = blendFactorFromNumber(wholeNumber(num("blendFuncSource", 1), -1), BlendFactor::One);
    _blend.dst = blendFactorFromNumber(wholeNumber(num("blendFuncDestination", 0x303), -1), BlendFactor::OneMinusSrcAlpha);

    // The picture: next to the definition first, then wherever FileUtils finds it.
    std::string textureName = d.text("textureFileName");
    Texture* texture = nullptr;
    if (!textureName.empty()) {
        TextureCache& cache = TextureCache::getInstance();
        if (textureName.front() != '/') {
            std::string beside = directoryOf(resolvedPath) + textureName;
            if (FileUtils::getInstance().isFileExist(beside)) texture = cache.addImage(beside);
        }
        // Reached for absolute names too, and when the picture beside the definition is absent or
        // did not load.
        if (texture == nullptr) texture = cache.addImage(textureName);
    }
    if (texture == nullptr) {
        warnf("particles", "particle file '%s': picture '%s' not found; particles are not drawn", _file.c_str(),
              textureName.c_str());
    }
    // Also called with null, which drops the picture of an earlier definition; draw then returns
    // early while update still moves the particles.
    setTexture(texture);

    _elapsed = 0;
    _emitCounter = 0;
    _active = true;
}

// The new texture is retained before the old one is released, and null is accepted to clear it.
// The reference held here is the one the destructor gives back.
void ParticleSystem::setTexture(Texture* texture) {
    if (texture == _texture) return;
    if (texture != nullptr) texture->retain();
    if (_texture != nullptr) _texture->release();
    _texture = texture;
}

void ParticleSystem::setEmissionRate(float perSecond) {
    // update multiplies and divides by the rate, so infinities and NaN are turned into 0, which
    // means no emission.
    _emissionRate = std::isfinite(perSecond) ? std::max(0.f, perSecond) : 0.f;
}

void ParticleSystem::setTotalParticles(int count) {
    _totalParticles = std::max(0, std::min(count, kMaxTotalParticles));
    // Shrinking cuts from the end of the vector, which is not necessarily the youngest particles,
    // since removal in update reorders it.
    if (_particles.size() > static_cast<size_t>(_totalParticles)) _particles.resize(_totalParticles);
}

// Living particles are left alone; the ageing loop in update does not depend on _active. Clearing
// the counter keeps a leftover fraction of a particle from carrying over.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

// Builds one particle from the current settings. The caller computes the transforms once per frame
// and fills in just the one the position type needs; it also enforces the particle limit, which is
// not checked here. The sequence of random draws is part of the result of a seeded run, and it
// varies with the mode and with the two "equal to" end values, which skip a draw.
void ParticleSystem::emitParticle(const AffineTransform& toWorld, const AffineTransform& toParent) {
    Random& rnd = Engine::getInstance().getRandom();
    Particle p;
    p.timeToLive = std::max(0.f, _life + _lifeVar * rnd.nextMinus1To1());
    p.pos.x = _sourcePosition.x + _posVar.x * rnd.nextMinus1To1();
    p.pos.y = _sourcePosition.y + _posVar.y * rnd.nextMinus1To1();

    p.color = randomColor(_startColor, _startColorVar, rnd);
    Color4F end = randomColor(_endColor, _endColorVar, rnd);
    // Turns a total change into a change per second: red going from 1 to 0 over 2 seconds gives
    // -0.5. A particle with no life gets rates of 0 rather than a division by zero, and the update
    // that emits it also removes it.
    float inv = p.timeToLive > 0 ? 1.f / p.timeToLive : 0.f;
    p.deltaColor = Color4F((end.r - p.color.r) * inv, (end.g - p.color.g) * inv, (end.b - p.color.b) * inv,
                           (end.a - p.color.a) * inv);

    p.size = std::max(0.f, _startSize + _startSizeVar * rnd.nextMinus1To1());
    if (_endSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.f, _endSize + _endSizeVar * rnd.nextMinus1To1());
        p.deltaSize = (endSize - p.size) * inv;
    }

    p.rotation = _startSpin + _startSpinVar * rnd.nextMinus1To1();
    float endSpin = _endSpin + _endSpinVar * rnd.nextMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) * inv;

    Vec2 origin;
    // Records where the emitter's origin is now, so drawPosition can find that spot again after
    // the node moves. Grouped particles need no such point, as their offset is already relative to
    // the node.
    if (_positionType == PositionType::Free) p.startPos = toWorld.apply(origin);
    else if (_positionType == PositionType::Relative) p.startPos = toParent.apply(origin);

    float angle = degreesToRadians(_angle + _angleVar * rnd.nextMinus1To1());
    if (_mode == Mode::Gravity) {
        float speed = _speed + _speedVar * rnd.nextMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = _radialAccel + _radialAccelVar * rnd.nextMinus1To1();
        p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * rnd.nextMinus1To1();
        // Vector angles grow counter-clockwise while node rotation is clockwise positive, hence
        // the minus: a particle heading straight up (90) gets rotation -90. This replaces the
        // start spin chosen above.
        if (_rotationIsDir) p.rotation = -radiansToDegrees(p.dir.angle());
    } else {
        p.radius = _startRadius + _startRadiusVar * rnd.nextMinus1To1();
        if (_endRadius == kStartRadiusEqualToEndRadius) {
            p.deltaRadius = 0;
        } else {
            float endRadius = _endRadius + _endRadiusVar * rnd.nextMinus1To1();
            p.deltaRadius = (endRadius - p.radius) * inv;
        }
        p.angle = angle;
        // Despite its name, the field holds radians per second, because update adds it to an angle
        // in radians: 180 degrees per second is stored as about 3.14.
        p.degreesPerSecond = degreesToRadians(_rotatePerSecond + _rotatePerSecondVar * rnd.nextMinus1To1());
        // The minus signs put angle 0 to the left of the centre, at (-radius, 0). update uses the
        // same signs; the two must agree or particles would jump on their first step.
        p.pos = p.pos + Vec2(-std::cos(angle), -std::sin(angle)) * p.radius;
    }
    _particles.push_back(p);
}

// Emission comes before ageing, so a new particle is already moved by dt in the frame of its
// birth. The duration clock advances just while the system is active with a rate above 0.
void ParticleSystem::update(float dt) {
    if (_active && _emissionRate > 0) {
        AffineTransform toWorld, toParent;
        if (_positionType == PositionType::Free) toWorld = getNodeToWorldTransform();
        if (_positionType == PositionType::Relative) toParent = getNodeToParentTransform();
        const size_t cap = static_cast<size_t>(_totalParticles);
        // While the system is full, no time is saved up, so freed places are refilled at the
        // normal rate and not in a burst.
        if (_particles.size() < cap) {
            _emitCounter += dt;
            // The small allowance keeps a rate that divides the frame evenly from losing a
            // particle to rounding.
            double due = std::floor(_emitCounter * _emissionRate + 1e-4);
            if (due > 0) {
                // Takes off the time of the whole particles and keeps the rest. At rate 10 and dt
                // 0.25, 2.5 are due: 2 are emitted and 0.05 seconds stay for the next frame. The
                // max guards against a tiny negative rest from the rounding allowance. Particles
                // beyond the free places are dropped, not postponed.
                _emitCounter = std::max(0.0, _emitCounter - due / _emissionRate);
                size_t n = static_cast<size_t>(std::min<double>(due, static_cast<double>(cap - _particles.size())));
                for (size_t i = 0; i < n; ++i) emitParticle(toWorld, toParent);
            }
        }
        _elapsed += dt;
        // Checked after emitting, so the last frame still gives its particles. The small tolerance
        // stops rounding in the summed frame times from adding an extra frame.
        if (_duration != kDurationInfinity && _elapsed >= _duration - 1e-6) stopSystem();
    }

    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Fills the gap with the last particle instead of shifting the rest. The index is not
            // advanced, so the moved particle is processed in this same pass; p must not be used
            // after the pop.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_mode == Mode::Gravity) {
            Vec2 radial;
            // At the exact centre there is no outward direction, so radial and tangential
            // acceleration are left out there and gravity alone acts. At (3, 4) the outward
            // direction is (0.6, 0.8) and the tangential one (-0.8, 0.6), a quarter turn
            // counter-clockwise.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos.normalized();
            Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            Vec2 accel = radial * p.radialAccel + tangential + _gravity;
            // Velocity is updated before position, so the new speed counts for this whole step:
            // from rest with gravity -10 and dt 0.5, dir.y becomes -5 and pos.y changes by -2.5.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (_autoRemoveOnFinish && !_active && _particles.empty() && getParent() != nullptr) {
        // The parent may hold the last reference, so the guard is taken before removal and spans
        // the rest of the block.
        RefGuard keep(this);
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

// Brings the birth point into the node's present space and adds the travelled offset. Born at
// world (100, 50) with an unrotated, unscaled emitter now at (130, 50), a Free particle is drawn
// at (-30, 0) plus its offset, and so appears to stay put.
Vec2 ParticleSystem::drawPosition(const Particle& p, const AffineTransform& worldToNode,
                                  const AffineTransform& parentToNode) const {
    switch (_positionType) {
        case PositionType::Free: return worldToNode.apply(p.startPos) + p.pos;
        case PositionType::Relative: return parentToNode.apply(p.startPos) + p.pos;
        case PositionType::Grouped: break;
    }
    return p.pos;
}

Vec2 ParticleSystem::getParticlePosition(int index) const {
    // An index out of range gives a default Vec2 instead of reading past the vector.
    if (index < 0 || index >= getParticleCount()) return Vec2();
    AffineTransform worldToNode, parentToNode;
    if (_positionType == PositionType::Free) worldToNode = getWorldToNodeTransform();
    if (_positionType == PositionType::Relative) parentToNode = getParentToNodeTransform();
    return drawPosition(_particles[index], worldToNode, parentToNode);
}

void ParticleSystem::draw(Renderer& renderer, const DrawContext& context) {
    if (_texture == nullptr || _particles.empty()) return;
    AffineTransform worldToNode, parentToNode;
    // Inverts the same world transform that is applied to each quad below, so the two cancel for
    // the birth point whatever transform the node is being drawn with.
    if (_positionType == PositionType::Free) worldToNode = context.world.inverted();
    if (_positionType == PositionType::Relative) parentToNode = getParentToNodeTransform();

    const Rect textureRect(0, 0, static_cast<float>(_texture->getPixelsWide()),
                           static_cast<float>(_texture->getPixelsHigh()));
    // The renderer multiplies the tint by the node's displayed colour and the alpha by its
    // displayed opacity.
    QuadStyle style;
    style.blend = _blend;
    DrawContext quad = context;
    for (const Particle& p : _particles) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        Vec2 at = drawPosition(p, worldToNode, parentToNode);
        // The matrix starts as a pure rotation and its translation is then overwritten, so the
        // square turns about its own centre and not about the emitter.
        AffineTransform local = p.rotation != 0 ? AffineTransform::rotationDegrees(p.rotation)
                                                : AffineTransform::identity();
        local.tx = at.x;
        local.ty = at.y;
        // The particle's own placement is applied first, then the node's world transform, so the
        // emitter's scale and rotation also act on the squares.
        quad.world = local.then(context.world);
        style.tint = p.color;
        // Centres the square on the particle: size 8 spans -4 to 4 on both axes.
        float half = p.size * 0.5f;
        renderer.drawTexture(_texture, textureRect, Rect(-half, -half, p.size, p.size), quad, style);
    }
}

}  // namespace eng
