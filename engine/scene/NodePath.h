#pragma once

#include <string>

namespace eng {

class Node;

// Finds a node by a path of names joined by "/" from `root`: each step matches the first
// direct child of that name, and "name#tag" the first one of that name with that tag; "*"
// matches any one step and "**" any number of steps (the first match, depth first, in drawing
// order). An empty path is the root itself.
Node* findNodeByPath(Node* root, const std::string& path);

}  // namespace eng
