#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace eng {

// Tints the target's own colour to `color`, ending exactly on it.
class TintTo : public ActionInterval {
public:
    static TintTo* create(double duration, const Color3B& color);
    static TintTo* create(double duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(double duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

protected:
    Color3B _to;
    Color3B _from;
};

// Adds the given amounts to the target's colour channels (each kept within 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(double duration, int16_t dr, int16_t dg, int16_t db);
    bool init(double duration, int16_t dr, int16_t dg, int16_t db);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

protected:
    int16_t _dr = 0, _dg = 0, _db = 0;
    Color3B _from;
};

}  // namespace eng
