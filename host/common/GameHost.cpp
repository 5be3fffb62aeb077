/*
 * Sets the process-wide engine and service singletons to a known state, starts the app delegate on
 * top of them, and then forwards frames, lifecycle changes, drawing and dumps. That state lives in
 * the singletons and not in the object, so a launch clears what an earlier run left and shutdown
 * clears it again. The flag _launched gates shutdown and the lifecycle calls, while _background
 * keeps leaving and returning paired.
 */
#include "host/common/GameHost.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HostSettings.h"
#include "engine/core/Journal.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/frame/Singletons.h"
#include "host/common/AssetRoot.h"
#include "host/common/JavaSetup.h"
#include "host/common/OutputFile.h"
#include "host/common/TreeDump.h"

namespace host {

GameHost::GameHost() : _renderer(std::make_unique<eng::Renderer>()) {}

// Does nothing more when shutdown has already run, since that clears _launched.
GameHost::~GameHost() { shutdown(); }

bool GameHost::launch(const LaunchSettings& settings) {
    // The old run must be torn down, its Java part included, before the setup below touches the
    // same singletons.
    if (_launched) shutdown();
    // A process launches the game once; one that launches it again (a test program) starts it
    // with none of the managers of the last run.
    game::Singletons::dropAll();
    eng::Engine& engine = eng::Engine::getInstance();
    // Comes before the window size, clock and seed so that they are applied to the fresh engine.
    engine.reset();
    engine.setWindowSize(settings.window);
    if (settings.fixedClock)
        engine.getClock().setFixed(*settings.fixedClock);
    else
        engine.getClock().useRealTime();
    if (settings.seed) engine.getRandom().seed(*settings.seed);

    // The game adds its own search paths at start-up, behind the default root.
    eng::FileUtils& files = eng::FileUtils::getInstance();
    std::string assets = findAssetRoot();
    // A missing folder is only a warning: the launch goes on with an empty root.
    if (assets.empty())
        std::fprintf(stderr, "warning: no asset folder next to %s; pictures, layouts and sounds will be missing\n",
                     executableDirectory().c_str());
    files.setDefaultRoot(assets);
    files.setSearchPaths({});

    eng::HostSettings& hostSettings = eng::HostSettings::getInstance();
    // Cleared first, so an empty serverUrl really leaves the key unset and no URL from an earlier
    // launch remains.
    hostSettings.clear();
    if (!settings.serverUrl.empty()) hostSettings.set(eng::HostSettings::kServerUrl, settings.serverUrl);

    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    store.setDirectory(settings.dataDir.empty() ? eng::KeyValueStore::defaultDirectory() : settings.dataDir);

    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    audio.reset();
    // The device is tried only when asked for, and a failure does not stop the launch.
    if (settings.soundDevice && !audio.useSdlMixer())
        std::fprintf(stderr, "note: no sound device could be opened; playing without sound\n");

    // Keeps the mode startJava reports, which can differ from the one requested.
    _javaMode = startJava(settings.java, settings.javaAnswers);

    _background = false;
    eng::Journal::getInstance().restart();
    // Set before the delegate runs: after a refused launch isLaunched() is still true, so shutdown
    // or the next launch cleans up what was set up here.
    _launched = true;
    if (!_app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "error: the game did not launch\n");
        return false;
    }
    return true;
}

void GameHost::frame(double dt) { eng::Engine::getInstance().mainLoop(dt); }

void GameHost::setWindowSize(const eng::Size& size) { eng::Engine::getInstance().setWindowSize(size); }

void GameHost::enterBackground() {
    if (!_launched || _background) return;
    // The flag changes before the delegate is called, so a nested call from there is ignored.
    _background = true;
    _app.applicationDidEnterBackground();
}

void GameHost::enterForeground() {
    if (!_launched || !_background) return;
    _background = false;
    _app.applicationWillEnterForeground();
}

void GameHost::render() {
    eng::Engine& engine = eng::Engine::getInstance();
    const eng::Size& win = engine.getWinSize();
    // No running scene draws a black frame.
    _renderer->renderScene(engine.getRunningScene(), static_cast<int>(win.width), static_cast<int>(win.height));
}

std::string GameHost::saveScreenshot(const std::string& path) {
    std::string error = prepareOutputPath(path);
    if (!error.empty()) return error;
    // Draws anew, so the picture shows the current scene even if no render followed the last
    // frame.
    render();
    if (!_renderer->saveFrame(path)) return "cannot write " + path;
    return "";
}

std::string GameHost::dumpTree(const std::string& path) const {
    return writeOutputFile(path, treeToJson(eng::Engine::getInstance().getRunningScene()));
}

std::string GameHost::dumpJournal(const std::string& path) const {
    return writeOutputFile(path, eng::Journal::getInstance().toJson());
}

void GameHost::shutdown() {
    if (_launched) {
        eng::Engine& engine = eng::Engine::getInstance();
        // The engine goes first, while the services are still up.
        engine.reset();
        eng::HttpClient::getInstance().reset();
        eng::AudioEngine::getInstance().reset();
        eng::KeyValueStore::getInstance().reset();
        stopJava();
        eng::Journal::getInstance().clear();
        eng::HostSettings::getInstance().clear();
        // Ends a fixed clock together with the run that asked for it.
        engine.getClock().useRealTime();
        _launched = false;
        _background = false;
    }
}

}  // namespace host
