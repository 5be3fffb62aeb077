#pragma once

#include <string>

namespace eng {

class LayoutTimeline;
class Node;
struct LayoutDocument;

// Builds node trees and timelines from layout files (the project's JSON format, described in
// assets/README.md; the files keep the ".csb" names the game asks for). Files are found
// through FileUtils. Nodes built here pass their opacity and colour on to their children
// unless the file switches that off for a node.
class LayoutLoader {
public:
    // The root of the file's node tree, autoreleased, not added to any parent. Never null: a
    // missing or broken file gives an empty Node and one warning on standard error naming
    // the file.
    static Node* createNode(const std::string& file);
    // The file's timeline, autoreleased and not playing; run it on the root built from the
    // same file, then gotoFrameAndPlay. Never null: a file without a timeline gives an empty
    // one; a missing or broken file gives an empty one and one warning.
    static LayoutTimeline* createTimeline(const std::string& file);
    // The tree of an already parsed document.
    static Node* createNode(const LayoutDocument& doc);

private:
    // Reads and parses `file`; false (after one warning) when it is missing or broken.
    static bool load(const std::string& file, LayoutDocument& doc);
};

}  // namespace eng
