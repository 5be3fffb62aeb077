#pragma once

#include <string>

namespace eng {

class Node;

// Finds a node by a path of names joined by "/" from `root`: each step matches the first
// direct child of that name, and "name#tag" the first one of that name with that tag; "*"
// matches any one step and "**" any number of steps (the first match, depth first, in drawing
// order). An empty path is the root itself. Null, quietly, when there is no such node: for
// nodes that may be missing.
Node* findNodeByPath(Node* root, const std::string& path);

// The same lookup for a node the caller cannot do without, such as a layout node a view's steps
// work on: a missing one is a fault of the layout. It warns once per layout and path, naming
// the path and the layout file that `root` or its nearest ancestor was loaded from, and gives
// null, which the caller checks before going on.
//
//     eng::Node* needle = eng::requireNodeByPath(ui, "tool/zhen");
//     if (needle == nullptr) return;
Node* requireNodeByPath(Node* root, const std::string& path);

}  // namespace eng
