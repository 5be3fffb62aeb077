#pragma once

// The challenge stage as its tests play it: the game on scene 6, the way to its level select
// through the proposal comic and into a level, the finger's grab, move and release that every
// level's drags share, and the bridal-gown level played by touches up to a given point.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanHunShaView.h"
#include "game/stages/challenge/TiaoZhanView.h"
#include "game/toolkit/DropView.h"
#include "tests/game/toolkit/StoryStages.h"
#include "tests/support/SceneQueries.h"

namespace challengetest {

using test::childOf;
using test::pictureOf;

inline bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class ChallengePlay : public ::testing::Test {
protected:
    explicit ChallengePlay(eng::Size window = {768, 1024}) : h(window) {
        // The Java part's advert calls, so that they reach the journal.
        for (const char* method : {"showBanner", "hideBanner", "addAdmobInterstitial", "showAdmobInterstitial"})
            h.javaHas(method);
    }

    // The title (the first time), then scene 6 without the curtain: the stage shows its
    // proposal comic.
    void enterStage() {
        if (!booted) storytest::bootToTitle(h);
        booted = true;
        game::ScreenManager::getInstance()->changeScene(game::SCENE_TIAOZHAN, false);
        h.step();
        stage = childOf<game::TiaoZhanView>(game::MainLayer::getInstance());
        ASSERT_NE(stage, nullptr);
    }
    // Every half second a tap on the window's centre, until `done`, at most `seconds` long.
    void tapUntil(const std::function<bool()>& done, double seconds) {
        const eng::Size& window = eng::Engine::getInstance().getWinSize();
        for (double t = 0; t < seconds && !done(); t += 0.5) {
            h.advance(0.5);
            if (!done()) h.tap({window.width / 2, window.height / 2});
        }
    }
    // The comic's two bubbles dismissed; the level select is built under the cover.
    void toSelect() {
        tapUntil([this] { return stage->phase == 2; }, 20);
        h.advance(1.1);
        select = childOf<game::TiaoZhanGuanKaView>(stage);
        ASSERT_NE(select, nullptr);
    }
    eng::Node* selectNode(const std::string& path) { return eng::findNodeByPath(select->getUINode(), path); }
    // The bubble comes, settles and is tapped away; the entries fade in.
    void dismissBubble() {
        h.advance(1.6);
        h.tap(h.nodeCentre(selectNode("duihua")));
        h.advance(1.6);
    }
    // The entry tapped; its level is built 1 s later.
    void openEntry(const std::string& name) {
        h.tap(h.nodeCentre(selectNode("guanka/" + name)));
        h.advance(1.05);
    }
    // From the title to the build of the level of that entry.
    void openLevel(const std::string& name) {
        enterStage();
        toSelect();
        dismissBubble();
        openEntry(name);
    }
    bool nextShown() { return game::ButtonLayer::getInstance()->getNextItem()->isVisible(); }
    // The sounds played so far whose file ends with `file`.
    int soundCount(const std::string& file) {
        int n = 0;
        for (const std::string& played : h.soundsPlayed()) n += endsWith(played, file);
        return n;
    }
    // The first child of `parent` with that name and tag; null when there is none.
    static eng::Node* tagged(eng::Node* parent, const std::string& name, int tag) {
        return test::tagged(parent, name, tag);
    }

    // --- touches ---
    // The finger down on a node; the drag ghost has grown when `seconds` have passed.
    void grab(eng::Node* node, double seconds = 0.6) {
        finger = h.nodeCentre(node);
        h.down(finger);
        h.advance(seconds);
    }
    // The finger moves to `at`, and a frame passes.
    void moveTo(eng::Vec2 at) {
        finger = at;
        h.move(finger);
        h.step();
    }
    // The finger moves so that the point `reach` ghost sizes from it lies on `at`, on the ghost
    // of the drag that `view` runs.
    void pointAt(game::DropView* view, eng::Vec2 at, eng::Vec2 reach) {
        eng::Sprite* ghost = view->getDropingView();
        ASSERT_NE(ghost, nullptr) << "no drag is running";
        const eng::Size& size = ghost->getContentSize();
        moveTo(at - eng::Vec2(reach.x * size.width * ghost->getScaleX(),
                              reach.y * size.height * ghost->getScaleY()));
    }
    void release() {
        h.up(finger);
        h.advance(0.4);
    }

    // --- the bridal-gown level ---
    // From the title to the level's build.
    void openGown() {
        openLevel("hunsha");
        gown = dynamic_cast<game::TiaoZhanHunShaView*>(select->getChildByName("hunsha"));
        ASSERT_NE(gown, nullptr);
    }
    eng::Node* ui(const std::string& path) { return eng::findNodeByPath(gown->getUINode(), path); }
    // Taps the dialogues on until the level reaches `step`, then lets the step settle.
    void tapUntilStep(int step, double seconds = 20) {
        tapUntil([this, step] { return gown->step >= step; }, seconds);
        ASSERT_EQ(gown->step, step);
        h.advance(0.1);
    }
    // The pen's tip onto a dot of the half.
    void penOn(eng::Node* dot) { pointAt(gown, h.nodeCentre(dot), {-0.11f, -0.2f}); }
    eng::Node* dot(const std::string& half, int tag) { return tagged(ui("tuzhi/" + half), "dian", tag); }
    eng::Node* line(const std::string& half, int tag) { return tagged(ui("tuzhi/" + half), "xian", tag); }
    int dotCount(const std::string& half) {
        int n = 0;
        for (eng::Node* child : ui("tuzhi/" + half)->getChildren()) n += child->getName() == "dian";
        return n;
    }
    // One stroke of the pen over every dot of the half, in tag order.
    void drawHalf(const std::string& half) {
        grab(ui("tuzhi/bi"));
        for (int tag = 1; tag <= dotCount(half); ++tag) penOn(dot(half, tag));
        release();
    }
    // Steps 52 to 60: the dialogues, both halves and the pattern onto the clamp.
    void playToTheCut() {
        tapUntilStep(55);
        drawHalf("shang");
        tapUntilStep(57);
        drawHalf("xia");
        tapUntilStep(59);
        h.advance(1.1);  // the clamp comes in
        grab(ui("tuzhi/tuzhi"));
        pointAt(gown, h.nodeCentre(ui("jiazi/pos")), {-0.3f, 0.3f});
        release();
        ASSERT_EQ(gown->step, 60);
    }
    // On to step 63, the tool bar up.
    void playToDecoration() {
        playToTheCut();
        tapUntilStep(61);
        h.advance(4.1);
        tapUntilStep(63);
        h.advance(0.6);
    }

    test::GameHarness h;
    bool booted = false;
    game::TiaoZhanView* stage = nullptr;
    game::TiaoZhanGuanKaView* select = nullptr;
    game::TiaoZhanHunShaView* gown = nullptr;
    eng::Vec2 finger;
};

}  // namespace challengetest
