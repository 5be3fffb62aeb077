/*
 * Sets up a whole game around a test, drives it and reports what it did. The engine services and
 * game singletons are shared by the whole process, so construction and destruction both clear
 * them, or one test's state would reach the next. A relaunch repeats part of that set-up but keeps
 * the store folder and the Java part. Questions about Java calls and sounds are answered from the
 * engine's journal.
 */
#include "tests/support/GameHarness.h"

#include <filesystem>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HostSettings.h"
#include "engine/java/JavaBridge.h"
#include "engine/layout/AssetManifest.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/frame/AppDelegate.h"
#include "game/frame/Singletons.h"
#include "game/promo/ADChaYeTuiChuView.h"
#include "game/promo/ADChaYeView.h"
#include "game/promo/JavaNames.h"
#include "tests/support/TestPaths.h"

namespace test {

namespace {

// Whether the harness alive now closes house interstitials as they open.
bool s_closeInterstitials = false;

// Looks only at direct children of the running scene and leaves out the exit panel, which the
// first cast alone would let through. Returning a separate list lets callers remove panels without
// disturbing a walk over the scene's children.
std::vector<eng::Node*> openInterstitials() {
    std::vector<eng::Node*> found;
    eng::Scene* root = eng::Engine::getInstance().getRunningScene();
    if (root == nullptr) return found;
    for (eng::Node* child : root->getChildren())
        if (dynamic_cast<game::ADChaYeView*>(child) != nullptr &&
            dynamic_cast<game::ADChaYeTuiChuView*>(child) == nullptr)
            found.push_back(child);
    return found;
}

std::string assetRoot() { return buildDir() + "/assets"; }

// Gives an empty string when the folder cannot be made; the destructor tests for that before
// deleting.
std::string makeStoreDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lunavelle-game-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made != nullptr ? std::string(made) : std::string();
}

}  // namespace

GameHarness::GameHarness(eng::Size window) : Harness(window), _storeDir(makeStoreDirectory()) {
    // The flag is static and outlives a harness, so it is cleared here as well as in the
    // destructor.
    s_closeInterstitials = false;
    game::Singletons::dropAll();
    eng::JavaBridge::getInstance().reset();
    resetServices();
}

GameHarness::~GameHarness() {
    s_closeInterstitials = false;
    game::Singletons::dropAll();
    eng::JavaBridge::getInstance().reset();
    eng::Engine::getInstance().reset();
    eng::AudioEngine::getInstance().reset();
    eng::KeyValueStore::getInstance().reset();
    eng::FileUtils::getInstance().setSearchPaths({});
    // A promotion server a test named goes with the test.
    eng::HostSettings::getInstance().clear();
    // With an error code, remove_all reports a failed removal instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!_storeDir.empty()) std::filesystem::remove_all(_storeDir, ignored);
}

void GameHarness::resetServices() {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(assetRoot());
    files.setSearchPaths({});
    eng::AssetManifest::getInstance().loadPictures();
    eng::AssetManifest::getInstance().installPlaceholderSizes();
    eng::AudioEngine::getInstance().reset();
    eng::HttpClient::getInstance().reset();
    // The directory must be set before reload(), which reads the saved keys from it. On a relaunch
    // this is how they come back.
    eng::KeyValueStore::getInstance().setDirectory(_storeDir);
    eng::KeyValueStore::getInstance().reload();
    eng::Journal::getInstance().restart();
}

void GameHarness::launch() { game::AppDelegate().applicationDidFinishLaunching(); }

void GameHarness::relaunch() {
    game::Singletons::dropAll();
    eng::Engine& engine = eng::Engine::getInstance();
    // The size has to be read before the engine is reset, so that the new run gets the same
    // window.
    eng::Size window = engine.getWinSize();
    engine.reset();
    engine.setWindowSize(window);
    resetServices();
    launch();
}

void GameHarness::javaAnswers(const std::string& method, const std::string& result) {
    eng::JavaBridge::getInstance().inProcess().addMethod(
        game::JavaNames::adView(), method, "()Ljava/lang/String;",
        [result](const std::vector<std::string>&) { return result; });
}

void GameHarness::javaHas(const std::string& method, const std::string& signature) {
    eng::JavaBridge::getInstance().inProcess().addMethod(
        game::JavaNames::adView(), method, signature,
        [](const std::vector<std::string>&) { return std::string(); });
}

std::vector<std::string> GameHarness::javaCalls() const {
    std::vector<std::string> calls;
    for (const eng::Journal::Entry& e : eng::Journal::getInstance().find("java"))
        calls.push_back(e.get("method"));
    return calls;
}

int GameHarness::javaCallCount(const std::string& method) const {
    return static_cast<int>(eng::Journal::getInstance().find("java", "method", method).size());
}

std::vector<std::string> GameHarness::soundsPlayed() const {
    std::vector<std::string> files;
    for (const eng::Journal::Entry& e : eng::Journal::getInstance().find("sound", "op", "play"))
        files.push_back(e.get("file"));
    return files;
}

int GameHarness::closeHouseInterstitials() {
    advance(0.35);
    // The buttons are gathered before the first tap, since a tap can change the scene. A panel
    // without a node at that path is neither tapped nor counted.
    std::vector<eng::Node*> closes;
    for (eng::Node* panel : openInterstitials())
        if (eng::Node* close = eng::findNodeByPath(panel, "*/zhuti/close")) closes.push_back(close);
    for (eng::Node* close : closes) tap(nodeCentre(close));
    advance(0.35);
    return static_cast<int>(closes.size());
}

void GameHarness::closeHouseInterstitialsAsTheyOpen() {
    s_closeInterstitials = true;
    // The hook captures nothing of the harness and asks the static flag every frame, so it does
    // nothing once the harness has cleared the flag.
    eng::Engine::getInstance().addFrameEndHook("test.closeHouseInterstitials", [] {
        if (!s_closeInterstitials) return;
        for (eng::Node* panel : openInterstitials()) panel->removeFromParent();
    });
}

}  // namespace test
