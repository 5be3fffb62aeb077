#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// An action changes its target over time. Time is fed with step(dt), which returns the part of
// dt the action did not need once it finished, so sequences and repeats carry leftover time
// forward and a chain of short steps lasts exactly its total whatever the frame length.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the unused remainder (0 while still running).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop();
    virtual Action* clone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
};

// An action with a known duration; update(t) sets the state at progress t in [0, 1].
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return _duration; }
    virtual void update(float t) = 0;
    FiniteTimeAction* clone() const override = 0;
    // The same change run backwards, where one exists (null otherwise).
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    // Brings the action to its end state: zero-length ones run once through step(), which does
    // nothing for one already done.
    void finish();

protected:
    double _duration = 0.0;
};

// Runs over its duration; progress = elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return _done; }
    double getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    bool initWithDuration(double duration);
    double _elapsed = 0.0;
    bool _done = false;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return _done; }
    ActionInstant* clone() const override = 0;

protected:
    bool _done = false;
};

// Completion tolerance: a step that reaches within this of the end finishes the action.
inline constexpr double kTimeEpsilon = 1e-7;

}  // namespace eng
