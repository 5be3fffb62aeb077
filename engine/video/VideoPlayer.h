#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

// The video player stand-in: a node that "plays" a URL for a set time while showing a
// placeholder (a dark box with a play mark and a progress line, over its content size), and
// reports to one listener. Anchor (0.5, 0.5). Time counts only while the node is in the
// running scene.
class VideoPlayer : public Node {
public:
    enum class EventType { Playing, Paused, Stopped, Completed };
    using EventCallback = std::function<void(VideoPlayer* sender, EventType event)>;

    static constexpr double kDefaultPlayDuration = 5.0;

    static VideoPlayer* create();
    VideoPlayer();
    ~VideoPlayer() override;
    bool init() override;

    void setURL(const std::string& url) { _url = url; }
    const std::string& getURL() const { return _url; }
    // How long a play lasts, in seconds (the stand-in decodes nothing).
    void setPlayDuration(double seconds);
    double getPlayDuration() const { return _duration; }

    // From the start; reports Playing.
    void play();
    // Pause and resume keep the time played; each reports once (Paused, Playing).
    void pause();
    void resume();
    // Back to the start; reports Stopped when something was playing or paused.
    void stop();
    bool isPlaying() const { return _state == State::Playing; }
    double getPlayedTime() const { return _played; }

    // The one listener; a new one replaces the old.
    void addEventListener(EventCallback callback) { _listener = std::move(callback); }

    void update(float dt) override;
    void draw(Renderer& renderer, const DrawContext& context) override;

private:
    enum class State { Idle, Playing, Paused, Completed };
    void report(EventType event);

    std::string _url;
    double _duration = kDefaultPlayDuration;
    double _played = 0.0;
    State _state = State::Idle;
    EventCallback _listener;
};

}  // namespace eng
