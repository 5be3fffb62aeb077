// The challenge stage's three levels as ChallengeWalk plays them, each from its entry on the
// level select back to its heart there.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "game/frame/EffectLayer.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanHunShaListView.h"
#include "game/stages/challenge/TiaoZhanHunShaView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoSheJianView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhiLiaoView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiListView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiView.h"
#include "game/stages/challenge/TiaoZhanXiuFuListView.h"
#include "game/stages/challenge/TiaoZhanXiuFuPinTuView.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"
#include "game/toolkit/DuiHuaView.h"
#include "game/toolkit/ListIconView.h"
#include "tests/e2e/ChallengePlay.h"

namespace e2e {

namespace {

using game::DuiHuaView;

constexpr const char* kLocked = "lock_rewardvideo";  // the padlock of an item behind a rewarded video
constexpr const char* kBow = "**/shejian/**/nu";

std::string note(const std::string& text) {
    return Walkthrough::note(text);
}
std::string wait(double seconds) {
    return Walkthrough::wait(seconds);
}

eng::Sprite* ghost() {
    return dynamic_cast<eng::Sprite*>(game::EffectLayer::getInstance()->getChildByName("drop_view"));
}

// A finger down on the node by its path, or at its centre where it has none.
std::string downOn(const eng::Node* node) {
    const std::string path = pathTo(node);
    return (path.empty() ? "down " + point(centre(node)) : "down node " + path) + "\n";
}

// The offset from the finger of the point `reach` ghost sizes from it, on the grown ghost of the
// drag under way.
bool reachOfGhost(eng::Vec2 reach, eng::Vec2& offset) {
    eng::Sprite* copy = ghost();
    if (copy == nullptr) return false;
    offset = eng::Vec2(reach.x * copy->getContentSize().width * copy->getScaleX(),
                       reach.y * copy->getContentSize().height * copy->getScaleY());
    return true;
}

// A finger down on `from`; once its ghost has grown, it glides to each target in turn, in
// 0.05 s, until the point `reach` ghost sizes from it lies on the target's centre; then it
// lifts.
void dragOnto(Walkthrough& script, const std::string& what, const eng::Node* from,
              const std::vector<const eng::Node*>& targets, eng::Vec2 reach) {
    ASSERT_NE(from, nullptr) << what;
    script.play(note(what) + downOn(from) + wait(0.6));
    eng::Vec2 offset;
    ASSERT_TRUE(reachOfGhost(reach, offset)) << "no ghost: " << what;
    std::string lines;
    for (const eng::Node* target : targets) {
        const std::string path = pathTo(target);
        lines += path.empty() ? "move " + point(centre(target) - offset) + "\n" + wait(0.05)
                              : "move node " + path + " " + point(-offset) + " 0.05\n";
    }
    script.play(lines + "up\n" + wait(0.5));
}

// Waits for the bubble of the level's dialogue to rest and taps it away; the hand-back follows
// its slide.
void dismissDialogue(Walkthrough& script, const std::string& what, eng::Node* level) {
    auto resting = [&]() -> eng::Node* {
        auto* dialogue = childOf<DuiHuaView>(level);
        return dialogue != nullptr ? DuiHuaView::getRestingBubble(dialogue->getUINode()) : nullptr;
    };
    script.play(note(what));
    ASSERT_NO_FATAL_FAILURE(script.waitUntil([&] { return resting() != nullptr; }, 5, what));
    script.play(tapOn(resting()) + wait(0.6));
}

// The tool at `toolPath` tapped, then item `cell` of the list it opened, or the first one after
// it that no padlock keeps.
void decorate(Walkthrough& script, const std::string& toolPath, game::ListView* list, size_t cell) {
    const std::string tool = toolPath.substr(toolPath.rfind('/') + 1);
    script.play(note("The tool \"" + tool + "\" opens its list.") + "tap node " + toolPath + "\n" +
                wait(1.1));
    const auto& cells = list->getIconViews();
    while (cell < cells.size() && cells[cell]->getChildByName(kLocked) != nullptr) ++cell;
    ASSERT_LT(cell, cells.size()) << "no unlocked item in the list of " << tool;
    script.play(note("Its item " + std::to_string(cell) + " is picked.") + tapOn(cells[cell]) + wait(0.3));
}

}  // namespace

void ChallengeWalk::finishWithTheKing(game::StepView* level, const std::string& done, int kingStep,
                                      const std::string& entry) {
    const std::string tool = done.substr(done.rfind('/') + 1);
    _script.play(note("\"" + tool + "\" ends the decoration; the king comes in.") + "tap node " + done +
                 "\n" + wait(1.1));
    ASSERT_EQ(level->step, kingStep);
    ASSERT_NO_FATAL_FAILURE(dismissDialogue(_script, "The king speaks and leaves.", level));
    _script.play(wait(1.1));
    ASSERT_EQ(level->step, kingStep + 1);
    backOnTheSelect(entry);
}

// --- the bridal gown: the pattern drawn, clamped and cut, the gown decorated ---

void ChallengeWalk::playGownLevel() {
    ASSERT_NO_FATAL_FAILURE(openEntry("hunsha"));
    auto* gown = dynamic_cast<game::TiaoZhanHunShaView*>(select()->getChildByName("hunsha"));
    ASSERT_NE(gown, nullptr);
    auto ui = [&](const std::string& path) { return eng::findNodeByPath(gown->getUINode(), path); };
    auto dialogue = [&](const std::string& what) { dismissDialogue(_script, what, gown); };
    // One stroke of the pen's tip over the dots of the half, in tag order.
    auto drawHalf = [&](const std::string& half) {
        std::vector<const eng::Node*> dots;
        for (int tag = 1; eng::Node* dot = tagged(ui("tuzhi/" + half), "dian", tag); ++tag)
            dots.push_back(dot);
        ASSERT_GE(dots.size(), 2u) << half;
        dragOnto(_script, "The pen joins the dots of \"" + half + "\" in order.", ui("tuzhi/bi"), dots,
                 {-0.11f, -0.2f});
    };

    ASSERT_NO_FATAL_FAILURE(dialogue("The bride speaks (bubble 1); the pattern sheet comes in."));
    _script.play(wait(1.1));
    ASSERT_NO_FATAL_FAILURE(dialogue("Bubble 2."));
    ASSERT_EQ(gown->step, 55);
    ASSERT_NO_FATAL_FAILURE(drawHalf("shang"));
    ASSERT_NO_FATAL_FAILURE(dialogue("Bubble 3."));
    ASSERT_EQ(gown->step, 57);
    ASSERT_NO_FATAL_FAILURE(drawHalf("xia"));
    ASSERT_NO_FATAL_FAILURE(dialogue("Bubble 4; the clamp comes in."));
    _script.play(wait(1.2));
    ASSERT_EQ(gown->step, 59);
    ASSERT_NO_FATAL_FAILURE(dragOnto(_script, "The finished pattern onto the clamp.", ui("tuzhi/tuzhi"),
                                     {ui("jiazi/pos")}, {-0.3f, 0.3f}));
    ASSERT_NO_FATAL_FAILURE(dialogue("Bubble 5; the cut."));
    _script.play(wait(4.2));
    ASSERT_NO_FATAL_FAILURE(dialogue("Bubble 6; the tool bar comes up."));
    _script.play(wait(0.6));
    ASSERT_EQ(gown->step, 63);

    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/tool/tool1/hua", gown->listView, 3));
    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/tool/tool1/yanse", gown->listView, 3));
    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/tool/tool1/shoutao", gown->listView, 1));
    finishWithTheKing(gown, "**/tool/tool1/sure", 64, "hunsha");
}

// --- the garden: cleaned, mended (both puzzles), sown, watered and decorated ---

void ChallengeWalk::playGardenLevel() {
    ASSERT_NO_FATAL_FAILURE(openEntry("xiufu"));
    auto* garden = dynamic_cast<game::TiaoZhanXiuFuView*>(select()->getChildByName("xiufu"));
    ASSERT_NE(garden, nullptr);
    _script.play(wait(0.2));  // the water gun is enabled
    ASSERT_EQ(garden->step, 66);
    auto ui = [&](const std::string& path) { return garden->ui(path); };
    // The brick or the pane onto the first broken spot of `group`, then the piece that fits
    // onto its puzzle's empty place.
    auto mendSpot = [&](const std::string& group) {
        const eng::Node* spot = nullptr;
        for (eng::Node* child : ui(group)->getChildren())
            if (spot == nullptr && child->getOpacity() == 255) spot = child;
        ASSERT_NE(spot, nullptr) << group;
        const std::string which = group + "/po#" + std::to_string(spot->getTag());
        ASSERT_NO_FATAL_FAILURE(dragOnto(
            _script, "The tool \"" + group + "\" onto the broken spot " + which + ": its puzzle opens.",
            findInScene("**/tool/tool1/" + group), {spot}, {-0.3f, 0.3f}));
        auto* puzzle = childOf<game::TiaoZhanXiuFuPinTuView>(garden);
        ASSERT_NE(puzzle, nullptr) << which;
        _script.play(wait(0.2));  // the pop-up has grown
        const eng::Node* place = puzzle->getUINode()->getChildByName("boli");
        std::string piece = "**/tool/boli";
        if (group == "zhuantou") {
            place = nullptr;
            for (eng::Node* hole : puzzle->getUINode()->getChildByName("zhuantou")->getChildren())
                if (hole->getOpacity() == 1) place = hole;
            ASSERT_NE(place, nullptr);
            piece = "**/tool/zhuan#" + std::to_string(place->getTag());
        }
        ASSERT_NO_FATAL_FAILURE(
            dragOnto(_script, "The piece " + piece.substr(3) + " fits the empty place; the puzzle closes.",
                     findInScene(piece), {place}, {-0.3f, 0.3f}));
        _script.play(wait(0.4));
        ASSERT_EQ(childOf<game::TiaoZhanXiuFuPinTuView>(garden), nullptr) << which;
    };

    // The water gun's spray washes a patch away five steps of opacity a move: the finger glides
    // onto each patch and scrubs there for a second, a move a frame.
    std::string wash =
        note("The water gun washes the three dust patches.") + "down node **/tool/tool1/shuiqiang\n";
    _script.play(wash + wait(0.6));
    eng::Vec2 spray;
    ASSERT_TRUE(reachOfGhost({-0.7f, 0.52f}, spray));
    wash.clear();
    for (int tag = 1; tag <= 3; ++tag) {
        const eng::Node* dust = tagged(garden->getUINode(), "hui", tag);
        ASSERT_NE(dust, nullptr);
        const std::string path = pathTo(dust);
        ASSERT_FALSE(path.empty());
        wash += "move node " + path + " " + point(-spray) + " 0.3\n";
        wash += "move node " + path + " " + point(eng::Vec2(4, 4) - spray) + " 1.0\n";
    }
    _script.play(wash + "up\n" + wait(0.6));
    ASSERT_EQ(garden->step, 67);
    _script.play(wait(1.0));

    std::vector<const eng::Node*> glass;
    for (eng::Node* piece : ui("suiboli")->getChildren()) glass.push_back(piece);
    ASSERT_NO_FATAL_FAILURE(dragOnto(_script, "The broom sweeps every piece of broken glass under suiboli.",
                                     findInScene("**/tool/tool1/saoba"), glass, {-0.31f, -0.58f}));
    ASSERT_EQ(garden->step, 68);
    _script.play(wait(1.0));

    std::vector<const eng::Node*> stones;
    for (eng::Node* stone : ui("shitou")->getChildren()) {
        stones.push_back(stone);
        stones.push_back(ui("lajitong/lajitong"));
    }
    ASSERT_NO_FATAL_FAILURE(
        dragOnto(_script, "The shovel carries each stone under shitou to the bin lajitong, one at a time.",
                 findInScene("**/tool/tool1/chanzi"), stones, {-0.64f, 0}));
    ASSERT_EQ(garden->step, 69);
    _script.play(wait(1.0));

    ASSERT_NO_FATAL_FAILURE(mendSpot("zhuantou"));
    ASSERT_NO_FATAL_FAILURE(mendSpot("zhuantou"));
    ASSERT_EQ(garden->step, 70);
    _script.play(wait(1.0));
    ASSERT_NO_FATAL_FAILURE(mendSpot("boli"));
    ASSERT_NO_FATAL_FAILURE(mendSpot("boli"));
    ASSERT_EQ(garden->step, 71);
    _script.play(wait(1.0));

    const std::string middle = point({_window.width / 2, _window.height * 0.6f});
    _script.play(note("Page 2: the seeds are sown (a long drag: a move a frame, 255 moves and more).") +
                 "drag node **/tool/tool2/zhongzi " + middle + " 4.5\n" + wait(1.0));
    ASSERT_EQ(garden->step, 72);
    _script.play(note("The watering can cleans the trees.") + "drag node **/tool/tool2/shuihu " + middle +
                 " 4.5\n" + wait(1.0));
    ASSERT_EQ(garden->step, 73);

    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/tool/tool3/penquan", garden->listView, 3));
    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/tool/tool3/youqi", garden->listView, 1));
    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/tool/tool3/huashu", garden->listView, 5));
    finishWithTheKing(garden, "**/tool/tool3/next", 74, "xiufu");
}

// --- the robbers: the crossbow fight, the plasters, the ring decoration ---

void ChallengeWalk::playRobbersLevel() {
    ASSERT_NO_FATAL_FAILURE(openEntry("qiangdao"));
    auto* robbers = dynamic_cast<game::TiaoZhanQiangDaoView*>(select()->getChildByName("qiangdao"));
    ASSERT_NE(robbers, nullptr);
    auto fight = [&] { return childOf<game::TiaoZhanQiangDaoSheJianView>(robbers); };
    // The robber standing out, or 0.
    auto exposedRobber = [&] {
        if (fight() == nullptr) return 0;
        for (eng::Node* child : fight()->getUINode()->getChildren())
            if (child->getName() == "qiangdao" && child->getTag() > 0 && child->isVisible() &&
                child->getOpacity() == 255)
                return child->getTag();
        return 0;
    };
    // The quiver's first arrow dragged until its copy's centre, 0.3 of its size left of and
    // above the finger, lies on the bow; the finger glides there from the quiver.
    auto reload = [&] {
        _script.play(note("Reload: an arrow from the quiver onto the bow.") +
                     "down node **/nudai/jian/jian#1\n" + wait(0.6));
        eng::Vec2 copyCentre;
        ASSERT_TRUE(reachOfGhost({-0.3f, 0.3f}, copyCentre));
        _script.play("move node " + std::string(kBow) + " " + point(-copyCentre) + " 0.3\nup\n" + wait(0.4));
        ASSERT_EQ(fight()->jianNum, game::TiaoZhanQiangDaoSheJianView::kFullLoad);
    };
    // Waits for a robber to step out, aims at its body and lets five arrows go.
    auto shootNextRobber = [&] {
        int before = exposedRobber();
        int tag = 0;
        for (double t = 0; t < 20 && tag == 0; t += 0.05) {
            _script.play(wait(0.05));
            const int now = exposedRobber();
            if (now != 0 && before == 0) tag = now;
            before = now;
        }
        ASSERT_NE(tag, 0) << "nobody came out";
        std::string lines =
            note("Robber " + std::to_string(tag) + " is out: aim at it and shoot five arrows.");
        lines += std::string("down node ") + kBow + "\n";
        lines += "move node **/shejian/**/qiangdao#" + std::to_string(tag) + "/shenti 0.1\nup\n";
        for (int shot = 2; shot <= game::TiaoZhanQiangDaoSheJianView::kFullLoad; ++shot)
            lines += std::string("tap node ") + kBow + "\n";
        _script.play(lines + wait(0.3));
        ASSERT_EQ(exposedRobber(), 0) << "robber " << tag << " survived";
    };

    ASSERT_NO_FATAL_FAILURE(
        dismissDialogue(_script, "The robbers took the ring (bubble 1); the fight begins.", robbers));
    ASSERT_EQ(robbers->step, 77);
    for (int robber = 0; robber < 3; ++robber) {
        ASSERT_NO_FATAL_FAILURE(reload());
        ASSERT_NO_FATAL_FAILURE(shootNextRobber());
    }
    _script.play(note("The last robber has gone: the ring, then the plasters under the cover."));
    ASSERT_NO_FATAL_FAILURE(_script.waitUntil(
        [&] { return childOf<game::TiaoZhanQiangDaoZhiLiaoView>(robbers) != nullptr; }, 6, "the plasters"));
    _script.play(wait(0.5));

    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        _script.play(note("Plaster " + n + " onto wound " + n + ".") + "down node **/hudie/hudie#" + n +
                     "\n" + wait(0.3) + "move node **/shangkou/shangkou#" + n + " 0.3\nup\n" + wait(0.4));
    }
    ASSERT_EQ(robbers->step, 78);
    _script.play(note("The wounds fade and the ring pops up; then the ring decoration."));
    ASSERT_NO_FATAL_FAILURE(
        _script.waitUntil([&] { return childOf<game::TiaoZhanQiangDaoZhuangShiView>(robbers) != nullptr; }, 9,
                          "the ring view"));
    _script.play(wait(0.5));

    game::ListView* list = childOf<game::TiaoZhanQiangDaoZhuangShiView>(robbers)->listView;
    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/zhuangshi/**/tool1/zuanshi", list, 3));
    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/zhuangshi/**/tool1/zhihuan", list, 3));
    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/zhuangshi/**/tool1/wenzhang", list, 1));
    ASSERT_NO_FATAL_FAILURE(decorate(_script, "**/zhuangshi/**/tool1/baoshi", list, 5));
    finishWithTheKing(robbers, "**/zhuangshi/**/tool1/sure", 80, "qiangdao");
}

}  // namespace e2e
