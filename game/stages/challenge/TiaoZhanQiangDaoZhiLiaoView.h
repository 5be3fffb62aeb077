#pragma once

#include "game/toolkit/DropView.h"

namespace game {

// The plasters of the robbers level, built under the cover 1 s after step 78 as the level's
// only child. The plasters of "hudie" sway in place; dragged over an open wound of "shangkou"
// (opacity 255) a plaster sticks there and covers it (254). The release that leaves no wound
// open starts the ring reveal: the wounds fade, the ring "jiezhi" pops up with its flash "bg",
// and 6.5 s after that release the level gets step 79, which replaces this view.
//
// The reveal runs once: from its start the plasters take no touch, and step 79 is set only
// while the level is at step 78. A drag is decided by the dragged plaster, not by the step.
class TiaoZhanQiangDaoZhiLiaoView : public DropView {
public:
    // The layouts, the ring hidden, the plasters swaying; the guide hand 1 s later.
    void onRun() override;
    // A plaster within 50 units of the touch is picked up; nothing once the reveal has begun.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // The dragged plaster sticks on every open wound under the finger.
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    // No wound left open: the reveal. The copy flies back to the plaster.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The ring reveal; see the class comment. Once only.
    void addZhiLiaoAction();

private:
    eng::Node* ui(const char* path);
    // Whether the reveal has begun: the ring shows.
    bool isRevealing();
    bool anyWoundOpen();
};

}  // namespace game
