#pragma once

#include "game/promo/OwnAdvertView.h"

namespace game {

// The promotion client's own picture advert (the first advert of QzADManager, whose picture
// must be there): a dimmed window, the card "chaye" with the advert picture stretched over its
// placeholder "icon", a rocking play badge "play" and a close button "close", from
// "qzad/qzad_shuping/qzad_chaye.csb". It slides in from the left in 0.3 s; a tap on the card
// opens the advertised application and reports the click (the card stays), close slides it
// out to the left and drops the advert, which loads the next one. A game pop-up: every touch
// is claimed. The banner is hidden while it is up and shown again when it goes. Its own
// opacity is 254 while it moves (touches do nothing) and 255 at rest. Only QzADManager::showQzAD
// creates it.
class QzADView : public OwnAdvertView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    void addComeAction();
    void addExitAction() override;
};

}  // namespace game
