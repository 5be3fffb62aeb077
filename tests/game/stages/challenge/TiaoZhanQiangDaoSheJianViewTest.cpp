// TiaoZhanQiangDaoSheJianView (robbers level, crossbow fight): reloading from the quiver, the
// aim, hits inside each robber's window, misses, the arrow's flight with and without a banner,
// kills and the end of the fight.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/frame/MainLayer.h"
#include "game/promo/SDKManager.h"
#include "tests/game/stages/challenge/RobbersPlay.h"

namespace {

using challengetest::childOf;
using challengetest::pictureOf;

// Plays the crossbow fight by touch: an arrow dragged from the quiver loads the bow, a drag on the
// bow aims it, and lifting the finger shoots. A robber's opacity is the state the fight goes by:
// 255 stands out and can be hit, 254 is on the move, 0 is hidden. The hit tests set that state by
// hand through expose(), while the kill tests wait for the robbers' own cycle. Each hit takes 20
// off a bar of 100, and the third death leads to step 78. A second fixture repeats the arrow's
// flight for other windows and banners.
class RobbersFightTest : public challengetest::RobbersPlay {
protected:
    // The default is the design size; ArrowFlightTest passes its own window through here.
    explicit RobbersFightTest(eng::Size window = {768, 1024}) : RobbersPlay(window) {}

    // Robber `tag` stands out with a full bar at `opacity`, the others hide; every robber's
    // cycle stopped, so nobody else comes out.
    void expose(int tag, uint8_t opacity = 255) {
        // Stopping the actions comes first, or a running one could change the opacity again. All
        // three robbers must be alive, since robber() gives null for a dead one.
        for (int other = 1; other <= 3; ++other) {
            robber(other)->stopAllActions();
            robber(other)->setOpacity(0);
        }
        robber(tag)->setPosition(0, 0);
        robber(tag)->setOpacity(opacity);
        bar(tag)->setPercent(100);
    }
    // The arrows flying: sprites of the fight view beside its two layouts.
    std::vector<eng::Node*> arrows() {
        // Whatever is not one of the two layouts counts as an arrow, so any other direct child
        // added to the fight view would be counted too.
        std::vector<eng::Node*> found;
        for (eng::Node* child : fight()->getChildren())
            if (child != fight()->getUINode() && child != fight()->getUIBgNode()) found.push_back(child);
        return found;
    }
    // The picture's number is one more than the arrows left: cvb_shuzi6.png for 5, cvb_shuzi1.png
    // for none.
    std::string counter() { return pictureOf(fightNode("shuzi/shuliang")); }
    // Looks at all five bow parts, as unloaded() does for the opposite state. A bow with only some
    // parts switched is neither, so both checks catch it.
    bool drawn() {
        return fightNode("nu/jian")->isVisible() && fightNode("nu/nu_kai")->isVisible() &&
               fightNode("nu/lun_kai")->isVisible() && !fightNode("nu/nu_guan")->isVisible() &&
               !fightNode("nu/lun_guan")->isVisible();
    }
    bool unloaded() {
        return !fightNode("nu/jian")->isVisible() && !fightNode("nu/nu_kai")->isVisible() &&
               !fightNode("nu/lun_kai")->isVisible() && fightNode("nu/nu_guan")->isVisible() &&
               fightNode("nu/lun_guan")->isVisible();
    }
};

TEST_F(RobbersFightTest, TheBowIsReloadedFromTheQuiverOnlyWhenEmptyAndHoldsFiveShots) {
    openRobbers();
    EXPECT_FALSE(fightNode("jiezhi")->isVisible());
    EXPECT_TRUE(unloaded());
    int moving = 0;
    // Adds up the comparisons, so exactly one robber has to be at 254, on his way out.
    for (int tag = 1; tag <= 3; ++tag) moving += robber(tag)->getOpacity() == 254;
    EXPECT_EQ(moving, 1) << "a robber comes out at once";

    toFight();
    h.advance(0.1);
    eng::Node* hand = game::EffectLayer::getInstance()->getChildByName("move_head");
    ASSERT_NE(hand, nullptr) << "the guide hand shows the way from the quiver to the bow";

    // The empty bow clicks dry.
    const int dry = soundCount("cvb_3_2/kongjian.mp3");
    tapBow();
    EXPECT_EQ(soundCount("cvb_3_2/kongjian.mp3"), dry + 1);
    EXPECT_TRUE(arrows().empty());

    // An arrow let go short of the bow goes back to the quiver; the hand has gone.
    eng::Node* quiverArrow = fightNode("nudai/jian")->getChildren().front();
    grabArrow();
    ASSERT_NE(ghost(), nullptr);
    EXPECT_FALSE(quiverArrow->isVisible());
    EXPECT_EQ(game::EffectLayer::getInstance()->getChildByName("move_head"), nullptr);
    finger = finger + eng::Vec2(0, -80);
    h.move(finger);
    h.up(finger);
    // Time for the ghost to fly back to the quiver before the checks.
    h.advance(0.4);
    EXPECT_EQ(fight()->jianNum, 0);
    EXPECT_TRUE(quiverArrow->isVisible());
    EXPECT_EQ(ghost(), nullptr);

    const int pulls = soundCount("cvb_3_2/lagong.mp3");
    const int locks = soundCount("cvb_3_2/shangtang.mp3");
    reload();
    EXPECT_EQ(fight()->jianNum, 5);
    EXPECT_EQ(soundCount("cvb_3_2/lagong.mp3"), pulls + 1);
    EXPECT_EQ(soundCount("cvb_3_2/shangtang.mp3"), locks + 1);
    EXPECT_EQ(counter(), "cvb_3_2/cvb_zhandou/cvb_shuzi6.png");
    EXPECT_TRUE(drawn());
    EXPECT_TRUE(quiverArrow->isVisible()) << "the quiver never runs out";

    // With arrows in the bow the quiver gives none.
    h.down(h.nodeCentre(quiverArrow));
    EXPECT_EQ(ghost(), nullptr);
    h.up(h.nodeCentre(quiverArrow));

    const int shots = soundCount("cvb_3_2/fashejian.mp3");
    // The first shot leaves 4 arrows and picture 5, the fifth leaves 0 and picture 1. The bow must
    // look drawn until that last shot.
    for (int left = 4; left >= 0; --left) {
        SCOPED_TRACE(left);
        tapBow();
        EXPECT_EQ(fight()->jianNum, left);
        EXPECT_EQ(counter(), "cvb_3_2/cvb_zhandou/cvb_shuzi" + std::to_string(left + 1) + ".png");
        EXPECT_EQ(unloaded(), left == 0);
    }
    EXPECT_EQ(soundCount("cvb_3_2/fashejian.mp3"), shots + 5);
    // The sixth tap finds the bow empty: no shot sound, one more dry click.
    tapBow();
    EXPECT_EQ(soundCount("cvb_3_2/fashejian.mp3"), shots + 5);
    EXPECT_EQ(soundCount("cvb_3_2/kongjian.mp3"), dry + 2);
}

TEST_F(RobbersFightTest, TheAimFollowsTheFingerAboveTheBowWithinFiftyDegrees) {
    struct Case {
        float dx, dy;  // the finger from the bow's pivot, window pixels
        float aim;     // the bow's rotation after the move
    };
    // The aim is the finger's angle from straight up, positive to the right: (100, 100) gives 45,
    // and (400, 100) would give about 76 and stops at 50.
    const Case cases[] = {
        {0, 200, 0},       {100, 100, 45},   {-100, 100, -45},    {150, 260, 29.98f}, {-40, 400, -5.71f},
        {400, 100, 50},    {-400, 60, -50},  {300, 0.5f, 50},     // far to the side: clamped
        {120, 0, 0},       {-200, -50, 0},   {150, -300, 0},      // at or below the pivot: unchanged
    };
    openRobbers();
    toFight();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const eng::Vec2 pivot = worldOf(bow());
        finger = h.nodeCentre(bow());
        h.down(finger);
        // Each row starts from 0, so a row that must leave the aim unchanged expects 0 and not
        // what the row before left. The bow is never loaded here, so the releases send no arrow.
        h.move(pivot + eng::Vec2(0, 200));  // straight up first
        ASSERT_NEAR(bow()->getRotation(), 0, 1e-3);
        h.move(pivot + eng::Vec2(c.dx, c.dy));
        EXPECT_NEAR(bow()->getRotation(), c.aim, 0.01);
        h.up(pivot + eng::Vec2(c.dx, c.dy));
        EXPECT_NEAR(bow()->getRotation(), c.aim, 0.01) << "the release keeps the aim";
    }
}

// Shoots one arrow for each row at a lone robber with a full bar, and checks first the arrow's
// direction and then what it did on arrival.
TEST_F(RobbersFightTest, AnArrowHitsOnlyTheExposedRobberWhoseWindowHoldsTheAim) {
    struct Case {
        int tag;
        float aim;
        bool hit;
    };
    // Each edge of a window is tried from both sides. For robber 1 the lower edge lies between
    // -36.5 and -35.7 and the upper one between -22.3 and -21.5. Robber 3's window reaches
    // further, so -21.5 misses robber 1 but hits robber 3.
    const Case cases[] = {
        {1, -35.7f, true}, {1, -22.3f, true},  {1, -21.5f, false}, {1, -36.5f, false}, {1, 12, false},
        {2, 2.3f, true},   {2, 21.7f, true},   {2, 1.5f, false},   {2, 22.5f, false},  {2, -28, false},
        {3, -35.7f, true}, {3, -20.3f, true},  {3, -19.5f, false}, {3, -36.5f, false},
        {3, -21.5f, true},  // inside robber 3's window only: whoever is out there is hit
    };
    openRobbers();
    toFight();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "robber " << c.tag << " at " << c.aim);
        // A load lasts five rows, so the bow is filled before rows 1, 6 and 11. This comes before
        // expose(), so the time spent on loading can't disturb the robber set up for the shot.
        if (fight()->jianNum < 1) reload();
        expose(c.tag);
        const int screams = soundCount("cvb_3_2/canjiao.mp3");
        aimAndShoot(c.aim);
        ASSERT_EQ(arrows().size(), 1u);
        eng::Node* arrow = arrows().front();
        if (c.hit) {
            // A hit arrow leaves the bow's line and turns to the robber's body. atan2 gets x first
            // because rotation counts from straight up, so a d of (100, 100) gives 45 degrees.
            const eng::Vec2 d = worldOf(body(c.tag)) - worldOf(arrow);
            EXPECT_NEAR(arrow->getRotation(), std::atan2(d.x, d.y) * 180 / 3.14159265, 0.01) << "aimed at the body";
        } else {
            EXPECT_NEAR(arrow->getRotation(), c.aim, 0.01) << "on the bow's line";
        }
        // Long enough for both kinds of flight, 0.2 s for a hit and 0.4 s for a miss.
        h.advance(0.45);
        EXPECT_TRUE(arrows().empty());
        EXPECT_EQ(bar(c.tag)->getPercent(), c.hit ? 80 : 100);
        EXPECT_EQ(soundCount("cvb_3_2/canjiao.mp3"), screams + (c.hit ? 1 : 0));
    }
}

// A hit is judged twice: when the arrow leaves, to choose its path, and when it lands, to take the
// strength. The three parts change the robber's opacity before, between and after these moments,
// all with one load of five arrows.
TEST_F(RobbersFightTest, ArrivalsCountOnlyWhileTheRobberStandsOut) {
    openRobbers();
    toFight();
    reload();

    // Two arrows in flight both count.
    expose(2);
    aimAndShoot(12);
    // A tap shoots along the aim kept from the last release, here still 12 degrees, inside robber
    // 2's window.
    tapBow();
    EXPECT_EQ(arrows().size(), 2u);
    h.advance(0.25);
    EXPECT_EQ(bar(2)->getPercent(), 60);

    // Moving back before the arrow lands: a scream, no harm.
    expose(2);
    tapBow();
    // Changed with the arrow already on its way to the body, so it still arrives and he screams,
    // but the bar stays full.
    robber(2)->setOpacity(254);
    const int screams = soundCount("cvb_3_2/canjiao.mp3");
    h.advance(0.25);
    EXPECT_EQ(soundCount("cvb_3_2/canjiao.mp3"), screams + 1);
    EXPECT_EQ(bar(2)->getPercent(), 100);

    // Aimed while it moves out: a miss.
    expose(2, 254);
    // He is at 254 when the arrow leaves, so it flies on the bow's line although the aim is inside
    // his window.
    tapBow();
    ASSERT_EQ(arrows().size(), 1u);
    EXPECT_NEAR(arrows().front()->getRotation(), 12, 0.01);
    h.advance(0.45);
    EXPECT_EQ(bar(2)->getPercent(), 100);
}

// Where a missed arrow ends up, by the side it was shot to.
TEST_F(RobbersFightTest, AMissFliesOutOfTheWindowOnTheBowsLineAndIsGone) {
    const float aims[] = {-45, -10, 0, 30, 50};
    openRobbers();
    toFight();
    reload();
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    for (float aim : aims) {
        SCOPED_TRACE(aim);
        // Robber 2 stands out, but none of these aims falls in his window of about 2 to 22
        // degrees, so all five shots miss.
        expose(2);
        // Zero is passed on as 0.001, close enough to straight up for the one-pixel check below.
        // The this-> is needed because the loop variable hides the aim() method.
        this->aim(aim == 0 ? 0.001f : aim);
        h.up(finger);
        ASSERT_EQ(arrows().size(), 1u);
        eng::Node* arrow = arrows().front();
        // The fight removes the arrow at the end of its flight; the guard keeps it readable for
        // the getParent() check after that.
        eng::RefGuard keep(arrow);
        const eng::Vec2 start = worldOf(arrow);
        EXPECT_NEAR(start.distance(worldOf(fightNode("nu/jian"))), 0, 0.5) << "it leaves from the bow";
        // At 0.3 s of the 0.4 s flight the arrow is still a child of the view but must already be
        // outside the window, so it never vanishes in sight.
        h.advance(0.3);
        ASSERT_EQ(arrow->getParent(), fight());
        const eng::Vec2 end = fight()->convertToWorldSpace(arrow->getPosition());
        EXPECT_GT(end.y, window.height);
        if (aim > 1) {
            EXPECT_GT(end.x, window.width);
        } else if (aim < -1) {
            EXPECT_LT(end.x, 0);
        } else {
            EXPECT_NEAR(end.x, start.x, 1);
        }
        h.advance(0.15);
        EXPECT_EQ(arrow->getParent(), nullptr) << "removed after 0.4 s";
        EXPECT_EQ(bar(2)->getPercent(), 100);
        if (fight()->jianNum < 1) reload();
    }
}

// --- the arrow in the fight view's space, whatever the window and the banner ---

struct FlightCase {
    const char* name;
    eng::Size window;
    bool banner;
};

// Lets GoogleTest print the case by name in failures; it has to stay in the same namespace as
// FlightCase.
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class ArrowFlightTest : public RobbersFightTest, public ::testing::WithParamInterface<FlightCase> {
protected:
    // The banner height has to be known before the test body puts the banner up.
    ArrowFlightTest() : RobbersFightTest(GetParam().window) { h.javaAnswers("getBannerHeight", "90"); }
};

TEST_P(ArrowFlightTest, TheArrowLeavesTheBowAndLandsOnTheRobber) {
    openRobbers();
    if (GetParam().banner)
        game::SDKManager::getInstance()->onBannerSuccess();
    else
        game::SDKManager::getInstance()->hideBanner(true);
    ASSERT_EQ(game::MainLayer::getInstance()->getPositionY() > 0, GetParam().banner);
    toFight();
    reload();
    for (int tag : {2, 3}) {
        SCOPED_TRACE(tag);
        expose(tag);
        finger = h.nodeCentre(bow());
        h.down(finger);
        finger = h.nodeCentre(body(tag));
        h.move(finger);
        // Both ends are read before the finger lifts, since the lift sends the arrow off at once.
        const eng::Vec2 from = worldOf(fightNode("nu/jian"));
        const eng::Vec2 to = worldOf(body(tag));
        h.up(finger);
        ASSERT_EQ(arrows().size(), 1u);
        eng::Node* arrow = arrows().front();
        EXPECT_NEAR(worldOf(arrow).distance(from), 0, 0.5);
        const eng::Vec2 d = to - from;
        EXPECT_NEAR(arrow->getRotation(), std::atan2(d.x, d.y) * 180 / 3.14159265, 0.01);
        h.step(6);  // half of its 0.2 s flight
        EXPECT_NEAR(worldOf(arrow).distance(from.lerp(to, 0.5f)), 0, 1.0);
        // The flight is 12 frames, so after 6 + 5 of them the arrow must be 11/12 of the way.
        // Checking two points shows that it moves evenly along a straight line.
        h.step(5);
        EXPECT_NEAR(worldOf(arrow).distance(from.lerp(to, 11 / 12.f)), 0, 1.0);
        h.advance(0.05);
        EXPECT_TRUE(arrows().empty());
        EXPECT_EQ(bar(tag)->getPercent(), 80);
    }
}

// The first case is the plain layout. In the others the banner lifts the main layer, so a position
// not converted between the window and the fight view would show up as an offset.
INSTANTIATE_TEST_SUITE_P(Windows, ArrowFlightTest,
                         ::testing::Values(FlightCase{"Design768x1024", {768, 1024}, false},
                                           FlightCase{"Design768x1024WithBanner", {768, 1024}, true},
                                           FlightCase{"Tall1080x1920WithBanner", {1080, 1920}, true},
                                           FlightCase{"Wide1536x1536WithBanner", {1536, 1536}, true}),
                         [](const ::testing::TestParamInfo<FlightCase>& info) { return std::string(info.param.name); });

// --- kills and the end of the fight ---

TEST_F(RobbersFightTest, FiveHitsKillARobberAndTheLastDeathBringsTheRingAndStep78) {
    openRobbers();
    toFight();
    reload();
    // No expose() here: the robbers' own cycle is part of what is tested. A result of 0 means that
    // nobody came out.
    const int tag = waitForExposed();
    ASSERT_NE(tag, 0);
    // Kept now because death sets the tag to 0, and robber(tag) can't find him afterwards.
    eng::Node* victim = robber(tag);
    kill(tag);
    EXPECT_EQ(victim->getTag(), 0);
    EXPECT_LT(victim->getOpacity(), 255) << "fading";
    EXPECT_GT(victim->getOpacity(), 0);
    EXPECT_FALSE(tagged(fight()->getUINode(), "xuetiao", tag)->isVisible());
    h.advance(0.5);
    EXPECT_FALSE(victim->isVisible());
    EXPECT_FALSE(fightNode("jiezhi")->isVisible()) << "two robbers are left";

    // Nobody comes out until the dead robber's cycle is over.
    double waited = 0;
    // Steps frame by frame to catch a robber who shows up too early; the 6 s limit keeps a cycle
    // that never ends from hanging the test.
    while (victim->getNumberOfRunningActions() > 0 && waited < 6) {
        for (int other = 1; other <= 3; ++other) {
            eng::Node* r = robber(other);
            if (r != nullptr) {
                ASSERT_EQ(r->getOpacity(), 0) << "robber " << other << " at " << waited;
            }
        }
        h.step();
        waited += test::Harness::kFrame;
    }
    // Also proves that the loop really watched a wait and was not passed over at once.
    EXPECT_GT(waited, 4.0);
    h.step();
    int moving = 0;
    for (int other = 1; other <= 3; ++other)
        if (eng::Node* r = robber(other)) moving += r->getOpacity() == 254;
    EXPECT_EQ(moving, 1) << "the next robber comes out";

    // The other two; the dead are never chosen again.
    const int cheers = soundCount("kaishi.mp3");
    for (int killed = 1; killed < 3; ++killed) {
        // Five hits of 20 empty a bar of 100, which uses up a whole load, so each kill needs a
        // fresh one.
        reload();
        const int next = waitForExposed();
        ASSERT_NE(next, 0);
        kill(next);
        EXPECT_EQ(robber(next), nullptr);
    }
    // The last fade ends: the ring grows; 3 s after that, step 78.
    double t = 0;
    for (; !fightNode("jiezhi")->isVisible() && t < 1; t += test::Harness::kFrame) h.step();
    ASSERT_TRUE(fightNode("jiezhi")->isVisible());
    EXPECT_NEAR(t, 0.45, 0.05) << "0.5 s after the killing arrow, which landed 0.05 s ago";
    // Taken from the engine clock because the checks and the reload below also take time; the 3 s
    // are measured from this moment.
    const double ringShown = eng::Engine::getInstance().getClock().now();
    EXPECT_EQ(soundCount("kaishi.mp3"), cheers + 1);
    // The ring is still growing at 0.3 s and has its full size by 1.05 s.
    h.advance(0.3);
    EXPECT_LT(fightNode("jiezhi/jiezhi")->getScale(), 1);
    h.advance(0.75);
    EXPECT_NEAR(fightNode("jiezhi/jiezhi")->getScale(), 1, 1e-3);

    // Shots are still possible, and miss.
    reload();
    tapBow();
    EXPECT_EQ(arrows().size(), 1u);
    // Ends on the step change or after 3 s, so a level that never moves on fails at the assert
    // instead of looping for ever.
    for (t = 0; level->step == 77 && t < 3; t += test::Harness::kFrame) h.step();
    ASSERT_EQ(level->step, 78);
    EXPECT_NEAR(eng::Engine::getInstance().getClock().now() - ringShown, 3.0, 0.02);
    // The step changes first; the fight view makes way for the next one within about a second.
    h.advance(1.05);
    EXPECT_EQ(fight(), nullptr);
    EXPECT_NE(childOf<game::TiaoZhanQiangDaoZhiLiaoView>(level), nullptr);
}

TEST_F(RobbersFightTest, AFightSwappedOutUnderAHeldArrowLeavesNoGhostAndTouchesGoOn) {
    openRobbers();
    toFight();
    killAll();
    // The quiver gives an arrow only to an empty bow, so the kills must have used up the last
    // load.
    ASSERT_EQ(fight()->jianNum, 0);
    grabArrow();
    ASSERT_NE(ghost(), nullptr);
    // Small moves keep the arrow held while time runs. Nine passes of 0.5 s make 4.5 s, enough for
    // the last fade and the 3 s after it.
    for (int i = 0; i < 9 && level->step == 77; ++i) {
        finger = finger + eng::Vec2(3, 0);
        h.move(finger);
        h.advance(0.5);
    }
    ASSERT_EQ(level->step, 78);
    ASSERT_NE(ghost(), nullptr) << "still held when the step changes";
    h.advance(1.05);
    ASSERT_EQ(fight(), nullptr);
    EXPECT_EQ(ghost(), nullptr);
    // The touch began on a view that is gone by now; its last move and lift must pass without harm
    // and leave the next view free to take touches.
    h.move(finger + eng::Vec2(10, 0));
    h.up(finger + eng::Vec2(10, 0));

    auto* plasters = childOf<game::TiaoZhanQiangDaoZhiLiaoView>(level);
    ASSERT_NE(plasters, nullptr);
    eng::Node* plaster = eng::findNodeByPath(plasters->getUINode(), "hudie")->getChildren().front();
    // A new touch on the first plaster has to produce a ghost and name that plaster as the dragged
    // node, which shows that the old drag holds nothing back.
    h.down(h.nodeCentre(plaster));
    EXPECT_NE(ghost(), nullptr) << "the plasters take touches";
    EXPECT_EQ(plasters->getDropNode(), plaster);
    h.up(h.nodeCentre(plaster));
}

}  // namespace
