// The garden-repair level played as the headless host plays it: from the stage map's third
// entry through the proposal comic and the level select into the garden, which is cleaned,
// mended (both puzzles), sown, watered and decorated by taps and drags on its nodes, until its
// heart shows on the level select. The walkthrough is written as one script while it is
// played; the built lunavelle-headless then plays the same script and its tree dump shows the
// heart as well.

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
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanQiuHunManHuaView.h"
#include "game/stages/challenge/TiaoZhanView.h"
#include "game/stages/challenge/TiaoZhanXiuFuListView.h"
#include "game/stages/challenge/TiaoZhanXiuFuPinTuView.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"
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

eng::Node* tagged(eng::Node* parent, const std::string& name, int tag) {
    for (eng::Node* child : parent->getChildren())
        if (child->getName() == name && child->getTag() == tag) return child;
    return nullptr;
}

class ChallengeGardenPlay : public ::testing::Test {
protected:
    void SetUp() override {
        host::LaunchSettings settings;
        settings.window = eng::Size(768, 1024);
        settings.fixedClock = 1798372800;
        settings.seed = 5;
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
            if (std::sscanf(line.c_str(), "wait %lf", &seconds) == 1 && pendingWait >= 0) {
                pendingWait += seconds;
                continue;
            }
            flushWait();
            if (std::sscanf(line.c_str(), "wait %lf", &seconds) == 1) {
                pendingWait = seconds;
                continue;
            }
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

    eng::Node* scene() { return eng::Engine::getInstance().getRunningScene(); }
    eng::Node* find(const std::string& path) { return eng::findNodeByPath(scene(), path); }
    game::TiaoZhanView* stage() { return childOf<game::TiaoZhanView>(game::MainLayer::getInstance()); }
    game::TiaoZhanGuanKaView* select() { return childOf<game::TiaoZhanGuanKaView>(stage()); }
    game::TiaoZhanXiuFuView* level() { return childOf<game::TiaoZhanXiuFuView>(select()); }
    eng::Node* garden(const std::string& path) { return level()->ui(path); }
    int step() { return level() != nullptr ? level()->step : -1; }

    // Where the finger must be for the point `reach` ghost sizes from it to lie on `target`:
    // the ghost is a picture of `ghostSize` (a node's size times its scale), grown to 1.2 times
    // the fit scale.
    static eng::Vec2 fingerFor(eng::Vec2 target, eng::Size ghostSize, eng::Vec2 reach) {
        const float s = 1.2f * game::ScreenManager::getInstance()->getScreenSmallScale(768, 1024);
        return target - eng::Vec2(reach.x * ghostSize.width * s, reach.y * ghostSize.height * s);
    }
    static eng::Size pictureSize(const std::string& file) {
        return eng::Sprite::create(file)->getContentSize();
    }
    static eng::Size nodeSize(const eng::Node* node) {
        return {node->getContentSize().width * node->getScaleX(),
                node->getContentSize().height * node->getScaleY()};
    }
    // A drag from the node at `path` whose working point ends on `target`.
    void dragNode(const std::string& what, const std::string& path, eng::Vec2 target, eng::Size ghost,
                  eng::Vec2 reach, double seconds) {
        ASSERT_NE(find(path), nullptr) << path;
        play(note(what) + "drag node " + path + " " + point(fingerFor(target, ghost, reach)) + " " +
             std::to_string(seconds) + "\n" + wait(0.6));
    }
    // A finger down on the node at `path`, then, once the ghost has grown, moves that put the
    // working point on each target in turn; then it lifts.
    void dragThrough(const std::string& what, const std::string& path, const std::vector<eng::Vec2>& targets,
                     eng::Size ghost, eng::Vec2 reach) {
        eng::Node* from = find(path);
        ASSERT_NE(from, nullptr) << path;
        std::string lines = note(what) + "down " + point(centre(from)) + "\n" + wait(0.6);
        eng::Vec2 finger;
        for (const eng::Vec2& target : targets) {
            finger = fingerFor(target, ghost, reach);
            lines += "move " + point(finger) + "\n" + wait(0.05);
        }
        play(lines + "up " + point(finger) + "\n" + wait(0.6));
    }
    // The brick or the pane onto the first broken spot of `group`, then the puzzle solved.
    void mendSpot(const char* group, const char* tool, eng::Size toolGhost) {
        eng::Node* spot = nullptr;
        for (eng::Node* child : garden(group)->getChildren())
            if (spot == nullptr && child->getOpacity() == 255) spot = child;
        ASSERT_NE(spot, nullptr) << group;
        const std::string which = std::string(group) + "/po#" + std::to_string(spot->getTag());
        dragNode(
            "The tool \"" + std::string(tool) + "\" onto the broken spot " + which + ": its puzzle opens.",
            std::string("**/tool/tool1/") + tool, centre(spot), toolGhost, {-0.3f, 0.3f}, 0.8);
        auto* puzzle = childOf<game::TiaoZhanXiuFuPinTuView>(level());
        ASSERT_NE(puzzle, nullptr) << which;
        eng::Node* ui = puzzle->getUINode();
        eng::Node* place = ui->getChildByName("boli");
        std::string piece = "**/tool/boli";
        if (std::string(group) == "zhuantou") {
            place = nullptr;
            for (eng::Node* hole : ui->getChildByName("zhuantou")->getChildren())
                if (hole->getOpacity() == 1) place = hole;
            ASSERT_NE(place, nullptr);
            piece = "**/tool/zhuan#" + std::to_string(place->getTag());
        }
        eng::Node* pieceNode = find(piece);
        ASSERT_NE(pieceNode, nullptr) << piece;
        dragNode("The piece " + piece.substr(3) + " fits the empty place; the puzzle closes.", piece,
                 centre(place), nodeSize(pieceNode), {-0.3f, 0.3f}, 0.8);
        play(wait(0.4));
        ASSERT_EQ(childOf<game::TiaoZhanXiuFuPinTuView>(level()), nullptr) << which;
    }
    // A decoration tool tapped, then a cell of the list it opened.
    void decorate(const std::string& tool, size_t cell) {
        play(note("The tool \"" + tool + "\" opens its list") + "tap node **/tool/tool3/" + tool + "\n" +
             wait(1.1));
        const auto& cells = level()->listView->getIconViews();
        ASSERT_GT(cells.size(), cell) << tool;
        play(note("and item " + std::to_string(cell) + " is picked.") + tapAt(cells[cell]) + wait(0.3));
    }

    e2e::ScratchDir data;
    host::GameHost game;
    std::string walkthrough;
    double pendingWait = -1;  // a wait not yet written to the walkthrough
};

TEST_F(ChallengeGardenPlay, FromTheMapThroughTheSelectToTheRepairedGardensHeart) {
    play(note("The title's start button opens the stage map.") + wait(6.0) + "tap node **/start\n" +
         wait(5.2));
    auto* map = dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode());
    ASSERT_NE(map, nullptr);
    eng::Node* entry = tagged(map->getUINode(), "level", 3);
    ASSERT_NE(entry, nullptr);
    play(note("The map's third entry: the challenge stage.") + tapAt(entry) + wait(4.6));
    play(e2e::closeHouseInterstitial());
    ASSERT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_TIAOZHAN);

    auto* comic = childOf<game::TiaoZhanQiuHunManHuaView>(stage());
    ASSERT_NE(comic, nullptr);
    play(note("The proposal comic, bubble 1.") + wait(3.1) +
         tapAt(DuiHuaView::getBubble(comic->getUINode(), 1)) + wait(1.1));
    play(note("Bubble 2.") + tapAt(DuiHuaView::getBubble(comic->getUINode(), 2)) + wait(1.7));
    ASSERT_NE(select(), nullptr);
    eng::Node* story = select()->getUINode()->getChildByName("duihua");
    play(note("The level select's story bubble, then the garden entry.") + wait(1.6) + tapAt(story) +
         wait(1.6) + "tap node **/guanka/xiufu\n" + wait(2.3));
    play(e2e::closeHouseInterstitial());
    ASSERT_NE(level(), nullptr);
    ASSERT_EQ(step(), 66);

    const eng::Size gun = pictureSize("cvb_3_3/sy/cvb_shuiqiang.png");
    for (int tag = 1; tag <= 3; ++tag) {
        eng::Node* dust = tagged(level()->getUINode(), "hui", tag);
        ASSERT_NE(dust, nullptr);
        dragNode("The water gun washes the dust patch hui#" + std::to_string(tag) + ".",
                 "**/tool/tool1/shuiqiang", centre(dust), gun, {-0.7f, 0.52f}, 4.0);
    }
    ASSERT_EQ(step(), 67);
    play(wait(1.0));

    const eng::Size broom = pictureSize("cvb_3_3/sy/cvb_saoba.png");
    std::vector<eng::Vec2> glass;
    for (eng::Node* piece : garden("suiboli")->getChildren()) glass.push_back(centre(piece));
    dragThrough("The broom sweeps every piece of broken glass under suiboli.", "**/tool/tool1/saoba", glass,
                broom, {-0.31f, -0.58f});
    ASSERT_EQ(step(), 68);
    play(wait(1.0));

    const eng::Size shovel = pictureSize("cvb_3_3/sy/cvb_chanzi.png");
    std::vector<eng::Vec2> stones;
    for (eng::Node* stone : garden("shitou")->getChildren()) {
        stones.push_back(centre(stone));
        stones.push_back(centre(garden("lajitong/lajitong")));
    }
    dragThrough("The shovel carries each stone under shitou to the bin lajitong, one at a time.",
                "**/tool/tool1/chanzi", stones, shovel, {-0.64f, 0});
    ASSERT_EQ(step(), 69);
    play(wait(1.0));

    const eng::Size brick = nodeSize(find("**/tool/tool1/zhuantou"));
    mendSpot("zhuantou", "zhuantou", brick);
    mendSpot("zhuantou", "zhuantou", brick);
    ASSERT_EQ(step(), 70);
    play(wait(1.0));
    const eng::Size pane = pictureSize("cvb_3_3/sy/cvb_boli.png");
    mendSpot("boli", "boli", pane);
    mendSpot("boli", "boli", pane);
    ASSERT_EQ(step(), 71);
    play(wait(1.0));

    play(note("Page 2: the seeds are sown (a long drag: 255 moves in all).") +
         "drag node **/tool/tool2/zhongzi 384 600 4.5\n" + wait(1.0));
    ASSERT_EQ(step(), 72);
    play(note("The watering can cleans the trees.") + "drag node **/tool/tool2/shuihu 384 600 4.5\n" +
         wait(1.0));
    ASSERT_EQ(step(), 73);

    // Items 2, 4 and 6 of each list are locked behind a rewarded video: the player picks others.
    decorate("penquan", 3);
    decorate("youqi", 1);
    decorate("huashu", 5);
    play(note("\"next\" ends the decoration; the king comes in.") + "tap node **/tool/tool3/next\n" +
         wait(1.6));
    ASSERT_EQ(step(), 74);
    play(note("The king's bubble is tapped away and he leaves.") + "tap node **/duihua/qipao#1\n" +
         wait(1.6));
    ASSERT_EQ(step(), 75);
    play(note("The stage end, and back on the level select.") + wait(4.3));

    EXPECT_EQ(level(), nullptr) << "the level select removed the level";
    eng::Node* heart = eng::findNodeByPath(select()->getUINode(), "guanka/xiufu/xin");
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
        kHeadless,
        {"--size", "768x1024", "--seed", "5", "--time", "1798372800", "--script", "walkthrough.txt"}, "",
        dir.path(), {"TMPDIR=" + (dir / "tmp")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document tree;
    tree.Parse(e2e::readFile(dir / "out/tree.json").c_str());
    ASSERT_TRUE(tree.IsObject());
    std::function<const rapidjson::Value*(const rapidjson::Value&, const std::vector<std::string>&, size_t)>
        search = [&](const rapidjson::Value& node, const std::vector<std::string>& path,
                     size_t at) -> const rapidjson::Value* {
        if (at == path.size()) return &node;
        for (const auto& child : node["children"].GetArray()) {
            if (path[at] == child["name"].GetString())
                if (const rapidjson::Value* found = search(child, path, at + 1)) return found;
            if (at == 0)
                if (const rapidjson::Value* found = search(child, path, 0)) return found;
        }
        return nullptr;
    };
    const rapidjson::Value* shown = search(tree, {"guanka", "xiufu", "xin"}, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE((*shown)["visible"].GetBool()) << walkthrough;
}

}  // namespace
