#pragma once

#include <string>
#include <vector>

#include "game/toolkit/DropView.h"

namespace game {

class TiaoZhanXiuFuView;

// The base of the garden's two puzzle pop-ups, opened by the level's tool strip on the level
// with addSUINode when the brick or the glass pane is dragged onto a broken spot. A dim layer
// covers the garden; the layout's "tool" holds the loose pieces. A piece is dragged (a copy of
// it follows the finger) until the point (-0.3, 0.3) ghost sizes from the finger lies on the
// empty place it fits: the place fills with a burst and the puzzle flourish, and the release
// closes the pop-up, whose close tells the level that its spot is mended. A piece released
// elsewhere flies back and the puzzle stays open. The pop-up claims every touch while it is
// open, so nothing of the level reacts meanwhile.
class TiaoZhanXiuFuPinTuView : public DropView {
public:
    static constexpr uint8_t kEmpty = 1;
    static constexpr uint8_t kFilled = 255;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

protected:
    // The dim layer, then the layout, centred and fitted, as the UI node.
    void buildPinTu(const std::string& file);
    // The piece under a window point; null for none.
    virtual eng::Node* pieceAt(const eng::Vec2& point) = 0;
    // The places the piece would fill, empty or not.
    virtual std::vector<eng::Node*> placesFor(eng::Node* piece) = 0;
    // The level's part once the pop-up has closed.
    virtual void onClosed(TiaoZhanXiuFuView* level) = 0;
};

}  // namespace game
