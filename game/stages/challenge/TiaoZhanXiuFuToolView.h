#pragma once

#include "game/toolkit/StepToolView.h"

namespace game {

class TiaoZhanXiuFuView;

// The garden-repair level's tool strip along the bottom, three pages side by side under
// "tool": "tool1" the water gun "shuiqiang", broom "saoba", shovel "chanzi", brick "zhuantou"
// and glass pane "boli"; "tool2" the seeds "zhongzi" and watering can "shuihu"; "tool3" the
// decoration tools "youqi", "zhuangshi", "diaosu", "penquan", "huashu" and "next". It follows
// the level's steps: the tool of a finished task gets its tick, the next tool turns from black
// to white, and at steps 71 and 73 the next page slides in.
//
// Only the tool of the current step drags; what a drag does after it has begun is decided by
// the dragged tool alone. Releases set the level's steps 67, 68, 69, 72 and 73; a drag of the
// brick or the pane onto a broken spot opens that spot's puzzle on the level; a decoration
// tool opens its list; a tap on "next" sets step 74.
class TiaoZhanXiuFuToolView : public StepToolView {
public:
    static constexpr int kFull = 255;  // seed or watering moves that finish their task

    // Loads "cvb_csb/3_xiufu_ui.csb" along the bottom at the window's width; every tool black.
    void onRun() override;
    // A held tool's ghost and looping sound go with the strip.
    void onExit() override;
    bool onToolDropBegan(eng::Touch* touch) override;
    void onToolDropMoved(eng::Touch* touch) override;
    void onToolDropEnded(eng::Touch* touch) override;
    // Every tool back home, the tapped one rocking; "next" sets step 74.
    void onToolClick(eng::Touch* touch) override;
    bool decodeStep_DuiGou() override;
    void decodeStep() override;

    // The tool named `name` on any page; null when there is none.
    eng::Node* getTool(const std::string& name);
    // The level holding the strip; null when the strip sits elsewhere.
    TiaoZhanXiuFuView* getLevel();

    // The strip slides down out of the way of a drag, touches left on. A slide stops the
    // strip's actions, a pending enabling pass among them: that pass runs first, so the tool
    // grabbed within the pause still turns white.
    void leaveForDrag();

    // The moves made with the seeds or the watering can since the level's step 71 or 72.
    int count = 0;
};

}  // namespace game
