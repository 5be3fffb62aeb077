#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace eng {

// Fades the target's own opacity (0..255) to `opacity`. Values in between are rounded to the
// nearest step; the last one is exactly `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(double duration, uint8_t opacity);
    bool init(double duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t _to = 255;
    uint8_t _from = 255;
};

// Fades to fully opaque; reverses to FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(double duration);
    bool init(double duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// Fades to fully transparent; reverses to FadeIn.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(double duration);
    bool init(double duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace eng
