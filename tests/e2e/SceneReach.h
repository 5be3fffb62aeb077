#pragma once

// Watches, frame by frame while the game plays, whether what a child must see or touch lies
// where she can. Every node of the main and top layers that shows a picture or takes touches
// (its own scene-graph listener) is checked once it has come to rest: its anchor unmoved and its
// size on screen unchanged for kRest seconds (turning does not count). A resting node must lie
// inside the window (one that keeps sliding along one axis, as a drifting cloud, is judged
// across the other). In the main layer it must also lie clear of the button bar's buttons (the
// top layer's panels are drawn over the bar and take every touch), and a tool of a tray must lie
// clear of any item list shown beside it (its panel "bg" and its touch region "quyu"), since the
// list is drawn over the tool and takes the touches there.
//
// Not watched: what is meant to overflow (a view's background layout, any picture that covers
// the whole window as its layer places it, raised or not: backdrops and dimming layers), hidden
// or fully transparent nodes and what a scroll view clips away. Nodes meant to wait outside the
// window until they slide in are named, each with why, in the exemptions given: a node whose
// path contains an exemption's path is excused while it lies wholly outside the window, and
// checked as any other once it is in. An exemption with a condition excuses the node instead
// while the condition holds, wherever it lies.

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}  // namespace eng

namespace game {
class ListView;
}  // namespace game

namespace e2e {

class SceneReach {
  public:
    // How often the nodes are looked at, and how long a node must keep its place before it
    // is checked.
    static constexpr double kSampleEvery = 1.0 / 30;
    static constexpr double kRest = 0.1;
    // Window pixels a box may cross an edge or a button by, for rounding.
    static constexpr float kSlack = 1;

    struct Exemption {
        std::string path;  // a part of the node path, e.g. "JinGongHuHuLiToolView/2_ui/tool/"
        std::string why;
        // When set, the node is excused only while this holds of it, and wherever it lies.
        std::function<bool(const eng::Node*)> when;
    };
    // Along which axes a node has kept its place for kRest.
    struct Rest {
        bool x = false, y = false;
        bool both() const { return x && y; }
    };
    struct Finding {
        std::string path;     // from the layer's child: names ("name#tag"), or the class of unnamed nodes
        std::string problem;  // "leaves the window", "under the bar's next", "under the list's quyu"
        eng::Rect box;        // window pixels
        double time = 0;      // game seconds since the watch began
        int line = 0;         // the script line being played
    };

    explicit SceneReach(std::vector<Exemption> exemptions);

    // After each frame of `dt` seconds, while script line `line` plays.
    void afterFrame(double dt, int line);
    // The first finding of each node path and problem, in the order found.
    const std::vector<Finding>& findings() const { return _findings; }
    // The findings as lines of text, one each.
    std::string report() const;

  private:
    struct Track {
        eng::Vec2 anchor;
        eng::Vec2 size;                 // the world scale along each of the node's axes
        double stillX = 0, stillY = 0;  // seconds the anchor has kept its place along each axis
        int seen = 0;                   // the sample that last saw the node
    };
    struct Watched {
        const eng::Node* node;
        std::string path;
        eng::Rect box;
        Rest rests;
        bool inMainLayer;
        bool tool;  // below a tray's "tool" group
    };

    void sample(double elapsed, int line);
    void walk(const eng::Node* node, const eng::AffineTransform& parentToWorld, const std::string& parentPath,
              const eng::Rect* clip, bool inMainLayer, bool tool, const eng::Node* trayUi, double elapsed,
              std::vector<Watched>& out);
    // Also counts changes of the node's size on screen when `sizeCounts`.
    Rest rest(const eng::Node* node, const eng::AffineTransform& toWorld, double elapsed, bool sizeCounts);
    void report(const Watched& node, const std::string& problem, int line);

    std::vector<Exemption> _exemptions;
    std::vector<game::ListView*> _lists;  // the item lists met by this sample's walk
    std::unordered_map<const eng::Node*, Track> _tracks;
    std::set<std::string> _reported;  // path + problem of each finding
    std::vector<Finding> _findings;
    eng::Size _window;
    eng::Rect _layerFrame;  // the window in the layer being walked: a backdrop covers it
    double _time = 0, _sinceSample = 0;
    int _sample = 0;
};

}  // namespace e2e
