#pragma once

#include "game/toolkit/ManHuaView.h"

namespace game {

// The challenge stage's ending comic: the prince and the bride come in from both sides.
// Dismissing bubble 1 shows Next.
class TiaoZhanManHuaView : public ManHuaView {
public:
    void onRun() override;
    // Both come in, 1 s, back-out; then bubble 1.
    void addRen();
    // The hand-back after bubble `tag`; false when the bubble has none of its own.
    bool onManHuaEnd(int tag) override;
};

}  // namespace game
