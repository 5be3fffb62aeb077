#pragma once

#include "game/frame/SUIView.h"

namespace game {

// The card album, a pop-up grid of the twelve cards. Won cards show their picture, up to two
// of them sparkle, and a tap enlarges one over a grey backing; the next tap sends it back.
// It claims every touch while open; "close" shrinks it away.
class CollectionView : public SUIView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

private:
    void enlarge(eng::Node* card);
    void giveBack(eng::Node* card, eng::Node* copy);
};

}  // namespace game
