/*
 * Plays keyframed animations on a tree of bone nodes that carry sprites. build creates the nodes
 * once; after that each update advances the Animation's clock, which handles loops and completion
 * and has pose write the blended transforms into the bones that have keys. The node list runs
 * parallel to the armature's bone list, and this shared index leads from a timeline to its node.
 */
#include "engine/skeleton/ArmatureDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

namespace {

BonePose filled(const BoneKeyFrame& key, const BonePose& setup) {
    // A channel without a key falls back to the setup pose, not to the previous key: a key with
    // only a rotation puts the bone at its setup position and scale.
    BonePose p = setup;
    if (key.hasPosition) p.position = key.pose.position;
    if (key.hasRotation) p.rotation = key.pose.rotation;
    if (key.hasScale) {
        p.scaleX = key.pose.scaleX;
        p.scaleY = key.pose.scaleY;
    }
    return p;
}

void applyPose(Node* node, const BonePose& p) {
    node->setPosition(p.position);
    node->setRotation(p.rotation);
    node->setScale(p.scaleX, p.scaleY);
}

}  // namespace

ArmatureDisplay* ArmatureDisplay::create(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
                                         const std::string& atlasPicture, const AtlasData* atlas, float atlasScale) {
    ArmatureDisplay* display = eng::create<ArmatureDisplay>();
    if (display == nullptr) return nullptr;
    // The armature is a plain pointer and must outlive its use here; holding the data keeps alive
    // an armature stored inside it.
    display->_data = std::move(data);
    display->_armature = armature;
    display->build(atlasPicture, atlas, atlasScale);
    return display;
}

ArmatureDisplay* ArmatureDisplay::createEmpty() { return eng::create<ArmatureDisplay>(); }

bool ArmatureDisplay::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

const std::string& ArmatureDisplay::getArmatureName() const {
    static const std::string none;
    return _armature ? _armature->name : none;
}

float ArmatureDisplay::frameRate() const { return _data ? _data->frameRate : 24.f; }

void ArmatureDisplay::build(const std::string& atlasPicture, const AtlasData* atlas, float atlasScale) {
    if (_armature == nullptr) return;
    for (const BoneData& bone : _armature->bones) {
        Node* node = Node::create();
        node->setName(bone.name);
        applyPose(node, bone.pose);
        // The search covers only nodes built so far, so a bone must be listed after its parent. If
        // the parent is not found, the bone hangs directly from the display.
        Node* parent = bone.parent.empty() ? static_cast<Node*>(this) : getBoneNode(bone.parent);
        (parent ? parent : this)->addChild(node);
        _boneNodes.push_back(node);
    }
    for (const SlotData& slot : _armature->slots) {
        const AtlasRegion* region = atlas ? atlas->findRegion(slot.region) : nullptr;
        Node* bone = getBoneNode(slot.bone);
        // A slot lacking its picture region or bone is left out, and the rest of the figure is
        // still built.
        if (region == nullptr || bone == nullptr) continue;
        Sprite* sprite = Sprite::create(atlasPicture);
        if (sprite == nullptr) continue;
        sprite->setTextureRect(region->rect);
        sprite->setAnchorPoint(slot.pivot);
        sprite->setScale(atlasScale);
        sprite->setName(slot.name);
        // The z-order sorts only within this bone's children. Child bones sit there at z 0 and
        // arrived earlier, so a slot at 0 is drawn over them.
        bone->addChild(sprite, slot.zOrder);
    }
}

Node* ArmatureDisplay::getBoneNode(const std::string& bone) const {
    if (_armature == nullptr) return nullptr;
    for (size_t i = 0; i < _armature->bones.size() && i < _boneNodes.size(); ++i)
        if (_armature->bones[i].name == bone) return _boneNodes[i];
    return nullptr;
}

void ArmatureDisplay::pose(const AnimationData* animation, double frame) {
    if (_armature == nullptr || animation == nullptr) return;
    for (const BoneTimeline& line : animation->bones) {
        if (line.frames.empty()) continue;
        size_t index = 0;
        while (index < _armature->bones.size() && _armature->bones[index].name != line.bone) ++index;
        // An unknown bone name ends the search at the bone count, which this check also catches.
        if (index >= _boneNodes.size()) continue;
        const BonePose& setup = _armature->bones[index].pose;
        // Finds the first key after the frame, so keys must be sorted by frame. The small
        // tolerance counts a time just short of a key as having reached it. Before the first key
        // and after the last, that key's pose is held.
        auto next = std::upper_bound(line.frames.begin(), line.frames.end(), frame + 1e-9,
                                     [](double f, const BoneKeyFrame& k) { return f < k.frame; });
        if (next == line.frames.begin()) {
            applyPose(_boneNodes[index], filled(line.frames.front(), setup));
            continue;
        }
        const BoneKeyFrame& a = *(next - 1);
        if (next == line.frames.end()) {
            applyPose(_boneNodes[index], filled(a, setup));
            continue;
        }
        const BoneKeyFrame& b = *next;
        // The divisor is positive because b lies beyond the frame and a does not. Keys at 10 and
        // 20 give 0.5 at frame 15, before easing.
        float t = applyTimelineEase(a.ease, static_cast<float>((frame - a.frame) / (b.frame - a.frame)));
        BonePose pa = filled(a, setup), pb = filled(b, setup), p;
        p.position = pa.position.lerp(pb.position, t);
        // Angles blend as plain numbers, so 350 to 10 turns back through 180.
        p.rotation = pa.rotation + (pb.rotation - pa.rotation) * t;
        p.scaleX = pa.scaleX + (pb.scaleX - pa.scaleX) * t;
        p.scaleY = pa.scaleY + (pb.scaleY - pa.scaleY) * t;
        applyPose(_boneNodes[index], p);
    }
}

void ArmatureDisplay::update(float dt) { _animation.advance(dt); }

bool ArmatureDisplay::Animation::play(const std::string& name, int playTimes) {
    const AnimationData* anim = _owner._armature ? _owner._armature->findAnimation(name) : nullptr;
    // An unknown name leaves the current animation running untouched.
    if (anim == nullptr) return false;
    _current = anim;
    _lastName = name;
    // A negative count takes the animation's own; zero repeats without end, as advance only
    // finishes on positive counts.
    _playTimes = playTimes < 0 ? anim->playTimes : playTimes;
    _time = 0.0;
    _loops = 0;
    _playing = true;
    _completed = false;
    // Posed at once, so the old pose does not linger until the next update.
    _owner.pose(anim, 0.0);
    return true;
}

void ArmatureDisplay::Animation::stop() { _playing = false; }

void ArmatureDisplay::Animation::advance(double dt) {
    if (!_playing || _current == nullptr) return;
    const double rate = _owner.frameRate();
    const double length = _current->duration / rate;
    _time += dt;
    // With no length the loop below would never end. A finite count completes immediately; an
    // endless one holds frame 0.
    if (length <= 0.0) {
        _time = 0.0;
        if (_playTimes > 0) {
            _loops = _playTimes;
            _playing = false;
            _completed = true;
        }
        _owner.pose(_current, 0.0);
        return;
    }
    // One long step may cross several loops. With length 2 and time 4.4, endless play counts two
    // loops and goes on at 0.4, while two plays end on the second pass with time set to 2, so the
    // final frame is posed below.
    while (_time + 1e-9 >= length) {
        if (_playTimes > 0 && _loops + 1 >= _playTimes) {
            _loops = _playTimes;
            _time = length;
            _playing = false;
            _completed = true;
            break;
        }
        ++_loops;
        _time -= length;
    }
    _owner.pose(_current, _time * rate);
}

}  // namespace eng
