#pragma once

#include <string>

#include "game/frame/BaseView.h"

namespace game {

// A view holding one playing skeletal animation. It claims no touch.
class DragonBonesView : public BaseView {
public:
    // Builds the armature `name` + "_armature" at (0, 0) and plays its animation `name` +
    // "_animation" `playTimes` times (0: for ever).
    void addDragonBonesAnimate(const std::string& name, int playTimes);
};

}  // namespace game
