/*
 * Watches a running scene for nodes that come to rest where a player cannot properly see or reach
 * them. Frame times add up until a sample is due; a sample then walks the main and UI layers,
 * keeps a track of how long each visible node has stood still, and collects the resting pictures
 * and touchable nodes. These are compared with the window, the bar's buttons and the item lists,
 * and whatever no exemption excuses becomes a finding. The walk has to come before the list
 * checks, because they read the tracks and the lists it gathers.
 */
#include "tests/e2e/SceneReach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/BaseView.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/UiLayer.h"
#include "game/promo/QzAppZhuAnNiuView.h"
#include "game/toolkit/ListView.h"
#include "game/toolkit/ToolView.h"

namespace e2e {

namespace {

// The node's box in the window; a scroll view's is its view, not the content it scrolls.
eng::Rect contentBox(const eng::Node* node, const eng::AffineTransform& toWorld) {
    const auto* scroll = dynamic_cast<const eng::ScrollView*>(node);
    const eng::Size& size = scroll != nullptr ? scroll->getViewSize() : node->getContentSize();
    return toWorld.apply(eng::Rect(0, 0, size.width, size.height));
}

bool hasArea(const eng::Rect& box) {
    return box.size.width > 0 && box.size.height > 0;
}

// The part of `box` inside `clip`; no area when they do not meet.
eng::Rect clipped(const eng::Rect& box, const eng::Rect& clip) {
    // Boxes that do not meet would give a negative extent, so it is held at zero: 0 to 10 against
    // 20 to 30 gives x0 = 20, x1 = 10 and width 0.
    const float x0 = std::max(box.getMinX(), clip.getMinX()), y0 = std::max(box.getMinY(), clip.getMinY());
    const float x1 = std::min(box.getMaxX(), clip.getMaxX()), y1 = std::min(box.getMaxY(), clip.getMaxY());
    return eng::Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// The boxes share more than the slack across both axes.
bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    // Both axes must exceed the slack, so boxes that merely touch or share a thin edge do not
    // count as overlapping.
    const eng::Rect shared = clipped(a, b);
    return shared.size.width > SceneReach::kSlack && shared.size.height > SceneReach::kSlack;
}

bool covers(const eng::Rect& box, const eng::Rect& frame) {
    return box.getMinX() <= frame.getMinX() + SceneReach::kSlack &&
           box.getMinY() <= frame.getMinY() + SceneReach::kSlack &&
           box.getMaxX() >= frame.getMaxX() - SceneReach::kSlack &&
           box.getMaxY() >= frame.getMaxY() - SceneReach::kSlack;
}

// Across the edges the node rests along: one sliding sideways is judged only by its height.
bool leaves(const eng::Rect& box, const eng::Size& window, SceneReach::Rest rests) {
    // Each axis is judged only if the node rests along it, and an overhang up to the slack is
    // allowed on either side.
    const float slack = SceneReach::kSlack;
    return (rests.x && (box.getMinX() < -slack || box.getMaxX() > window.width + slack)) ||
           (rests.y && (box.getMinY() < -slack || box.getMaxY() > window.height + slack));
}

// Shown to the child: the node and every ancestor visible, and not faded out.
bool shown(const eng::Node* node) {
    if (node->getDisplayedOpacity() == 0) return false;
    for (const eng::Node* n = node; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

std::string step(const eng::Node* node) {
    // One element of a node's path: its name, or its class without the namespace when it has none,
    // then its tag unless that is -1. An unnamed game::HomeView with tag 3 becomes "HomeView#3".
    // Exemptions are matched against these paths.
    std::string name = node->getName();
    if (name.empty()) {
        name = node->className();
        const size_t colons = name.rfind("::");
        if (colons != std::string::npos) name = name.substr(colons + 2);
    }
    if (node->getTag() != -1) name += "#" + std::to_string(node->getTag());
    return name;
}

// A render target counts by its own box, the captured node's size on screen, not by its inner
// sprite, which holds the whole captured window.
bool showsPicture(const eng::Node* node) {
    return dynamic_cast<const eng::Sprite*>(node) != nullptr ||
           dynamic_cast<const eng::ProgressBar*>(node) != nullptr ||
           dynamic_cast<const eng::RenderTexture*>(node) != nullptr;
}

bool takesTouches(const eng::Node* node) {
    return !eng::EventDispatcher::sceneGraphListenersOf(node).empty();
}

}  // namespace

SceneReach::SceneReach(std::vector<Exemption> exemptions) : _exemptions(std::move(exemptions)) {}

// Counts time in frames but looks at the scene only once per sampling interval. The line is
// carried along so that a finding can tell where it arose.
void SceneReach::afterFrame(double dt, int line) {
    _time += dt;
    _sinceSample += dt;
    // The small allowance absorbs rounding in the summed frame times: ten steps of 0.1 add up to
    // slightly less than 1, and the sample would otherwise slip by a frame.
    if (_sinceSample + 1e-9 < kSampleEvery) return;
    // The time that really passed is handed on, not the nominal interval, so rest times stay right
    // when frames do not divide the interval evenly.
    const double elapsed = _sinceSample;
    _sinceSample = 0;
    sample(elapsed, line);
}

SceneReach::Rest SceneReach::rest(const eng::Node* node, const eng::AffineTransform& toWorld, double elapsed,
                                  bool sizeCounts) {
    Track& track = _tracks[node];
    const bool known = track.seen == _sample - 1 || track.seen == _sample;
    // A node growing or shrinking about its anchor is not at rest either; turning is.
    const eng::Vec2 anchor = toWorld.apply(node->getAnchorPointInPoints());
    // The lengths of the transform's two axis vectors are the scale along each axis. Turning
    // leaves them as they are: (2, 0) and (0, 2) both have length 2.
    const eng::Vec2 size(std::hypot(toWorld.a, toWorld.b), std::hypot(toWorld.c, toWorld.d));
    const bool sized = known && (!sizeCounts || (std::fabs(track.size.x - size.x) < 1e-4f &&
                                                 std::fabs(track.size.y - size.y) < 1e-4f));
    // Stillness is kept for each axis apart and measured against the previous sample. A move along
    // x clears only stillX, while a change of size, where it counts, clears both.
    track.stillX = sized && std::fabs(track.anchor.x - anchor.x) < 0.01f ? track.stillX + elapsed : 0;
    track.stillY = sized && std::fabs(track.anchor.y - anchor.y) < 0.01f ? track.stillY + elapsed : 0;
    track.anchor = anchor;
    track.size = size;
    // Tracks not marked in a sample are erased at its end, so a node that was hidden for one
    // sample has to rest again from zero.
    track.seen = _sample;
    return {track.stillX + 1e-9 >= kRest, track.stillY + 1e-9 >= kRest};
}

void SceneReach::walk(const eng::Node* node, const eng::AffineTransform& parentToWorld,
                      const std::string& parentPath, const eng::Rect* clip, bool inMainLayer, bool tool,
                      const eng::Node* trayUi, double elapsed, std::vector<Watched>& out) {
    // A hidden or fully faded node ends the walk of its whole branch, and none of the nodes below
    // it get a track in this pass.
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
    const eng::AffineTransform toWorld = node->getNodeToParentTransform().then(parentToWorld);
    const std::string path = parentPath.empty() ? step(node) : parentPath + "/" + step(node);
    // Done for every node the walk enters, even one that is neither picture nor touchable, because
    // the list checks later look up the tracks of panels and tables.
    const Rest rests = rest(node, toWorld, elapsed, true);

    eng::Rect box = contentBox(node, toWorld);
    if (clip != nullptr) box = clipped(box, *clip);
    // Rest along one axis is enough to be watched. Boxes that cover the layer's whole frame are
    // left out as backdrops, and so is anything clipped away entirely by a scroll view.
    if ((rests.x || rests.y) && hasArea(box) && !covers(box, _layerFrame) &&
        (showsPicture(node) || takesTouches(node)))
        out.push_back({node, path, box, rests, inMainLayer, tool});

    if (dynamic_cast<const eng::RenderTexture*>(node) != nullptr) return;
    eng::Rect scrollClip;
    // Everything below a scroll view is cut to its view, so rows scrolled out of sight have no
    // area and are not watched. The local rectangle outlives the pointer to it, since the children
    // are walked before this call returns.
    if (dynamic_cast<const eng::ScrollView*>(node) != nullptr) {
        scrollClip = clip != nullptr ? clipped(box, *clip) : box;
        clip = &scrollClip;
    }
    // A view's background layout covers the window on purpose; a tray's tools lie in "tool".
    auto* view = dynamic_cast<game::BaseView*>(const_cast<eng::Node*>(node));
    const eng::Node* background = view != nullptr ? view->getUIBgNode() : nullptr;
    // From here down, a child named "tool" directly under this UI node marks its whole branch as
    // tools. The mark is passed on through every deeper level.
    if (dynamic_cast<game::ToolView*>(view) != nullptr) trayUi = view->getUINode();
    if (auto* list = dynamic_cast<game::ListView*>(view)) _lists.push_back(list);
    for (const eng::Node* child : node->getChildren()) {
        if (child == background) continue;
        const bool childTool = tool || (node == trayUi && child->getName() == "tool");
        walk(child, toWorld, path, clip, inMainLayer, childTool, trayUi, elapsed, out);
    }
}

void SceneReach::sample(double elapsed, int line) {
    // The number must advance before any track is touched, since tracks are told apart as current
    // or stale by it.
    ++_sample;
    _lists.clear();
    _window = eng::Engine::getInstance().getWinSize();
    std::vector<Watched> watched;
    const eng::Node* main = game::MainLayer::getInstance();
    for (const eng::Node* layer : {main, static_cast<const eng::Node*>(game::UiLayer::getInstance())}) {
        if (layer == nullptr || !layer->isVisible()) continue;
        const eng::AffineTransform toWorld = layer->getNodeToParentTransform();
        // The window's rectangle as moved by the layer's own transform, so a backdrop still counts
        // as covering while its layer is shifted.
        _layerFrame = toWorld.apply(eng::Rect(0, 0, _window.width, _window.height));
        for (const eng::Node* view : layer->getChildren())
            walk(view, toWorld, "", nullptr, layer == main, false, nullptr, elapsed, watched);
    }

    // The bar's buttons where they rest: the settings menu, Next and the promotion button.
    std::vector<std::pair<std::string, eng::Rect>> buttons;
    // Buttons are gathered afresh in each sample, and one that is hidden or still moving is left
    // out, so nothing is reported as lying under it.
    game::ButtonLayer* bar = game::ButtonLayer::getInstance();
    auto addButton = [&](const eng::Node* button, const std::string& name) {
        if (button == nullptr || !shown(button)) return;
        const eng::AffineTransform toWorld = button->getNodeToWorldTransform();
        // Next pulses for ever: a button counts where it stands, whatever its size.
        if (!rest(button, toWorld, elapsed, false).both()) return;
        buttons.emplace_back(name, contentBox(button, toWorld));
    };
    if (bar != nullptr && bar->isVisible()) {
        for (const eng::Menu* menu : {bar->getMenu(), bar->getNextMenu()})
            for (const eng::Node* item : menu->getChildren())
                if (const auto* button = dynamic_cast<const eng::MenuItem*>(item))
                    addButton(button, button->getName().empty() ? "next" : button->getName());
        // The promotion button is not an item of either menu, so it is fetched from its own view
        // by name.
        if (game::QzAppZhuAnNiuView* promo = bar->getPromoView())
            if (eng::Node* ui = promo->getUINode()) addButton(ui->getChildByName("app_btn"), "more games");
    }

    // Forget the nodes that are gone, so a new node at an old address starts afresh.
    for (auto it = _tracks.begin(); it != _tracks.end();)
        it = it->second.seen == _sample ? std::next(it) : _tracks.erase(it);

    // The item lists shown: their panel and touch region, where they rest inside the window.
    std::vector<std::pair<std::string, eng::Rect>> lists;
    for (game::ListView* list : _lists) {
        eng::Node* ui = list->getUINode();
        if (ui == nullptr) continue;
        for (const char* part : {"bg", "quyu"}) {
            // The touch region is the table the list fills "quyu" with, drawn at the list's scale.
            const eng::Node* region = ui->getChildByName(part);
            if (region != nullptr && std::string(part) == "quyu") {
                const eng::Node* table = nullptr;
                for (const eng::Node* child : region->getChildren())
                    if (dynamic_cast<const eng::ScrollView*>(child) != nullptr) table = child;
                // When "quyu" holds no scroll view the region becomes null; the lookup below then
                // finds no track and the part is skipped.
                region = table;
            }
            // Reads the track the walk has already updated in this sample. Calling rest() again
            // would add the elapsed time a second time and make the list seem at rest too early.
            auto track = _tracks.find(region);
            if (region == nullptr || !shown(region) || track == _tracks.end() ||
                track->second.stillX + 1e-9 < kRest || track->second.stillY + 1e-9 < kRest)
                continue;
            // Cutting to the window leaves a list parked outside it without area, so it cannot
            // cover a tool.
            const eng::Rect box = clipped(contentBox(region, region->getNodeToWorldTransform()),
                                          eng::Rect(0, 0, _window.width, _window.height));
            if (hasArea(box)) lists.emplace_back(part, box);
        }
    }

    // Nodes of both layers are checked against the window. Only those of the main layer that rest
    // along both axes are checked against the buttons, and of these only tools against the lists.
    for (const Watched& w : watched) {
        if (leaves(w.box, _window, w.rests)) report(w, "leaves the window", line);
        if (!w.inMainLayer || !w.rests.both()) continue;
        for (const auto& [name, button] : buttons)
            if (overlaps(w.box, button)) report(w, "under the bar's " + name, line);
        if (!w.tool) continue;
        for (const auto& [part, region] : lists)
            if (overlaps(w.box, region)) report(w, "under the list's " + part, line);
    }
}

void SceneReach::report(const Watched& node, const std::string& problem, int line) {
    // True when the node shows no more than the slack inside the window, as when it is parked off
    // screen.
    const bool wayOut = !overlaps(node.box, eng::Rect(0, 0, _window.width, _window.height));
    for (const Exemption& exemption : _exemptions) {
        if (node.path.find(exemption.path) == std::string::npos) continue;
        // An exemption with a condition leaves the decision to it. One without a condition excuses
        // only a node that is wholly outside, so the same node half over the edge is still
        // reported.
        if (exemption.when ? exemption.when(node.node) : wayOut) return;
    }
    // Each pair of path and problem is kept once, with the box, time and line of its first
    // occurrence. Exempted cases return earlier and do not use up the pair, so the node can still
    // be reported later.
    if (!_reported.insert(node.path + "\n" + problem).second) return;
    _findings.push_back({node.path, problem, node.box, _time, line});
}

std::string SceneReach::report() const {
    std::string text;
    for (const Finding& f : _findings) {
        char where[160];
        // The four numbers are the box's lower and upper corners, not a position and size: a box
        // at 10, 20 that is 100 wide and 50 high prints as [10, 20, 110, 70].
        std::snprintf(where, sizeof where, " [%.0f, %.0f, %.0f, %.0f] at %.1f s, line %d\n", f.box.getMinX(),
                      f.box.getMinY(), f.box.getMaxX(), f.box.getMaxY(), f.time, f.line);
        text += f.path + ": " + f.problem + where;
    }
    return text;
}

}  // namespace e2e
