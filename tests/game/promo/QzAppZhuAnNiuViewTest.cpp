// QzAppZhuAnNiuView (the button bar's more-games button: entrance, wobble, ticker, picture)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/ScreenManager.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzAppZhuAnNiuView.h"
#include "tests/support/GameHarness.h"

namespace {

// Each test has to call launch() before it uses the button or the root, which are null until then.
// The device language is answered before the game starts, because the locale is read once and
// kept.
class BarPromoButton : public ::testing::Test {
protected:
    void launch(const char* deviceLanguage = "en") {
        h.javaAnswers("getLanguage", deviceLanguage);
        h.launch();
        button = game::ButtonLayer::getInstance()->getPromoView();
        ASSERT_NE(button, nullptr);
        root = button->getUINode();
    }
    std::string picture() { return static_cast<eng::Sprite*>(root->getChildByName("app_btn"))->getFile(); }
    float width() { return root->getChildByName("app_btn")->getContentSize().width; }
    // A tap on the button is recognised by its sound, so the number of "doudou.mp3" plays stands
    // for the number of taps taken.
    int doudou() {
        int n = 0;
        for (const std::string& file : h.soundsPlayed()) n += file == "doudou.mp3";
        return n;
    }

    test::GameHarness h;
    game::QzAppZhuAnNiuView* button = nullptr;
    eng::Node* root = nullptr;
};

// Every motion is on the layout root: the bar moves the view node itself.
TEST_F(BarPromoButton, EachSceneBringsItInOnceThenItWobblesWithARest) {
    launch();
    ASSERT_FLOAT_EQ(root->getPositionX(), -2 * width()) << "the splash's build: two button widths to the left";
    h.advance(2.5);  // past the title's build, which brings it in again
    // The calls come 0.2 s apart, well inside the 1 s wait before the slide. Each one has to
    // replace the entrance under way: the root is back at its start and a single action runs.
    for (int i = 0; i < 3; ++i) {
        h.advance(0.2);
        button->changeScene();
    }
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u) << "one entrance, never stacked";
    EXPECT_FLOAT_EQ(root->getPositionX(), -2 * width());
    // The entrance is a wait of 1 s and a slide of 0.8 s. After 0.4 s of sliding, the root is half
    // way from minus two widths to 0, at minus one width.
    h.advance(1.0 + 0.4);
    EXPECT_NEAR(root->getPositionX(), -width(), 1.0) << "half way back after 1 s and 0.4 s";
    h.advance(0.4);
    EXPECT_NEAR(root->getPositionX(), 0, 0.01);
    EXPECT_NEAR(root->getRotation(), 0, 0.01);
    // The times add up from one row to the next: 0.4 s to -10 degrees, 0.8 s to 10, 0.4 s back to
    // 0 and 1.8 s at rest make 3.4 s. The last row is the start of the next cycle.
    const struct {
        double after;
        float rotation;
    } wobble[] = {{0.4, -10}, {0.8, 10}, {0.4, 0}, {1.8, 0}, {0.4, -10}};
    for (const auto& w : wobble) {
        h.advance(w.after);
        EXPECT_NEAR(root->getRotation(), w.rotation, 0.6) << "a cycle of 3.4 s";
    }
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u) << "nothing runs on the view node";
}

TEST_F(BarPromoButton, TickerShowsTheFirstFourPicturesInTurn) {
    launch();
    eng::Node* ticker = root->getChildByName("gundong");
    // Two more pictures than the ticker uses, to show that the turn stays within the first four.
    for (int i = 0; i < 2; ++i) ticker->addChild(eng::Sprite::create("qzad/qzad_shuping/gundong1.png"));
    auto shown = [&] {
        std::vector<int> visible;
        for (size_t i = 0; i < ticker->getChildrenCount(); ++i)
            if (ticker->getChildren()[i]->isVisible()) visible.push_back(static_cast<int>(i));
        return visible;
    };
    // The extra 0.01 s puts the later checks just after a change of picture instead of right on
    // it.
    h.advance(0.51);  // one step on: the added pictures are hidden like every other
    const int first = shown().at(0);
    // Nine steps go round the four pictures twice and begin a third round. Starting from picture
    // 1, the order is 1, 2, 3, 0, 1.
    for (int step = 0; step < 9; ++step) {
        EXPECT_EQ(shown(), std::vector<int>{(first + step) % 4}) << step;
        h.advance(0.5);
    }
}

// The picture follows the promotion locale; after a language change in the game, the scene
// change resets the locale and the button follows it.
TEST_F(BarPromoButton, PictureFollowsThePromotionLocaleAndALanguageChange) {
    launch("zh-CN");
    EXPECT_EQ(picture(), "qzad/qzad_shuping/app_home1_z.png");
    game::LanguageManager* language = game::LanguageManager::getInstance();
    for (const auto& [choice, file] : std::vector<std::pair<game::LANGUAGE_TYPE, std::string>>{
             {game::LANGUAGE_ENGLISH, "qzad/qzad_shuping/app_home1.png"},
             {game::LANGUAGE_CHINESE, "qzad/qzad_shuping/app_home1_z.png"},
             {game::LANGUAGE_SPANISH, "qzad/qzad_shuping/app_home1.png"}}) {
        language->setCurrentLanguage(choice);
        // Language and change flag are both set before the scene change, which is the moment the
        // locale is reset.
        language->setIsXiuGai(true);
        game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, true);
        h.advance(0.35);
        EXPECT_EQ(picture(), file) << choice;
        // Lets the scene change run out before the next language is chosen.
        h.advance(3);
    }
}

TEST_F(BarPromoButton, ItCanBeTappedOnlyWhileTheBarShows) {
    launch();
    h.advance(1);  // the title: the bar is hidden
    game::ScreenManager::getInstance()->changeScene(game::SCENE_HOME, false);
    h.advance(2);
    h.tap(h.nodeCentre(root->getChildByName("app_btn")));
    EXPECT_EQ(doudou(), 0);
    game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, false);
    h.advance(2);
    // The position is taken again now that the bar shows, as the earlier one was that of a hidden
    // bar.
    const eng::Vec2 at = h.nodeCentre(root->getChildByName("app_btn"));
    h.down(at);
    h.move({at.x + 300, at.y});
    h.up({at.x + 300, at.y});
    EXPECT_EQ(doudou(), 1) << "a touch that began on it counts wherever it ends";
}

}  // namespace
