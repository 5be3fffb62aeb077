/*
 * Routes one finger at a time to the items of a menu. A touch listener, registered when the menu
 * enters the scene, passes touches to the handlers here; the begin handler hit-tests the children
 * and stores the item and the finger's id, and the later handlers ignore other fingers. The item
 * is retained from then until stopTracking, which end, cancel and scene exit share to unselect and
 * release it. An item is activated only after its tracking has been cleared.
 */
#include "engine/widgets/Menu.h"

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/EventListener.h"
#include "engine/widgets/MenuItem.h"

namespace eng {

Menu* Menu::create() { return eng::create<Menu>(); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (menu == nullptr) return nullptr;
    for (MenuItem* item : items)
        if (item != nullptr) menu->addChild(item);
    return menu;
}

Menu::Menu() = default;

Menu::~Menu() {
    if (_trackedItem != nullptr) _trackedItem->release();
    if (_listener != nullptr) {
        // The listener's callbacks hold a raw pointer to this menu, so it has to leave the
        // dispatcher before the menu is gone.
        Engine::getInstance().getEventDispatcher().removeEventListener(_listener);
        _listener->release();
    }
}

bool Menu::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Engine::getInstance().getWinSize());
    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void Menu::onEnter() {
    Node::onEnter();
    // Registered on entry, so a menu removed with cleanup and added again still takes touches.
    if (!_listener->isRegistered())
        Engine::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(_listener, this);
}

void Menu::onExit() {
    // The menu may leave the scene in the middle of a press, so the held item is unselected and
    // released here without waiting for an end.
    stopTracking();
    Node::onExit();
}

bool Menu::isOnScreen() const {
    for (const Node* n = this; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    Vec2 local = convertTouchToNodeSpace(touch);
    // Runs from the last child to the first, so of two overlapping items the later one is
    // returned. A hidden or disabled item is skipped and lets the one beneath it be hit.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getBoundingBox().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::stopTracking() {
    // The fields are cleared before unselected() runs, so an override that calls back into the
    // menu finds nothing tracked and the item is released once.
    MenuItem* item = _trackedItem;
    _trackedItem = nullptr;
    _trackedTouch = -1;
    if (item != nullptr) {
        if (item->isSelected()) item->unselected();
        item->release();
    }
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_trackedItem != nullptr || !_enabled || !isOnScreen()) return false;
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) return false;
    item->retain();
    _trackedItem = item;
    _trackedTouch = touch->getID();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_trackedItem == nullptr || touch->getID() != _trackedTouch) return;
    bool over = itemForTouch(touch) == _trackedItem;
    if (over && !_trackedItem->isSelected()) _trackedItem->selected();
    else if (!over && _trackedItem->isSelected()) _trackedItem->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (_trackedItem == nullptr || touch->getID() != _trackedTouch) return;
    // The callback may remove the menu or the item, and stopTracking gives up the menu's reference
    // to the item, so both are held until this returns.
    RefGuard keepMenu(this);
    MenuItem* item = _trackedItem;
    RefGuard keepItem(item);
    // Released over the item, which is still this menu's and still on screen.
    bool over = item->getParent() == this && _enabled && isOnScreen() && itemForTouch(touch) == item;
    stopTracking();
    if (over) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (_trackedItem == nullptr || touch->getID() != _trackedTouch) return;
    stopTracking();
}

}  // namespace eng
