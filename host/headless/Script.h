#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace host {

// One line of a headless script.
struct ScriptCommand {
    // The longest wait or drag: a day of game time.
    static constexpr double kMaxSeconds = 86400;

    enum class Kind {
        Wait,          // seconds
        Tap,           // a
        TapNode,       // path, b (offset from the node's centre)
        Drag,          // a to b over seconds
        DragNode,      // path to b over seconds
        Down,          // a, finger
        Move,          // a, finger
        Up,            // a, finger
        DownNode,      // path: finger 0 down at the node
        MoveNode,      // path, b (offset from the node), seconds: finger 0 glides there
        Design,        // b: the design frame (width, height) that later node offsets are given in
        UpHere,        // finger 0 up where it is
        KeyBack,
        Background,
        Foreground,
        JavaCallback,  // name
        JavaAnswer,    // name (the getter), text
        Shot,          // path (a file)
        DumpTree,      // path (a file)
        DumpJournal,   // path (a file)
        Quit,
    };

    Kind kind = Kind::Quit;
    int line = 0;      // 1-based line number in the script
    std::string text;  // the line as written, without surrounding blanks
    double seconds = 0;
    eng::Vec2 a, b;
    int finger = 0;
    std::string path;
    // "tap if node", "down if node", "move if node": the node may be missing, and then only the
    // command's frames pass, so what follows keeps its time.
    bool ifAny = false;
    std::string name;
    std::string value;

    // "line N: TEXT: " followed by `message`, for errors about this command.
    std::string error(const std::string& message) const;
};

// Reads a whole script. Blank lines and lines whose first non-blank character is '#' are
// skipped. Returns "" or the first error, naming the line number and text.
std::string parseScript(const std::string& source, std::vector<ScriptCommand>& out);

// Reads one line as line number `line` of a script. Returns false for a blank or comment line
// (`out` untouched); otherwise fills `out` and sets `error` to "" or the reason, as parseScript.
bool parseScriptLine(const std::string& raw, int line, ScriptCommand& out, std::string& error);

// A parsed script that is to run with the Java part in a JVM: `java answer` is for the
// in-process part only. Returns "" or the error of the first such line.
std::string checkScriptForJvm(const std::vector<ScriptCommand>& commands);

}  // namespace host
