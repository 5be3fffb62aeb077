#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/DrawContext.h"

namespace eng {

class Action;
class EventDispatcher;
class EventListener;
class Renderer;
class Scene;
struct Touch;

// The scene-graph node. Children are kept sorted by (local z-order, arrival); index order is
// drawing order. A parent holds one reference on each child.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    virtual bool init();
    ~Node() override;

    // --- hierarchy ---
    virtual void addChild(Node* child, int localZOrder, int tag, const std::string& name);
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    // Direct children only; the first match in drawing order.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // --- properties ---
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    // The layout file this node's tree was loaded from (set on the loaded root); empty for
    // nodes made in code. Named by warnings about the tree.
    void setSourceFile(const std::string& file) { _sourceFile = file; }
    const std::string& getSourceFile() const { return _sourceFile; }

    virtual void setPosition(const Vec2& p) { _position = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& a) { _anchorPoint = a; }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }

    virtual void setContentSize(const Size& s) { _contentSize = s; }
    const Size& getContentSize() const { return _contentSize; }

    void setScale(float s) { _scaleX = _scaleY = s; }
    void setScale(float sx, float sy) { _scaleX = sx; _scaleY = sy; }
    // The X scale; meaningful as a uniform scale when both axes agree.
    float getScale() const { return _scaleX; }
    void setScaleX(float s) { _scaleX = s; }
    void setScaleY(float s) { _scaleY = s; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise positive.
    void setRotation(float degrees) { _rotation = degrees; }
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool v) { _visible = v; }
    bool isVisible() const { return _visible; }

    // Own opacity, read back exactly as set.
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& c) { _color = c; }
    const Color3B& getColor() const { return _color; }
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    // The values drawn: own values scaled by those of ancestors that cascade.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- space conversions ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    // Through every ancestor, the scene included.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space after anchor, scale and rotation.
    Rect getBoundingBox() const;

    // --- running scene ---
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, schedules and scene-graph listeners of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling (paused while the node is not running) ---
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // --- drawing ---
    // Draws this node and its subtree: children with negative z first, then itself, then the rest.
    virtual void visit(Renderer& renderer, const DrawContext& parentContext);
    virtual void draw(Renderer& renderer, const DrawContext& context);
    // The context this node is drawn with, given its parent's.
    DrawContext childContext(const DrawContext& parentContext) const;

    // Debug and dump aid: the demangled dynamic class name.
    std::string className() const;

protected:
    friend class EventDispatcher;
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);

    std::string _name;
    std::string _sourceFile;
    int _tag = kInvalidTag;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f, _scaleY = 1.f;
    float _rotation = 0.f;
    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;
    bool _running = false;
    Node* _parent = nullptr;
    std::vector<Node*> _children;
    // Scene-graph listeners on this node, in registration order; kept by the dispatcher.
    std::vector<EventListener*> _sceneGraphListeners;
};

}  // namespace eng
