#pragma once

// The robbers level as its tests play it: opened from the level select, the opening bubble
// tapped away, the crossbow reloaded and aimed by touches, and the robbers fought by reading
// which one is out.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/ProgressBar.h"
#include "game/frame/EffectLayer.h"
#include "game/stages/challenge/TiaoZhanQiangDaoSheJianView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhiLiaoView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiView.h"
#include "tests/game/stages/challenge/ChallengePlay.h"

namespace challengetest {

class RobbersPlay : public ChallengePlay {
protected:
    explicit RobbersPlay(eng::Size window = {768, 1024}) : ChallengePlay(window) {}

    // From the title to the level's build.
    void openRobbers() {
        openLevel("qiangdao");
        level = dynamic_cast<game::TiaoZhanQiangDaoView*>(select->getChildByName("qiangdao"));
        ASSERT_NE(level, nullptr);
    }
    // The opening bubble tapped away: step 77, the fight takes touches.
    void toFight() {
        tapUntil([this] { return level->step >= 77; }, 10);
        ASSERT_EQ(level->step, 77);
    }

    game::TiaoZhanQiangDaoSheJianView* fight() {
        return dynamic_cast<game::TiaoZhanQiangDaoSheJianView*>(level->getChildByName("shejian"));
    }
    eng::Node* fightNode(const std::string& path) { return eng::findNodeByPath(fight()->getUINode(), path); }
    eng::Node* bow() { return fightNode("nu"); }
    eng::Node* robber(int tag) { return tagged(fight()->getUINode(), "qiangdao", tag); }
    eng::Node* body(int tag) { return robber(tag)->getChildByName("shenti"); }
    eng::ProgressBar* bar(int tag) {
        return dynamic_cast<eng::ProgressBar*>(tagged(fight()->getUINode(), "xuetiao", tag)->getChildByName("bar"));
    }
    eng::Node* ghost() { return game::EffectLayer::getInstance()->getChildByName("drop_view"); }
    static eng::Vec2 worldOf(const eng::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // The quiver's first arrow dragged until its copy's centre lies on the bow, then let go.
    void reload() {
        grabArrow();
        moveArrowOntoBow();
        release();
    }
    void grabArrow() { grab(fightNode("nudai/jian")->getChildren().front()); }
    // The finger where the dragged copy's centre, 0.3 of its size left and up of the finger,
    // meets the bow's centre.
    void moveArrowOntoBow() {
        auto* copy = dynamic_cast<eng::Sprite*>(ghost());
        ASSERT_NE(copy, nullptr) << "no arrow is dragged";
        const eng::Size& size = copy->getContentSize();
        moveTo(h.nodeCentre(bow()) +
               eng::Vec2(0.3f * size.width * copy->getScaleX(), -0.3f * size.height * copy->getScaleY()));
    }
    // A drag from the bow to a point at `degrees` from straight up, seen from the bow's pivot,
    // and the release that shoots.
    void aimAndShoot(float degrees) {
        aim(degrees);
        h.up(finger);
        h.step();
    }
    void aim(float degrees) {
        const double r = degrees * 3.14159265358979323846 / 180;
        finger = h.nodeCentre(bow());
        h.down(finger);
        finger = worldOf(bow()) + eng::Vec2(static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))) * 300;
        h.move(finger);
        h.step();
    }
    void tapBow() {
        h.tap(h.nodeCentre(bow()));
        h.step();
    }
    // The robber standing out, or 0.
    int exposedRobber() {
        for (int tag = 1; tag <= 3; ++tag)
            if (eng::Node* r = robber(tag); r != nullptr && r->isVisible() && r->getOpacity() == 255) return tag;
        return 0;
    }
    // Waits, frame by frame, for a robber to step out; 0 when none does in time.
    int waitForExposed(double seconds = 20) {
        int before = exposedRobber();
        for (double t = 0; t < seconds; t += test::Harness::kFrame) {
            h.step();
            const int now = exposedRobber();
            if (now != 0 && before == 0) return now;
            before = now;
        }
        return 0;
    }
    // With a full bow: aimed at the robber's body, then four taps; the arrows arrive.
    void kill(int tag) {
        finger = h.nodeCentre(bow());
        h.down(finger);
        finger = h.nodeCentre(body(tag));
        h.move(finger);
        h.step();
        h.up(finger);
        h.step();
        for (int shot = 1; shot < game::TiaoZhanQiangDaoSheJianView::kFullLoad; ++shot) tapBow();
        h.advance(0.25);
    }
    // Every robber killed as it steps out; the last death's fade has ended.
    void killAll() {
        for (int killed = 0; killed < 3; ++killed) {
            if (fight()->jianNum < 1) reload();
            ASSERT_EQ(fight()->jianNum, game::TiaoZhanQiangDaoSheJianView::kFullLoad);
            const int tag = waitForExposed();
            ASSERT_NE(tag, 0) << "nobody came out";
            kill(tag);
            ASSERT_EQ(robber(tag), nullptr) << "robber " << tag << " is still alive";
        }
        h.advance(0.55);
    }

    // --- the plasters ---
    // The fight won: step 78, the plaster view built under the cover.
    void toPlasters() {
        ASSERT_NO_FATAL_FAILURE(killAll());
        for (double t = 0; level->step == 77 && t < 5; t += 0.1) h.advance(0.1);
        ASSERT_EQ(level->step, 78);
        h.advance(1.0);
        plasterView = childOf<game::TiaoZhanQiangDaoZhiLiaoView>(level);
        ASSERT_NE(plasterView, nullptr);
    }
    eng::Node* plastersNode(const std::string& path) {
        return eng::findNodeByPath(plasterView->getUINode(), path);
    }
    // Plaster k onto wound k, one drag each; `lastRelease` false keeps the finger down on the
    // last wound.
    void coverWounds(bool lastRelease = true) {
        const std::vector<eng::Node*> wounds = plastersNode("shangkou")->getChildren();
        for (size_t k = 0; k < wounds.size(); ++k) {
            grab(plastersNode("hudie")->getChildren()[k], 0.3);
            moveTo(h.nodeCentre(wounds[k]));
            if (lastRelease || k + 1 < wounds.size()) release();
        }
    }

    game::TiaoZhanQiangDaoView* level = nullptr;
    game::TiaoZhanQiangDaoZhiLiaoView* plasterView = nullptr;
};

}  // namespace challengetest
