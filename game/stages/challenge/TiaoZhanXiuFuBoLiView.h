#pragma once

#include "game/stages/challenge/TiaoZhanXiuFuPinTuView.h"

namespace game {

// The glass puzzle of a broken window: the empty frame "boli" and the loose pane "tool"/"boli".
// Its close mends the level's window spot (decodeBoLi).
class TiaoZhanXiuFuBoLiView : public TiaoZhanXiuFuPinTuView {
public:
    // The dim layer, "cvb_csb/3_xiufu_boli.csb", the frame empty.
    void onRun() override;

protected:
    eng::Node* pieceAt(const eng::Vec2& point) override;
    std::vector<eng::Node*> placesFor(eng::Node* piece) override;
    void onClosed(TiaoZhanXiuFuView* level) override;
};

}  // namespace game
