#pragma once

#include <string>

#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/BaseView.h"

namespace eng {
struct Touch;
}  // namespace eng

namespace game {

// A view that lets the player drag something. The dragged layout node (the drop node) stays
// where it is, usually hidden, while a drag ghost, the sprite "drop_view" on the effect layer,
// follows the finger; at the end the ghost flies back to the node in 0.3 s, fading, and the
// node shows again. While a ghost exists the effect layer swallows every new touch.
//
// Callers set the drop node, then call onDropBegin, onDropMove any number of times and
// onDropEnd. The drag is live from onDropBegin to onDropEnd; moves and ends outside it, during
// the ghost's flight home among them, do nothing. A live drag holds the view's touch
// (BaseView), so the moves and ends of other fingers never reach it. A view that leaves the
// running scene while it holds a ghost removes the ghost there and then and ends the drag, so
// no ghost outlives its view.
class DropView : public BaseView {
public:
    static constexpr int kGhostZOrder = 100;
    static constexpr double kReturnTime = 0.3;

    ~DropView() override;
    void onExit() override;

    virtual eng::Node* getDropNode() { return dropNode; }
    virtual void setDropNode(eng::Node* node) { dropNode = node; }
    virtual eng::Sprite* getDropingView() { return dropingView; }
    // The view keeps a reference on the ghost it holds.
    virtual void setDropingView(eng::Sprite* ghost);

    // Starts dragging the drop node: the bar's corners slide aside, "drop_music.mp3" plays and
    // the ghost appears at the touch, growing from 0.8 to `scale` times its base size while
    // turning from rotation + 30 degrees to `rotation`. The ghost is the picture `file`, or,
    // with an empty name, a copy of the drop node and two levels of its children. Unless
    // `isShow`, the drop node and its shadow are hidden. `isStreak` adds a white trail.
    void onDropBegin(eng::Touch* touch, const std::string& file, bool isShow, float rotation, float scale,
                     bool isStreak);
    // The ghost, and its trail, follow the touch. Nothing unless the drag is live.
    void onDropMove(eng::Touch* touch);
    // The bar's corners come back and the ghost flies home (one window width to the left when
    // the drop node is fully transparent); 0.3 s later it is gone and the drop node shows
    // again. Nothing unless the drag is live.
    void onDropEnd(eng::Touch* touch);
    // Between onDropBegin and onDropEnd, with the ghost out.
    bool isDragLive() const { return dragging; }

    // A detached copy of one node for a ghost: a sprite on the same picture, a sprite of a
    // render target's current picture, or an empty node of the same size for anything else.
    eng::Node* addReaderDropView(eng::Node* node);

protected:
    // A live drag, or a click node held.
    bool isGestureLive() override;

    eng::RefPtr<eng::MotionStreak> streak;  // while it exists
    eng::Node* dropNode = nullptr;        // not owned
    eng::RefPtr<eng::Sprite> dropingView;   // while it exists

private:
    // The ghost as a copy of the drop node (the empty file name).
    eng::Sprite* copyDropNode();
    // 0.3 s after the end of a drag: the ghost goes, the drop node and its shadow show.
    void finishDrop();
    void removeStreak();
    void removeGhost();

    bool dragging = false;  // between onDropBegin and onDropEnd
};

}  // namespace game
