// The button bar seen from outside: the fan's layout open and closed, the bar's own touch rule
// while the fan is open, Next per scene, the appear burst, the safe-area inset, the drag
// slides and the music switch.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/BaseView.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzAppZhuAnNiuView.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ClaimingView.h"

namespace {

using game::ButtonLayer;
using game::CURRENTSCENE;
using game::ScreenManager;

// 1080 x 1920: fit scale 1.40625; the 90 x 90 settings picture gives u = v = 100 s.
constexpr float kScale = 1.40625f;
// One place in the fan, 140.625 window units; the layout tests give every button position as a
// multiple of it.
constexpr float kStep = 100 * kScale;

using Claiming = test::ClaimingView;

ButtonLayer* bar() { return ButtonLayer::getInstance(); }

// The bar's button showing `picture` (the first one: Next before its hidden copy).
eng::MenuItem* item(const std::string& picture) {
    // Looks through the settings menu first and the Next menu second, comparing the file of each
    // button's normal picture. Hidden buttons are found as well, which the visibility checks rely
    // on; children that are no image buttons are skipped. Gives null when no button shows the
    // picture.
    for (eng::Menu* menu : {bar()->getMenu(), bar()->getNextMenu()})
        for (eng::Node* child : menu->getChildren())
            if (auto* button = dynamic_cast<eng::MenuItemImage*>(child))
                if (auto* sprite = dynamic_cast<eng::Sprite*>(button->getNormalImage()))
                    if (sprite->getFile() == picture) return button;
    return nullptr;
}

// The comparison adds 1 or 0, and the whole file name has to match.
int count(const std::vector<std::string>& files, const std::string& file) {
    int n = 0;
    for (const std::string& f : files) n += f == file;
    return n;
}

// Counts the bursts attached to the effect layer at this moment. Compare two counts without moving
// the clock between them, or a burst that ends could change the result.
int appearBursts() {
    int n = 0;
    for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
        if (auto* system = dynamic_cast<eng::ParticleSystem*>(child))
            n += system->getFile() == "particle/chuxian/xiaoxing.plist";
    return n;
}

// Compares positions in the parent's coordinates. For a fan button that is the offset from the
// settings menu; for the menu and the promotion button the expected values are window positions.
void expectAt(const eng::Node* node, eng::Vec2 at, const std::string& what) {
    EXPECT_NEAR(node->getPositionX(), at.x, 1e-3) << what;
    EXPECT_NEAR(node->getPositionY(), at.y, 1e-3) << what;
}

class ButtonBarTest : public ::testing::Test {
protected:
    // The window size is what makes kScale and kStep true. Launching is left to each test, since
    // some look at the bar before any scene is chosen.
    ButtonBarTest() : h({1080, 1920}) {}

    // Launches and goes to `scene` without the curtain, the fan settled.
    void launchInto(CURRENTSCENE scene) {
        h.launch();
        goTo(scene);
    }
    // The house interstitial some scenes open is closed.
    void goTo(CURRENTSCENE scene) {
        // Without the curtain the new scene is in place when the call returns, so tests read the
        // bar directly afterwards.
        ScreenManager::getInstance()->changeScene(scene, false);
        h.closeHouseInterstitials();
    }
    // Needs a closed fan, where the set_on button is the visible one. The half second lets the
    // buttons reach their places before anything is measured.
    void openFan() {
        h.tap(h.nodeCentre(item("mainbtn_set_on.png")));
        h.advance(0.5);
    }

    test::GameHarness h;
};

TEST_F(ButtonBarTest, FanOpensAndClosesAroundTheSettingsButton) {
    launchInto(game::SCENE_ZHILIAO);
    // The y axis points up, so the top edge is 1920. The inset is 55 x 1.40625 = 77.34, which puts
    // the menu at about (77.34, 1842.66).
    const eng::Vec2 home(55 * kScale, 1920 - 55 * kScale);
    expectAt(bar()->getMenu(), home, "the settings menu in the top-left corner");

    struct Piece {
        const char* picture;
        eng::Vec2 open, closed;
        bool shownClosed;
    };
    // Home opens to the right and the other buttons open downwards. The map button is the one that
    // stays in view when the fan closes: it rests one step down and gives way to the three buttons
    // above it when the fan opens.
    const Piece pieces[] = {
        {"mainbtn_home.png", {kStep, 0}, {0, 0}, false},
        {"mainbtn_music_on.png", {0, -kStep}, {0, 0}, false},
        {"mainbtn_save.png", {0, -2 * kStep}, {0, 0}, false},
        {"mainbtn_common.png", {0, -3 * kStep}, {0, 0}, false},
        {"mainbtn_map.png", {0, -4 * kStep}, {0, -kStep}, true},
    };
    eng::Node* promo = bar()->getPromoView();
    ASSERT_NE(promo, nullptr);

    openFan();
    for (const Piece& p : pieces) {
        expectAt(item(p.picture), p.open, std::string(p.picture) + " open");
        EXPECT_TRUE(item(p.picture)->isVisible()) << p.picture;
        EXPECT_FLOAT_EQ(item(p.picture)->getRotation(), 0.f) << p.picture << " turned back";
    }
    EXPECT_FALSE(item("mainbtn_music_off.png")->isVisible());
    // The promotion button is not a child of the menu, so its place is the menu's position less
    // five steps, one below the map button at four.
    expectAt(promo, {home.x, home.y - 5 * kStep}, "promotion button under the open column");
    EXPECT_FALSE(item("mainbtn_set_on.png")->isVisible());
    EXPECT_TRUE(item("mainbtn_set_off.png")->isVisible());

    // The settings button is a pair of pictures: set_off shows while the fan is open, and tapping
    // it closes the fan.
    h.tap(h.nodeCentre(item("mainbtn_set_off.png")));
    h.advance(0.5);
    for (const Piece& p : pieces) {
        expectAt(item(p.picture), p.closed, std::string(p.picture) + " closed");
        EXPECT_EQ(item(p.picture)->isVisible(), p.shownClosed) << p.picture;
    }
    expectAt(promo, {home.x, home.y - 2 * kStep}, "promotion button under the map button");
    EXPECT_TRUE(item("mainbtn_set_on.png")->isVisible());
    EXPECT_FALSE(item("mainbtn_set_off.png")->isVisible());
    // One click for opening and one for closing, counted over everything played since launch.
    EXPECT_EQ(count(h.soundsPlayed(), "click_btn.mp3"), 2);

    // On the map there is no map button: the promotion button moves up one step.
    goTo(game::SCENE_MAP);
    EXPECT_FALSE(item("mainbtn_map.png")->isVisible());
    // Without the map button each state is one step shorter: closed goes from 2 steps to 1, open
    // from 5 to 4.
    expectAt(promo, {home.x, home.y - kStep}, "closed on the map");
    openFan();
    expectAt(promo, {home.x, home.y - 4 * kStep}, "open on the map");
}

TEST_F(ButtonBarTest, ButtonsAreNamedForScripts) {
    launchInto(game::SCENE_ZHILIAO);
    const std::pair<const char*, const char*> names[] = {
        {"mainbtn_set_on.png", "set_on"}, {"mainbtn_set_off.png", "set_off"}, {"mainbtn_home.png", "home"},
        {"mainbtn_music_on.png", "music_on"}, {"mainbtn_music_off.png", "music_off"}, {"mainbtn_next.png", "next"},
        {"mainbtn_save.png", "save"}, {"mainbtn_common.png", "common"}, {"mainbtn_map.png", "map"}};
    for (const auto& [picture, name] : names) {
        // Stops the test here if a picture is missing, because the next line uses the button
        // without a check.
        ASSERT_NE(item(picture), nullptr) << picture;
        EXPECT_EQ(item(picture)->getName(), name) << picture;
    }
}

TEST_F(ButtonBarTest, WhileTheFanIsOpenATapElsewhereOnlyClosesIt) {
    launchInto(game::SCENE_ZHILIAO);
    auto* view = eng::create<Claiming>();
    // Sits in the main layer and claims what reaches it, so its counter shows which touches the
    // bar let through.
    game::MainLayer::getInstance()->addUINode(view);
    openFan();
    // Taken after the fan has opened, so that the click of opening it is not counted.
    const size_t soundsBefore = h.soundsPlayed().size();

    // The middle of the window, clear of the fan: the column stands at x = 77 and the home button
    // at about 218.
    h.tap({540, 960});
    EXPECT_EQ(view->began, 0) << "the tap does not reach the scene";
    EXPECT_EQ(h.soundsPlayed().size(), soundsBefore) << "closing this way is silent";
    h.advance(0.5);
    EXPECT_FALSE(item("mainbtn_set_off.png")->isVisible());
    EXPECT_FALSE(item("mainbtn_home.png")->isVisible());

    h.tap({540, 960});
    EXPECT_EQ(view->began, 1) << "with the fan closed the scene gets its touches";

    // The fan's own buttons still work while it is open; camera leaves it open.
    openFan();
    h.tap(h.nodeCentre(item("mainbtn_save.png")));
    h.advance(0.5);
    EXPECT_TRUE(item("mainbtn_set_off.png")->isVisible());
    // Still 1 from the earlier tap: a touch on a fan button does not go on to the scene behind.
    EXPECT_EQ(view->began, 1);
}

TEST_F(ButtonBarTest, NextAdvancesTheStagesAndOpensTheMapElsewhere) {
    h.launch();
    struct Case {
        CURRENTSCENE scene;
        bool toMap;
    };
    // The flag tells whether Next leads to the map. Four stages do not, while the treatment stage,
    // the showing stage and the trophy scene do.
    const Case cases[] = {
        {game::SCENE_ZHILIAO, true},    {game::SCENE_JINGONG, false}, {game::SCENE_TIAOZHAN, false},
        {game::SCENE_HUAZHUANG, false}, {game::SCENE_ZHUANGBAN, false}, {game::SCENE_ZHANSHI, true},
        {game::SCENE_TROPHY, true},
    };
    for (const Case& c : cases) {
        goTo(c.scene);
        // Shown by hand, because not every scene in the table has the button visible on arrival.
        bar()->setNextVisible(true);
        eng::MenuItem* next = item("mainbtn_next.png");
        ASSERT_TRUE(next->isVisible()) << c.scene;
        h.tap(next->getParent()->convertToWorldSpace(next->getPosition()));
        // Read right after the tap. Where Next leads to the map the current scene has already
        // changed; in the other stages it is still the same one at this point.
        EXPECT_EQ(ScreenManager::getInstance()->currentScene, c.toMap ? game::SCENE_MAP : c.scene) << c.scene;
        h.advance(3.2);  // any curtain gone
    }
}

TEST_F(ButtonBarTest, BarAndButtonsFollowTheScene) {
    h.launch();
    EXPECT_FALSE(bar()->isVisible()) << "splash";
    goTo(game::SCENE_HOME);
    EXPECT_FALSE(bar()->isVisible()) << "title";
    goTo(game::SCENE_MAP);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_FALSE(item("mainbtn_next.png")->isVisible());
    EXPECT_FALSE(item("mainbtn_map.png")->isVisible());
    for (CURRENTSCENE scene : {game::SCENE_ZHILIAO, game::SCENE_ZHANSHI, game::SCENE_TROPHY}) {
        goTo(scene);
        EXPECT_TRUE(bar()->isVisible()) << scene;
        // The treatment stage keeps Next hidden until its end.
        EXPECT_EQ(item("mainbtn_next.png")->isVisible(), scene != game::SCENE_ZHILIAO) << scene;
        EXPECT_TRUE(item("mainbtn_map.png")->isVisible()) << scene;
        EXPECT_TRUE(item("mainbtn_set_on.png")->isVisible()) << scene;
    }
}

TEST_F(ButtonBarTest, ShowingNextBurstsOnlyWhenItWasHidden) {
    launchInto(game::SCENE_ZHILIAO);
    // Starts from a known hidden state, so the first call to show the button is a real change.
    bar()->setNextVisible(false);
    const int before = appearBursts();
    bar()->setNextVisible(true);
    bar()->setNextVisible(true);
    EXPECT_EQ(appearBursts(), before + 1);
    EXPECT_EQ(count(h.soundsPlayed(), "chuxian.mp3"), 1);

    bar()->setNextVisible(false);
    EXPECT_FALSE(item("mainbtn_next.png")->isVisible());
    bar()->setNextVisible(true);
    // Hiding arms the burst again. The total is before + 2 because the first burst is still on the
    // layer, no time having passed.
    EXPECT_EQ(appearBursts(), before + 2);
}

// Builds its own harness for each inset instead of using the fixture, as the safe area has to be
// set after the harness exists and before launch lays out the bar.
TEST(ButtonBarInset, BothCornersSitBelowTheUnsafeStrip) {
    for (float inset : {0.f, 80.f}) {
        test::GameHarness h({1080, 1920});
        // The rectangle starts at the lower left, so the shorter height leaves the unsafe strip at
        // the top.
        eng::Engine::getInstance().setSafeAreaRect(eng::Rect(0, 0, 1080, 1920 - inset));
        h.launch();
        EXPECT_NEAR(bar()->getMenuPosition().y, 1920 - inset - 55 * kScale, 1e-3) << inset;
        EXPECT_NEAR(bar()->getMenuPosition().x, 55 * kScale, 1e-3) << inset;
        // Next: 130 x 90, 10 from the right and top edges at its scale.
        eng::MenuItem* next = item("mainbtn_next.png");
        // Half the height plus the margin is 45 + 10 = 55, and half the width plus the margin is
        // 65 + 10 = 75, both times the scale. With an inset of 80 the height is 1920 - 80 - 77.34
        // = 1762.66.
        EXPECT_NEAR(next->getPositionY(), 1920 - inset - 55 * kScale, 1e-3) << inset;
        EXPECT_NEAR(next->getPositionX(), 1080 - 75 * kScale, 1e-3) << inset;
    }
}

TEST_F(ButtonBarTest, DragSlidesBothCornersOutAndBack) {
    launchInto(game::SCENE_ZHILIAO);
    const eng::Vec2 home = bar()->getMenuPosition();
    eng::Node* promo = bar()->getPromoView();

    // A drag that begins while the fan is still opening stops the promotion button where it is.
    h.tap(h.nodeCentre(item("mainbtn_set_on.png")));
    // Short of the full opening time, so the promotion button is caught on its way down.
    h.advance(0.1);
    bar()->onDropStartAction();
    // Read after the drag has begun, when the vertical move is stopped; the later checks expect
    // exactly this height.
    const float promoY = promo->getPositionY();
    h.advance(0.4);
    // The slide is 200 x 1.40625 = 281.25 units, to the left for the menu and the promotion button
    // and to the right for Next.
    expectAt(bar()->getMenu(), {home.x - 200 * kScale, home.y}, "menu out");
    expectAt(bar()->getNextMenu(), {200 * kScale, 0}, "next out");
    expectAt(promo, {home.x - 200 * kScale, promoY}, "promotion button out");

    bar()->onDropEndAction();
    h.advance(0.4);
    expectAt(bar()->getMenu(), home, "menu back");
    expectAt(bar()->getNextMenu(), {0, 0}, "next back");
    expectAt(promo, {home.x, promoY}, "promotion button back at the menu's x, its height kept");
}

TEST_F(ButtonBarTest, MusicButtonSwitchesTheSoundAndIsSaved) {
    launchInto(game::SCENE_ZHILIAO);
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    openFan();
    // Both pointers are taken at the start, since the off button exists while it is hidden.
    eng::MenuItem* on = item("mainbtn_music_on.png");
    eng::MenuItem* off = item("mainbtn_music_off.png");

    h.tap(h.nodeCentre(on));
    EXPECT_FALSE(game::SoundManager::getInstance()->getSoundFlag());
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.f);
    // The default given is the opposite of the expected value, here and in the check after
    // switching back, so the test passes only if the flag was really stored.
    EXPECT_FALSE(eng::KeyValueStore::getInstance().getBool("sound_flag", true));
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());
    h.advance(0.4);
    expectAt(off, {0, -kStep}, "the off icon stands where the on icon was");
    EXPECT_FLOAT_EQ(off->getScaleX(), kScale) << "squashed back to its resting scale";
    EXPECT_TRUE(item("mainbtn_set_off.png")->isVisible()) << "the fan stays open";

    h.tap(h.nodeCentre(off));
    EXPECT_TRUE(game::SoundManager::getInstance()->getSoundFlag());
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.f);
    EXPECT_TRUE(eng::KeyValueStore::getInstance().getBool("sound_flag", false));
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());

    // A run that starts with sound off opens the fan on the off icon.
    h.tap(h.nodeCentre(on));
    // The saved flag outlives the relaunch. The buttons are looked up again afterwards, because
    // the pointers above were taken before it.
    h.relaunch();
    goTo(game::SCENE_ZHILIAO);
    openFan();
    EXPECT_TRUE(item("mainbtn_music_off.png")->isVisible());
    EXPECT_FALSE(item("mainbtn_music_on.png")->isVisible());
}

}  // namespace
