#pragma once

#include "game/frame/SUIView.h"

namespace game {

// What the promotion client's own adverts, the picture advert QzADView and the video advert
// QzADVideoView, share. The banner is hidden while one is up and shown again when it goes,
// whether or not it was wanted before. A touch that ends after one began on a node of the
// advert plays the click sound: on "close" the button rocks, the advert slides out
// (addExitAction) and QzADManager drops it; on any other node QzADManager opens the advertised
// application and reports the click, and the advert stays.
class OwnAdvertView : public SUIView {
public:
    void onEnter() override;
    void onExit() override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Slides the advert out and removes the view.
    virtual void addExitAction() = 0;
};

}  // namespace game
