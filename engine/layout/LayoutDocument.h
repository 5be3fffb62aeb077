#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/layout/TimelineEase.h"

namespace eng {

// The parsed content of a layout file (format described in assets/README.md): a node tree and
// an optional timeline. Parsing is strict: unknown keys, wrong value types and values out of
// range are errors, each reported with its place in the file.

enum class LayoutNodeType { Node, Sprite, Label, ProgressBar, ScrollView };

struct LayoutNodeDesc {
    LayoutNodeType type = LayoutNodeType::Node;
    std::string name;
    int tag = -1;
    int zOrder = 0;
    int actionTag = -1;  // lets timeline tracks name the node by number
    Vec2 position;
    bool hasAnchor = false;  // otherwise the node type's own default
    Vec2 anchor;
    bool hasSize = false;  // otherwise the picture's or text's own size (the design size for the root)
    Size size;
    float scaleX = 1.f, scaleY = 1.f;
    float rotation = 0.f;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color;
    bool cascadeOpacity = true;
    bool cascadeColor = true;

    // sprite and progress bar
    std::string picture;
    bool flipX = false, flipY = false;
    bool additive = false;  // blend "additive" instead of "normal"

    // label
    std::string text;
    std::string font;
    float fontSize = 24.f;
    Color4B textColor;
    Size textArea;
    int hAlign = 0;  // 0 left, 1 centre, 2 right
    int vAlign = 0;  // 0 top, 1 centre, 2 bottom

    // progress bar
    float percent = 100.f;
    bool rightToLeft = false;

    // scroll view
    Size innerSize;
    int scrollDirection = 0;  // 0 vertical, 1 horizontal, 2 both
    bool bounce = true;

    std::vector<LayoutNodeDesc> children;
    // Where the node is in the file, for messages ("/root/children/2").
    std::string where;
};

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Color, Picture };

struct TimelineKey {
    int frame = 0;
    float value[3] = {0.f, 0.f, 0.f};  // position x, y; scale x, y; rotation; opacity; colour r, g, b
    bool visible = true;
    std::string picture;
    TimelineEase ease = TimelineEase::Linear;  // towards the next key
};

struct TimelineTrack {
    // The target as written: a name path from the root ("" is the root) or an action tag.
    std::string nodePath;
    int actionTag = -1;
    bool byActionTag = false;
    // The target as child indices from the root, in drawing order after loading; empty is the
    // root. Filled by parsing; `resolved` false when the file's tree has no such node.
    std::vector<size_t> indexPath;
    bool resolved = false;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;  // frames strictly increasing
};

struct TimelineDesc {
    float frameRate = 60.f;
    int length = 0;  // in frames
    std::vector<TimelineTrack> tracks;
};

struct LayoutDocument {
    Size designSize;
    LayoutNodeDesc root;
    bool hasTimeline = false;
    TimelineDesc timeline;
};

struct LayoutIssue {
    std::string where;  // a path in the file: "/root/children/1/position"
    std::string message;
    std::string text() const { return where.empty() ? message : where + ": " + message; }
};

// Parses a layout file's text. Returns false when there is any error; every error found is
// appended to `errors` (parsing goes on past the first so that a checker can list them all).
bool parseLayoutDocument(const std::string& text, LayoutDocument& out, std::vector<LayoutIssue>& errors);

// Every picture a document names (nodes and picture key frames), with where it is named.
std::vector<std::pair<std::string, std::string>> layoutPictures(const LayoutDocument& doc);

const char* layoutNodeTypeName(LayoutNodeType type);

}  // namespace eng
