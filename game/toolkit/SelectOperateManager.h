#pragma once

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace game {

template <typename T>
class Singleton;
class SelectOperateView;
class SelectOperateNoMoveView;

// Opens and closes the sticker frame: the frame that moves, scales, rotates and deletes a
// sticker placed on a picture. At most one frame is open at a time.
class SelectOperateManager {
public:
    static SelectOperateManager* getInstance();

    // Opens a movable frame on `sticker`; the box corners are in the space of the sticker's
    // parent. Any open frame is closed first.
    void addSelectOperate(eng::Node* sticker, float leftBottomX, float leftBottomY, float rightTopX,
                          float rightTopY);
    // Opens a fixed frame (scale and rotate only) on `sticker`. Any open frame is closed first.
    void addSelectOperateNoMove(eng::Node* sticker);
    // Closes any open frame; the scene manager calls it at every scene change.
    void removeSelectOperate();
    // Forgets both frames without removing them.
    void clearSelectOperate();
    // Forgets `frame` if it is the open one; a frame calls it as it closes itself and when it
    // is destroyed, so the manager never names a freed frame. Leaving the scene is not closing:
    // a frame whose sticker moves to another parent stays the open one.
    void forgetSelectOperate(const eng::Node* frame);

    SelectOperateView* getOperateView() const { return operateView; }
    SelectOperateNoMoveView* getNoMoveView() const { return noMoveView; }

private:
    friend class Singleton<SelectOperateManager>;
    SelectOperateManager() = default;
    // Closes both frames; each removal clears the slots through the frame's exit.
    void closeAll();
    // Adds a frame centred on the sticker, scaled to a little more than the sticker's larger side.
    static void attach(eng::Node* frame, eng::Node* sticker);

    SelectOperateView* operateView = nullptr;
    SelectOperateNoMoveView* noMoveView = nullptr;
};

}  // namespace game
