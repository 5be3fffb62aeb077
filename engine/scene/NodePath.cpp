/*
 * Resolves slash-separated node paths by recursion over child lists. The path is split once, then
 * match() uses up one step per call and hands the rest to the child it picked; a null from below
 * travels back up, where a wildcard can still try its next candidate. requireNodeByPath() runs the
 * same lookup and adds a warning, remembered as long as the process runs.
 */
#include "engine/scene/NodePath.h"

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Warning.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Empty pieces are dropped: "/a//b/" gives {"a", "b"}, and "" or "/" gives no steps at all, which
// match() answers with the starting node.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

Node* match(Node* node, const std::vector<std::string>& parts, size_t i) {
    if (i == parts.size()) return node;
    const std::string& step = parts[i];
    if (step == "**") {
        // Zero steps, then one more level at a time.
        if (Node* found = match(node, parts, i + 1)) return found;
        // `i` stays on the "**", so each child again tries zero steps before its own children.
        for (Node* child : node->getChildren())
            if (Node* found = match(child, parts, i)) return found;
        return nullptr;
    }
    if (step == "*") {
        for (Node* child : node->getChildren())
            if (Node* found = match(child, parts, i + 1)) return found;
        return nullptr;
    }
    // "name#tag" takes the first child of that name with that tag.
    const size_t hash = step.rfind('#');
    // The last "#" splits the step: "a#b#3" seeks name "a#b" with tag 3. If no whole number
    // follows, as in "a#" or "a#3x", the step is taken as a plain name.
    if (hash != std::string::npos) {
        const char* digits = step.c_str() + hash + 1;
        char* end = nullptr;
        const long tag = std::strtol(digits, &end, 10);
        if (end != digits && *end == '\0') {
            const std::string name = step.substr(0, hash);
            for (Node* child : node->getChildren())
                if (child->getName() == name && child->getTag() == tag) return match(child, parts, i + 1);
            return nullptr;
        }
    }
    // A plain step takes the first child of that name and only that one.
    Node* child = node->getChildByName(step);
    return child ? match(child, parts, i + 1) : nullptr;
}

}  // namespace

Node* findNodeByPath(Node* root, const std::string& path) {
    if (root == nullptr) return nullptr;
    return match(root, splitPath(path), 0);
}

Node* requireNodeByPath(Node* root, const std::string& path) {
    if (Node* found = findNodeByPath(root, path)) return found;
    std::string file;
    for (const Node* n = root; n != nullptr && file.empty(); n = n->getParent()) file = n->getSourceFile();
    static std::set<std::pair<std::string, std::string>> warned;
    // emplace() reports true just on first insertion. With no source file found the key is ("",
    // path), shared by all such roots.
    if (warned.emplace(file, path).second) {
        if (file.empty())
            warnf("layout", "no node \"%s\" under \"%s\"", path.c_str(), root != nullptr ? root->getName().c_str() : "");
        else
            warnf("layout", "layout \"%s\": no node \"%s\"", file.c_str(), path.c_str());
    }
    return nullptr;
}

}  // namespace eng
