#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

struct AnimationData;
struct ArmatureData;
struct AtlasData;
struct SkeletonData;

// The stand-in skeletal animation's display: a node holding one node per bone (nested like
// the bones, each posed by its bone) with the slots' sprites inside them. Its animation
// plays a named animation by key frames, a number of times or forever.
class ArmatureDisplay : public Node {
public:
    class Animation {
    public:
        // Plays `name` from its start: `playTimes` times, 0 for ever, negative for the
        // animation's own default. False (nothing changes) when there is no such animation.
        bool play(const std::string& name, int playTimes = -1);
        void stop();
        bool isPlaying() const { return _current != nullptr && _playing; }
        bool isCompleted() const { return _completed; }
        const std::string& getLastAnimationName() const { return _lastName; }
        // Seconds into the current play.
        double getCurrentTime() const { return _time; }
        int getCompletedLoops() const { return _loops; }

    private:
        friend class ArmatureDisplay;
        explicit Animation(ArmatureDisplay& owner) : _owner(owner) {}
        void advance(double dt);
        ArmatureDisplay& _owner;
        const AnimationData* _current = nullptr;
        std::string _lastName;
        double _time = 0.0;
        int _playTimes = 0;
        int _loops = 0;
        bool _playing = false;
        bool _completed = false;
    };

    // An armature display of `armature` drawn with sprites of the atlas picture; the data
    // must outlive the display (the factory keeps it for the run).
    static ArmatureDisplay* create(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
                                   const std::string& atlasPicture, const AtlasData* atlas, float atlasScale);
    // An empty display (no bones, no animations).
    static ArmatureDisplay* createEmpty();

    Animation& getAnimation() { return _animation; }
    const std::string& getArmatureName() const;
    // The node of a bone, or null.
    Node* getBoneNode(const std::string& bone) const;

    ArmatureDisplay() : _animation(*this) {}
    bool init() override;
    void update(float dt) override;

private:
    void build(const std::string& atlasPicture, const AtlasData* atlas, float atlasScale);
    void pose(const AnimationData* animation, double frame);
    float frameRate() const;

    std::shared_ptr<const SkeletonData> _data;
    const ArmatureData* _armature = nullptr;
    std::vector<Node*> _boneNodes;  // in the armature's bone order; owned as children
    Animation _animation;
};

}  // namespace eng
