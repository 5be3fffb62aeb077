/*
 * Runs the frame loop and holds the running scene. In a frame, queued tasks come first, then
 * schedules and actions if animating, then the frame-end hooks, and the autorelease pool drains
 * last, so an object autoreleased during the frame lasts until the hooks are done. The task queue
 * is the one piece of state here guarded by a mutex.
 */
#include "engine/core/Engine.h"

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace eng {

Engine& Engine::getInstance() {
    // Never destroyed: nodes that outlive main() must still find their engine.
    static Engine* engine = new Engine();
    return *engine;
}

void Engine::setWindowSize(const Size& size) {
    _winSize = size;
    if (_runningScene != nullptr) _runningScene->setContentSize(size);
}

Rect Engine::getSafeAreaRect() const {
    if (_hasSafeArea) return _safeArea;
    return {0, 0, _winSize.width, _winSize.height};
}

void Engine::setSafeAreaRect(const Rect& rect) {
    _hasSafeArea = true;
    _safeArea = rect;
}

void Engine::mainLoop(double dt) {
    ++_frames;
    _clock.advance(dt);
    runTasks();
    if (_animating) {
        _totalTime += dt;
        _scheduler.update(static_cast<float>(dt));
        _actions.update(dt);
    }
    // Outside the _animating test, so hooks and the drain go on while animation is stopped.
    for (auto& [key, hook] : _frameEndHooks) hook();
    AutoreleasePool::getInstance().clear();
}

void Engine::runWithScene(Scene* scene) {
    if (scene == _runningScene) return;
    Scene* old = _runningScene;
    // Done while the old scene is still the running one and still retained.
    _dispatcher.cancelAllTouches();
    if (scene != nullptr) {
        // Retained before the old scene is released, so a scene that only the old one kept alive
        // survives the switch.
        scene->retain();
        scene->setContentSize(_winSize);
    }
    _runningScene = scene;
    // _runningScene already names the new scene during these calls, and the new one enters only
    // after the old has been released.
    if (old != nullptr) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    if (scene != nullptr) scene->onEnter();
}

void Engine::addPurgeHook(const std::string& key, std::function<void()> hook) {
    // A known key has its hook replaced in place, so it keeps its position in the running order.
    for (auto& entry : _purgeHooks)
        if (entry.first == key) {
            entry.second = std::move(hook);
            return;
        }
    _purgeHooks.emplace_back(key, std::move(hook));
}

void Engine::purgeCachedData() {
    for (auto& [key, hook] : _purgeHooks) hook();
}

void Engine::addFrameEndHook(const std::string& key, std::function<void()> hook) {
    for (auto& entry : _frameEndHooks)
        if (entry.first == key) {
            entry.second = std::move(hook);
            return;
        }
    _frameEndHooks.emplace_back(key, std::move(hook));
}

void Engine::performInMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(_taskMutex);
    _tasks.push_back(std::move(task));
}

size_t Engine::pendingTaskCount() const {
    std::lock_guard<std::mutex> lock(_taskMutex);
    return _tasks.size();
}

void Engine::runTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(_taskMutex);
        // Taken out under the lock but run without it, so a task may queue another without
        // deadlock; that one waits for the next frame.
        tasks.swap(_tasks);
    }
    for (auto& task : tasks) task();
}

void Engine::reset() {
    runWithScene(nullptr);
    AutoreleasePool::getInstance().clear();
    _dispatcher.removeAllEventListeners();
    _actions.removeAllActions();
    _scheduler.removeAll();
    {
        std::lock_guard<std::mutex> lock(_taskMutex);
        _tasks.clear();
    }
    // Drains again for objects autoreleased while the listeners, actions, schedules and tasks were
    // dropped.
    AutoreleasePool::getInstance().clear();
    _hasSafeArea = false;
    _animating = true;
    _ending = false;
    _frames = 0;
    _totalTime = 0;
    _animationInterval = 1.0 / 60.0;
    _hasWindowView = false;
    _displayStats = false;
    _windowTitle.clear();
}

}  // namespace eng
