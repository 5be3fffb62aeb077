#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The daily-reward panel: a week of seven day panels, a flag on every day granted, the last
// granted day marked as today with its flag stamping in. It claims every touch that reaches
// it; releasing "close" removes it.
class DailyView : public BaseView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // Flags and captions from the day records.
    void initFlag();
};

}  // namespace game
