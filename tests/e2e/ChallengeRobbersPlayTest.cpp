// The challenge stage's robbers level played as the headless host plays it: from the stage
// map's third entry through the proposal comic and the level select into the robbers level,
// through the crossbow fight, the plasters and the ring decoration to the king and the level's
// end, until its heart shows on the level select. The walkthrough is written while it is
// played, by taps and drags on nodes found by path; which robber to aim at is read from the
// scene tree. The robbers come out at random, so the built lunavelle-headless replays the
// walkthrough with the same seed and clock (--seed 3 --time 1798372800), which brings the
// same robbers out in the same order, and its tree dump shows the heart as well.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoSheJianView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhiLiaoView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiListView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiView.h"
#include "game/stages/challenge/TiaoZhanView.h"
#include "game/toolkit/DuiHuaView.h"
#include "game/toolkit/ListIconView.h"
#include "host/common/GameHost.h"
#include "host/headless/Script.h"
#include "host/headless/ScriptRunner.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/HouseAdvertPlay.h"

namespace {

using game::DuiHuaView;

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;
const char* const kBow = "**/shejian/**/nu";

template <typename T>
T* childOf(eng::Node* parent) {
    if (parent == nullptr) return nullptr;
    for (eng::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

std::string point(eng::Vec2 at) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", at.x, at.y);
    return text;
}

eng::Vec2 centre(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

class ChallengeRobbersPlay : public ::testing::Test {
protected:
    void SetUp() override {
        host::LaunchSettings settings;
        settings.window = eng::Size(768, 1024);
        settings.fixedClock = 1798372800;
        settings.seed = 3;
        settings.dataDir = data.path();
        ASSERT_TRUE(game.launch(settings));
    }

    // Plays the lines and keeps them in the walkthrough, a wait that follows a wait joined to it.
    void play(const std::string& lines) {
        std::vector<host::ScriptCommand> commands;
        ASSERT_EQ(host::parseScript(lines, commands), "") << lines;
        ASSERT_EQ(host::ScriptRunner(game).run(commands), "") << lines;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            double seconds = 0;
            if (std::sscanf(line.c_str(), "wait %lf", &seconds) == 1) {
                pendingWait = (pendingWait < 0 ? 0 : pendingWait) + seconds;
                continue;
            }
            flushWait();
            walkthrough += line + "\n";
        }
    }
    void flushWait() {
        if (pendingWait >= 0) walkthrough += wait(pendingWait);
        pendingWait = -1;
    }
    static std::string note(const std::string& text) { return "# " + text + "\n"; }
    static std::string tapAt(const eng::Node* node) { return "tap " + point(centre(node)) + "\n"; }
    static std::string wait(double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "wait %.2f\n", seconds);
        return text;
    }
    // Waits in steps of a tenth until `done`, at most `seconds`.
    void waitUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
        for (double t = 0; t < seconds && !done(); t += 0.1) play(wait(0.1));
        ASSERT_TRUE(done()) << what;
    }

    game::TiaoZhanView* stage() { return childOf<game::TiaoZhanView>(game::MainLayer::getInstance()); }
    game::TiaoZhanGuanKaView* select() { return childOf<game::TiaoZhanGuanKaView>(stage()); }
    game::TiaoZhanQiangDaoView* level() { return childOf<game::TiaoZhanQiangDaoView>(select()); }
    game::TiaoZhanQiangDaoSheJianView* fight() {
        return level() != nullptr ? childOf<game::TiaoZhanQiangDaoSheJianView>(level()) : nullptr;
    }
    // The robber standing out, or 0.
    int exposedRobber() {
        if (fight() == nullptr) return 0;
        for (eng::Node* child : fight()->getUINode()->getChildren())
            if (child->getName() == "qiangdao" && child->getTag() > 0 && child->isVisible() &&
                child->getOpacity() == 255)
                return child->getTag();
        return 0;
    }
    eng::Sprite* ghost() {
        return dynamic_cast<eng::Sprite*>(game::EffectLayer::getInstance()->getChildByName("drop_view"));
    }

    // Waits for the level's dialogue bubble `tag` to rest and taps it.
    void dismissDialogue(const std::string& what, int tag) {
        play(note(what));
        waitUntil(
            [&] {
                auto* dialogue = childOf<game::TiaoZhanQiangDaoDuiHuaView>(level());
                return dialogue != nullptr && DuiHuaView::getRestingBubble(dialogue->getUINode()) != nullptr;
            },
            5, what);
        play("tap node **/qipao#" + std::to_string(tag) + "\n" + wait(0.6));
    }
    // A quiver arrow dragged until its copy's centre, 0.3 of its size left of and above the
    // finger, lies on the bow. The copy is the arrow at 1.2 times its scale on the small screen
    // scale; the whole drag is one piece of script, so that it glides from the quiver.
    void reload() {
        eng::Node* arrow = eng::findNodeByPath(fight()->getUINode(), "nudai/jian/jian#1");
        ASSERT_NE(arrow, nullptr);
        const float scale = game::ScreenManager::getInstance()->getScreenSmallScale(768, 1024) * 1.2f;
        const eng::Vec2 offset(0.3f * arrow->getContentSize().width * arrow->getScaleX() * scale,
                               -0.3f * arrow->getContentSize().height * arrow->getScaleY() * scale);
        play(note("Reload: an arrow from the quiver onto the bow.") + "down node **/nudai/jian/jian#1\n" + wait(0.6) +
             "move node " + kBow + " " + point(offset) + " 0.3\nup\n" + wait(0.4));
        ASSERT_EQ(fight()->jianNum, 5);
    }
    // Waits for a robber to step out, aims at its body and lets five arrows go.
    void shootNextRobber() {
        int before = exposedRobber();
        int tag = 0;
        for (double t = 0; t < 20 && tag == 0; t += 0.05) {
            play(wait(0.05));
            const int now = exposedRobber();
            if (now != 0 && before == 0) tag = now;
            before = now;
        }
        ASSERT_NE(tag, 0) << "nobody came out";
        std::string lines = note("Robber " + std::to_string(tag) + " is out: aim at it and shoot five arrows.");
        lines += std::string("down node ") + kBow + "\n";
        lines += "move node **/shejian/**/qiangdao#" + std::to_string(tag) + "/shenti 0.1\nup\n";
        for (int shot = 2; shot <= 5; ++shot) lines += std::string("tap node ") + kBow + "\n";
        play(lines + wait(0.3));
        ASSERT_EQ(exposedRobber(), 0) << "robber " << tag << " survived";
    }
    // A decoration tool tapped, then a cell of the list it opened; the cells have no names of
    // their own, so the cell is tapped where it shows.
    void decorate(const std::string& tool, size_t cell) {
        play(note("The tool \"" + tool + "\" opens its list") + "tap node **/zhuangshi/**/tool1/" + tool + "\n" +
             wait(1.1));
        auto* ring = childOf<game::TiaoZhanQiangDaoZhuangShiView>(level());
        ASSERT_NE(ring, nullptr);
        const auto& cells = ring->listView->getIconViews();
        ASSERT_GT(cells.size(), cell) << tool;
        play(note("and item " + std::to_string(cell) + " of the list is picked") + tapAt(cells[cell]) + wait(0.3));
    }

    e2e::ScratchDir data;
    host::GameHost game;
    std::string walkthrough;
    double pendingWait = -1;  // a wait not yet written to the walkthrough
};

TEST_F(ChallengeRobbersPlay, FromTheMapThroughTheFightThePlastersAndTheRingToItsHeart) {
    play(note("The title's start button opens the stage map.") + wait(6.0) + "tap node **/start\n" + wait(5.2));
    play(note("The map's third entry: the challenge stage.") + "tap node **/level#3\n" + wait(4.6));
    play(e2e::closeHouseInterstitial());
    ASSERT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_TIAOZHAN);
    ASSERT_NE(stage(), nullptr);
    play(note("The proposal comic, bubbles 1 and 2.") + wait(3.1) + "tap node **/duihua/qipao#1\n" + wait(1.1) +
         "tap node **/duihua/qipao#2\n" + wait(1.7));
    ASSERT_NE(select(), nullptr);
    play(note("The level select's story bubble, then the robbers' entry.") + wait(1.6) + "tap node **/duihua\n" +
         wait(1.6) + "tap node **/guanka/qiangdao\n" + wait(2.1));
    play(e2e::closeHouseInterstitial());
    ASSERT_NE(level(), nullptr);

    dismissDialogue("The robbers took the ring (bubble 1); the fight begins.", 1);
    ASSERT_EQ(level()->step, 77);
    for (int robber = 0; robber < 3; ++robber) {
        reload();
        shootNextRobber();
    }
    play(note("The last robber has gone: the ring, then the plasters under the cover."));
    waitUntil([&] { return childOf<game::TiaoZhanQiangDaoZhiLiaoView>(level()) != nullptr; }, 6, "the plasters");
    play(wait(0.5));

    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        play(note("Plaster " + n + " onto wound " + n + ".") + "down node **/hudie/hudie#" + n + "\n" + wait(0.3) +
             "move node **/shangkou/shangkou#" + n + " 0.3\nup\n" + wait(0.4));
    }
    ASSERT_EQ(level()->step, 78);
    play(note("The wounds fade and the ring pops up; then the ring decoration."));
    waitUntil([&] { return childOf<game::TiaoZhanQiangDaoZhuangShiView>(level()) != nullptr; }, 9, "the ring view");
    play(wait(0.5));

    // Items 2 and 4 are locked behind a rewarded video: the player picks others.
    decorate("zuanshi", 3);
    decorate("zhihuan", 3);
    decorate("wenzhang", 1);
    decorate("baoshi", 5);
    play(note("\"sure\": the glow, and the king comes in.") + "tap node **/zhuangshi/**/tool1/sure\n" + wait(1.1));
    ASSERT_EQ(level()->step, 80);
    dismissDialogue("The king speaks (bubble 2) and leaves.", 2);
    play(wait(1.1));
    ASSERT_EQ(level()->step, 81);
    play(note("The stage end, and back on the level select.") + wait(5.3));

    EXPECT_EQ(level(), nullptr) << "the level select removed the level";
    eng::Node* heart = eng::findNodeByPath(select()->getUINode(), "guanka/qiangdao/xin");
    ASSERT_NE(heart, nullptr);
    EXPECT_TRUE(heart->isVisible());

    // The built host plays the same walkthrough to the same heart.
    flushWait();
    game.shutdown();
    e2e::ScratchDir dir;
    std::filesystem::create_directories(dir / "tmp");
    {
        std::ofstream file(dir / "walkthrough.txt");
        file << walkthrough << "dump tree out/tree.json\n";
    }
    e2e::ProcessResult r = e2e::runProcess(
        kHeadless, {"--size", "768x1024", "--seed", "3", "--time", "1798372800", "--script", "walkthrough.txt"}, "",
        dir.path(), {"TMPDIR=" + (dir / "tmp")});
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << walkthrough;
    rapidjson::Document tree;
    tree.Parse(e2e::readFile(dir / "out/tree.json").c_str());
    ASSERT_TRUE(tree.IsObject());
    // The heart under the select's "guanka"/"qiangdao", found depth first.
    std::function<const rapidjson::Value*(const rapidjson::Value&, const std::vector<std::string>&, size_t)> find =
        [&](const rapidjson::Value& node, const std::vector<std::string>& path, size_t at) -> const rapidjson::Value* {
        if (at == path.size()) return &node;
        for (const auto& child : node["children"].GetArray()) {
            if (path[at] == child["name"].GetString())
                if (const rapidjson::Value* found = find(child, path, at + 1)) return found;
            if (at == 0)
                if (const rapidjson::Value* found = find(child, path, 0)) return found;
        }
        return nullptr;
    };
    const rapidjson::Value* shown = find(tree, {"guanka", "qiangdao", "xin"}, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE((*shown)["visible"].GetBool()) << walkthrough;
}

}  // namespace
