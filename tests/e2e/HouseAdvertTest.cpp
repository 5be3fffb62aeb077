// The house adverts as a player meets them, played by the built headless host against the
// built promotion server on loopback with its sample data: the house banner on the map with
// the scene raised above it, a house interstitial on the second visit to the title, locked eyes
// of the make-up stage unlocked through the house reward-video panel, and the back key's exit
// panel, whose quit button ends the run. The server records what was shown.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/HostProcess.h"
#include "tests/e2e/TreeDump.h"
#include "tests/support/SqliteQuery.h"

namespace {

using e2e::PromotionServer;
using e2e::readDump;
using e2e::ScratchDir;

// The first node, depth first, whose class (and name, when given) match.
const rapidjson::Value* findNode(const rapidjson::Value& node, const std::string& cls,
                                 const std::string& name = "") {
    if (!node.IsObject()) return nullptr;
    if (node["class"].GetString() == cls && (name.empty() || node["name"].GetString() == name)) return &node;
    for (const auto& child : node["children"].GetArray())
        if (const rapidjson::Value* found = findNode(child, cls, name)) return found;
    return nullptr;
}

// A direct child of the running scene, by class.
const rapidjson::Value* rootChild(const rapidjson::Value& root, const std::string& cls) {
    for (const auto& child : root["children"].GetArray())
        if (child["class"].GetString() == cls) return &child;
    return nullptr;
}

TEST(HouseAdvert, BannerInterstitialRewardPanelUnlockAndTheExitPanelsQuit) {
    ScratchDir dir;
    PromotionServer server(dir);
    ASSERT_FALSE(server.url().empty()) << e2e::readFile(dir / "server.log");
    std::filesystem::create_directories(dir / "tmp");

    // 1080 x 1920: the bar's settings button sits at (77.3, 1842.7) and, with its fan open, the
    // home button one step of 140.6 to the right of it.
    const std::string script =
        "# The splash hands over to the title, whose start button is up some 6 s in.\n"
        "wait 6.5\n"
        "tap node **/start\n"
        "# The map comes behind the curtain; the house banner stands in for a network banner.\n"
        "wait 5\n"
        "dump tree out/map.json\n"
        "# The bar's settings fan, then its home button: back to the title.\n"
        "tap 77.3 1842.7\n"
        "wait 0.6\n"
        "tap 218 1842.7\n"
        "wait 4\n"
        "# The second title of the run opens a house interstitial; once it has slid in, the player\n"
        "# closes it.\n"
        "dump tree out/title.json\n"
        "wait 0.3\n"
        "tap node */ad_chaye/zhuti/close\n"
        "wait 0.5\n"
        "dump tree out/closed.json\n"
        "# Start again: the map's fourth entry, the make-up stage. No network interstitial is ready,\n"
        "# so the stage opens a house one; the player closes it.\n"
        "wait 1.5\n"
        "tap node **/start\n"
        "wait 5.2\n"
        "tap node **/level#4\n"
        "wait 3.5\n"
        "tap node */ad_chaye/zhuti/close\n"
        "wait 0.1\n"
        "# The bride's opening line is tapped away and the tool strip comes up; the eyes tool opens\n"
        "# the eye list, whose second eyes carry a padlock.\n"
        "wait 2.0\n"
        "tap node **/duihua/qipao#1\n"
        "wait 1.2\n"
        "tap node **/tool/tool2/yanjing\n"
        "wait 1.2\n"
        "dump tree out/locked.json\n"
        "# A tap on them: no network video is ready, so the house reward-video panel opens. Once it\n"
        "# has counted 3, 2, 1 its close counts as a watched video and the eyes unlock.\n"
        "tap node **/quyu/**/item2\n"
        "wait 0.5\n"
        "dump tree out/reward.json\n"
        "wait 3\n"
        "tap node */ad_rewardvideo/zhuti/close\n"
        "wait 0.6\n"
        "dump tree out/unlocked.json\n"
        "tap node **/quyu/**/item2\n"
        "wait 0.5\n"
        "dump tree out/picked.json\n"
        "dump journal out/journal.json\n"
        "# The back key opens the exit panel; its quit button ends the game.\n"
        "key back\n"
        "wait 0.5\n"
        "dump tree out/exit.json\n"
        "tap node tuichu/ad_chaye_tuichu/zhuti/tuichu/en\n"
        "wait 1\n"
        "dump tree out/after-quit.json\n";
    e2e::ProcessResult run = e2e::runProcess(
        LUNAVELLE_HEADLESS_BIN,
        {"--script", "-", "--size", "1080x1920", "--time", "1798372800", "--server", server.url()}, script,
        dir.path(), {"TMPDIR=" + (dir / "tmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The map: the house banner on the root scene, the scene raised by the banner height.
    rapidjson::Document map = readDump(dir / "out/map.json");
    ASSERT_TRUE(map.IsObject());
    const rapidjson::Value* banner = rootChild(map, "game::ADBannerView");
    ASSERT_NE(banner, nullptr);
    EXPECT_STREQ((*banner)["name"].GetString(), "ad_banner");
    EXPECT_EQ((*banner)["z"].GetInt(), 100);
    EXPECT_TRUE((*banner)["visible"].GetBool());
    const rapidjson::Value* mainLayer = rootChild(map, "game::MainLayer");
    ASSERT_NE(mainLayer, nullptr);
    EXPECT_FLOAT_EQ((*mainLayer)["pos"][1].GetFloat(), 115.f) << "the built-in Java part's 100 plus 15";
    EXPECT_NE(findNode(*mainLayer, "game::MapView"), nullptr);
    EXPECT_EQ(rootChild(map, "game::ADChaYeView"), nullptr) << "no interstitial on the way to the map";

    // The title again: the house interstitial over it, the banner gone.
    rapidjson::Document title = readDump(dir / "out/title.json");
    ASSERT_TRUE(title.IsObject());
    const rapidjson::Value* interstitial = rootChild(title, "game::ADChaYeView");
    ASSERT_NE(interstitial, nullptr);
    EXPECT_EQ((*interstitial)["z"].GetInt(), 100);
    EXPECT_NE(findNode(*rootChild(title, "game::MainLayer"), "game::HomeView"), nullptr);
    EXPECT_EQ(rootChild(title, "game::ADBannerView"), nullptr);
    EXPECT_EQ(rootChild(readDump(dir / "out/closed.json"), "game::ADChaYeView"), nullptr) << "closed";

    // The locked eyes: a padlock, the house reward panel on the tap, unlocked after its close.
    rapidjson::Document locked = readDump(dir / "out/locked.json");
    ASSERT_TRUE(locked.IsObject());
    const rapidjson::Value* eyes = findNode(locked, "game::HuaZhuangListIconView", "item2");
    ASSERT_NE(eyes, nullptr);
    EXPECT_NE(findNode(*eyes, "game::RewardVideoLockView", "lock_rewardvideo"), nullptr);
    EXPECT_EQ(
        findNode(*findNode(locked, "game::HuaZhuangListIconView", "item3"), "game::RewardVideoLockView"),
        nullptr);
    rapidjson::Document reward = readDump(dir / "out/reward.json");
    ASSERT_TRUE(reward.IsObject());
    const rapidjson::Value* panel = rootChild(reward, "game::ADRewardVideoView");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["z"].GetInt(), 100);
    rapidjson::Document unlocked = readDump(dir / "out/unlocked.json");
    ASSERT_TRUE(unlocked.IsObject());
    EXPECT_EQ(rootChild(unlocked, "game::ADRewardVideoView"), nullptr);
    eyes = findNode(unlocked, "game::HuaZhuangListIconView", "item2");
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(findNode(*eyes, "game::RewardVideoLockView"), nullptr) << "the padlock is gone";
    rapidjson::Document picked = readDump(dir / "out/picked.json");
    ASSERT_TRUE(picked.IsObject());
    eyes = findNode(picked, "game::HuaZhuangListIconView", "item2");
    ASSERT_NE(eyes, nullptr);
    EXPECT_NE(findNode(*eyes, "eng::Sprite", "list_yes"), nullptr) << "now the eyes are picked";
    EXPECT_EQ(rootChild(picked, "game::ADRewardVideoView"), nullptr) << "and no second panel";
    rapidjson::Document journal;
    journal.Parse(e2e::readFile(dir / "out/journal.json").c_str());
    ASSERT_TRUE(journal.IsArray());
    int loads = 0;
    for (const auto& entry : journal.GetArray())
        if (std::string(entry["kind"].GetString()) == "java" &&
            std::string(entry["method"].GetString()) == "addRewardVideo")
            ++loads;
    EXPECT_EQ(loads, 1) << "the Java part was asked once for a video for next time";

    // The exit panel, then the end of the run: nothing after the quit was played.
    rapidjson::Document exitTree = readDump(dir / "out/exit.json");
    ASSERT_TRUE(exitTree.IsObject());
    const rapidjson::Value* exitPanel = rootChild(exitTree, "game::ADChaYeTuiChuView");
    ASSERT_NE(exitPanel, nullptr);
    EXPECT_STREQ((*exitPanel)["name"].GetString(), "tuichu");
    EXPECT_EQ((*exitPanel)["z"].GetInt(), 102);
    EXPECT_FALSE(e2e::fileExists(dir / "out/after-quit.json"));

    // The adverts came from the server: the banner's and the interstitials' impressions.
    const auto shown =
        test::query(server.db(), "SELECT advert_id FROM reports WHERE endpoint = 'advertSuccess'");
    std::vector<std::string> ids;
    for (const auto& row : shown) ids.push_back(row[0]);
    EXPECT_GE(ids.size(), 2u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "201"), ids.end()) << "the first banner advert";
}

}  // namespace
