#pragma once

#include "game/toolkit/ToolView.h"

namespace game {

// The ring decoration's tool bar along the bottom: "zuanshi", "zhihuan", "wenzhang" and
// "baoshi", each opening its list (11, 12, 13, 14) of the ring view's item list when it is
// released, and "sure", whose tap ends the decoration (TiaoZhanQiangDaoZhuangShiView::addGuang
// on its parent). It shows in place from the ring view's build.
class TiaoZhanQiangDaoZhuangShiToolView : public ToolView {
public:
    void onRun() override;
    bool onToolDropBegan(eng::Touch* touch) override;
    void onToolDropMoved(eng::Touch* touch) override;
    void onToolDropEnded(eng::Touch* touch) override;
    void onToolClick(eng::Touch* touch) override;
};

}  // namespace game
