#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Runs an action `times` times in a row, carrying leftover time from one run into the next.
// An action that takes no time runs all its times in one step.
class Repeat : public ActionInterval {
public:
    // Null when the action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned getTimes() const { return _times; }

private:
    FiniteTimeAction* _inner = nullptr;  // retained
    unsigned _times = 0;
    unsigned _count = 0;  // runs finished
};

// Runs an action again and again, carrying leftover time from one run into the next; never
// done (its duration is infinite). An action that takes no time runs once per step.
class RepeatForever : public ActionInterval {
public:
    // Null when the action is null.
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    // Driven by step() only: it has no progress to set.
    void update(float) override {}
    void stop() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    FiniteTimeAction* _inner = nullptr;  // retained
};

}  // namespace eng
