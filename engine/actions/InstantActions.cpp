/*
 * Does one-step work on a target or calls back into the game, with the whole effect in update,
 * which ignores its progress argument. Nothing records that an action has fired, so each call of
 * update repeats the effect. Actions that change the node do nothing when they have no target.
 */
#include "engine/actions/InstantActions.h"

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

// --- CallFunc ---

CallFunc* CallFunc::create(std::function<void()> func) { return createAction<CallFunc>(std::move(func)); }

// An empty function is accepted here; update skips it, since calling an empty std::function
// throws.
bool CallFunc::init(std::function<void()> func) {
    _func = std::move(func);
    return true;
}

void CallFunc::update(float) {
    if (_func) _func();
}

// The copy gets its own std::function, so values captured by copy are no longer shared with the
// original.
CallFunc* CallFunc::clone() const { return CallFunc::create(_func); }

// --- CallFuncN ---

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) { return createAction<CallFuncN>(std::move(func)); }

bool CallFuncN::init(std::function<void(Node*)> func) {
    _func = std::move(func);
    return true;
}

void CallFuncN::update(float) {
    // The target is passed on as it is, so the function gets null when there is none.
    if (_func) _func(_target);
}

CallFuncN* CallFuncN::clone() const { return CallFuncN::create(_func); }

// --- visibility ---

Show* Show::create() { return createAction<Show>(); }
void Show::update(float) {
    if (_target != nullptr) _target->setVisible(true);
}
Show* Show::clone() const { return Show::create(); }
// Does not restore an earlier state: a target that was visible before Show ends up hidden after
// the reverse.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAction<Hide>(); }
void Hide::update(float) {
    if (_target != nullptr) _target->setVisible(false);
}
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAction<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
    // Reads the visibility when it fires, not when it is created, so two toggles in a row cancel
    // out.
    if (_target != nullptr) _target->setVisible(!_target->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }

// --- RemoveSelf ---

RemoveSelf* RemoveSelf::create() { return createAction<RemoveSelf>(); }
void RemoveSelf::update(float) {
    // Kept as the last step, because the cleanup also stops the target's actions, this one
    // included.
    if (_target != nullptr) _target->removeFromParentAndCleanup(true);
}
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(); }

// --- Place ---

Place* Place::create(const Vec2& position) { return createAction<Place>(position); }
bool Place::init(const Vec2& position) {
    _position = position;
    return true;
}
void Place::update(float) {
    // Sets an absolute position and does not keep the old one, so there is nothing here to go back
    // to.
    if (_target != nullptr) _target->setPosition(_position);
}
Place* Place::clone() const { return Place::create(_position); }

}  // namespace eng
