#pragma once

#include "engine/video/VideoPlayer.h"
#include "game/promo/OwnAdvertView.h"

namespace game {

// The promotion client's own video advert (the first advert of QzADManager, with a video
// link): the video "video" fills the window; when it has played to its end it slides out to
// the right and the end card "ad" ("qzad/bg.png" at 0.8 of the fitted size, with "close" and
// "play") slides in from the left. A tap on the card opens the advertised application and
// reports the click; close slides the card out to the right, removes the view and drops the
// advert. There is no way out before the video completes. A game pop-up: every touch is
// claimed. The banner is hidden while it is up. Its own opacity is 254 while the card moves
// and 255 at rest. Nothing in the game creates it.
class QzADVideoView : public OwnAdvertView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    void addComeAction();
    void addExitAction() override;
    // The video player's listener: only the completed event is acted on.
    void addVideoCallback(eng::VideoPlayer* sender, eng::VideoPlayer::EventType event);
};

}  // namespace game
