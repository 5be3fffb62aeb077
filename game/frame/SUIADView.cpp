#include "game/frame/SUIADView.h"

#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/frame/SUIView.h"
#include "game/frame/TouchBinding.h"

namespace game {

namespace {

std::vector<SUIADView*>& panelsUp() {
    static std::vector<SUIADView*> panels;
    return panels;
}

// The child indices from the root down to the node; children are kept in drawing order, so
// comparing these paths compares drawing order.
std::vector<size_t> drawingPath(const eng::Node* node) {
    std::vector<size_t> path;
    for (const eng::Node* parent = node->getParent(); parent != nullptr;
         node = parent, parent = node->getParent()) {
        const auto& siblings = parent->getChildren();
        path.push_back(
            static_cast<size_t>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

std::vector<SUIADView*> SUIADView::getPanelsUp() {
    std::vector<std::pair<std::vector<size_t>, SUIADView*>> ordered;
    for (SUIADView* panel : panelsUp()) ordered.emplace_back(drawingPath(panel), panel);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SUIADView*> panels;
    for (const auto& entry : ordered) panels.push_back(entry.second);
    return panels;
}

// From the bottom panel up, each is served before the one drawn under it: a priority that is
// not below the one under it is lowered just below. Priorities only go down, so every panel
// stays ahead of every game pop-up.
void SUIADView::serveInDrawingOrder() {
    eng::EventDispatcher& dispatcher = eng::Engine::getInstance().getEventDispatcher();
    int below = INT_MAX;
    for (SUIADView* panel : SUIADView::getPanelsUp()) {
        eng::EventListenerTouchOneByOne* listener = panel->touchListener.get();
        int priority = listener->getFixedPriority();
        if (priority >= below) {
            priority = below - 1;
            dispatcher.setPriority(listener, priority);
        }
        below = priority;
    }
}

SUIADView::~SUIADView() {
    leave();
}

void SUIADView::onEnter() {
    leave();
    touchListener = createTouchListener();
    registerPopUpListener(touchListener, kFirstPriority);
    panelsUp().push_back(this);
    eng::Node::onEnter();
    serveInDrawingOrder();
}

void SUIADView::onExit() {
    leave();
    eng::Node::onExit();
}

void SUIADView::leave() {
    auto& panels = panelsUp();
    panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
    dropTouchListener(touchListener);
}

}  // namespace game
