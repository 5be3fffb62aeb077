#pragma once

#include "engine/scene/Node.h"

namespace eng {

// Draws its children (and itself) only where its stencil lets them through. The stencil is a
// node of its own, in practice a sprite, placed in the clipping node's space; it is not drawn.
// Pixels of the drawn stencil whose alpha is above the threshold (0..1) let content through;
// inverted, the content shows everywhere else. A threshold of 1 (the default) does no alpha
// test: the stencil's alpha itself masks, softly.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ClippingNode();
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const DrawContext& parentContext) override;

protected:
    Node* _stencil = nullptr;  // retained
    float _alphaThreshold = 1.f;
    bool _inverted = false;
};

}  // namespace eng
