/*
 * Plays parsed commands against the running engine. run() takes them in order, and runOne() turns
 * each into touch or key events, host calls, dumps or frames, returning "" or a message to which
 * run() adds the line. Frames are passed in step() alone, so commands that do not call it take
 * effect between the same two frames. Two pieces of state carry over between commands: the last
 * position of each finger, from which glides start, and the offset scale set by `design`.
 */
#include "host/headless/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "host/common/GameHost.h"
#include "host/common/JavaSetup.h"
#include "host/common/TreeDump.h"

namespace host {

namespace {

using Kind = ScriptCommand::Kind;

eng::EventDispatcher& dispatcher() { return eng::Engine::getInstance().getEventDispatcher(); }

}  // namespace

// Keeps a reference, so the host must outlive the runner.
ScriptRunner::ScriptRunner(GameHost& host) : _host(host), _out(&std::cout) {}

// Stops at the first command of another kind, since later answers belong to a moment within the
// run. run() does not skip the leading ones but sets them again in their turn.
std::vector<std::pair<std::string, std::string>> ScriptRunner::leadingAnswers(
    const std::vector<ScriptCommand>& commands) {
    std::vector<std::pair<std::string, std::string>> answers;
    for (const ScriptCommand& cmd : commands) {
        if (cmd.kind != Kind::JavaAnswer) break;
        answers.emplace_back(cmd.name, cmd.value);
    }
    return answers;
}

int ScriptRunner::framesFor(double seconds) {
    // Whole frames that cover the time; the small slack keeps 1.5 s at 90 frames. Scripts hold
    // at most a day; anything longer is held at the most frames an int counts.
    const double frames = std::ceil(seconds * kFramesPerSecond - 1e-9);
    // The negated test catches zero, negative and NaN times alike. Any time above the slack takes
    // at least one frame: 0.01 s is 0.6 of a frame and gives 1.
    if (!(frames > 0)) return 0;
    return frames < static_cast<double>(std::numeric_limits<int>::max()) ? static_cast<int>(frames)
                                                                          : std::numeric_limits<int>::max();
}

std::string ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& cmd : commands) {
        if (cmd.kind == Kind::Quit) break;
        std::string error = runOne(cmd);
        if (!error.empty()) return cmd.error(error);
        // A game that ends itself finishes the script without an error, and the commands left are
        // not run.
        if (eng::Engine::getInstance().isEnding()) break;
    }
    return "";
}

std::string ScriptRunner::runOne(const ScriptCommand& cmd) {
    eng::Vec2 at;
    switch (cmd.kind) {
        case Kind::Wait:
            step(framesFor(cmd.seconds));
            return "";
        case Kind::Tap:
            if (!inWindow(cmd.a)) return outside(cmd.a);
            tap(cmd.a);
            return "";
        case Kind::TapNode:
            if (nodeCentre(cmd.path, at)) {
                // The offset is given in design units and the node's centre in window units, so
                // only the offset is scaled.
                at += cmd.b * _offsetScale;
                if (!inWindow(at)) return outside(at);
                tap(at);
                return "";
            }
            // `if` excuses a missing node only; one that is found outside the window is still an
            // error.
            if (!cmd.ifAny) return "no node at path \"" + cmd.path + "\"";
            // The one frame that tap() would have taken.
            step(1);
            return "";
        case Kind::Drag:
            if (!inWindow(cmd.a)) return outside(cmd.a);
            if (!inWindow(cmd.b)) return outside(cmd.b);
            drag(cmd.a, cmd.b, cmd.seconds);
            return "";
        case Kind::DragNode:
            if (!nodeCentre(cmd.path, at)) return "no node at path \"" + cmd.path + "\"";
            if (!inWindow(at)) return outside(at);
            if (!inWindow(cmd.b)) return outside(cmd.b);
            drag(at, cmd.b, cmd.seconds);
            return "";
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (!inWindow(cmd.a)) return outside(cmd.a);
            if (cmd.kind == Kind::Down) down(cmd.finger, cmd.a);
            if (cmd.kind == Kind::Move) move(cmd.finger, cmd.a);
            if (cmd.kind == Kind::Up) up(cmd.finger, cmd.a);
            return "";
        case Kind::DownNode:
            if (nodeCentre(cmd.path, at)) {
                if (!inWindow(at)) return outside(at);
                down(0, at);
                return "";
            }
            return cmd.ifAny ? "" : "no node at path \"" + cmd.path + "\"";
        case Kind::MoveNode:
            if (nodeCentre(cmd.path, at)) {
                at += cmd.b * _offsetScale;
                if (!inWindow(at)) return outside(at);
                glide(at, cmd.seconds);
                return "";
            }
            if (!cmd.ifAny) return "no node at path \"" + cmd.path + "\"";
            // The same count as in glide(), so the commands that follow start at the same frame
            // whether or not the node was there.
            step(std::max(1, framesFor(cmd.seconds)));
            return "";
        case Kind::Design: {
            const eng::Size& window = eng::Engine::getInstance().getWinSize();
            // The smaller ratio fits the whole design frame into the window. A 960x640 frame in a
            // 1920x1080 window gives min(2, 1.6875), so an offset of 10 becomes 16.875. The scale
            // stays until the next `design`, and the parser's lower limit of 1 for each side keeps
            // the divisions from zero.
            _offsetScale = std::min(window.width / cmd.b.x, window.height / cmd.b.y);
            return "";
        }
        case Kind::UpHere:
            up(0, _fingers[0]);
            return "";
        case Kind::KeyBack:
            // Press and release follow each other with no frame between them.
            dispatcher().dispatchKeyPressed(eng::KeyCode::Back);
            dispatcher().dispatchKeyReleased(eng::KeyCode::Back);
            return "";
        case Kind::Background:
            _host.enterBackground();
            return "";
        case Kind::Foreground:
            _host.enterForeground();
            return "";
        case Kind::JavaCallback:
            return fireJavaCallback(cmd.name);
        case Kind::JavaAnswer:
            return setJavaAnswer(cmd.name, cmd.value);
        case Kind::Shot:
            return _host.saveScreenshot(cmd.path);
        case Kind::DumpTree:
            if (cmd.path == "-") return writeOut(treeToJson(eng::Engine::getInstance().getRunningScene()));
            return _host.dumpTree(cmd.path);
        case Kind::DumpJournal:
            if (cmd.path == "-") return writeOut(eng::Journal::getInstance().toJson());
            return _host.dumpJournal(cmd.path);
        case Kind::Quit:
            return "";
    }
    return "";
}

std::string ScriptRunner::writeOut(const std::string& text) {
    *_out << text;
    // An empty text gets no line break, and the first test also keeps back() from being called on
    // it.
    if (!text.empty() && text.back() != '\n') *_out << '\n';
    // Flushed before the state is checked, so that a failure to pass on buffered text is reported
    // too, and a reader at the other end of a pipe gets the dump at once.
    _out->flush();
    return _out->good() ? "" : "cannot write to the output";
}

void ScriptRunner::step(int frames) {
    eng::Engine& engine = eng::Engine::getInstance();
    // Asked before each frame, so a long wait stops soon after the game ends.
    for (int i = 0; i < frames && !engine.isEnding(); ++i) {
        if (_frameStep)
            _frameStep(kFrame);
        else
            _host.frame(kFrame);
    }
}

bool ScriptRunner::inWindow(const eng::Vec2& at) {
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    // A NaN coordinate fails these comparisons and counts as outside.
    return at.x >= 0 && at.y >= 0 && at.x <= window.width && at.y <= window.height;
}

std::string ScriptRunner::outside(const eng::Vec2& at) {
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    char text[160];
    std::snprintf(text, sizeof text, "the point (%g, %g) lies outside the %g x %g window", at.x, at.y, window.width,
                  window.height);
    return text;
}

void ScriptRunner::tap(const eng::Vec2& at) {
    down(0, at);
    // The frame lets the game run once with the finger down before it is lifted.
    step(1);
    up(0, at);
}

void ScriptRunner::drag(const eng::Vec2& from, const eng::Vec2& to, double seconds) {
    // Must come before glide(), which starts from the position recorded here.
    down(0, from);
    glide(to, seconds);
    up(0, to);
}

void ScriptRunner::glide(const eng::Vec2& to, double seconds) {
    const int frames = std::max(1, framesFor(seconds));
    // Copied before the loop because move() overwrites the entry; reading it anew each time would
    // bend the even steps.
    const eng::Vec2 from = _fingers[0];
    for (int i = 1; i <= frames; ++i) {
        step(1);
        // The fraction runs from 1/frames to 1, so the last move reaches `to`. From x 0 to 90 over
        // 0.05 s there are 3 frames, with moves to 30, 60 and 90.
        move(0, from.lerp(to, static_cast<float>(i) / static_cast<float>(frames)));
    }
}

void ScriptRunner::down(int finger, const eng::Vec2& at) {
    _fingers[finger] = at;
    dispatcher().dispatchTouchBegan(finger, at);
}

void ScriptRunner::move(int finger, const eng::Vec2& at) {
    _fingers[finger] = at;
    dispatcher().dispatchTouchMoved(finger, at);
}

void ScriptRunner::up(int finger, const eng::Vec2& at) {
    // The entry stays after the finger is lifted, so a later `move node` glides from here.
    _fingers[finger] = at;
    dispatcher().dispatchTouchEnded(finger, at);
}

bool ScriptRunner::nodeCentre(const std::string& path, eng::Vec2& out) const {
    // Looked up anew for each command, since the scene or the node's place may have changed in the
    // frames between. `out` is left alone when nothing is found.
    eng::Scene* scene = eng::Engine::getInstance().getRunningScene();
    if (scene == nullptr) return false;
    eng::Node* node = eng::findNodeByPath(scene, path);
    if (node == nullptr) return false;
    out = worldBox(node).center();
    return true;
}

}  // namespace host
