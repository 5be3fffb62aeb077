// ZhiLiaoDaoShangView (wound-care close-up): opened by the needle at the stage's step 15, the
// swab, the needle with its sewing and the gauze played by drags, the hand-back of step 22, and
// the drags that outlast their step.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "tests/game/stages/care/TreatmentFixture.h"

namespace {

using game::ZhiLiaoDaoShangView;
using treatment_test::childOf;

// True while the sound manager's list of loops has an entry with exactly this name, so it tells
// whether a loop is running now, not whether it was ever started.
bool looping(const std::string& file) {
    const std::vector<game::LOOPEFFECT>& loops = game::SoundManager::getInstance()->getLoopEffects();
    return std::any_of(loops.begin(), loops.end(),
                       [&](const game::LOOPEFFECT& loop) { return loop.name == file; });
}

// Counts exact matches of the whole file name. The callers first cut the list down to the sounds
// played since a mark.
int played(const std::vector<std::string>& sounds, const std::string& file) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
}

class WoundCareCloseUpTest : public treatment_test::TreatmentFixture {
protected:
    // Every test starts with the close-up just opened and the swab still coming in. gtest's ASSERT
    // macros can't be used in a constructor, so the null check on `care` stands in the first test.
    WoundCareCloseUpTest() {
        skipTo(15);
        care = openWoundCare();
    }
    eng::Node* part(const std::string& path) { return in(care, path); }
    // Looked up afresh at each call, because the hand comes and goes with the drag; null means
    // that none is shown.
    eng::Node* guideHand() { return game::EffectLayer::getInstance()->getChildByName("tishiquan_head"); }

    ZhiLiaoDaoShangView* care = nullptr;
};

TEST_F(WoundCareCloseUpTest, SwabNeedleAndGauzeThenItHandsBackStepTwentyTwo) {
    ASSERT_NE(care, nullptr);
    // Two counters run here: the stage stays at 16 for as long as the close-up is up, while the
    // close-up counts its own steps from 17 to 21.
    EXPECT_EQ(stage->step, 16);
    EXPECT_EQ(care->step, 17);
    EXPECT_NE(care->getChildByName("grayLayer"), nullptr);
    // Stitches and dressing start at opacity 1 and not hidden. They are the targets of later
    // drags, and the finished work raises them to 255.
    EXPECT_EQ(part("fenghe")->getOpacity(), 1);
    EXPECT_EQ(part("shabu")->getOpacity(), 1);
    EXPECT_TRUE(part("tool/xiaodushui")->isVisible()) << "the swab comes in";
    EXPECT_FALSE(part("tool/zhen")->isVisible());
    EXPECT_FALSE(part("tool/shabu")->isVisible());
    h.advance(0.7);

    // The swab: five off the wound a hit, from 255; the 51st hit finds it at 5 and clears it.
    eng::Node* wound = part("shangkou");
    // Marks the sounds already played, so that the count below covers this drag alone.
    const size_t before = h.soundsPlayed().size();
    grab(part("tool/xiaodushui"));
    EXPECT_FALSE(part("tool/xiaodushui")->isVisible()) << "hidden while dragged";
    // The offset alternates between 0 and 1 pixel, so each move ends at another point than the one
    // before. The last has offset 1, and the 51st hit below goes back to 0.
    for (int i = 0; i < 50; ++i) workAt(care, h.nodeCentre(wound) + eng::Vec2(i % 2, 0), -0.67f, -0.06f);
    EXPECT_EQ(wound->getOpacity(), 5);
    workAt(care, h.nodeCentre(wound), -0.67f, -0.06f);
    EXPECT_EQ(wound->getOpacity(), 0);
    std::vector<std::string> sounds = h.soundsPlayed();
    sounds.erase(sounds.begin(), sounds.begin() + static_cast<long>(before));
    // Plays at 0, 0.3 and 0.6 s make three; a fourth would need a drag of 0.9 s.
    EXPECT_EQ(played(sounds, "shua.mp3"), 3) << "51 frames, at most once every 0.3 s";
    EXPECT_EQ(care->step, 17) << "only the release moves on";
    eng::Node* needle = part("tool/zhen");
    // Must be read before the release, which puts the needle at its starting place off to the
    // left.
    const eng::Vec2 home = needle->getPosition();
    // A bare up lets no time pass, so the start of the slide can be compared exactly with -768
    // below.
    h.up(finger);
    EXPECT_EQ(care->step, 18);
    EXPECT_EQ(part("tool/xiaodushui")->getOpacity(), 0);

    // The needle slides in from the left and does not rock.
    EXPECT_TRUE(needle->isVisible());
    EXPECT_EQ(needle->getPositionX(), -768);
    h.advance(1.1);
    EXPECT_EQ(needle->getPosition(), home);
    EXPECT_EQ(needle->getRotation(), 0);
    grab(needle);
    EXPECT_NE(guideHand(), nullptr) << "a hand on the stitches";
    workAt(care, h.nodeCentre(part("fenghe")), -0.1f, -0.1f);
    EXPECT_EQ(care->step, 19) << "at the hit, the finger still down";
    EXPECT_EQ(guideHand(), nullptr);
    EXPECT_TRUE(looping("cvb_1/fengxian.mp3"));
    eng::Node* sewing = part("1_daoshang_zhen_animate");
    ASSERT_NE(sewing, nullptr) << "the sewing animation under the layout";
    eng::Sprite* ghost = care->getDropingView();
    // Taken while the finger is still down, as the reference for the ghost's flight after the
    // release.
    const float ghostX = ghost->getPositionX();
    h.up(finger);
    h.advance(0.2);
    EXPECT_LT(ghost->getPositionX(), ghostX - 300) << "the used needle's ghost leaves to the left";

    // With the 0.2 s above this makes 1.8 s since the hit, just short of the 2 s of sewing; the
    // next 0.3 s reach 2.1 s and pass the end.
    h.advance(1.6);
    EXPECT_EQ(care->step, 19);
    h.advance(0.3);
    EXPECT_EQ(care->step, 20) << "2 s after the hit";
    EXPECT_FALSE(looping("cvb_1/fengxian.mp3"));
    EXPECT_EQ(part("1_daoshang_zhen_animate"), nullptr);
    EXPECT_EQ(part("fenghe")->getOpacity(), 255);
    EXPECT_TRUE(part("tool/shabu")->isVisible());
    h.advance(0.7);

    // The gauze lands once on the dressing.
    grab(part("tool/shabu"));
    workAt(care, h.nodeCentre(part("shabu")), -0.3f, 0.3f);
    EXPECT_EQ(part("shabu")->getOpacity(), 255);
    release();
    EXPECT_EQ(care->step, 21);
    for (const char* gone : {"shangkou", "fenghe", "shangkou_qian"})
        EXPECT_FALSE(part(gone)->isVisible()) << gone;

    // The dressing falls away 2 s in; at 3 s the close-up shrinks and hands back.
    h.advance(2.5);
    // These two checks fall just before the 3 s mark and the ones after the next 0.2 s just behind
    // it, so together they pin down the moment of closing.
    EXPECT_LT(part("shabu")->getOpacity(), 255);
    EXPECT_TRUE(ui("daoshang")->isVisible());
    h.advance(0.2);
    EXPECT_EQ(h.soundsPlayed().back(), "caidantui.mp3");
    EXPECT_FALSE(ui("daoshang")->isVisible()) << "hidden as the close-up closes";
    // The stage keeps its step while the close-up shrinks; 22 comes only with the end of the
    // shrinking.
    EXPECT_EQ(stage->step, 16);
    h.advance(0.5);
    EXPECT_EQ(stage->step, 22);
    // The close-up has left the stage by now, so the last checks go through `stage` and no longer
    // through `care`.
    EXPECT_EQ(childOf<ZhiLiaoDaoShangView>(stage), nullptr);
    EXPECT_EQ(stage->toolView->step, 22);
}

TEST_F(WoundCareCloseUpTest, ClaimsEveryTouchWhileItIsUp) {
    // At its steps, taps on the strip's tools (which would click) and drags from them, and
    // touches beside its own tools, reach nothing under it.
    struct Moment {
        int step;
        double wait;  // after the step is set
    };
    // A step with a tool to drag, the sewing, and the closing. The last one ends by itself after
    // about 3 s, so its wait is short and the touches still find the close-up up.
    for (const Moment& m : {Moment{17, 0.7}, Moment{19, 0.5}, Moment{21, 0.2}}) {
        SCOPED_TRACE(m.step);
        care->changeStep(m.step);
        h.advance(m.wait);
        const size_t before = h.soundsPlayed().size();
        for (const char* tool : {"yiyaozhen", "wan", "yifu"}) {
            h.tap(h.nodeCentre(tool1(tool)));
            h.drag(h.nodeCentre(tool1(tool)), h.nodeCentre(ui("wangzi/yifu")));
        }
        h.tap({300, 450});
        h.step();
        std::vector<std::string> sounds = h.soundsPlayed();
        sounds.erase(sounds.begin(), sounds.begin() + static_cast<long>(before));
        // A click sound would show that a tap got through to the strip, and a dragged view on the
        // strip that a drag did.
        EXPECT_EQ(played(sounds, "click_btn.mp3"), 0);
        EXPECT_EQ(stage->toolView->getDropingView(), nullptr);
        EXPECT_EQ(stage->step, 16);
        EXPECT_EQ(childOf<ZhiLiaoDaoShangView>(stage), care);
    }
}

TEST_F(WoundCareCloseUpTest, AnEarlySwabReleaseKeepsTheStepAndAHeldNeedleEndsAsTheNeedle) {
    h.advance(0.7);
    eng::Node* swab = part("tool/xiaodushui");
    // Ten hits at five each: 255 - 50 = 205, so the release comes too early and the swab returns
    // to its place.
    use(care, swab, part("shangkou"), -0.67f, -0.06f, 10);
    EXPECT_EQ(part("shangkou")->getOpacity(), 205);
    EXPECT_EQ(care->step, 17);
    EXPECT_TRUE(swab->isVisible()) << "back in place";
    EXPECT_EQ(swab->getOpacity(), 255);
    // The wound goes on from 205: 40 hits leave 5 and the 41st reaches 0. One hit fewer would keep
    // step 17.
    use(care, swab, part("shangkou"), -0.67f, -0.06f, 41);
    ASSERT_EQ(care->step, 18) << "the work of both drags counts";
    h.advance(0.7);

    // The needle is still held when the sewing ends and the gauze comes: its release changes
    // nothing of the gauze's task.
    grab(part("tool/zhen"));
    workAt(care, h.nodeCentre(part("fenghe")), -0.1f, -0.1f);
    // Longer than the 2 s of sewing, so step 20 arrives with the finger still down.
    h.advance(2.1);
    ASSERT_EQ(care->step, 20);
    release();
    EXPECT_EQ(care->step, 20);
    // A used tool ends at opacity 0, as the swab does, so 255 here and 1 on the dressing show that
    // the gauze was not taken as used.
    EXPECT_EQ(part("tool/shabu")->getOpacity(), 255);
    EXPECT_EQ(part("shabu")->getOpacity(), 1);
    h.advance(0.3);
    grab(part("tool/shabu"));
    EXPECT_NE(care->getDropingView(), nullptr) << "the gauze can be picked up";
    release();
}

TEST_F(WoundCareCloseUpTest, LeavingTheSceneWhileItSewsTakesItAwayWithItsLoop) {
    h.advance(0.7);
    // Jumps over the swab's work, since only the sewing matters here.
    care->changeStep(18);
    h.advance(0.7);
    use(care, part("tool/zhen"), part("fenghe"), -0.1f, -0.1f);
    ASSERT_EQ(care->step, 19);
    ASSERT_TRUE(looping("cvb_1/fengxian.mp3"));
    game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, true);  // the map button
    // Outlasts the 2 s of sewing, so the moment at which it would have ended also falls after the
    // scene change.
    h.advance(4.0);
    EXPECT_EQ(childOf<game::ZhiLiaoView>(game::MainLayer::getInstance()), nullptr);
    EXPECT_TRUE(game::SoundManager::getInstance()->getLoopEffects().empty());
}

}  // namespace
