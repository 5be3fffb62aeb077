#include "game/promo/ADChaYeTuiChuView.h"

#include "game/frame/ReaderManager.h"

namespace game {

namespace {

// clang-format off
const ADCHAYE_FORM kExitPanel{
    "adnew/shuping/ad_chaye_tuichu.csb", ALIGN_CENTER, SCALE_FULL_X,
    /*labelled*/ {"wan", "tuichu", "biaoti"},
    /*strip*/ "adnew/tuichu_1.png", 0, 0, "adnew/shuping/ad_chaye_tuichu_tu.csb", /*portrait*/ false,
    /*paged*/ true, /*iconStrip*/ false, /*modal*/ true,
    /*bjOpacity*/ 200, /*entersFromLeft*/ true, /*leavesToLeft*/ false,
    /*closeRest*/ 1, /*wanRest*/ 0.8f,
    {{"zuo", "zuo", nullptr},
     {"you", "you", nullptr},
     {"close", "close", nullptr},
     {"wan", "wan/en", "wan/cn"},
     {"tuichu", "tuichu/en", "tuichu/cn"},
     {"chatu", "chatu/kuang", nullptr}},
};
// clang-format on

}  // namespace

const ADCHAYE_FORM& ADChaYeTuiChuView::form() const {
    return kExitPanel;
}

}  // namespace game
