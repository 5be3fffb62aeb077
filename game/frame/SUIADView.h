#pragma once

#include <vector>

#include "game/frame/BaseView.h"

namespace game {

// The base of the advertising panels: like SUIView, a swallowing listener at the fixed
// priority -1000 - n with the same counter, so every advertising panel is served before every
// game pop-up. Among themselves the panels up are served in the order they are drawn, the one
// on top first, whenever each came (a scene change starts the count again, and the exit panel
// is drawn above the others): an entering panel lowers the priorities that would let a panel
// drawn under another be served before it.
class SUIADView : public BaseView {
public:
    static constexpr int kFirstPriority = -1000;

    ~SUIADView() override;
    void onEnter() override;
    void onExit() override;

    // A modal panel claims every touch while it is up, and no other advertising panel opens
    // with it (the presenter keeps that rule).
    virtual bool isModal() const { return false; }

    // The panels whose listeners are registered, in drawing order, the topmost last.
    static std::vector<SUIADView*> getPanelsUp();

private:
    // Takes the panel off the list and its listener off the dispatcher.
    void leave();
    static void serveInDrawingOrder();
};

}  // namespace game
