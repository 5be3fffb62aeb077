#pragma once

#include "game/promo/YinSiZhengCeShuPingView.h"

namespace game {

// The landscape twin of the privacy-policy button: the same buttons and taps from
// "yinsizhengce/yinsizhengce_hengping.csb", in the bottom-right corner. Nothing in the game
// creates it.
class YinSiZhengCeHengPingView : public YinSiZhengCeShuPingView {
public:
    void onRun() override;
};

}  // namespace game
