#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace game {

template <typename T>
class Singleton;

// Where the tap hand points on its target.
enum HEADPOSITION : int32_t {
    HEAD_BOTTOM_LEFT = 4,   // bottom-left corner of the box
    HEAD_RIGHT_CENTER = 6,  // middle of the right edge
    HEAD_CENTER = 8,        // centre of the box
};

// The animated pointing hands. Every hand is a child of the effect layer at z-order 101
// (above the drag ghost, below the curtain), takes no touches and is found again by name:
// "tishiquan_head" (target hands and rings, tagged with their target's tag), "move_head"
// (drag-guide and path hands), "click_head" (tap hand) and "circle_head" (circling hand).
// Points are window points; the effect layer lies at the origin unscaled.
class HeadManager {
public:
    static constexpr int kHeadZOrder = 101;

    static HeadManager* getInstance();

    // A hand that glides onto the target's centre from 50 right of and 50 below it, every
    // 0.8 s. The position code is not used. Other hands stay.
    void addGuideHead(eng::Node* target, HEADPOSITION position);
    // Removes every target hand and ring.
    void removeGuideHead();
    // Removes the first target hand or ring tagged with the target's tag.
    void removeGuideHead(eng::Node* target);

    // Replaces the tap, drag-guide and target hands with one hand gliding from `from` to
    // `to` in 3 s (exponential ease-out), jumping back and starting again.
    void addMoveHead(const eng::Vec2& from, const eng::Vec2& to);
    void addMoveHead(eng::Node* from, eng::Node* to);
    void addMoveHead(eng::Node* from, const eng::Vec2& to);
    // Replaces the drag-guide hand with one that glides through the points, 0.3 s each,
    // again and again. An empty list changes nothing.
    void addMoveHead(const std::vector<eng::Vec2>& points);
    // Removes the first drag-guide or path hand.
    void removeMoveHead();
    void setMoveHeadVisible(bool flag);

    // Replaces the tap, drag-guide and target hands with a tapping hand at the target's
    // point named by `position` (the target's position for any other value).
    void addClickHead(eng::Node* target, HEADPOSITION position);
    void removeClickHead();

    // A hand circling the target anticlockwise, one lap in 0.8 s. Other hands stay.
    void addCircleHead(eng::Node* target);
    void removeCircleHead();

    // A ring turning at the target, tagged with its tag. Other hands stay.
    void addXuanZhuanGuideHead(eng::Node* target);
    // A particle ring at the target, tagged with its tag. Other hands stay.
    void addParticleGuideHead(eng::Node* target);

    // The node's position in window space: converted through its parent.
    static eng::Vec2 getWorldPosition(const eng::Node* node);

private:
    friend class Singleton<HeadManager>;
    HeadManager() = default;
};

}  // namespace game
