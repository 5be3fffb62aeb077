#pragma once

#include "game/promo/ADChaYeView.h"

namespace game {

// The side panel: the house interstitial's portrait pictures without paging, a close button,
// on the left of the window (root scene, z-order 99). It leaves the banner alone and takes only
// touches on its close button and its pictures; the rest go on to what lies beneath. Layout
// "adnew/shuping/ad_chaye_cebian.csb" (left-middle, fit, 900 x 1400). Nothing opens it.
class ADChaYeCeBianView : public ADChaYeView {
  protected:
    const ADCHAYE_FORM& form() const override;
};

}  // namespace game
