#pragma once

#include "game/promo/ADChaYeView.h"

namespace game {

// The back key's exit panel: the house interstitial with the feed's landscape pictures, a
// title "biaoti", and a quit button "tuichu" that ends the game; its close button only removes
// the panel. Named "tuichu" on the root scene at z-order 102, one at a time (QzSDKManager).
// Layout "adnew/shuping/ad_chaye_tuichu.csb" (centre, fit width, 900 x 1400), strip cut to
// "adnew/tuichu_1.png".
class ADChaYeTuiChuView : public ADChaYeView {
  protected:
    const ADCHAYE_FORM& form() const override;
};

}  // namespace game
