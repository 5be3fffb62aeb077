#include "engine/layout/LayoutLoader.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/ScrollView.h"

namespace eng {

namespace {

Node* makeNode(const LayoutNodeDesc& d) {
    switch (d.type) {
        case LayoutNodeType::Node: return Node::create();
        case LayoutNodeType::Sprite: {
            Sprite* s = d.picture.empty() ? Sprite::create() : Sprite::create(d.picture);
            if (s) {
                s->setFlippedX(d.flipX);
                s->setFlippedY(d.flipY);
                if (d.additive) s->setBlendFunc(BlendFunc::additive());
            }
            return s;
        }
        case LayoutNodeType::Label: {
            // The alignment numbers index these tables directly, so the tables must keep the 0, 1,
            // 2 order given in LayoutNodeDesc, and a description filled in by other code must stay
            // in that range.
            static const TextHAlignment h[] = {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right};
            static const TextVAlignment v[] = {TextVAlignment::Top, TextVAlignment::Center, TextVAlignment::Bottom};
            Label* l = Label::createWithSystemFont(d.text, d.font, d.fontSize, d.textArea, h[d.hAlign], v[d.vAlign]);
            if (l) l->setTextColor(d.textColor);
            return l;
        }
        case LayoutNodeType::ProgressBar: {
            ProgressBar* b = d.picture.empty() ? ProgressBar::create() : ProgressBar::create(d.picture, d.percent);
            if (b) {
                // Set for both forms, because creation without a picture takes no percent.
                b->setPercent(d.percent);
                b->setDirection(d.rightToLeft ? ProgressBar::Direction::RightToLeft
                                              : ProgressBar::Direction::LeftToRight);
            }
            return b;
        }
        case LayoutNodeType::ScrollView: {
            ScrollView* v = ScrollView::create(d.size);
            if (v) {
                // An inner size left at its default means the content is as large as the view.
                v->setContentSize(d.innerSize == Size() ? d.size : d.innerSize);
                static const ScrollView::Direction directions[] = {
                    ScrollView::Direction::Vertical, ScrollView::Direction::Horizontal, ScrollView::Direction::Both};
                v->setDirection(directions[d.scrollDirection]);
                v->setBounceable(d.bounce);
            }
            return v;
        }
    }
    return nullptr;
}

// Returns null when the node itself can't be made. A child that fails is left out with its whole
// subtree, while its siblings are still built.
Node* build(const LayoutNodeDesc& d) {
    Node* node = makeNode(d);
    if (node == nullptr) return nullptr;
    node->setName(d.name);
    node->setTag(d.tag);
    node->setLocalZOrder(d.zOrder);
    if (d.hasAnchor) node->setAnchorPoint(d.anchor);
    // A scroll view's size is its view size, set when it was made.
    if (d.hasSize && d.type != LayoutNodeType::ScrollView) node->setContentSize(d.size);
    node->setPosition(d.position);
    node->setScale(d.scaleX, d.scaleY);
    node->setRotation(d.rotation);
    node->setVisible(d.visible);
    node->setOpacity(d.opacity);
    node->setColor(d.color);
    node->setCascadeOpacityEnabled(d.cascadeOpacity);
    node->setCascadeColorEnabled(d.cascadeColor);
    for (const LayoutNodeDesc& c : d.children)
        if (Node* child = build(c)) node->addChild(child, c.zOrder);
    return node;
}

void warnAbout(const std::string& file, const std::string& what) {
    warnf("layout", "layout \"%s\": %s", file.c_str(), what.c_str());
}

}  // namespace

bool LayoutLoader::load(const std::string& file, LayoutDocument& doc) {
    std::optional<std::string> text = FileUtils::getInstance().getContents(file);
    if (!text) {
        warnAbout(file, "file not found or unreadable; using an empty node");
        return false;
    }
    std::vector<LayoutIssue> errors;
    if (!parseLayoutDocument(*text, doc, errors)) {
        std::string first = errors.empty() ? "broken" : errors.front().text();
        if (errors.size() > 1) first += " (and " + std::to_string(errors.size() - 1) + " more)";
        warnAbout(file, first + "; using an empty node");
        return false;
    }
    return true;
}

Node* LayoutLoader::createNode(const LayoutDocument& doc) {
    Node* root = build(doc.root);
    if (root == nullptr) return Node::create();
    // build sets a size only when hasSize is true; the root takes the one in its description
    // either way.
    root->setContentSize(doc.root.size);
    return root;
}

Node* LayoutLoader::createNode(const std::string& file) {
    LayoutDocument doc;
    Node* root = load(file, doc) ? createNode(doc) : Node::create();
    root->setSourceFile(file);
    return root;
}

LayoutTimeline* LayoutLoader::createTimeline(const std::string& file) {
    // On the heap and shared, because the timeline goes on reading its key frames after this call;
    // a node tree no longer needs its document once built.
    auto doc = std::make_shared<LayoutDocument>();
    // A file that merely has no timeline gets the empty one without a warning; for a bad file load
    // has already printed one.
    if (!load(file, *doc) || !doc->hasTimeline) return LayoutTimeline::create();
    // The timeline keeps the document alive through an aliasing pointer to its part.
    return LayoutTimeline::create(std::shared_ptr<const TimelineDesc>(doc, &doc->timeline));
}

}  // namespace eng
