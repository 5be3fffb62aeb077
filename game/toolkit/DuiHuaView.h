#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/frame/BaseView.h"
#include "game/frame/ReaderManager.h"
#include "game/toolkit/StepView.h"

namespace game {

// A speech-bubble overlay that a stage lays over its view at a story point. Its layout holds
// a node "duihua" whose children are the bubbles, told apart by their tags, each with its text
// label as first child; the king dialogues also hold the king "guowang". A bubble's opacity is
// its state: 254 while it slides in or out, 255 while it rests and can be dismissed.
//
// A stage creates a subclass, adds it as its child and calls addDuiHua(first bubble) (or
// addGuoWang() on a king dialogue). The overlay claims every touch while it exists; any touch
// dismisses the resting bubble, which slides out to the right, and then the overlay hands
// control back to its parent stage through its class's onDuiHuaEnd, or shows the next bubble.
// A hand-back finds the parent by class and does nothing when it is another view.
class DuiHuaView : public BaseView {
public:
    static constexpr float kSlide = 768;       // bubbles come from and go this far, in "duihua" units
    static constexpr double kSlideTime = 0.5;  // one bubble slide
    static constexpr double kKingTime = 1.0;   // the king's walk in or out
    static constexpr uint8_t kSliding = 254;
    static constexpr uint8_t kResting = 255;

    // Hides every child of the UI node but "duihua", and every bubble.
    void onRun() override;
    // Dismisses the first visible resting bubble, wherever the touch lies; claims every touch.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // Slides bubble `tag` in from the left; it can be dismissed once it rests.
    void addDuiHua(int tag);
    // Slides bubble `tag` out to the right, hides it, then hands back.
    void removeDuiHua(int tag);
    // The hand-back of the overlay's class after bubble `tag` has gone; false (the base) shows
    // the next bubble instead.
    virtual bool onDuiHuaEnd(int tag);

    // --- the bubble mechanics, shared with the comic strips; `ui` is the overlay's UI node ---
    // The bubbles' parent "duihua"; without one, a warning and null.
    static eng::Node* getBubbles(eng::Node* ui);
    // The last bubble with that tag; null when there is none.
    static eng::Node* getBubble(eng::Node* ui, int tag);
    // Gives every bubble the text of its tag's id (the empty id for a tag not in `ids`).
    static void setBubbleTexts(eng::Node* ui, const std::map<int, std::string>& ids);
    // Hides every bubble.
    static void hideBubbles(eng::Node* ui);
    // "daojuchuxian.mp3"; the bubble shows at 254, 768 units left of where it is, and glides
    // back in 0.5 s (back-out), then rests at 255.
    static void slideBubbleIn(eng::Node* ui, int tag);
    // "daojuchuxian.mp3"; the bubble goes to 254 and glides 768 units right in 0.5 s
    // (back-in), is hidden, and then `then` runs.
    static void slideBubbleOut(eng::Node* ui, int tag, std::function<void()> then);
    // The first visible bubble at 255, in child order; null when none rests.
    static eng::Node* getRestingBubble(eng::Node* ui);

    // The node's parent as the stage class `Stage`, taken as the step view it is; null when the
    // parent is of another class.
    template <typename Stage>
    static StepView* getStepStage(eng::Node* node) {
        eng::Node* parent = node != nullptr ? node->getParent() : nullptr;
        return dynamic_cast<Stage*>(parent) != nullptr ? dynamic_cast<StepView*>(parent) : nullptr;
    }

protected:
    // Loads the layout against 768 x 1024 as the UI node, runs DuiHuaView::onRun and sets the
    // bubble texts. Subclasses build themselves with it.
    void buildDuiHua(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                     const std::map<int, std::string>& ids);
    // The king walks in from x = -768 to his place in 1 s (back-out), then bubble `tag`.
    void kingComesIn(int tag);
    // The king walks out to x = -768 in 1 s (back-in), then `then`.
    void kingLeaves(std::function<void()> then);
    // The overlay leaves its stage, with cleanup.
    void removeSelf();
    // The hand-back that ends the overlay: a parent of class `Stage` takes step `step` and the
    // overlay leaves it; nothing happens under another view.
    template <typename Stage>
    void leaveAtStep(int step) {
        if (StepView* stage = getStepStage<Stage>(this)) {
            stage->changeStep(step);
            removeSelf();
        }
    }

private:
    // After bubble `tag` has gone: onDuiHuaEnd, or the next bubble.
    void handBack(int tag);
};

}  // namespace game
