#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/headless/Script.h"

namespace host {

class GameHost;

// Plays a parsed script against a launched game. Input happens between frames: a tap's down
// and up are one frame apart; a drag's moves are spread over the frames of its duration. A
// touch at a point outside the window is refused, as no finger lands there on a phone.
class ScriptRunner {
public:
    static constexpr double kFramesPerSecond = 60;
    static constexpr double kFrame = 1.0 / kFramesPerSecond;

    explicit ScriptRunner(GameHost& host);

    // Where `dump tree -` and `dump journal -` write (standard output by default).
    void setOutput(std::ostream& out) { _out = &out; }

    // The `java answer` lines before the first other command, which take effect before launch.
    static std::vector<std::pair<std::string, std::string>> leadingAnswers(
        const std::vector<ScriptCommand>& commands);

    // Runs the commands in order until the end or `quit`. Returns "" or the first error,
    // naming the line.
    std::string run(const std::vector<ScriptCommand>& commands);

    // Frames of kFrame that cover `seconds` (at least one for a drag).
    static int framesFor(double seconds);

    // Steps each frame through `step` (given kFrame) instead of the host's frame alone: for
    // callers that time or draw the frames.
    void setFrameStep(std::function<void(double)> step) { _frameStep = std::move(step); }

private:
    std::string runOne(const ScriptCommand& cmd);
    // Writes a dump to the output, ending it with a line break.
    std::string writeOut(const std::string& text);
    void step(int frames);
    // No finger touches outside the window on a phone: a touch there is refused, naming the
    // point. The window's edges count as inside.
    static bool inWindow(const eng::Vec2& at);
    static std::string outside(const eng::Vec2& at);
    void tap(const eng::Vec2& at);
    void drag(const eng::Vec2& from, const eng::Vec2& to, double seconds);
    // Finger 0 moves from where it is to `to`, one move a frame over the frames of `seconds`.
    void glide(const eng::Vec2& to, double seconds);
    // The touch events, remembering where each finger is.
    void down(int finger, const eng::Vec2& at);
    void move(int finger, const eng::Vec2& at);
    void up(int finger, const eng::Vec2& at);
    // The world bounding-box centre of the node at `path`; false when there is none.
    bool nodeCentre(const std::string& path, eng::Vec2& out) const;

    GameHost& _host;
    std::ostream* _out;
    std::map<int, eng::Vec2> _fingers;  // where each finger last was
    float _offsetScale = 1;             // window pixels per unit of a node offset (`design`)
    std::function<void(double)> _frameStep;
};

}  // namespace host
