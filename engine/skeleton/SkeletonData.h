#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/layout/TimelineEase.h"

namespace eng {

// Skeleton and atlas data of the skeletal-animation stand-in, in the project's own JSON form
// (described in engine/README.md).

struct BonePose {
    Vec2 position;
    float rotation = 0.f;  // degrees, clockwise
    float scaleX = 1.f, scaleY = 1.f;
};

struct BoneData {
    std::string name;
    std::string parent;  // "" for a root bone
    BonePose pose;       // the setup pose, relative to the parent bone
};

struct SlotData {
    std::string name;
    std::string bone;
    std::string region;  // atlas region drawn by the slot; "" draws nothing
    int zOrder = 0;
    Vec2 pivot{0.5f, 0.5f};
};

struct BoneKeyFrame {
    int frame = 0;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    BonePose pose;  // the fields present; the others are the setup pose
    TimelineEase ease = TimelineEase::Linear;
};

struct BoneTimeline {
    std::string bone;
    std::vector<BoneKeyFrame> frames;  // increasing frames
};

struct AnimationData {
    std::string name;
    int duration = 0;   // frames
    int playTimes = 0;  // the default play count: 0 forever
    std::vector<BoneTimeline> bones;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;
    const AnimationData* findAnimation(const std::string& name) const;
};

struct SkeletonData {
    std::string name;
    float frameRate = 24.f;
    std::vector<ArmatureData> armatures;
};

struct AtlasRegion {
    std::string name;
    Rect rect;  // pixels of the atlas picture, origin top-left
};

struct AtlasData {
    std::string name;
    std::string picture;  // resolved against the atlas file's folder
    std::vector<AtlasRegion> regions;
    const AtlasRegion* findRegion(const std::string& name) const;
};

// Parsers; false with a message on any error. `scale` multiplies positions and region sizes.
bool parseSkeletonData(const std::string& text, float scale, SkeletonData& out, std::string& error);
bool parseAtlasData(const std::string& text, const std::string& folder, AtlasData& out, std::string& error);

}  // namespace eng
