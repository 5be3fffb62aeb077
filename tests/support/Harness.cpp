/*
 * Puts the shared engine and its services into a known state, then lets a test play the host by
 * stepping frames and sending touches and keys straight to the event dispatcher. Input is
 * dispatched at once, while time moves only through step(), which advance() and drag() build on.
 * Node lookups start from whichever scene is running at the moment of the call.
 */
#include "tests/support/Harness.h"

#include <cmath>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/core/Journal.h"
#include "engine/java/JavaBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"

namespace test {

using eng::Engine;

namespace {

// Every service back to its fresh state, so that tests never see each other's calls.
void resetServices() {
    eng::HttpClient::getInstance().reset();
    eng::AudioEngine::getInstance().reset();
    eng::JavaBridge::getInstance().reset();
    eng::KeyValueStore::getInstance().reset();
}

}  // namespace

// The resets come first, since the window, clock, seed and store folder set below must not be
// undone by them.
Harness::Harness(eng::Size window, double epochSeconds, unsigned seed) {
    Engine& e = Engine::getInstance();
    e.reset();
    resetServices();
    e.setWindowSize(window);
    e.getClock().setFixed(epochSeconds);
    e.getRandom().seed(seed);
    // Saved keys go to a folder of this test's own, never to the user's.
    char pattern[] = "/tmp/lunavelle-test-XXXXXX";
    // mkdtemp rewrites the array in place; on failure _dataDir stays empty and the destructor
    // removes nothing.
    if (char* dir = ::mkdtemp(pattern)) _dataDir = dir;
    eng::KeyValueStore::getInstance().setDirectory(_dataDir);
    eng::Journal::getInstance().restart();
    e.runWithScene(eng::Scene::create());
}

// The store is reset before its folder is deleted, and the clock returns to real time so the fixed
// epoch does not outlive the test.
Harness::~Harness() {
    Engine& e = Engine::getInstance();
    e.reset();
    resetServices();
    e.getClock().useRealTime();
    if (!_dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
    }
}

eng::Scene* Harness::scene() const { return Engine::getInstance().getRunningScene(); }

void Harness::step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Engine::getInstance().mainLoop(dt);
}

int Harness::advance(double seconds, double dt) {
    // The small tolerance stops a rounding error just above a whole number from adding a frame. At
    // 1/60 s, 0.35 s gives 21 frames and 0.36 s (21.6) gives 22; zero seconds gives none.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    step(frames, dt);
    return frames;
}

void Harness::down(eng::Vec2 at, int finger) {
    Engine::getInstance().getEventDispatcher().dispatchTouchBegan(finger, at);
}
void Harness::move(eng::Vec2 to, int finger) {
    Engine::getInstance().getEventDispatcher().dispatchTouchMoved(finger, to);
}
void Harness::up(eng::Vec2 at, int finger) {
    Engine::getInstance().getEventDispatcher().dispatchTouchEnded(finger, at);
}
void Harness::cancel(eng::Vec2 at, int finger) {
    Engine::getInstance().getEventDispatcher().dispatchTouchCancelled(finger, at);
}
// Both events go out with no frame between them.
void Harness::tap(eng::Vec2 at, int finger) {
    down(at, finger);
    up(at, finger);
}

// Each move follows a frame, and the last lands exactly on `to`: with 4 steps the fractions are
// 0.25, 0.5, 0.75 and 1. The cast avoids integer division, which would give 0 until the last step.
void Harness::drag(eng::Vec2 from, eng::Vec2 to, int steps, int finger) {
    down(from, finger);
    for (int i = 1; i <= steps; ++i) {
        step();
        move(from.lerp(to, static_cast<float>(i) / steps), finger);
    }
    up(to, finger);
}

// The middle of the content box in the node's own space, (50, 20) for a 100 by 40 node, is
// converted so that parent transforms count.
eng::Vec2 Harness::nodeCentre(const eng::Node* node) const {
    const eng::Size& s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

// True means the node was found and its centre touched; the dispatcher still decides who receives
// the touch.
bool Harness::tapNode(const std::string& path, int finger) {
    eng::Node* node = find(path);
    if (node == nullptr) return false;
    tap(nodeCentre(node), finger);
    return true;
}

void Harness::pressKey(eng::KeyCode key) { Engine::getInstance().getEventDispatcher().dispatchKeyPressed(key); }
void Harness::releaseKey(eng::KeyCode key) {
    Engine::getInstance().getEventDispatcher().dispatchKeyReleased(key);
}
void Harness::back() {
    pressKey(eng::KeyCode::Back);
    releaseKey(eng::KeyCode::Back);
}

eng::Node* Harness::find(const std::string& path) const { return eng::findNodeByPath(scene(), path); }

}  // namespace test
