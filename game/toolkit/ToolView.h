#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/toolkit/DropView.h"

namespace game {

// A tool's home in its tray, taken when the tray enters the scene. A record is found again by
// both name and tag.
struct TOOLPOSITION {
    std::string name;    // the group's name followed directly by the tool's name
    int tag = 0;         // the tool node's tag
    eng::Vec2 position;  // in its group
    float rotation = 0;  // degrees
};

// How a drag starts on a tray.
enum TOOL_DROP_TYPE : int32_t {
    TOOL_DROP_TOUCH = 1,  // when a tool is touched
    TOOL_DROP_SWIPE = 2,  // once the touch is pulled out of the tray (up, or left for a vertical tray)
};

// How a tray slides.
enum TOOL_COME_ROTAION : int32_t {
    TOOL_COME_RIGHT = 1,
    TOOL_EXIT_RIGHT = 2,
    TOOL_EXIT_DOWN = 3,
    TOOL_COME_DOWN = 4,
};

// The base of every tool tray. The tray's layout (its UI node) holds a node "tool" whose
// children are groups and whose grandchildren are the tools, beside shadows "yingzi",
// decorations "noclick" and perhaps a backing "bg". Touches on tools become calls of the four
// tool hooks; the drag itself is the ghost of DropView. A tap candidate is no live gesture: a
// touch on another tool takes its place, and the finger that held it then taps nothing. Tray
// classes load their layout in onRun, set it as the UI node and add it, before the tray enters
// the scene.
class ToolView : public DropView {
public:
    static constexpr float kTapSlop = 50;   // window pixels, either axis
    static constexpr float kPullOut = 60;   // design pixels for a swipe to start a drag
    static constexpr double kSlideTime = 0.5;

    void onEnter() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // --- hooks of the tray classes; the tool is getClickNode() ---
    // A drag may start: accept by setting the drop node, calling onDropBegin and returning
    // true. The base refuses, and the touch stays a tap candidate.
    virtual bool onToolDropBegan(eng::Touch* touch);
    // Every move of an accepted drag.
    virtual void onToolDropMoved(eng::Touch* touch);
    // The end (or cancel) of an accepted drag.
    virtual void onToolDropEnded(eng::Touch* touch);
    // A tap on an unlocked tool other than "bg".
    virtual void onToolClick(eng::Touch* touch);
    virtual void onCloseHeZi(std::string name);
    virtual TOOL_DROP_TYPE getDropType() { return dropType; }
    virtual void setDropType(TOOL_DROP_TYPE type) { dropType = type; }
    virtual bool getIsVertical() { return isVertical; }
    virtual void setIsVertical(bool vertical) { isVertical = vertical; }

    // --- slides; both stop every action of the tray, a pending delayed step included ---
    // In from the right (TOOL_COME_RIGHT) or from below (TOOL_COME_DOWN) to (0, 0) in 0.5 s;
    // with `lock` the tray's touches are off until it arrives. Other kinds only show the tray.
    void addComeAction(TOOL_COME_ROTAION kind, bool lock);
    // From (0, 0) out to the right (TOOL_EXIT_RIGHT) or downwards (TOOL_EXIT_DOWN) in 0.5 s,
    // hidden at the end with `hide`, whose touches go off at once and stay off.
    void addExitAction(TOOL_COME_ROTAION kind, bool hide);

    // Every tool back home, shown at full opacity with its actions stopped; boxes closed.
    void initTool();
    // Boxes are pairs "<base>_kai" (open) and "<base>_guan" (closed). Null closes every box;
    // a "_guan" tool opens its box and closes the others; a "_kai" tool closes its box.
    void onDecodeHeZiState(eng::Node* node);

    // --- click feedbacks on the click node ---
    void onToolClickJump();
    void onToolClickShake();
    // The first tool named `name` hops forever and its shadows go transparent; with `reset`
    // every tool is put back first.
    void onForeverJumpTool(const std::string& name, bool reset);
    void onToolClickMove();
    void onToolClickGray();
    void onToolClickDropMove();
    void onToolClickDropMoveEnd();
    // The node's children pop in one after another from 200 to the right; the tray's touches
    // are off until the last has landed.
    void addTanChuBtn(eng::Node* node);

protected:
    // Only a live drag; a tap candidate gives way.
    bool isGestureLive() override { return isDragLive(); }
    // The groups under the UI node's "tool"; empty without one.
    std::vector<eng::Node*> toolGroups();
    // The tool under a window point, skipping "noclick" and "yingzi"; null for none.
    eng::Node* hitTool(const eng::Vec2& location);
    // The first record for this tool in this group.
    const TOOLPOSITION* findPosition(const eng::Node* group, const eng::Node* tool) const;

    eng::Vec2 touchBegin;
    std::vector<TOOLPOSITION> toolPositions;
    std::string openBox;
    TOOL_DROP_TYPE dropType = TOOL_DROP_SWIPE;
    bool isVertical = false;
};

}  // namespace game
