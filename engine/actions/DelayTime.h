#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Waits for its duration and changes nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double duration);
    bool init(double duration) { return initWithDuration(duration); }

    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace eng
