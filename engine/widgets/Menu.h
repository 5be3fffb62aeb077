#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Event;
class MenuItem;

// A node holding MenuItems, with a swallowing scene-graph touch listener. A touch is claimed
// only when the menu is enabled, the menu and every ancestor are visible, and a visible,
// enabled item lies under the finger; of overlapping items the topmost (drawn last) wins. The
// item is selected while that finger is over it and activates when the finger is released
// over it; moving off unselects it, a cancel unselects it without activating.
//
// The menu's origin is its position (anchor (0, 0)); item positions are relative to it. Its
// content size is the window size.
class Menu : public Node {
public:
    static Menu* create();
    template <typename... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    Menu();
    ~Menu() override;
    bool init() override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The item a finger is holding, or null.
    MenuItem* getTrackedItem() const { return _trackedItem; }

    void onEnter() override;
    void onExit() override;

protected:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    // The topmost visible, enabled item under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    bool isOnScreen() const;
    void stopTracking();

    bool _enabled = true;
    EventListenerTouchOneByOne* _listener = nullptr;  // retained
    MenuItem* _trackedItem = nullptr;                 // retained while a finger holds it
    int _trackedTouch = -1;
};

}  // namespace eng
