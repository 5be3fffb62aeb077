#pragma once

#include "game/stages/challenge/TiaoZhanXiuFuPinTuView.h"

namespace game {

// The brick puzzle of a broken wall spot: the wall "zhuantou" has three holes tagged 1, 2 and
// 3, one of them, drawn at random each time, empty; the loose bricks under "tool" carry the
// tag of the hole they fit. Its close mends the level's wall spot (decodeZhuangTou).
class TiaoZhanXiuFuZhuanTouView : public TiaoZhanXiuFuPinTuView {
public:
    // The dim layer, "cvb_csb/3_xiufu_zhuantou.csb", the hole rand() % 3 + 1 left empty.
    void onRun() override;

protected:
    eng::Node* pieceAt(const eng::Vec2& point) override;
    std::vector<eng::Node*> placesFor(eng::Node* piece) override;
    void onClosed(TiaoZhanXiuFuView* level) override;
};

}  // namespace game
