#pragma once

#include <cstdint>
#include <string>

namespace eng {
class LayoutTimeline;
class Node;
}  // namespace eng

namespace game {

// Where a loaded layout's root goes. Every code first puts the root at (0, 0); only
// ALIGN_CENTER and ALIGN_BOTTOM_CENTER change its anchor. Codes outside the list mean
// ALIGN_NONE.
enum ALIGNTYPE : int32_t {
    ALIGN_NONE = 1,
    ALIGN_CENTER = 2,
    ALIGN_BOTTOM_LEFT = 3,
    ALIGN_TOP_LEFT = 4,
    ALIGN_LEFT_CENTER = 5,
    ALIGN_TOP_CENTER = 6,
    ALIGN_BOTTOM_RIGHT = 7,
    ALIGN_TOP_RIGHT = 8,
    ALIGN_RIGHT_CENTER = 9,
    ALIGN_BOTTOM_CENTER = 10,
};

// How a loaded layout's root is scaled against its design size. Codes outside the list mean
// SCALE_NONE.
enum SCALETYPE : int32_t {
    SCALE_NONE = 1,    // as loaded
    SCALE_BIG = 2,     // uniform, covers the window
    SCALE_SMALL = 3,   // uniform, fits inside the window
    SCALE_FULL = 4,    // stretched to the window on both axes
    SCALE_FULL_X = 5,  // uniform, the window's width
    SCALE_FULL_Y = 6,  // uniform, the window's height
};

// The one loader of layout files: loads, scales and places a layout made for a design size.
class ReaderManager {
public:
    // The layout's root, scaled and placed, not yet added to any parent.
    static eng::Node* getNodeFromStudio(const std::string& fileName, ALIGNTYPE align, SCALETYPE scale,
                                        float designWidth, float designHeight);
    // The same, with the layout's timeline (tag 1101) playing on the root from frame 0.
    static eng::Node* getActionNodeFromStudio(const std::string& fileName, ALIGNTYPE align, SCALETYPE scale,
                                              bool loop, float designWidth, float designHeight);
    // The layout's timeline alone (tag 1101), started at frame 0, not attached to any node.
    static eng::LayoutTimeline* getActionFromStudio(const std::string& fileName, bool loop);

    static constexpr int kTimelineTag = 1101;
};

}  // namespace game
