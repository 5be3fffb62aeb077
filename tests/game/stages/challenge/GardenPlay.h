#pragma once

// The garden-repair level as its tests play it: opened from the level select, its tools
// dragged by touches with their working points put on the garden's nodes, its puzzles solved,
// and each task played in turn up to a given step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/ProgressBar.h"
#include "game/frame/EffectLayer.h"
#include "game/stages/challenge/TiaoZhanXiuFuPinTuView.h"
#include "game/stages/challenge/TiaoZhanXiuFuToolView.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"
#include "tests/game/stages/challenge/ChallengePlay.h"

namespace gardentest {

// The working points of the tools, in ghost sizes from the finger.
inline const eng::Vec2 kWaterGun(-0.7f, 0.52f);
inline const eng::Vec2 kBroom(-0.31f, -0.58f);
inline const eng::Vec2 kShovel(-0.64f, 0);
inline const eng::Vec2 kSpot(-0.3f, 0.3f);  // the brick, the pane and the puzzles' pieces

class GardenPlay : public challengetest::ChallengePlay {
protected:
    explicit GardenPlay(eng::Size window = {768, 1024}) : ChallengePlay(window) {}

    // From the title to the level's build.
    void buildGarden() {
        openLevel("xiufu");
        garden = dynamic_cast<game::TiaoZhanXiuFuView*>(select->getChildByName("xiufu"));
        ASSERT_NE(garden, nullptr);
        strip = garden->toolView;
    }
    // On to step 66 with the water gun enabled.
    void openGarden() {
        ASSERT_NO_FATAL_FAILURE(buildGarden());
        h.advance(1.2);
        ASSERT_EQ(garden->step, 66);
    }
    eng::Node* node(const std::string& path) { return garden->ui(path); }
    eng::Node* tool(const std::string& name) { return strip->getTool(name); }
    // The children of a group, or the direct children of the UI node, with that name.
    std::vector<eng::Node*> named(eng::Node* parent, const std::string& name) {
        std::vector<eng::Node*> found;
        for (eng::Node* child : parent->getChildren())
            if (child->getName() == name) found.push_back(child);
        return found;
    }
    eng::Sprite* effectGhost() {
        return dynamic_cast<eng::Sprite*>(game::EffectLayer::getInstance()->getChildByName("drop_view"));
    }
    float barPercent() { return dynamic_cast<eng::ProgressBar*>(node("jindutiao/bar"))->getPercent(); }
    game::TiaoZhanXiuFuPinTuView* puzzle() {
        return challengetest::childOf<game::TiaoZhanXiuFuPinTuView>(garden);
    }

    // --- touches ---
    using ChallengePlay::pointAt;
    // The working point of the strip's tool onto the target.
    void pointAt(eng::Node* target, eng::Vec2 reach) { pointAt(strip, h.nodeCentre(target), reach); }
    // `times` moves of one pixel around where the finger is.
    void wiggle(int times) {
        for (int i = 0; i < times; ++i) {
            finger.x += i % 2 == 0 ? 1.f : -1.f;
            h.move(finger);
        }
        h.step();
    }
    // Waits until the strip has enabled the tool of the step just set.
    void settle() { h.advance(1.1); }

    // --- the tasks ---
    void washDust() {
        grab(tool("shuiqiang"));
        for (eng::Node* dust : named(garden->getUINode(), "hui")) {
            pointAt(dust, kWaterGun);
            wiggle(dust->getOpacity() / 5 + 1);
        }
        release();
    }
    void sweepGlass() {
        grab(tool("saoba"));
        for (eng::Node* piece : node("suiboli")->getChildren()) pointAt(piece, kBroom);
        release();
    }
    void binStones() {
        grab(tool("chanzi"));
        h.advance(0.5);  // the bin slides in
        for (eng::Node* stone : node("shitou")->getChildren()) {
            if (!stone->isVisible()) continue;
            pointAt(stone, kShovel);
            pointAt(node("lajitong/lajitong"), kShovel);
        }
        release();
    }
    // The first broken spot of the group dragged onto with its tool; its puzzle opens.
    void openPuzzle(const char* group, const char* toolName) {
        eng::Node* spot = nullptr;
        for (eng::Node* child : node(group)->getChildren())
            if (spot == nullptr && child->getOpacity() == 255) spot = child;
        ASSERT_NE(spot, nullptr) << group;
        grab(tool(toolName));
        pointAt(spot, kSpot);
        release();
        ASSERT_NE(puzzle(), nullptr);
        h.advance(0.2);  // the pop-up has grown
    }
    // The piece that fits, dropped on its place; the pop-up closes.
    void solvePuzzle() {
        game::TiaoZhanXiuFuPinTuView* open = puzzle();
        ASSERT_NE(open, nullptr);
        eng::Node* ui = open->getUINode();
        eng::Node* piece = eng::findNodeByPath(ui, "tool/boli");
        eng::Node* place = ui->getChildByName("boli");
        if (piece == nullptr) {
            place = nullptr;
            for (eng::Node* hole : ui->getChildByName("zhuantou")->getChildren())
                if (hole->getOpacity() == 1) place = hole;
            ASSERT_NE(place, nullptr);
            piece = tagged(ui->getChildByName("tool"), "zhuan", place->getTag());
        }
        ASSERT_NE(piece, nullptr);
        const eng::Vec2 at = h.nodeCentre(place);
        grab(piece);
        pointAt(open, at, kSpot);
        release();
        h.advance(0.2);
    }
    void mendAll(const char* group, const char* toolName) {
        const int step = garden->step;
        for (size_t k = 0; k < node(group)->getChildrenCount() && garden->step == step; ++k) {
            openPuzzle(group, toolName);
            solvePuzzle();
        }
    }
    // `moves` moves of the seeds or the can, then the release.
    void pour(const char* toolName, int moves) {
        grab(tool(toolName));
        finger = {384, 600};
        wiggle(moves);
        release();
    }
    // Every task in turn until the level is at `step`, its tool enabled.
    void playTo(int step) {
        const struct {
            int at;
            std::function<void()> task;
        } tasks[] = {
            {66, [this] { washDust(); }},
            {67, [this] { sweepGlass(); }},
            {68, [this] { binStones(); }},
            {69, [this] { mendAll("zhuantou", "zhuantou"); }},
            {70, [this] { mendAll("boli", "boli"); }},
            {71, [this] { pour("zhongzi", game::TiaoZhanXiuFuToolView::kFull); }},
            {72, [this] { pour("shuihu", game::TiaoZhanXiuFuToolView::kFull); }},
        };
        for (const auto& task : tasks) {
            if (garden->step >= step) break;
            ASSERT_EQ(garden->step, task.at);
            task.task();
            ASSERT_EQ(garden->step, task.at + 1);
            settle();
        }
        ASSERT_EQ(garden->step, step);
    }

    game::TiaoZhanXiuFuView* garden = nullptr;
    game::TiaoZhanXiuFuToolView* strip = nullptr;
};

}  // namespace gardentest
