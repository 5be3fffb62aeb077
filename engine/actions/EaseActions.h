/*
 * Wraps an interval action so that it runs at a different pace while still doing the same thing.
 * The base holds the one wrapped action and leaves the curve to ease(), a const function of
 * progress, so no curve state builds up between updates. Two abstract middle classes add a
 * parameter, rate or period, that their init takes along with the action. A concrete class
 * supplies its curve, factory, copy and reverse.
 */
#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Plays an inner action along an easing curve (engine/actions/Easing.h): update(t) hands the
// inner action update(curve(t)), so the inner action's own state follows the eased time.
// Progress 0 and 1 are passed through exactly, so the inner action ends on its exact value.
// Each wrapper reverses to the wrapper of the time-reversed curve around the reversed inner
// action (in <-> out, in-out to itself), null when the inner action has no reverse.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // Pure again here with a narrower return type, so a curve class that leaves out its own clone
    // or reverse stays abstract and cannot be instantiated.
    ActionEase* clone() const override = 0;
    // For a curve f the time-reversed curve is 1 - f(1 - t). With quadraticIn, f(0.25) is 0.0625,
    // and quadraticOut(0.75) is 0.9375, the same point seen from the other end.
    ActionEase* reverse() const override = 0;

    ActionInterval* getInnerAction() const { return _inner; }
    // The result may leave [0, 1] in mid-run: backIn(0.5) is about -0.088, so an inner action has
    // to cope with progress below 0 or above 1.
    virtual float ease(float t) const = 0;

protected:
    // Null until an action is set; getInnerAction hands out this pointer without passing on
    // ownership.
    ActionInterval* _inner = nullptr;  // retained
};

// An easing with a rate (the power of the curve; above 0, or create gives null).
class EaseRateAction : public ActionEase {
public:
    // Hides the one-argument init of the base, so a rate cannot be left out by mistake.
    bool init(ActionInterval* action, float rate);
    float getRate() const { return _rate; }

protected:
    // A rate of 1 is the straight line, since t^1 = t.
    float _rate = 1.f;
};

// An elastic easing with a period (0.3 unless given; above 0, or create gives null).
class EaseElastic : public ActionEase {
public:
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return _period; }

protected:
    // Measured in progress, not seconds: 0.3 gives about three and a third swings over a run of
    // the elastic in or out curve.
    float _period = 0.3f;
};

// t^rate, t^(1/rate) and the in-out halves of t^rate. EaseIn and EaseOut reverse to
// themselves with the rate inverted (t^(1/rate) stands in for the time-reversed curve).
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// With rate 2, rateOut(0.25) is 0.5. The exact time reverse of t^2 would give 0.4375 there, which
// is how far the inverted rate is from a true mirror.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Symmetric about the middle, so the same rate serves for the reverse: with rate 2, 0.25 gives
// 0.125 and 0.75 gives 0.875.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// sineIn is a gentle start: halfway through, the eased progress is about 0.29.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// sineOut mirrors sineIn: halfway through, it is already at about 0.71.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Slow at both ends and steepest in the middle; 0.25 gives about 0.15.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// exponentialIn doubles with every tenth of progress: about 0.03 at 0.5 and 0.5 at 0.9.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// exponentialOut halves the remaining distance with every tenth of progress, so 0.1 already gives
// 0.5.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Two half-size exponential curves that meet at 0.5; 0.25 gives about 0.016.
class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    EaseExponentialInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// backIn dips to about -0.1 near progress 0.42 before it heads for 1.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// backOut overshoots to about 1.1 near progress 0.58, then settles back to 1.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Dips below 0 in the first half and rises above 1 in the second, by about 0.1 both times.
class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// bounceIn is bounceOut turned around: small bounces off 0 first, then the long run up to 1.
class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// bounceOut first reaches 1 at about 0.36 and then drops back three times, by less each time; it
// does not pass 1.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// The same curve as rateIn with rate 2, without a parameter to carry.
class EaseQuadraticIn : public ActionEase {
public:
    static EaseQuadraticIn* create(ActionInterval* action);
    EaseQuadraticIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Not the curve of rateOut with rate 2: at 0.25 this one gives 0.4375, the square root 0.5.
class EaseQuadraticOut : public ActionEase {
public:
    static EaseQuadraticOut* create(ActionInterval* action);
    EaseQuadraticOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseQuadraticInOut : public ActionEase {
public:
    static EaseQuadraticInOut* create(ActionInterval* action);
    EaseQuadraticInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// cubicIn starts slower than quadraticIn: 0.125 against 0.25 at the halfway point.
class EaseCubicIn : public ActionEase {
public:
    static EaseCubicIn* create(ActionInterval* action);
    EaseCubicIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// cubicOut covers 0.875 of the way by the halfway point.
class EaseCubicOut : public ActionEase {
public:
    static EaseCubicOut* create(ActionInterval* action);
    EaseCubicOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Cubic halves joined at 0.5; 0.25 gives 0.0625.
class EaseCubicInOut : public ActionEase {
public:
    static EaseCubicInOut* create(ActionInterval* action);
    EaseCubicInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// elasticIn swings around 0 with growing size before it shoots to 1.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// elasticOut swings around 1 with shrinking size: with period 0.3 it is about 1.35 at 0.15 and
// 0.875 at 0.3.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Both halves run at double speed, so a period of 0.3 takes 0.15 of the action's progress.
class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace eng
