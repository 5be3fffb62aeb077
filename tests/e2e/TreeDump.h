#pragma once

// Reading back what the built headless host wrote: its JSON dumps, and nodes of a tree dump
// found by paths of steps.

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace e2e {

// The JSON file at `path`, parsed; neither an object nor an array when it is missing or broken.
rapidjson::Document readDump(const std::string& path);

// The node at a path of steps below `node`: a step is a node name, "name#tag", a class name
// with or without its namespace ("game::ZhiLiaoView", "ZhiLiaoView"), or "**" for any number
// of steps. The first match depth first, in drawing order, as the host's node paths find it;
// null when there is none.
const rapidjson::Value* findInDump(const rapidjson::Value& node, const std::vector<std::string>& steps);

// A found node's "visible" (false for none) and "opacity" (-1 for none).
bool visibleInDump(const rapidjson::Value* node);
int opacityInDump(const rapidjson::Value* node);

}  // namespace e2e
