// The way into a stage as the headless host's runner plays it: the splash, the title's start
// button, the stage map and one of its entries, then the camera of the button bar on the
// (still empty) stage and a picture saved to disk.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/HomeView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/PrintScreenView.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/UiLayer.h"
#include "game/stages/challenge/TiaoZhanView.h"
#include "host/common/GameHost.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"
#include "tests/support/SceneQueries.h"

namespace {

using game::ScreenManager;

using e2e::barButton;
using e2e::tapAtCentre;

eng::Node* mapEntry(const char* name, int tag) {
    eng::Node* ui = game::MainLayer::getInstance()->getUINode();
    auto* map = dynamic_cast<game::MapView*>(ui);
    return map != nullptr ? test::tagged(map->getUINode(), name, tag) : nullptr;
}

template <typename View>
bool showing() {
    return dynamic_cast<View*>(game::MainLayer::getInstance()->getUINode()) != nullptr;
}

class TitleToStage : public ::testing::Test {
protected:
    void SetUp() override {
        host::LaunchSettings settings = e2e::launchSettings({1080, 1920}, 3, data.path());
        settings.javaAnswers = {{"getSDPictures", picture}};
        ASSERT_TRUE(game.launch(settings));
    }
    void play(const std::string& script) { e2e::playScript(game, script); }
    std::vector<std::string> javaCalls() {
        play("dump journal " + (data / "journal.json") + "\n");
        rapidjson::Document journal;
        journal.Parse(e2e::readFile(data / "journal.json").c_str());
        std::vector<std::string> calls;
        for (const auto& entry : journal.GetArray())
            if (std::string(entry["kind"].GetString()) == "java") calls.push_back(entry["method"].GetString());
        return calls;
    }

    e2e::ScratchDir data;
    const std::string picture = data / "shot.png";
    host::GameHost game;
};

TEST_F(TitleToStage, SplashTitleMapStageAndAPictureOfIt) {
    // The splash hands over to the title at 0.5 s; the title is built at 1.8 s and its start
    // button is up 4.0 s later.
    play("wait 6.0\n");
    ASSERT_TRUE(showing<game::HomeView>());
    play("tap node **/start\nwait 1.9\n");
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_HOME) << "the map comes 2 s after the start";
    play("wait 3.2\n");
    ASSERT_TRUE(showing<game::MapView>());

    // Entry 3, the challenge, opens scene 6.
    play(tapAtCentre(mapEntry("level", 3)) + "wait 1.4\n");
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    play("wait 3.2\n");
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, game::SCENE_TIAOZHAN);
    ASSERT_TRUE(showing<game::TiaoZhanView>());
    // The challenge scene opens a house interstitial; the player closes it.
    play("tap node */ad_chaye/zhuti/close\nwait 0.4\n");

    // The camera in the bar's fan.
    play(tapAtCentre(barButton("mainbtn_set_on.png")) + "wait 0.5\n");
    play(tapAtCentre(barButton("mainbtn_save.png")) + "wait 0.3\n");
    ASSERT_EQ(game::UiLayer::getInstance()->getChildrenCount(), 1u);
    auto* panel = dynamic_cast<game::PrintScreenView*>(game::UiLayer::getInstance()->getChildren()[0]);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(std::filesystem::exists(picture));
    play(tapAtCentre(panel->getUINode()->getChildByName("photo")) + "wait 0.4\n");

    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile(picture)) << picture;
    EXPECT_EQ(saved.getWidth(), 1080);
    EXPECT_EQ(saved.getHeight(), 1920);
    std::vector<std::string> calls = javaCalls();
    auto asked = std::find(calls.begin(), calls.end(), "getSDPictures");
    ASSERT_NE(asked, calls.end());
    EXPECT_NE(std::find(asked, calls.end(), "savePrintScreen"), calls.end()) << "handed over after the path";

    play(tapAtCentre(panel->getUINode()->getChildByName("close")) + "wait 0.1\n");
    EXPECT_EQ(game::UiLayer::getInstance()->getChildrenCount(), 0u);
}

}  // namespace
