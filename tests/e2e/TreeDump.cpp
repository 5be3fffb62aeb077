/*
 * Loads a JSON tree dump from disk and looks up nodes in it by a list of steps, walking the
 * "children" arrays recursively. Results point into the parsed document, so that document must
 * outlive them.
 */
#include "tests/e2e/TreeDump.h"

#include <cstdlib>

#include "tests/e2e/HostProcess.h"

namespace e2e {

namespace {

// The first '#' splits off a tag: "panel#7" needs the name "panel" and tag 7. Class "eng::Node"
// also matches as "Node", the text after its last colon.
bool stepMatches(const rapidjson::Value& node, const std::string& step) {
    const size_t hash = step.find('#');
    const std::string name = step.substr(0, hash);
    const std::string className = node["class"].GetString();
    const size_t colon = className.rfind(':');
    const bool named = name == node["name"].GetString() || name == className ||
                       (colon != std::string::npos && name == className.substr(colon + 1));
    return named && (hash == std::string::npos || node["tag"].GetInt() == std::atoi(step.c_str() + hash + 1));
}

const rapidjson::Value* find(const rapidjson::Value& node, const std::vector<std::string>& steps, size_t i) {
    if (i == steps.size()) return &node;
    if (steps[i] == "**") {
        // Zero steps, then one more level at a time.
        if (const rapidjson::Value* found = find(node, steps, i + 1)) return found;
        for (const auto& child : node["children"].GetArray())
            if (const rapidjson::Value* found = find(child, steps, i)) return found;
        return nullptr;
    }
    // Only children are tested, not `node` itself. A matching child whose subtree fails doesn't
    // end the search: later siblings are still tried.
    for (const auto& child : node["children"].GetArray())
        if (stepMatches(child, steps[i]))
            if (const rapidjson::Value* found = find(child, steps, i + 1)) return found;
    return nullptr;
}

}  // namespace

rapidjson::Document readDump(const std::string& path) {
    rapidjson::Document doc;
    doc.Parse(readFile(path).c_str());
    return doc;
}

const rapidjson::Value* findInDump(const rapidjson::Value& node, const std::vector<std::string>& steps) {
    return find(node, steps, 0);
}

bool visibleInDump(const rapidjson::Value* node) { return node != nullptr && (*node)["visible"].GetBool(); }

int opacityInDump(const rapidjson::Value* node) { return node != nullptr ? (*node)["opacity"].GetInt() : -1; }

}  // namespace e2e
