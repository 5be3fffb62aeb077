/*
 * Runs the target's opacity from the value it has at the start to a fixed end value. The start
 * value is read in startWithTarget, so that has to run before update. Fading in and out are the
 * same action with the end fixed at 255 or 0, and each creates the other as its reverse.
 */
#include "engine/actions/FadeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

FadeTo* FadeTo::create(double duration, uint8_t opacity) { return createAction<FadeTo>(duration, opacity); }

bool FadeTo::init(double duration, uint8_t opacity) {
    _to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target == nullptr) return;
    if (t == 1.f) {
        _target->setOpacity(_to);
        return;
    }
    float v = static_cast<float>(_from) + (static_cast<float>(_to) - static_cast<float>(_from)) * t;
    // An overshooting curve can push t past 1: from 255 to 0 at t = 1.05 gives -12.75, which
    // without the clamp would wrap to 243 in a uint8_t.
    _target->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))));
}

FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _to); }

FadeIn* FadeIn::create(double duration) { return createAction<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }
// The reverse goes to 0, not back to the opacity the target had before the fade.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(double duration) { return createAction<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

}  // namespace eng
