/*
 * Acts as a video player by counting time: it moves between idle, playing, paused and completed,
 * reports the changes to a listener, and draws a dark panel with a play mark and a progress bar.
 * update() adds time only while playing and completes once the set duration is reached.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace eng {

VideoPlayer* VideoPlayer::create() { return eng::create<VideoPlayer>(); }

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

// Negative values become 0, which completes on the first update while playing; NaN and infinity
// give the default duration.
void VideoPlayer::setPlayDuration(double seconds) {
    _duration = std::isfinite(seconds) ? std::max(0.0, seconds) : kDefaultPlayDuration;
}

// Callers change the state first and report last, so a listener may call play() or stop() from
// inside without its change being overwritten.
void VideoPlayer::report(EventType event) {
    if (!_listener) return;
    RefGuard keep(this);
    // A copy: the listener may replace itself or remove this node.
    EventCallback listener = _listener;
    listener(this, event);
}

// Restarts from zero in any state, even while already playing or paused; resume() is the one that
// keeps the time.
void VideoPlayer::play() {
    _played = 0.0;
    _state = State::Playing;
    report(EventType::Playing);
}

void VideoPlayer::pause() {
    if (_state != State::Playing) return;
    _state = State::Paused;
    report(EventType::Paused);
}

void VideoPlayer::resume() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    report(EventType::Playing);
}

void VideoPlayer::stop() {
    // Taken before the state is overwritten, so stopping an idle or completed player resets it
    // without an event.
    bool active = _state == State::Playing || _state == State::Paused;
    _state = State::Idle;
    _played = 0.0;
    if (active) report(EventType::Stopped);
}

void VideoPlayer::update(float dt) {
    if (_state != State::Playing) return;
    _played += dt;
    // The small margin absorbs rounding in the summed steps: 0.9999999995 of 1.0 seconds already
    // counts as done.
    if (_played + 1e-9 < _duration) return;
    _played = _duration;
    _state = State::Completed;
    report(EventType::Completed);
}

void VideoPlayer::draw(Renderer& renderer, const DrawContext& context) {
    const Size& s = getContentSize();
    if (s.width <= 0.f || s.height <= 0.f) return;
    renderer.drawPolygon({{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}}, Color4F(0.08f, 0.08f, 0.1f, 1.f),
                         0.f, Color4F(), context);
    // A play mark in the middle, a third of the shorter side high.
    const float h = std::min(s.width, s.height) / 3.f;
    const Vec2 c(s.width / 2.f, s.height / 2.f);
    // A 300 by 150 panel gives h = 50 and the centre (150, 75), so the corners are (130, 50),
    // (180, 75) and (130, 100).
    renderer.drawPolygon({{c.x - h * 0.4f, c.y - h / 2.f}, {c.x + h * 0.6f, c.y}, {c.x - h * 0.4f, c.y + h / 2.f}},
                         Color4F(0.9f, 0.9f, 0.9f, 1.f), 0.f, Color4F(), context);
    // Progress along the bottom edge.
    const float part = _duration > 0.0 ? static_cast<float>(std::min(1.0, _played / _duration)) : 1.f;
    // A duration of 0 counts as a full bar, which avoids dividing by zero.
    if (part > 0.f) {
        // One hundredth of the height but at least 2 units: 150 gives 2, 400 gives 4.
        const float line = std::max(2.f, s.height / 100.f);
        renderer.drawPolygon({{0, 0}, {s.width * part, 0}, {s.width * part, line}, {0, line}},
                             Color4F(0.9f, 0.2f, 0.2f, 1.f), 0.f, Color4F(), context);
    }
}

}  // namespace eng
