#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Scales the target to the given factors, ending exactly on them.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    bool init(double duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float _endX = 1.f, _endY = 1.f;
    float _startX = 1.f, _startY = 1.f;
};

// Multiplies the target's scale by the given factors. Reversible unless a factor is 0.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double duration, float scale);
    static ScaleBy* create(double duration, float scaleX, float scaleY);
    bool init(double duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

protected:
    float _byX = 1.f, _byY = 1.f;
};

}  // namespace eng
