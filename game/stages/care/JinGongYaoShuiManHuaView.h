#pragma once

#include "game/toolkit/ManHuaView.h"

namespace game {

// The potion comic of the palace stage: the player drags the potion onto the sick queen, her
// four spots vanish in sparkles, and two bubbles follow; dismissing the second shows Next. A
// drag-guide hand shows the way 1 s after the comic opens, unless the potion has been touched
// by then.
class JinGongYaoShuiManHuaView : public ManHuaView {
public:
    static constexpr int kGuideHandTag = 2113;  // the delayed drag-guide hand, an action on the comic

    void onRun() override;
    // The potion's drag; once the potion is used, touches go to the bubbles.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The potion heals the queen: a sparkle jumps to each spot, which vanishes on landing;
    // bubble 1 comes 3.2 s later.
    void addYaoShui();
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onManHuaEnd(int tag) override;
};

}  // namespace game
