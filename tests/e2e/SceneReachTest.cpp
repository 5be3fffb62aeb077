// Every scene keeps what a child must see or touch inside the window, clear of the button
// bar's buttons and clear of the item lists: the whole-story walkthrough played in process at
// each window shape a phone or a tablet shows (3:4, 9:16 and 9:19.5), watched by SceneReach,
// with a network banner up all the way, so the main layer stands raised by the banner's
// height, and at one size of each shape with the scene unraised. Then the watch itself, on a
// small fixture of pictures added to the stage map.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/beauty/ZhanShiView.h"
#include "game/stages/care/JinGongHuLiYiFuView.h"
#include "host/common/GameHost.h"
#include "host/headless/Script.h"
#include "host/headless/ScriptRunner.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"
#include "tests/e2e/SceneReach.h"
#include "tests/support/TestPaths.h"

namespace {

using e2e::SceneReach;
using Kind = host::ScriptCommand::Kind;

// The stage map while it zooms into the entry the child chose, as it is left.
bool mapZooming(const eng::Node*) {
    auto* map = dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode());
    return map != nullptr && map->getUINode()->getScaleX() >
                                 game::ScreenManager::getInstance()->getScreenSmallScale(768, 1024) + 0.001f;
}

// Where the photo show's layout puts each figure, read from the layout file.
eng::Vec2 photoShowHome(const std::string& figure) {
    static rapidjson::Document layout;
    if (!layout.IsObject())
        layout.Parse(e2e::readFile(test::sourceDir() + "/assets/cvb_csb/6.csb").c_str());
    if (!layout.IsObject()) return {};
    for (const rapidjson::Value& node : layout["root"]["children"].GetArray())
        if (figure == node["name"].GetString())
            return {node["position"][0].GetFloat(), node["position"][1].GetFloat()};
    return {};
}

// A figure of the photo show once the child has dragged it away from where the layout puts it,
// or while the photo overlay zooms the scene.
bool photoShowMoved(const eng::Node* node) {
    auto* show = dynamic_cast<game::ZhanShiView*>(game::MainLayer::getInstance()->getUINode());
    if (show == nullptr) return false;
    eng::Node* ui = show->getUINode();
    if (ui->getScaleX() > game::ScreenManager::getInstance()->getScreenSmallScale(768, 1024) + 0.001f)
        return true;
    for (const eng::Node* n = node; n != nullptr; n = n->getParent())
        if (n->getParent() == ui) return photoShowHome(n->getName()).distance(n->getPosition()) > 0.5f;
    return false;
}

// The palace's outfit picker once the outfit is chosen: it slides aside, out of the way.
bool outfitPickerAside(const eng::Node* node) {
    for (const eng::Node* n = node; n != nullptr; n = n->getParent())
        if (dynamic_cast<const game::JinGongHuLiYiFuView*>(n) != nullptr) return n->getPositionX() > 0;
    return false;
}

// The nodes that wait outside the window until they slide in, each with why.
const std::vector<SceneReach::Exemption> kMeantAway = {
    {"HomeView/QzAppHomeView/qzad_app_home/",
     "the title's more-games button and its ticker wait below the window, then rise in"},
    {"MapView/ditu/",
     "the map grows about the chosen entry as it is left, the other entries leaving the window", mapZooming},
    {"JinGongHuHuLiToolView/2_ui/tool/",
     "the palace's care tray has two pages side by side: one waits right of the window, the done one leaves "
     "left"},
    {"TiaoZhanXiuFuToolView/3_xiufu_ui/",
     "the garden's tray has three pages side by side, and waits below the window while a puzzle is open"},
    {"3_xiufu/lajitong/", "the garden's bin comes in from the left for the stones and leaves that way"},
    {"HuaZhuangView/RenderTexture", "the face snapshot, kept off the window until the dress-up draws it"},
    {"hunsha/RenderTexture", "the gown snapshot, kept off the window until the dress-up draws it"},
    {"JinGongHuLiYiFuView/2_yifu/", "the palace's outfit picker slides aside once the outfit is chosen",
     outfitPickerAside},
    {"ZhanShiView/6/", "the photo show's figures go wherever the child drags them, and grow with the zoom",
     photoShowMoved},
};

// The banner's height as the Java part reports it: 100 design pixels at the window's fit
// scale (the game adds its margin of 15).
int bannerHeight(const eng::Size& window) {
    return static_cast<int>(std::lround(100 * std::min(window.width / 768, window.height / 1024)));
}

// Plays `commands` on `game` one at a time with `reach` watching every frame. Returns "" or
// the runner's error, naming the line.
std::string playWatched(host::GameHost& game, const std::vector<host::ScriptCommand>& commands,
                        SceneReach& reach) {
    host::ScriptRunner runner(game);
    int line = 0;
    runner.setFrameStep([&](double dt) {
        game.frame(dt);
        reach.afterFrame(dt, line);
    });
    for (const host::ScriptCommand& cmd : commands) {
        line = cmd.line;
        const std::string error = runner.run({cmd});
        if (!error.empty()) return error;
    }
    return "";
}

struct Shape {
    const char* name;
    float width, height;
    bool raised;  // the scene raised by a banner's height; otherwise it stands on the window's foot
};

class SceneReachAtShape : public ::testing::TestWithParam<Shape> {
  protected:
    e2e::ScratchDir data, serverDir;
    e2e::PromotionServer server{serverDir};
    host::GameHost game;
};

TEST_P(SceneReachAtShape, EveryNodeAChildNeedsIsInsideTheWindowAndClearOfTheBarAndTheLists) {
    ASSERT_FALSE(server.url().empty()) << e2e::readFile(server.log());
    const eng::Size window(GetParam().width, GetParam().height);
    host::LaunchSettings settings = e2e::launchSettings(window, 1, data.path());
    settings.serverUrl = server.url();
    // Unraised, the Java part's banner height takes back the game's margin of 15.
    const int height = GetParam().raised ? bannerHeight(window) : -15;
    settings.javaAnswers = {{"getBannerHeight", std::to_string(height)}};
    ASSERT_TRUE(game.launch(settings));

    // A network banner has loaded: every scene that asks for the banner raises the main layer
    // by its height, and no house banner stands in at the foot.
    std::vector<host::ScriptCommand> commands;
    ASSERT_EQ(host::parseScript("java onBannerSuccess\n", commands), "");
    std::vector<host::ScriptCommand> story;
    ASSERT_EQ(host::parseScript(
                  e2e::readFile(test::sourceDir() + "/tests/e2e/WholeStory.txt"), story),
              "");
    for (const host::ScriptCommand& cmd : story)
        if (cmd.kind != Kind::Shot && cmd.kind != Kind::DumpTree && cmd.kind != Kind::DumpJournal)
            commands.push_back(cmd);

    SceneReach reach(kMeantAway);
    const std::string error = playWatched(game, commands, reach);
    EXPECT_EQ(error, "") << "found so far:\n" << reach.report();
    EXPECT_TRUE(reach.findings().empty()) << reach.report();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SceneReachAtShape,
    ::testing::Values(Shape{"At768x1024", 768, 1024, true}, Shape{"At600x800", 600, 800, true},
                      Shape{"At1536x2048", 1536, 2048, true}, Shape{"At540x960", 540, 960, true},
                      Shape{"At1080x1920", 1080, 1920, true}, Shape{"At1080x2340", 1080, 2340, true},
                      Shape{"At768x1024Unraised", 768, 1024, false},
                      Shape{"At540x960Unraised", 540, 960, false},
                      Shape{"At1080x2340Unraised", 1080, 2340, false}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// The watch on pictures added to the stage map, 90 x 90 each, placed by their centre in window
// pixels: what it reports, and what it lets be.
TEST(SceneReach, ReportsWhatLeavesTheWindowOrLiesUnderTheBarOnceItRests) {
    e2e::ScratchDir data;
    host::GameHost game;
    ASSERT_TRUE(game.launch(e2e::launchSettings({768, 1024}, 1, data.path())));
    e2e::playScript(game, "wait 6.0\ntap node **/start\nwait 5.2\n");
    eng::Node* map = game::MainLayer::getInstance()->getUINode();
    ASSERT_NE(dynamic_cast<game::MapView*>(map), nullptr);

    struct Case {
        const char* name;
        eng::Vec2 centre;
        bool drifts;          // keeps sliding sideways
        const char* problem;  // "" when nothing is to be reported
    };
    const Case cases[] = {
        {"inside", {384, 400}, false, ""},
        {"cut", {384, 1010}, false, "leaves the window"},
        {"wayout", {384, 1200}, false, "leaves the window"},
        {"parked", {-300, 400}, false, ""},                  // exempted while wholly outside
        {"peeking", {20, 400}, false, "leaves the window"},  // the same exemption, half in
        {"drifting", {-20, 400}, true, ""},                  // judged only across its height
        {"driftingcut", {384, 1010}, true, "leaves the window"},
    };
    for (const Case& c : cases) {
        eng::Sprite* picture = eng::Sprite::create("common/mainbtn_map.png");
        ASSERT_NE(picture, nullptr);
        picture->setName(c.name);
        picture->setPosition(map->convertToNodeSpace(c.centre));
        if (c.drifts)
            picture->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::MoveBy::create(1.0, eng::Vec2(40, 0)), eng::MoveBy::create(1.0, eng::Vec2(-40, 0)))));
        map->addChild(picture);
    }
    // Under the settings button, wherever the bar has put it.
    eng::Sprite* under = eng::Sprite::create("common/mainbtn_map.png");
    under->setName("under");
    const eng::MenuItem* settings = e2e::barButton("mainbtn_set_on.png");
    ASSERT_NE(settings, nullptr);
    under->setPosition(map->convertToNodeSpace(settings->convertToWorldSpace(
        eng::Vec2(settings->getContentSize().width / 2, settings->getContentSize().height / 2))));
    map->addChild(under);

    SceneReach reach({{"MapView/parked", "waits left of the window"}, {"MapView/peeking", "the same"}});
    std::vector<host::ScriptCommand> commands;
    ASSERT_EQ(host::parseScript("wait 1.0\n", commands), "");
    ASSERT_EQ(playWatched(game, commands, reach), "");

    std::map<std::string, std::string> found;
    for (const SceneReach::Finding& f : reach.findings()) found[f.path] += f.problem;
    for (const Case& c : cases) EXPECT_EQ(found["MapView/" + std::string(c.name)], c.problem) << c.name;
    EXPECT_EQ(found["MapView/under"], "under the bar's set_on");
}

}  // namespace
