#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/events/KeyCode.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace test {

// A bare engine for a test: window size, a fixed clock and a seeded random generator, a
// running scene, frames stepped by hand and touches and keys injected as a host would.
// The engine is reset when the harness goes, so every test starts clean.
class Harness {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kDefaultEpoch = 1798372800;  // 2026-12-27 12:00 UTC

    explicit Harness(eng::Size window = {768, 1024}, double epochSeconds = kDefaultEpoch, unsigned seed = 1);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    eng::Scene* scene() const;
    // Steps `frames` frames of `dt` seconds each.
    void step(int frames = 1, double dt = kFrame);
    // Steps whole frames until at least `seconds` have passed; returns the frames stepped.
    int advance(double seconds, double dt = kFrame);

    // Touches at window points.
    void down(eng::Vec2 at, int finger = 0);
    void move(eng::Vec2 to, int finger = 0);
    void up(eng::Vec2 at, int finger = 0);
    void cancel(eng::Vec2 at, int finger = 0);
    void tap(eng::Vec2 at, int finger = 0);
    // A drag in `steps` moves, one frame apart.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 10, int finger = 0);
    // Touches at the world centre of a node found by path from the running scene; false
    // when there is no such node.
    bool tapNode(const std::string& path, int finger = 0);
    eng::Vec2 nodeCentre(const eng::Node* node) const;

    void pressKey(eng::KeyCode key);
    void releaseKey(eng::KeyCode key);
    // Press and release, as a phone's back key arrives.
    void back();

    eng::Node* find(const std::string& path) const;
    // The folder the key-value store writes to for this test.
    const std::string& dataDir() const { return _dataDir; }

private:
    std::string _dataDir;
};

}  // namespace test
