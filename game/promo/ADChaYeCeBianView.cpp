#include "game/promo/ADChaYeCeBianView.h"

#include "game/frame/ReaderManager.h"

namespace game {

namespace {

// clang-format off
const ADCHAYE_FORM kSidePanel{
    "adnew/shuping/ad_chaye_cebian.csb", ALIGN_LEFT_CENTER, SCALE_SMALL,
    /*labelled*/ {},
    /*strip*/ "adnew/12.png", 0, 28, "adnew/shuping/ad_chaye_cebian_tu.csb", /*portrait*/ true,
    /*paged*/ false, /*iconStrip*/ false, /*modal*/ false,
    /*bjOpacity*/ -1, /*entersFromLeft*/ false, /*leavesToLeft*/ true,
    /*closeRest*/ 0.6f, /*wanRest*/ 1,
    {{"close", "close", nullptr}, {"chatu", "chatu/kuang", nullptr}},
};
// clang-format on

}  // namespace

const ADCHAYE_FORM& ADChaYeCeBianView::form() const {
    return kSidePanel;
}

}  // namespace game
