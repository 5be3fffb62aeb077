#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

struct TimelineDesc;

// A layout's timeline animation: key frames per node and property, played at the file's frame
// rate. Run it on the root of the same layout (its tracks find their nodes from there when it
// starts), then start it with gotoFrameAndPlay. Until then, and while paused, it waits and
// changes nothing. Played once, it applies the last frame, calls the last-frame callback and
// is done; looped, it goes back to its start frame at the end and calls the callback at
// every end. A track changes its property from its first key frame on and holds the last key
// frame's value after it.
class LayoutTimeline : public Action {
public:
    // An empty timeline (no tracks, length 0).
    static LayoutTimeline* create();
    static LayoutTimeline* create(std::shared_ptr<const TimelineDesc> desc);
    ~LayoutTimeline() override;

    // Plays from `startFrame` (clamped into the timeline) to the last frame.
    void gotoFrameAndPlay(int startFrame, bool loop);
    // Shows `frame` and stops there.
    void gotoFrameAndPause(int frame);
    void pause();
    void resume();
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }
    int getCurrentFrame() const;
    int getStartFrame() const { return _startFrame; }
    // The length in frames, and the frame rate in frames a second.
    int getDuration() const;
    float getFrameRate() const;
    void setLastFrameCallFunc(std::function<void()> callback) { _lastFrame = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrame = nullptr; }

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return _done; }
    void stop() override;
    // The same key frames, not playing.
    LayoutTimeline* clone() const override;

private:
    LayoutTimeline() = default;
    struct Bound;
    void bind();
    void unbind();
    void apply(double frame);
    void finishOnce();

    std::shared_ptr<const TimelineDesc> _desc;
    std::vector<Bound> _bound;  // the tracks' nodes, retained while bound
    std::vector<std::string> _shownPicture;
    double _time = 0.0;  // seconds from frame 0
    int _startFrame = 0;
    bool _playing = false;
    bool _loop = false;
    bool _done = false;
    std::function<void()> _lastFrame;
};

}  // namespace eng
