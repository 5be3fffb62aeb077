#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace host {

// The world bounding box of a node: its content rectangle through the node-to-world transform.
eng::Rect worldBox(const eng::Node* node);

// The subtree under `root` as JSON, one object a node:
//   {"class", "name", "tag", "z", "pos": [x, y], "anchor": [x, y], "size": [w, h],
//    "scale": [x, y], "rotation", "visible", "opacity", "world": [x0, y0, x1, y1], "children": [...]}
// `opacity` is the node's own value; `world` is worldBox(); a sprite showing a picture file
// also has "picture", the file's name. A null root gives "null".
std::string treeToJson(const eng::Node* root);

}  // namespace host
