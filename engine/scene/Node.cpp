/*
 * Keeps the node tree, derives transforms and draw state from it, and forwards actions and timed
 * callbacks to the engine's managers with the node as their target. Adding a child takes a
 * reference, sorts it into place and enters it when the parent is running; detaching undoes these
 * steps and drops the reference. Drawing runs downwards, as visit hands each child a context
 * computed from its parent's. The displayed-value and world-transform getters instead climb the
 * parent links, so they work outside a drawing pass.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// One counter serves every parent and only grows, so among siblings of equal z the one added or
// reordered last sorts last.
uint64_t g_nextArrival = 1;
}

Node* Node::create() { return eng::create<Node>(); }

Node::Node() = default;

bool Node::init() { return true; }

Node::~Node() {
    // Pending work must be dropped first, since the managers know this node by its address.
    Engine& engine = Engine::getInstance();
    engine.getActionManager().targetDestroyed(this);
    engine.getScheduler().unscheduleAllForTarget(this);
    engine.getEventDispatcher().removeEventListenersForTarget(this);
    for (Node* child : _children) {
        // A child may outlive this node through another reference, so its parent link is cleared
        // before the release. No onExit or cleanup is sent to it from here.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
}

// --- hierarchy ---

void Node::insertChild(Node* child) {
    // Relies on the list being sorted already and on the child's z and arrival being set
    // beforehand. With siblings at z 0, 0, 5, a newly arrived child at z 0 goes to index 2.
    auto pos = std::upper_bound(_children.begin(), _children.end(), child, [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _children.insert(pos, child);
}

void Node::addChild(Node* child, int localZOrder, int tag, const std::string& name) {
    // A child that already has a parent is ignored, not moved; it has to be removed from the old
    // one first.
    if (child == nullptr || child == this || child->_parent != nullptr) return;
    child->retain();
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = g_nextArrival++;
    // An invalid tag or empty name means "not given" and leaves the child's own value in place.
    if (tag != kInvalidTag) child->_tag = tag;
    if (!name.empty()) child->_name = name;
    child->_parent = this;
    insertChild(child);
    // Comes last, so that onEnter finds the child linked, sorted and referenced.
    if (_running) child->onEnter();
}

void Node::addChild(Node* child) {
    // Passes on the z the child already carries, for instance from setLocalZOrder before it had a
    // parent.
    if (child) addChild(child, child->_localZOrder, kInvalidTag, "");
}
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, kInvalidTag, ""); }
void Node::addChild(Node* child, int localZOrder, int tag) { addChild(child, localZOrder, tag, ""); }
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder, kInvalidTag, name);
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // Kept alive until the end of the call, whatever onExit and cleanup do.
    RefGuard keep(child);
    // Unlinked before the callbacks, so onExit and cleanup see no parent, and a nested removeChild
    // for the same child stops at its parent check.
    _children.erase(it);
    child->_parent = nullptr;
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Callbacks run by the removals could drop the last outside reference to this node while the
    // loop still reads its list.
    RefGuard keepSelf(this);
    while (!_children.empty()) removeChild(_children.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent != nullptr) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent != nullptr) n = n->_parent;
    // The topmost ancestor need not be a Scene: in a detached subtree the cast fails and the
    // result is null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    // Changing z in place would break the sort order, hence the erase and reinsertion. The
    // parent's reference is kept throughout, and the new arrival number puts the child after its
    // equals even when z is unchanged.
    _children.erase(it);
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = g_nextArrival++;
    insertChild(child);
}

void Node::setLocalZOrder(int z) {
    if (_parent != nullptr)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// --- cascaded values ---

uint8_t Node::getDisplayedOpacity() const {
    float value = _opacity / 255.f;
    // The flag belongs to the ancestor: the first one that does not cascade ends the climb, and
    // neither its opacity nor any above it counts. Own 128 under a cascading 128 gives 64.25,
    // rounded to 64.
    for (const Node* p = _parent; p != nullptr && p->_cascadeOpacity; p = p->_parent)
        value *= p->_opacity / 255.f;
    return static_cast<uint8_t>(value * 255.f + 0.5f);
}

Color3B Node::getDisplayedColor() const {
    float r = _color.r / 255.f, g = _color.g / 255.f, b = _color.b / 255.f;
    for (const Node* p = _parent; p != nullptr && p->_cascadeColor; p = p->_parent) {
        r *= p->_color.r / 255.f;
        g *= p->_color.g / 255.f;
        b *= p->_color.b / 255.f;
    }
    auto byte = [](float v) { return static_cast<uint8_t>(v * 255.f + 0.5f); };
    return {byte(r), byte(g), byte(b)};
}

DrawContext Node::childContext(const DrawContext& parent) const {
    DrawContext ctx;
    ctx.world = getNodeToParentTransform().then(parent.world);
    ctx.opacity = _opacity / 255.f;
    ctx.color = _color;
    // Only the direct parent's flag is tested, because the parent's context already includes what
    // it inherited. A node without a parent takes the given transform but ignores the given
    // opacity and colour.
    if (_parent != nullptr && _parent->_cascadeOpacity) ctx.opacity *= parent.opacity;
    if (_parent != nullptr && _parent->_cascadeColor) {
        // Integer division truncates here, while getDisplayedColor rounds: 200 under 200 gives 156
        // in the context and 157 there.
        ctx.color.r = static_cast<uint8_t>(ctx.color.r * parent.color.r / 255);
        ctx.color.g = static_cast<uint8_t>(ctx.color.g * parent.color.g / 255);
        ctx.color.b = static_cast<uint8_t>(ctx.color.b * parent.color.b / 255);
    }
    return ctx;
}

// --- transforms ---

AffineTransform Node::getNodeToParentTransform() const {
    // translate(-anchor) -> scale -> rotate (clockwise) -> translate(position)
    Vec2 ap = getAnchorPointInPoints();
    float r = degreesToRadians(_rotation);
    float cs = 1.f, sn = 0.f;
    if (_rotation != 0.f) {
        cs = std::cos(r);
        sn = std::sin(r);
    }
    AffineTransform t;
    t.a = cs * _scaleX;
    t.b = -sn * _scaleX;
    t.c = sn * _scaleY;
    t.d = cs * _scaleY;
    // The offset makes the anchor land exactly on the position. At 90 degrees and scale 1, a is 0,
    // b -1, c 1 and d 0; with position (100, 100) and anchor (50, 20) in points, the offset is
    // (80, 150), and the anchor maps back to (100, 100).
    t.tx = _position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = _position.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Order matters: each ancestor's transform is applied after those below it, from the parent up
    // to the root.
    for (const Node* p = _parent; p != nullptr; p = p->_parent) t = t.then(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    // The anchor is in local units, so it is added before the transform, not after.
    return convertToWorldSpace(local + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- running scene ---

void Node::onEnter() {
    // Set before the children are entered, so a child added by one of their callbacks is entered
    // by addChild, as the copy below does not contain it.
    _running = true;
    std::vector<Node*> kids = _children;
    // Callbacks may add, remove or release siblings. The copy keeps the iteration valid, the
    // references keep its pointers alive, and the checks below skip children that have left or
    // were already entered.
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->_parent == this && !c->_running) c->onEnter();
        c->release();
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the exit callbacks is not entered.
    _running = false;
    std::vector<Node*> kids = _children;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->_parent == this && c->_running) c->onExit();
        c->release();
    }
}

void Node::cleanup() {
    Engine& engine = Engine::getInstance();
    engine.getActionManager().removeAllActionsFromTarget(this);
    engine.getScheduler().unscheduleAllForTarget(this);
    engine.getEventDispatcher().removeEventListenersForTarget(this);
    std::vector<Node*> kids = _children;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // There is no parent check here, unlike in onEnter and onExit: a child removed by a
        // sibling's cleanup is still cleaned up.
        c->cleanup();
        c->release();
    }
}

// --- actions ---

Action* Node::runAction(Action* action) {
    Engine::getInstance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Engine::getInstance().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Engine::getInstance().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Engine::getInstance().getActionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) {
    Engine::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Engine::getInstance().getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Engine::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---

void Node::scheduleUpdate() { Engine::getInstance().getScheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Engine::getInstance().getScheduler().unscheduleUpdate(this); }
void Node::update(float) {}
void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Engine::getInstance().getScheduler().schedule(std::move(callback), this, interval, Scheduler::kRepeatForever,
                                                  0.f, key);
}
void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Zero repeats make it a single call, and the wait is passed as the delay, not as the
    // interval.
    Engine::getInstance().getScheduler().schedule(std::move(callback), this, 0.f, 0, delay, key);
}
void Node::unschedule(const std::string& key) { Engine::getInstance().getScheduler().unschedule(key, this); }
void Node::unscheduleAllCallbacks() { Engine::getInstance().getScheduler().unscheduleAllForTarget(this); }

// --- drawing ---

void Node::visit(Renderer& renderer, const DrawContext& parentContext) {
    // Returning here hides the whole subtree, whatever the children's own flags say.
    if (!_visible) return;
    DrawContext ctx = childContext(parentContext);
    size_t i = 0;
    // The sort puts negative z first, and the index carries over to the second loop. With z of -2,
    // -1, 0, 3, two children are drawn, then this node, then the other two.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(renderer, ctx);
    draw(renderer, ctx);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, ctx);
}

void Node::draw(Renderer&, const DrawContext&) {}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // Given a null buffer, the demangler allocates its result with malloc, so it must go to
    // std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace eng
