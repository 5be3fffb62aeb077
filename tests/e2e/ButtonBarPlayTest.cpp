// The button bar played through the headless host's runner: hidden on the splash and the
// title, up with its buttons on every stage scene, Next from the treatment stage to the map,
// and the music button reaching the host's music volume and the saved switch.
//
// Until the title and the map take input, the stage scenes are entered by asking the scene
// manager for them, as a map entry does.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "host/common/GameHost.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"
#include "tests/e2e/HouseAdvertPlay.h"

namespace {

using game::ButtonLayer;

eng::MenuItem* button(const std::string& picture) { return e2e::barButton(picture); }

// "tap X Y" at the centre of the bar's button.
std::string tapOn(const std::string& picture) { return e2e::tapAtCentre(button(picture)); }

class ButtonBarPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.launch(e2e::launchSettings({1080, 1920}, 5, data.path())));
    }

    void play(const std::string& script) { e2e::playScript(game, script); }

    // Closes the house interstitials the stage scenes open, as a player does.
    void closeAdverts() {
        for (int i = 0; i < 5; ++i) play(e2e::closeHouseInterstitial());
    }

    // The music volumes and saved sound switches the host saw, in order.
    std::vector<std::string> hostSaw() {
        play("dump journal " + (data / "journal.json") + "\n");
        rapidjson::Document journal;
        journal.Parse(e2e::readFile(data / "journal.json").c_str());
        std::vector<std::string> seen;
        if (!journal.IsArray()) return seen;
        for (const auto& entry : journal.GetArray()) {
            auto field = [&](const char* key) {
                return entry.HasMember(key) && entry[key].IsString() ? std::string(entry[key].GetString()) : "";
            };
            const std::string kind = field("kind");
            if (kind == "music" && field("op") == "volume") seen.push_back("volume " + field("volume"));
            if (kind == "store" && field("key") == "sound_flag") seen.push_back("saved " + field("value"));
        }
        return seen;
    }

    e2e::ScratchDir data;
    host::GameHost game;
};

TEST_F(ButtonBarPlay, HiddenOnSplashAndTitleUpOnTheStagesNextOpensTheMap) {
    ButtonLayer* bar = ButtonLayer::getInstance();
    play("wait 0.1\n");
    EXPECT_FALSE(bar->isVisible()) << "splash";
    play("wait 3.5\n");
    ASSERT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_HOME);
    EXPECT_FALSE(bar->isVisible()) << "title";

    for (int scene = game::SCENE_ZHILIAO; scene <= game::SCENE_TROPHY; ++scene) {
        game::ScreenManager::getInstance()->changeScene(static_cast<game::CURRENTSCENE>(scene), true);
        play("wait 3.1\n");
        EXPECT_TRUE(bar->isVisible()) << scene;
        for (const char* picture : {"mainbtn_set_on.png", "mainbtn_map.png"})
            EXPECT_TRUE(button(picture)->isVisible()) << scene << " " << picture;
        // The treatment, palace and challenge stages keep Next hidden until they need it, the
        // dress-up stage until the player first switches to the groom.
        const bool gated = scene == game::SCENE_ZHILIAO || scene == game::SCENE_JINGONG ||
                           scene == game::SCENE_TIAOZHAN || scene == game::SCENE_ZHUANGBAN;
        EXPECT_EQ(button("mainbtn_next.png")->isVisible(), !gated) << scene;
    }

    game::ScreenManager::getInstance()->changeScene(game::SCENE_ZHILIAO, true);
    play("wait 3.1\n");
    closeAdverts();
    bar->setNextVisible(true);  // as the stage does at its end
    play(tapOn("mainbtn_next.png") + "wait 1.4\n");
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    EXPECT_NE(dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_FALSE(button("mainbtn_next.png")->isVisible()) << "no Next on the map";
    EXPECT_FALSE(button("mainbtn_map.png")->isVisible());
}

TEST_F(ButtonBarPlay, MusicButtonSwitchesTheMusicVolumeAndTheSavedSwitch) {
    game::ScreenManager::getInstance()->changeScene(game::SCENE_ZHILIAO, false);
    play("wait 0.7\n");
    closeAdverts();
    play(tapOn("mainbtn_set_on.png") + "wait 0.5\n");
    const std::vector<std::string> before = hostSaw();

    play(tapOn("mainbtn_music_on.png") + "wait 0.4\n");
    play(tapOn("mainbtn_music_off.png") + "wait 0.4\n");
    std::vector<std::string> seen = hostSaw();
    seen.erase(seen.begin(), seen.begin() + static_cast<long>(before.size()));
    EXPECT_EQ(seen, (std::vector<std::string>{"volume 0", "saved false", "volume 1", "saved true"}));
}

}  // namespace
