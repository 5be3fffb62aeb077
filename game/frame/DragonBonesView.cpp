/*
 * Turns one base name into an armature and its animation, starts it and hangs the display on the
 * view, whose scale and position then carry it.
 */
#include "game/frame/DragonBonesView.h"

#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"

namespace game {

void DragonBonesView::addDragonBonesAnimate(const std::string& name, int playTimes) {
    eng::ArmatureDisplay* display = eng::SkeletonFactory::getInstance().buildArmatureDisplay(name + "_armature");
    display->getAnimation().play(name + "_animation", playTimes);
    display->setPosition(eng::Vec2(0, 0));
    addChild(display);
}

}  // namespace game
