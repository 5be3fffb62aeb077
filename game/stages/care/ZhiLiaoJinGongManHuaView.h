#pragma once

#include "game/toolkit/ManHuaView.h"

namespace game {

// The treatment stage's closing comic. Dismissing bubble 2 ends the treatment (step 36); the
// comic stays under the stage-end view.
class ZhiLiaoJinGongManHuaView : public ManHuaView {
public:
    void onRun() override;
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onManHuaEnd(int tag) override;
};

}  // namespace game
