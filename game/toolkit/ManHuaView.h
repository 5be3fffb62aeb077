#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/frame/ReaderManager.h"
#include "game/toolkit/DropView.h"

namespace game {

// A full-screen comic strip over a stage: a background layout, a layout of panels and
// characters, and speech bubbles under its "duihua" node that work exactly as a dialogue's
// (DuiHuaView). Unlike a dialogue it starts itself: once built it plays its opening and then
// shows its first bubble. When a bubble has gone the comic hands control back to the stage that
// created it through its class's onManHuaEnd, or shows the next bubble. It claims every touch
// while it exists. A drag base, so that a comic can have the player drag something.
class ManHuaView : public DropView {
public:
    // Hides every bubble; the pictures stay as loaded.
    void onRun() override;
    // Dismisses the first visible resting bubble, wherever the touch lies; claims every touch.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // Slides bubble `tag` in, as a dialogue does.
    void addDuiHua(int tag);
    // Slides bubble `tag` out, as a dialogue does, then hands back.
    void removeDuiHua(int tag);
    // The hand-back of the comic's class after bubble `tag` has gone; false when the bubble has
    // none, and the next bubble comes. The base has none.
    virtual bool onManHuaEnd(int tag);

protected:
    // Loads the background (centred, covering) and the UI layout against 768 x 1024, runs
    // ManHuaView::onRun and sets the bubble texts. Subclasses build themselves with it.
    void buildManHua(const std::string& background, const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                     const std::map<int, std::string>& ids);
    // `then` runs after `seconds`, as a delay on the comic view itself; the action gets `tag`.
    void runAfter(double seconds, std::function<void()> then, int tag = -1);
    // A picture of the UI layout by name; a missing one warns (uiNode) and gives null.
    eng::Node* getPicture(const std::string& name);

private:
    // After bubble `tag` has gone: onManHuaEnd, or the next bubble.
    void handBack(int tag);
};

}  // namespace game
