// The challenge stage played as the headless host plays it: from the stage map's third entry
// through the proposal comic and the level select into the bridal-gown level, which is played
// to its end by taps and drags on its nodes, until its heart shows on the level select. The
// walkthrough is written as one script while it is played; the built lunavelle-headless then
// plays the same script and its tree dump shows the heart as well.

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
#include "game/frame/DataManager.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanHunShaDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanHunShaListView.h"
#include "game/stages/challenge/TiaoZhanHunShaView.h"
#include "game/stages/challenge/TiaoZhanQiuHunManHuaView.h"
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

// The child of `parent` with that name and tag.
eng::Node* tagged(eng::Node* parent, const std::string& name, int tag) {
    for (eng::Node* child : parent->getChildren())
        if (child->getName() == name && child->getTag() == tag) return child;
    return nullptr;
}

class ChallengeGownPlay : public ::testing::Test {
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
    game::TiaoZhanView* stage() { return childOf<game::TiaoZhanView>(game::MainLayer::getInstance()); }
    game::TiaoZhanGuanKaView* select() { return childOf<game::TiaoZhanGuanKaView>(stage()); }
    game::TiaoZhanHunShaView* level() { return childOf<game::TiaoZhanHunShaView>(select()); }
    eng::Node* levelNode(const std::string& path) { return eng::findNodeByPath(level()->getUINode(), path); }
    eng::Sprite* ghost() {
        return dynamic_cast<eng::Sprite*>(game::EffectLayer::getInstance()->getChildByName("drop_view"));
    }

    // Waits for the level's dialogue bubble to rest and taps it; the hand-back follows its
    // slide.
    void dismissDialogue(const std::string& what) {
        play(note(what));
        eng::Node* bubble = nullptr;
        for (int tenths = 0; tenths < 50 && bubble == nullptr; ++tenths) {
            auto* dialogue = childOf<game::TiaoZhanHunShaDuiHuaView>(level());
            if (dialogue != nullptr) bubble = DuiHuaView::getRestingBubble(dialogue->getUINode());
            if (bubble == nullptr) play(wait(0.1));
        }
        ASSERT_NE(bubble, nullptr) << what;
        play(tapAt(bubble) + wait(0.6));
    }
    // A finger on `node`; once its ghost has grown, moves that put the point (fx, fy) ghost
    // sizes from the finger on each target in turn; then the finger lifts.
    void dragOnto(const std::string& what, eng::Node* node, const std::vector<eng::Node*>& targets, float fx,
                  float fy) {
        play(note(what) + "down " + point(centre(node)) + "\n" + wait(0.6));
        eng::Sprite* copy = ghost();
        ASSERT_NE(copy, nullptr) << what;
        const eng::Vec2 offset(fx * copy->getContentSize().width * copy->getScaleX(),
                               fy * copy->getContentSize().height * copy->getScaleY());
        std::string lines;
        eng::Vec2 finger = centre(node);
        for (eng::Node* target : targets) {
            finger = centre(target) - offset;
            lines += "move " + point(finger) + "\n" + wait(0.05);
        }
        play(lines + "up " + point(finger) + "\n" + wait(0.5));
    }
    void drawHalf(const std::string& half) {
        eng::Node* dots = levelNode("tuzhi/" + half);
        std::vector<eng::Node*> inOrder;
        for (int tag = 1; eng::Node* dot = tagged(dots, "dian", tag); ++tag) inOrder.push_back(dot);
        ASSERT_GE(inOrder.size(), 2u);
        dragOnto("the pen joins the dots of \"" + half + "\" in order", levelNode("tuzhi/bi"), inOrder, -0.11f, -0.2f);
    }
    // A decoration tool tapped, then a cell of the list it opened.
    void decorate(const std::string& tool, size_t cell) {
        play(note("the tool \"" + tool + "\" opens its list") + "tap node **/tool/tool1/" + tool + "\n" + wait(1.1));
        const auto& cells = level()->listView->getIconViews();
        ASSERT_GT(cells.size(), cell) << tool;
        play(note("and item " + std::to_string(cell) + " is picked") + tapAt(cells[cell]) + wait(0.3));
    }

    e2e::ScratchDir data;
    host::GameHost game;
    std::string walkthrough;
    double pendingWait = -1;  // a wait not yet written to the walkthrough
};

TEST_F(ChallengeGownPlay, FromTheMapThroughTheProposalAndTheSelectToTheFinishedGown) {
    play(note("The title's start button opens the stage map.") + wait(6.0) + "tap node **/start\n" + wait(5.2));
    auto* map = dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode());
    ASSERT_NE(map, nullptr);

    eng::Node* entry = tagged(map->getUINode(), "level", 3);
    ASSERT_NE(entry, nullptr);
    play(note("The map's third entry: the challenge stage.") + tapAt(entry) + wait(4.6));
    play(e2e::closeHouseInterstitial());
    ASSERT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_TIAOZHAN);
    ASSERT_NE(stage(), nullptr);

    // The proposal comic: each bubble tapped away once it rests.
    auto* comic = childOf<game::TiaoZhanQiuHunManHuaView>(stage());
    ASSERT_NE(comic, nullptr);
    play(note("The proposal comic, bubble 1.") + wait(3.1) + tapAt(DuiHuaView::getBubble(comic->getUINode(), 1)) +
         wait(1.1));
    play(note("Bubble 2.") + tapAt(DuiHuaView::getBubble(comic->getUINode(), 2)) + wait(1.7));
    ASSERT_NE(select(), nullptr);

    eng::Node* story = select()->getUINode()->getChildByName("duihua");
    play(note("The level select's story bubble, then the bridal-gown entry.") + wait(1.6) + tapAt(story) + wait(1.6) +
         "tap node **/guanka/hunsha\n" + wait(2.1));
    play(e2e::closeHouseInterstitial());
    ASSERT_NE(level(), nullptr);

    dismissDialogue("The bride speaks (bubble 1); the pattern sheet comes in.");
    play(wait(1.1));
    dismissDialogue("Bubble 2.");
    ASSERT_EQ(level()->step, 55);
    drawHalf("shang");
    dismissDialogue("Bubble 3.");
    ASSERT_EQ(level()->step, 57);
    drawHalf("xia");
    dismissDialogue("Bubble 4; the clamp comes in.");
    play(wait(1.2));
    ASSERT_EQ(level()->step, 59);
    dragOnto("The finished pattern onto the clamp.", levelNode("tuzhi/tuzhi"), {levelNode("jiazi/pos")}, -0.3f, 0.3f);
    dismissDialogue("Bubble 5; the cut.");
    play(wait(4.2));
    dismissDialogue("Bubble 6; the tool bar comes up.");
    play(wait(0.6));
    ASSERT_EQ(level()->step, 63);

    decorate("hua", 3);
    decorate("yanse", 3);  // 2 is locked behind a rewarded video
    decorate("shoutao", 1);
    play(note("\"sure\" ends the decoration; the king comes in.") + "tap node **/tool/tool1/sure\n" + wait(1.6));
    ASSERT_EQ(level()->step, 64);
    dismissDialogue("The king speaks (bubble 7) and leaves.");
    play(wait(1.1));
    ASSERT_EQ(level()->step, 65);
    play(note("The stage end, the snapshot, and back on the level select.") + wait(5.3));

    EXPECT_EQ(level(), nullptr) << "the level select removed the level";
    eng::Node* heart = eng::findNodeByPath(select()->getUINode(), "guanka/hunsha/xin");
    ASSERT_NE(heart, nullptr);
    EXPECT_TRUE(heart->isVisible());
    EXPECT_NE(game::DataManager::getInstance()->getSaveHunSha(), nullptr);
    EXPECT_EQ(game::DataManager::getInstance()->getZhuangBanShouTao(), 1);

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
    ASSERT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document tree;
    tree.Parse(e2e::readFile(dir / "out/tree.json").c_str());
    ASSERT_TRUE(tree.IsObject());
    // The heart under the select's "guanka"/"hunsha", found depth first.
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
    const rapidjson::Value* shown = find(tree, {"guanka", "hunsha", "xin"}, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE((*shown)["visible"].GetBool()) << walkthrough;
}

}  // namespace
