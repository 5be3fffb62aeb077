#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace eng {

class ParticlePlist;
class Texture;

// A particle emitter loaded from a property-list definition (keys in engine/particles/README.md).
// Particles are born at the emitter's origin (plus the source-position variance), live for
// their life span and are drawn as textured squares with their colour and the definition's
// blend function. Randomness comes from Engine::getRandom(), so a seeded run repeats exactly.
class ParticleSystem : public Node {
public:
    enum class Mode { Gravity, Radius };
    // Where particles live once emitted:
    //  Free     - in world space: they stay where they were emitted when the emitter or any
    //             ancestor moves.
    //  Relative - in the emitter's parent space: they follow the parent, not the emitter.
    //  Grouped  - in the emitter's own space: they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };

    static constexpr float kDurationInfinity = -1.f;
    // As end size: the particle keeps its start size.
    static constexpr float kStartSizeEqualToEndSize = -1.f;
    // As end radius: the particle keeps its start radius.
    static constexpr float kStartRadiusEqualToEndRadius = -1.f;
    // Upper bound for the particle count a definition or setTotalParticles may ask for.
    static constexpr int kMaxTotalParticles = 100000;

    // Loads a definition through FileUtils. A missing or unreadable file gives an empty system
    // that emits nothing, with one warning on standard error naming the file; never null.
    static ParticleSystem* create(const std::string& plistFile);
    // A system with no definition: nothing is emitted until it is configured in code.
    static ParticleSystem* create();

    ParticleSystem();
    ~ParticleSystem() override;
    bool init() override;
    bool initWithFile(const std::string& plistFile);

    // --- running ---
    // Emission stops; living particles finish their lives.
    void stopSystem();
    // Starts emitting again from the beginning of the duration; living particles vanish.
    void resetSystem();
    // Emitting (not stopped, duration not over).
    bool isActive() const { return _active; }
    // Once stopped and without particles, the system removes itself from its parent.
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    // Where particle `index` is drawn, in this node's space (for inspection and tests).
    Vec2 getParticlePosition(int index) const;

    // --- emission ---
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return _emissionRate; }
    // Clamped to 0..kMaxTotalParticles; particles beyond the new count vanish.
    void setTotalParticles(int count);
    int getTotalParticles() const { return _totalParticles; }
    void setEmitterMode(Mode m) { _mode = m; }
    Mode getEmitterMode() const { return _mode; }
    void setPositionType(PositionType t) { _positionType = t; }
    PositionType getPositionType() const { return _positionType; }
    // Particles are born here (node space), spread by the variance on each axis.
    void setSourcePosition(const Vec2& p) { _sourcePosition = p; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setPosVar(const Vec2& v) { _posVar = v; }
    const Vec2& getPosVar() const { return _posVar; }

    // --- particle properties (each value with its variance: value + variance * [-1, 1]) ---
    void setLife(float s) { _life = s; }
    float getLife() const { return _life; }
    void setLifeVar(float s) { _lifeVar = s; }
    float getLifeVar() const { return _lifeVar; }
    // Degrees, counter-clockwise from +x, the direction particles start in.
    void setAngle(float a) { _angle = a; }
    float getAngle() const { return _angle; }
    void setAngleVar(float a) { _angleVar = a; }
    float getAngleVar() const { return _angleVar; }
    void setStartSize(float s) { _startSize = s; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float s) { _startSizeVar = s; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setEndSize(float s) { _endSize = s; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float s) { _endSizeVar = s; }
    float getEndSizeVar() const { return _endSizeVar; }
    // Degrees, clockwise positive, as node rotation.
    void setStartSpin(float d) { _startSpin = d; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpinVar(float d) { _startSpinVar = d; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setEndSpin(float d) { _endSpin = d; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpinVar(float d) { _endSpinVar = d; }
    float getEndSpinVar() const { return _endSpinVar; }
    // RGBA 0..1.
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }

    // --- gravity mode ---
    void setGravity(const Vec2& g) { _gravity = g; }
    const Vec2& getGravity() const { return _gravity; }
    void setSpeed(float s) { _speed = s; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float s) { _speedVar = s; }
    float getSpeedVar() const { return _speedVar; }
    void setRadialAccel(float a) { _radialAccel = a; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccelVar(float a) { _radialAccelVar = a; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setTangentialAccel(float a) { _tangentialAccel = a; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccelVar(float a) { _tangentialAccelVar = a; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    // Each particle turns to face its direction of travel.
    void setRotationIsDir(bool on) { _rotationIsDir = on; }
    bool getRotationIsDir() const { return _rotationIsDir; }

    // --- radius mode ---
    void setStartRadius(float r) { _startRadius = r; }
    float getStartRadius() const { return _startRadius; }
    void setStartRadiusVar(float r) { _startRadiusVar = r; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setEndRadius(float r) { _endRadius = r; }
    float getEndRadius() const { return _endRadius; }
    void setEndRadiusVar(float r) { _endRadiusVar = r; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    // Degrees per second, counter-clockwise.
    void setRotatePerSecond(float d) { _rotatePerSecond = d; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecondVar(float d) { _rotatePerSecondVar = d; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }

    // --- drawing ---
    void setBlendFunc(const BlendFunc& b) { _blend = b; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setTexture(Texture* texture);
    Texture* getTexture() const { return _texture; }
    // The definition file as given to create(), "" for a system built in code.
    const std::string& getFile() const { return _file; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const DrawContext& context) override;

protected:
    struct Particle {
        Vec2 pos;       // offset from where it was born, in node units
        Vec2 startPos;  // the emitter origin at birth: world (Free), parent (Relative) or unused
        Color4F color;
        Color4F deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void applyDefinition(const ParticlePlist& plist, const std::string& resolvedPath);
    void emitParticle(const AffineTransform& toWorld, const AffineTransform& toParent);
    // Where the particle is drawn in node space, given the current transforms.
    Vec2 drawPosition(const Particle& p, const AffineTransform& worldToNode, const AffineTransform& parentToNode) const;

    std::string _file;
    std::vector<Particle> _particles;
    bool _active = false;
    bool _autoRemoveOnFinish = false;
    double _elapsed = 0;
    double _emitCounter = 0;

    float _duration = kDurationInfinity;
    float _emissionRate = 0;
    int _totalParticles = 0;
    Mode _mode = Mode::Gravity;
    PositionType _positionType = PositionType::Free;
    Vec2 _sourcePosition, _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    Color4F _startColor, _startColorVar{0, 0, 0, 0}, _endColor, _endColorVar{0, 0, 0, 0};
    Vec2 _gravity;
    float _speed = 0, _speedVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    bool _rotationIsDir = false;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    BlendFunc _blend = BlendFunc::alphaPremultiplied();
    Texture* _texture = nullptr;  // retained
};

}  // namespace eng
