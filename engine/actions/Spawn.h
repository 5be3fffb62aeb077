#pragma once

#include <vector>

#include "engine/actions/Action.h"

namespace eng {

// Runs its actions together; it lasts as long as the longest and returns the time that one
// did not need.
class Spawn : public ActionInterval {
public:
    // Null when any action is null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More*... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    // Every action reversed, the shorter ones delayed so that all end together as they
    // began together; null when one of them has no reverse.
    Spawn* reverse() const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<char> _finished;              // reached its end (update(t) driving)
};

}  // namespace eng
