/*
 * Records where one finger started, was and is. The dispatcher uses the id to match later events
 * to the listeners that claimed the touch.
 */
#pragma once

#include "engine/base/Geometry.h"

namespace eng {

// One finger, in window pixels.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    int getID() const { return id; }
    const Vec2& getLocation() const { return location; }
    const Vec2& getPreviousLocation() const { return previousLocation; }
    const Vec2& getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

}  // namespace eng
