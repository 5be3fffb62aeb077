#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace eng {

class Scene;

// The engine's global state and frame loop. Hosts set the window size, feed input and call
// mainLoop() once a frame; the game reads the state and runs scenes.
class Engine {
public:
    static Engine& getInstance();

    // --- window ---
    void setWindowSize(const Size& size);
    const Size& getWinSize() const { return _winSize; }
    // The part of the window not covered by notches and rounded corners; the whole window
    // unless a host says otherwise.
    Rect getSafeAreaRect() const;
    void setSafeAreaRect(const Rect& rect);
    void setWindowTitle(const std::string& title) { _windowTitle = title; }
    const std::string& getWindowTitle() const { return _windowTitle; }
    // Whether a window view was created (the game makes one at launch unless one exists).
    bool hasWindowView() const { return _hasWindowView; }
    void setHasWindowView(bool has) { _hasWindowView = has; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }

    // --- frame loop ---
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // Stops and restarts the advance of actions, schedules and drawing; queued main-thread
    // tasks still run.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // One frame: the fixed clock moves on, queued tasks run, schedules and actions advance by
    // dt, and the autorelease pool is drained.
    void mainLoop(double dt);
    uint64_t getFrameCount() const { return _frames; }
    double getTotalTime() const { return _totalTime; }
    // Asks the host to end its main loop.
    void end() { _ending = true; }
    bool isEnding() const { return _ending; }

    // --- scenes ---
    // Makes `scene` the running scene at once; the previous one leaves and is released.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene) { runWithScene(scene); }
    Scene* getRunningScene() const { return _runningScene; }

    // --- services ---
    ActionManager& getActionManager() { return _actions; }
    Scheduler& getScheduler() { return _scheduler; }
    EventDispatcher& getEventDispatcher() { return _dispatcher; }
    Clock& getClock() { return _clock; }
    Random& getRandom() { return _random; }

    // Cached data (textures) is dropped through hooks that the caches register.
    void addPurgeHook(const std::string& key, std::function<void()> hook);
    void purgeCachedData();

    // Runs `task` on the main thread at the start of the next frame. Safe from any thread.
    void performInMainThread(std::function<void()> task);
    size_t pendingTaskCount() const;

    // Hooks run once per frame after the update, before the pool drains (the renderer's
    // queued commands, for example).
    void addFrameEndHook(const std::string& key, std::function<void()> hook);

    // Back to a fresh state: the running scene leaves, listeners, actions, schedules and
    // tasks go, the pool drains. Window size and hooks stay. For tests and hosts.
    void reset();

private:
    Engine() = default;
    void runTasks();

    Size _winSize{768, 1024};
    bool _hasSafeArea = false;
    Rect _safeArea;
    std::string _windowTitle;
    bool _hasWindowView = false;
    bool _displayStats = false;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _ending = false;
    uint64_t _frames = 0;
    double _totalTime = 0;
    Scene* _runningScene = nullptr;

    ActionManager _actions;
    Scheduler _scheduler;
    EventDispatcher _dispatcher;
    Clock _clock;
    Random _random;

    std::vector<std::pair<std::string, std::function<void()>>> _purgeHooks;
    std::vector<std::pair<std::string, std::function<void()>>> _frameEndHooks;
    mutable std::mutex _taskMutex;
    std::vector<std::function<void()>> _tasks;
};

}  // namespace eng
