/*
 * Plays key-frame tracks on a node tree. The position is kept as seconds in _time; step advances
 * it, and apply turns the matching frame into property values on the nodes. bind finds those nodes
 * when the action starts and unbind lets them go when it stops, restarts or is destroyed. _bound
 * and _shownPicture run parallel to the description's tracks, so one index serves all three. The
 * description is shared and read-only, which lets clones play it independently.
 */
#include "engine/layout/LayoutTimeline.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/layout/LayoutDocument.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/ScrollView.h"

namespace eng {

// A track's node, retained while the timeline is bound to a target (descendants may be
// removed by the game while the timeline plays). The target itself is not retained: its
// actions go with it.
struct LayoutTimeline::Bound {
    // Null when the track's node was not found; apply then skips the track.
    Node* node = nullptr;
    bool retained = false;
};

namespace {

// Stands in for a missing description, so the other methods can read _desc without a null check.
const TimelineDesc& emptyDesc() {
    static const TimelineDesc empty;
    return empty;
}

// Clamping matters because some eases overshoot: half way through a back_in from 0 to 255 the mix
// is about -22, which must become 0 rather than wrap round.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

LayoutTimeline* LayoutTimeline::create() { return create(nullptr); }

LayoutTimeline* LayoutTimeline::create(std::shared_ptr<const TimelineDesc> desc) {
    LayoutTimeline* t = new (std::nothrow) LayoutTimeline();
    if (t == nullptr) return nullptr;
    // The static empty description must not be deleted, hence the deleter that does nothing.
    t->_desc = desc ? std::move(desc) : std::shared_ptr<const TimelineDesc>(&emptyDesc(), [](const TimelineDesc*) {});
    t->autorelease();
    return t;
}

LayoutTimeline::~LayoutTimeline() { unbind(); }

// The last-frame callback, the position and the loop setting are not carried over; only the tag
// and the shared key frames are.
LayoutTimeline* LayoutTimeline::clone() const {
    LayoutTimeline* copy = create(_desc);
    if (copy) copy->setTag(getTag());
    return copy;
}

int LayoutTimeline::getDuration() const { return _desc->length; }
float LayoutTimeline::getFrameRate() const { return _desc->frameRate; }

int LayoutTimeline::getCurrentFrame() const {
    // The small addition makes up for rounding: a time computed as 7 / 60 and multiplied by 60
    // again could land just under 7 and be floored to 6.
    return std::min(_desc->length, static_cast<int>(std::floor(_time * _desc->frameRate + 1e-6)));
}

void LayoutTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    _startFrame = std::clamp(startFrame, 0, _desc->length);
    _time = _startFrame / static_cast<double>(_desc->frameRate);
    _loop = loop;
    _playing = true;
    _done = false;
    // Without a target the frame is shown later, by startWithTarget.
    if (_target) apply(_startFrame);
}

void LayoutTimeline::gotoFrameAndPause(int frame) {
    _startFrame = std::clamp(frame, 0, _desc->length);
    _time = _startFrame / static_cast<double>(_desc->frameRate);
    _playing = false;
    _done = false;
    if (_target) apply(_startFrame);
}

void LayoutTimeline::pause() { _playing = false; }

void LayoutTimeline::resume() {
    // After a single play has ended this does nothing; gotoFrameAndPlay or gotoFrameAndPause must
    // clear _done first.
    if (!_done) _playing = true;
}

void LayoutTimeline::startWithTarget(Node* target) {
    // Drops the nodes of an earlier target before the new one is bound.
    unbind();
    Action::startWithTarget(target);
    bind();
    if (_playing) apply(_time * _desc->frameRate);
}

void LayoutTimeline::stop() {
    unbind();
    Action::stop();
}

void LayoutTimeline::bind() {
    if (_target == nullptr) return;
    _bound.assign(_desc->tracks.size(), Bound{});
    _shownPicture.assign(_desc->tracks.size(), std::string());
    for (size_t i = 0; i < _desc->tracks.size(); ++i) {
        const TimelineTrack& track = _desc->tracks[i];
        if (!track.resolved) continue;
        Node* node = _target;
        for (size_t index : track.indexPath) {
            // A scroll view keeps the children it was given in its container.
            Node* holder = node;
            if (auto* scroll = dynamic_cast<ScrollView*>(node); scroll && scroll->getContainer())
                holder = scroll->getContainer();
            // The tree may differ from the one in the file, for example after the game removed a
            // child. The track then stays unbound instead of reading past the children.
            if (index >= holder->getChildrenCount()) {
                node = nullptr;
                break;
            }
            node = holder->getChildren()[index];
        }
        if (node == nullptr) continue;
        _bound[i].node = node;
        if (node != _target) {
            node->retain();
            _bound[i].retained = true;
        }
    }
}

void LayoutTimeline::unbind() {
    // _bound is emptied before any release, so a release that leads back into unbind finds nothing
    // to release twice.
    std::vector<Bound> bound;
    bound.swap(_bound);
    for (Bound& b : bound)
        if (b.retained) b.node->release();
}

// Returns the part of dt left unused: all of it once done, the excess past the end when a single
// play finishes, otherwise 0.
double LayoutTimeline::step(double dt) {
    if (_done) return dt;
    if (!_playing || _target == nullptr) return 0.0;
    const double rate = _desc->frameRate;
    const double end = _desc->length / rate;
    _time += dt;
    if (_time + kTimeEpsilon < end) {
        apply(_time * rate);
        return 0.0;
    }
    if (!_loop) {
        // Taken before finishOnce resets _time. The lower bound of 0 covers a time that is within
        // the epsilon but still short of the end.
        double leftover = std::max(0.0, _time - end);
        finishOnce();
        return leftover;
    }
    const double span = end - _startFrame / rate;
    if (span <= 0.0) {
        // Nothing to loop over: stays on its one frame.
        _time = end;
        apply(_desc->length);
        return 0.0;
    }
    // Shows the last frame before the callback runs, even when the step jumped well past it.
    apply(_desc->length);
    // Several ends passed in one long step count once.
    double over = _time - end;
    // With 10 frames a second, start frame 10 and length 30, the loop runs from 1 s to 3 s. A time
    // of 7.5 s is 4.5 s over, which leaves 0.5 s after whole spans of 2 s, so play goes on at 1.5
    // s, frame 15.
    _time = _startFrame / rate + std::fmod(std::max(0.0, over), span);
    // The callback may drop the last other reference to this timeline, and members are still read
    // after it.
    RefGuard keep(this);
    if (_lastFrame) _lastFrame();
    // The callback may have paused, stopped or moved the timeline, so the state is checked again
    // and the frame computed afresh.
    if (_playing && _target && !_done) apply(_time * rate);
    return 0.0;
}

void LayoutTimeline::finishOnce() {
    _time = _desc->length / static_cast<double>(_desc->frameRate);
    apply(_desc->length);
    // The state is final before the callback runs, so a callback that calls gotoFrameAndPlay is
    // not overruled afterwards.
    _playing = false;
    _done = true;
    RefGuard keep(this);
    if (_lastFrame) _lastFrame();
}

void LayoutTimeline::apply(double frame) {
    for (size_t i = 0; i < _bound.size(); ++i) {
        Node* node = _bound[i].node;
        if (node == nullptr) continue;
        const TimelineTrack& track = _desc->tracks[i];
        const std::vector<TimelineKey>& keys = track.keys;
        // Before its first key a track leaves the property as it is. This check also guarantees
        // that next - 1 below is a valid key.
        if (keys.empty() || frame + 1e-9 < keys.front().frame) continue;
        // The last key at or before the frame, and the progress towards the next one.
        auto next = std::upper_bound(keys.begin(), keys.end(), frame + 1e-9,
                                     [](double f, const TimelineKey& k) { return f < k.frame; });
        const TimelineKey& a = *(next - 1);
        const TimelineKey& b = next == keys.end() ? a : *next;
        float t = 0.f;
        // Between keys at frames 10 and 20, frame 15 gives 0.5 before easing. Key frames strictly
        // increase, so the divisor is never 0. Past the last key a and b are the same and t stays
        // 0.
        if (&a != &b) t = applyTimelineEase(a.ease, static_cast<float>((frame - a.frame) / (b.frame - a.frame)));
        auto mix = [&](int c) { return a.value[c] + (b.value[c] - a.value[c]) * t; };
        switch (track.property) {
            case TimelineProperty::Position: node->setPosition(mix(0), mix(1)); break;
            case TimelineProperty::Scale: node->setScale(mix(0), mix(1)); break;
            case TimelineProperty::Rotation: node->setRotation(mix(0)); break;
            case TimelineProperty::Opacity: node->setOpacity(toByte(mix(0))); break;
            case TimelineProperty::Color: node->setColor(Color3B(toByte(mix(0)), toByte(mix(1)), toByte(mix(2)))); break;
            // Visibility and pictures are not mixed; they switch when their key is reached.
            case TimelineProperty::Visible: node->setVisible(a.visible); break;
            case TimelineProperty::Picture:
                // Loads a picture only when the key's picture changes, not on every step.
                if (_shownPicture[i] != a.picture) {
                    _shownPicture[i] = a.picture;
                    if (auto* sprite = dynamic_cast<Sprite*>(node))
                        sprite->setTexture(a.picture);
                    else if (auto* bar = dynamic_cast<ProgressBar*>(node))
                        bar->loadTexture(a.picture);
                }
                break;
        }
    }
}

}  // namespace eng
