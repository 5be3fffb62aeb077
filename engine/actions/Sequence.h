#pragma once

#include <vector>

#include "engine/actions/Action.h"

namespace eng {

// Runs its actions one after another. Leftover time carries from each action into the next,
// so instant actions right after a finished one run in the same step and a chain of short
// actions lasts exactly its total. Driven by update(t) instead (inside an easing) it plays the
// same timeline, each instant action running once as its point is passed.
class Sequence : public ActionInterval {
public:
    // Null when any action is null (a failed create or a missing reverse).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More*... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    // The reversed actions in reverse order; null when one of them has no reverse.
    Sequence* reverse() const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    void startChild(size_t index);

    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<double> _ends;                // time at which each action ends
    std::vector<char> _started;               // startWithTarget called since this started
    size_t _current = 0;                      // actions before it have finished
};

}  // namespace eng
