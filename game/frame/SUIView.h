#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The base of the game's pop-ups. Its own swallowing listener (the view's listener, made as it
// enters the scene and dropped as it leaves) has the fixed priority
// -4 - n, n being the pop-ups opened since the last scene change, so the newest pop-up is
// served first and every pop-up before the ordinary views.
class SUIView : public BaseView {
public:
    static constexpr int kFirstPriority = -4;

    ~SUIView() override;
    void onEnter() override;
    void onExit() override;
};

// Shared by both pop-up bases: registers a pop-up's listener at firstPriority - n, n being
// the pop-ups opened so far, and counts the pop-up.
void registerPopUpListener(eng::EventListenerTouchOneByOne* listener, int firstPriority);

}  // namespace game
