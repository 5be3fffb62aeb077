/*
 * Masks a node's drawing with a second node, the stencil. visit draws the stencil and the content
 * into two separate renderer groups, both in this node's child context, and then combines the two
 * layers. The stencil is not among the children, so entering, leaving and cleanup are passed on to
 * it here, and setStencil keeps its running state in step with this node's.
 */
#include "engine/nodes/ClippingNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// The window-space box of a subtree drawn with `ctx` as its parent's context.
void addBounds(const Node* node, const AffineTransform& parentWorld, Rect& box, bool& any) {
    if (!node->isVisible()) return;
    AffineTransform world = node->getNodeToParentTransform().then(parentWorld);
    const Size& s = node->getContentSize();
    // A node without a size adds no box of its own, but its children are still measured.
    if (s.width > 0.f || s.height > 0.f) {
        Rect r = world.apply(Rect(Vec2(), s));
        box = any ? box.unionWith(r) : r;
        any = true;
    }
    for (const Node* child : node->getChildren()) addBounds(child, world, box, any);
}

}  // namespace

ClippingNode* ClippingNode::create() { return eng::create<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) node->setStencil(stencil);
    return node;
}

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_running) _stencil->onExit();
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil && _running) _stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The check keeps a stencil that is already running from being entered twice.
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const DrawContext& parentContext) {
    if (!_visible) return;
    if (_stencil == nullptr) {
        Node::visit(renderer, parentContext);
        return;
    }
    DrawContext ctx = childContext(parentContext);
    // Only the stencil's box can let anything through, unless inverted.
    Rect bounds;
    bool any = false;
    addBounds(_stencil, ctx.world, bounds, any);
    // No box means an empty mask: normally nothing would show, but inverted everything does, so
    // drawing goes on.
    if (!any && !_inverted) return;

    // The box is widened to whole pixels plus a margin: x 10.4 with width 20.3 opens at 9 with
    // width 23, reaching 32, past the true edge at 30.7. Inverted content may lie outside the box,
    // so that group has no bounds.
    auto open = [&] {
        if (_inverted)
            renderer.pushGroup();
        else
            renderer.pushGroup(Rect(std::floor(bounds.origin.x) - 1, std::floor(bounds.origin.y) - 1,
                                    std::ceil(bounds.size.width) + 2, std::ceil(bounds.size.height) + 2));
    };
    open();
    _stencil->visit(renderer, ctx);
    Renderer::LayerPtr mask = renderer.popGroup();

    open();
    // Relies on _children being in z order: the first loop stops at the first child that is not
    // negative, then come the node's own drawing and the rest.
    size_t i = 0;
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i) _children[i]->visit(renderer, ctx);
    draw(renderer, ctx);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, ctx);
    Renderer::LayerPtr content = renderer.popGroup();

    if (mask && content) renderer.drawLayerMasked(*content, *mask, _alphaThreshold, _inverted);
}

}  // namespace eng
