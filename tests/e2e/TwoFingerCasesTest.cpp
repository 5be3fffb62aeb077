// Second fingers on the stages, case by case: each case plays a stage walkthrough to a point,
// then two fingers the way a child uses them there (a resting thumb, two fingers at once), and
// checks what the player sees and hears. Every touch is on a node found in the running scene;
// no view's step is set by hand.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/stages/care/JinGongHuLiTouFaView.h"
#include "game/stages/care/JinGongHuLiView.h"
#include "game/stages/challenge/TiaoZhanXiuFuPinTuView.h"
#include "host/common/GameHost.h"
#include "host/common/TreeDump.h"
#include "tests/e2e/ChallengePlay.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/TwoFingerPlay.h"
#include "tests/support/SceneQueries.h"

namespace {

using e2e::centre;
using e2e::findInScene;
using e2e::point;
using e2e::StageWalkthrough;
using e2e::Walkthrough;

// The sounds played since a point of the run.
class Heard {
public:
    // Remembers how long the journal is now; entries before that index are ignored. The moment of
    // construction therefore decides what is counted, and clearing the journal afterwards would
    // make the index meaningless.
    Heard() : _from(eng::Journal::getInstance().entries().size()) {}
    int count(const std::string& file) const {
        int n = 0;
        for (const eng::Journal::Entry* entry : plays()) n += entry->get("file") == file ? 1 : 0;
        return n;
    }
    // A one-shot sound played twice in one frame; "" for none.
    std::string twiceInAFrame() const {
        // Entries with exactly the same time stamp count as one frame. Loops are skipped before
        // the counter is touched, and the first file to reach two is returned.
        std::map<std::pair<double, std::string>, int> perFrame;
        for (const eng::Journal::Entry* entry : plays())
            if (entry->get("loop") != "true" && ++perFrame[{entry->t, entry->get("file")}] == 2)
                return entry->get("file");
        return "";
    }

private:
    // The pointers lead to the journal's entries, so the callers use them at once and keep none.
    std::vector<const eng::Journal::Entry*> plays() const {
        std::vector<const eng::Journal::Entry*> out;
        const auto& entries = eng::Journal::getInstance().entries();
        for (size_t i = _from; i < entries.size(); ++i)
            if (entries[i].kind == "sound" && entries[i].get("op") == "play") out.push_back(&entries[i]);
        return out;
    }
    size_t _from;
};

// A line that moves a finger to the node's centre plus `offset`: "down X Y F" and so on.
std::string at(const char* what, const eng::Node* node, eng::Vec2 offset = {}, int finger = 0) {
    // EXPECT, since a function returning a string cannot ASSERT. A missing node fails the test but
    // yields an empty line, and the rest of the script is still played without that step.
    EXPECT_NE(node, nullptr) << what;
    if (node == nullptr) return "";
    // Finger 0 is written without a suffix; a nonzero finger becomes " 1", so two fingers are what
    // this can express. The centre is read now, not when the line is played.
    return std::string(what) + " " + point(centre(node) + offset) + (finger != 0 ? " 1" : "") + "\n";
}

eng::Sprite* ghost() {
    return dynamic_cast<eng::Sprite*>(game::EffectLayer::getInstance()->getChildByName("drop_view"));
}

// Where the finger stands for the point `reach` ghost sizes from it to lie on `target`.
eng::Vec2 fingerFor(const eng::Node* target, eng::Vec2 reach) {
    // The ghost's present size and scale are used, so the drag must already have been played up to
    // this point. For a ghost of 100 x 200 at scale 1 and a reach of {-0.3, 0.3}, the finger goes
    // 30 right of the target and 60 below it.
    eng::Sprite* copy = ghost();
    EXPECT_NE(copy, nullptr) << "no drag under way";
    if (copy == nullptr || target == nullptr) return {};
    return centre(target) - eng::Vec2(reach.x * copy->getContentSize().width * copy->getScaleX(),
                                      reach.y * copy->getContentSize().height * copy->getScaleY());
}

bool onScreen(const eng::Node* node) {
    // Judges the centre of the box alone, edges included; a hidden or transparent node can still
    // count as on screen.
    const eng::Vec2 c = host::worldBox(node).center();
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    return c.x >= 0 && c.x <= window.width && c.y >= 0 && c.y <= window.height;
}

// One row of the table. The walkthrough is a plain function pointer, so that its text is made when
// the test runs and not while the table is being built.
struct Case {
    const char* what;
    StageWalkthrough (*walkthrough)();
    // The walkthrough is played up to the first line that starts with this, the waits just
    // before it left out when `withoutTheWaitBefore`.
    const char* upTo;
    bool withoutTheWaitBefore;
    // Then the fingers, played on the scene reached; then the check.
    std::function<void(Walkthrough&)> fingers;
    // Receives the sounds since the fingers began; those of the walkthrough before them are left
    // out.
    std::function<void(const Heard&)> check;
};

StageWalkthrough challenge() { return e2e::challengeWalkthrough(); }

// The walkthrough's lines before `upTo`, without its dumps and shots.
std::string prefix(const std::string& text, const Case& c) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The matching line itself is not played. When no line matches, the whole walkthrough is,
        // so a changed line in a walkthrough must be followed in the table.
        if (line.rfind(c.upTo, 0) == 0) break;
        // Dropped before the trimming below, so that waits on both sides of a dump or shot become
        // neighbours and go together. A comment line between them would stop the trimming.
        if (line.rfind("dump ", 0) == 0 || line.rfind("shot ", 0) == 0) continue;
        lines.push_back(line);
    }
    while (c.withoutTheWaitBefore && !lines.empty() && lines.back().rfind("wait ", 0) == 0) lines.pop_back();
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

const Case kCases[] = {
    {"wound care: a resting finger on the close-up lifts as the swab's drag ends", e2e::treatmentWalkthrough,
     "# The swab rubs", false,
     [](Walkthrough& script) {
         // The thumb, finger 1, is down before finger 0 takes the swab.
         std::string lines = "down 600 600 1\ndown node **/1_daoshang/tool/xiaodushui\nwait 0.5\n";
         for (int dx : {80, 180, -20, 80}) lines += "move node **/1_daoshang/shangkou " + std::to_string(dx) + " 6 0.5\n";
         // No wait stands between the two lifts, so the thumb's comes right on the end of the
         // drag.
         script.play(lines + "up\nup 600 600 1\nwait 3\n");
     },
     [](const Heard& heard) {
         EXPECT_EQ(heard.count("daojuchuxian.mp3"), 1) << "the needle comes once";
         EXPECT_TRUE(onScreen(findInScene("**/1_daoshang/tool/zhen"))) << "and lies where it can be picked up";
     }},
    {"soup: a resting finger lifts as the chicken's drag ends", e2e::treatmentWalkthrough,
     "# The chicken into the pot", false,
     [](Walkthrough& script) {
         // The same order as with the swab: thumb down first, the chicken dropped, and the thumb
         // lifted with no wait between.
         script.play(
             "down 384 950 1\ndown node **/1_jitang/tool/jirou\nwait 0.5\n"
             "move node **/1_jitang/guo 40 -32 0.4\nup\nup 384 950 1\nwait 1.0\n");
     },
     [](const Heard& heard) {
         EXPECT_EQ(heard.count("daojuchuxian.mp3"), 1) << "the water comes once";
         EXPECT_TRUE(onScreen(findInScene("**/1_jitang/tool/shui")));
     }},
    {"palace tray: a finger resting on the perfume lifts during the hair tool's flight home",
     e2e::palaceWalkthrough, "drag node **/tool2/toufa", false,
     [](Walkthrough& script) {
         const eng::Node* perfume = findInScene("**/tool2/xiangshui");
         // The drag line is finger 0's whole gesture, played while finger 1 rests. The 0.1 s after
         // it puts the second lift inside the tool's flight home.
         script.play(at("down", perfume, {}, 1) + "drag node **/tool2/toufa 384 600 0.6\nwait 0.1\n" +
                     at("up", perfume, {}, 1) + "wait 0.8\n");
     },
     [](const Heard&) {
         auto* care = dynamic_cast<game::JinGongHuLiView*>(findInScene("**/banshen")->getParent()->getParent());
         ASSERT_NE(care, nullptr);
         EXPECT_EQ(test::countOf<game::JinGongHuLiTouFaView>(care), 1) << "one hair picker";
     }},
    {"palace slices: two fingers on the two cucumber slices at once", e2e::palaceWalkthrough,
     "tap node **/shuiguopian/huanggua#1", false,
     [](Walkthrough& script) {
         // The two slices share one name and are told apart by tags 1 and 2.
         eng::Node* slices = findInScene("**/banshen/shuiguopian");
         ASSERT_NE(slices, nullptr);
         eng::Node* second = test::tagged(slices, "huanggua", 2);
         script.play(at("down", test::tagged(slices, "huanggua", 1)) + at("down", second, {}, 1) + "wait 0.1\nup\n" +
                     at("up", second, {}, 1) + "wait 1.5\n");
     },
     [](const Heard&) {
         // Both fingers are up by now, so a slice still at opacity 254 was not settled by its
         // release.
         for (eng::Node* slice : findInScene("**/banshen/shuiguopian")->getChildren())
             EXPECT_NE(slice->getOpacity(), 254) << "a slice held by no finger stays on the eye";
     }},
    {"garden brick puzzle: a resting finger lifts during the brick's drag", challenge,
     "# The piece tool/zhuan#", false,
     [](Walkthrough& script) {
         // A place's state is kept in its opacity. If several are empty the last one is taken, and
         // the brick to drag is then chosen by that place's tag.
         const eng::Node* hole = nullptr;
         for (eng::Node* place : findInScene("**/3_xiufu_zhuantou/zhuantou")->getChildren())
             if (place->getOpacity() == game::TiaoZhanXiuFuPinTuView::kEmpty) hole = place;
         ASSERT_NE(hole, nullptr);
         const eng::Size& window = eng::Engine::getInstance().getWinSize();
         // Carries the finger number and the line end, so "down " or "up " in front makes a
         // complete line and both happen at the same spot. In a 1000 x 2000 window that is 500,
         // 1800.
         const std::string thumb = point({window.width / 2, window.height * 0.9f}) + " 1\n";
         // Played separately from the move that follows, because fingerFor needs the ghost that
         // this press brings up.
         script.play("down " + thumb + "down node **/tool/zhuan#" + std::to_string(hole->getTag()) +
                     "\nwait 0.6\nup " + thumb);
         // Onto the place at once, and lifted once a ghost sent home would have gone.
         script.play("move " + point(fingerFor(hole, {-0.3f, 0.3f})) + "\nwait 0.4\nup\nwait 1.0\n");
     },
     [](const Heard&) {
         EXPECT_EQ(findInScene("**/3_xiufu_zhuantou"), nullptr) << "the filled puzzle closes";
     }},
    {"garden shovel: a resting finger on the tray lifts as the shovel's drag begins", challenge,
     "# The shovel carries", false,
     [](Walkthrough& script) {
         const eng::Node* brick = findInScene("**/tool/tool1/zhuantou");
         // The thumb lifts 0.6 s after the press on the shovel, before the shovel has been moved.
         script.play(at("down", brick, {}, 1) + "down node **/tool/tool1/chanzi\nwait 0.6\n" + at("up", brick, {}, 1));
         // A stone taken up at once, and the shovel let go once a ghost sent home would have gone.
         const eng::Node* stone = findInScene("**/3_xiufu/shitou")->getChildren().front();
         // The negative reach puts the finger to the right of the stone by 0.64 of the ghost's
         // width, so that the ghost's left part lies on it.
         script.play("move " + point(fingerFor(stone, {-0.64f, 0})) + "\nwait 0.5\nup\nwait 1.0\n");
     },
     [](const Heard&) {
         // Visible with opacity 1 marks a stone still lifted; a stone that has been hidden passes
         // whatever its opacity.
         for (eng::Node* stone : findInScene("**/3_xiufu/shitou")->getChildren())
             EXPECT_FALSE(stone->isVisible() && stone->getOpacity() == 1) << "a stone left lifted on the lawn";
     }},
    {"photo show: one finger on each figure, the first one moves", [] {
         // Static, because the walkthrough made with this path is played after the lambda has
         // returned.
         static e2e::ScratchDir photos;
         return e2e::dressUpWalkthrough(photos.path());
     },
     "drag node **/6/nv", false,
     [](Walkthrough& script) {
         const eng::Node* bride = findInScene("**/6/nv");
         const eng::Node* groom = findInScene("**/6/nan");
         // Copied before the fingers go down, to have the starting place to compare with.
         const eng::Vec2 groomAt = groom->getPosition();
         // The script is put together before it is played, so the bride's move is measured from
         // where she stood at the start: 150 to the left of that centre.
         script.play("down node **/6/nv\n" + at("down", groom, {}, 1) + "wait 0.1\n" +
                     at("move", bride, {-150, 0}) + "wait 0.1\nup\n" + at("up", groom, {}, 1) + "wait 0.2\n");
         EXPECT_EQ(groom->getPosition(), groomAt) << "the groom stays";
     },
     [](const Heard&) {}},
    {"make-up: a finger resting on the eyes tool lifts during the pencil's stroke", e2e::makeUpWalkthrough,
     "drag node **/tool/tool2/meimao", false,
     [](Walkthrough& script) {
         const eng::Node* eyes = findInScene("**/tool/tool2/yanjing");
         const eng::Node* brows = findInScene("**/face/meimao");
         // The eyes tool is released between two moves of the pencil, so the second move shows
         // whether finger 0 still leads the stroke.
         script.play(at("down", eyes, {}, 1) + "down node **/tool/tool2/meimao\nwait 0.5\n" + at("move", brows) +
                     "wait 0.1\n" + at("up", eyes, {}, 1) + at("move", brows, {40, 0}) + "wait 0.4\n");
         // Checked here and not in the row's check, because the ghost has to be seen while finger
         // 0 is still down.
         ASSERT_NE(ghost(), nullptr) << "the stroke goes on";
         // The ghost is expected exactly at the finger, 40 right of the brows, once that window
         // point is converted to the effect layer's space.
         EXPECT_EQ(ghost()->getPosition(), game::EffectLayer::getInstance()->convertToNodeSpace(centre(brows) +
                                                                                            eng::Vec2(40, 0)));
         script.play("up\nwait 0.5\n");
     },
     [](const Heard&) {}},
    {"garden broom: finished inside the pause after the water gun", challenge, "# The broom sweeps", true,
     [](Walkthrough& script) {
         // The water gun's ghost has flown home; the broom's has nearly grown. The sweep ends
         // 0.75 s after the water gun's release.
         script.play("wait 0.32\ndown node **/tool/tool1/saoba\nwait 0.35\n");
         // Worked out from the ghost as it is scaled now, then played in one go. The waits before
         // come to 0.67 s and each piece adds 0.02 s, so four pieces make the 0.75 s.
         std::string sweep;
         for (eng::Node* piece : findInScene("**/3_xiufu/suiboli")->getChildren())
             sweep += "move " + point(fingerFor(piece, {-0.31f, -0.58f})) + "\nwait 0.02\n";
         script.play(sweep + "up\nwait 2.5\n");
     },
     [](const Heard& heard) {
         const eng::Node* broom = findInScene("**/tool/tool1/saoba");
         // White is the colour of an enabled tool; the tick is the child looked up next. Both are
         // needed, as is the shovel's white, to show that the sweep was taken as finished and the
         // next tool offered.
         EXPECT_EQ(broom->getColor(), eng::Color3B::white()) << "the broom was enabled before its tick";
         EXPECT_NE(broom->getChildByName("duigou"), nullptr);
         EXPECT_EQ(findInScene("**/tool/tool1/chanzi")->getColor(), eng::Color3B::white());
         EXPECT_EQ(heard.count("chuxian.mp3"), 2) << "the broom and the shovel, once each";
     }},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class TwoFingerCases : public ::testing::TestWithParam<Case> {};

TEST_P(TwoFingerCases, PlayAsTheFirstFingerAlone) {
    const Case& c = GetParam();
    const StageWalkthrough walk = c.walkthrough();
    // An empty walkthrough would otherwise leave the fingers to play on a stage that was never
    // reached.
    ASSERT_FALSE(walk.text.empty());
    // Declared before the game and so destroyed after it: the directory object outlives the host
    // that was given its path.
    e2e::ScratchDir data;
    host::GameHost game;
    ASSERT_TRUE(e2e::launchFor(game, walk, data.path()));
    Walkthrough script(game);
    // A failed ASSERT inside a helper returns from that helper alone. The wrapper ends the test as
    // well, so the fingers are not played on the wrong scene.
    ASSERT_NO_FATAL_FAILURE(script.play(prefix(walk.text, c)));
    // Taken between the walkthrough and the fingers, which keeps the walkthrough's own sounds out
    // of the counts.
    const Heard heard;
    ASSERT_NO_FATAL_FAILURE(c.fingers(script));
    // Asked of every row, whatever its own check looks at: a step started twice at once would play
    // its sound twice in one frame.
    EXPECT_EQ(heard.twiceInAFrame(), "");
    c.check(heard);
}

// Test names may hold only letters, digits and underscores, so the descriptions cannot serve. The
// index starts at 0, making the first row Case1; a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, TwoFingerCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index + 1); });

}  // namespace
