#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The base of the game's pop-ups. Its own swallowing listener has the fixed priority
// -4 - n, n being the pop-ups opened since the last scene change, so the newest pop-up is
// served first and every pop-up before the ordinary views.
class SUIView : public BaseView {
public:
    static constexpr int kFirstPriority = -4;

    ~SUIView() override;
    void onEnter() override;
    void onExit() override;

protected:
    eng::EventListenerTouchOneByOne* getOwnTouchListener() override { return touchListener; }

    // The pop-up's own listener; the plain view's listener is never made.
    eng::EventListenerTouchOneByOne* touchListener = nullptr;  // retained
};

// Shared by both pop-up bases: registers a pop-up's listener at firstPriority - n, n being
// the pop-ups opened so far, and counts the pop-up.
void registerPopUpListener(eng::EventListenerTouchOneByOne* listener, int firstPriority);
// Takes the listener off the dispatcher and lets it go; `listener` is null afterwards.
void dropPopUpListener(eng::EventListenerTouchOneByOne*& listener);

}  // namespace game
