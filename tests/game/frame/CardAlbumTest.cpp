// The card album: pictures and sparkles from the saved card flags, enlarging a won card and
// sending it back, closing, and the celebration of a new card flying into the button bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/CollectCardView.h"
#include "game/frame/CollectionView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/frame/UiLayer.h"
#include "tests/support/ClaimingView.h"
#include "tests/support/GameHarness.h"

namespace {

using namespace game;

using Scenery = test::ClaimingView;

class CardAlbum : public ::testing::Test {
protected:
    // Starts on the saved flags of `won` cards, as a later run finds them.
    CardAlbum() { h.launch(); }
    // Writes all twelve flags, the false ones too, so that cards from an earlier case do not carry
    // over. The relaunch comes after the writing so that the game starts with these flags, and the
    // scenery is added last, to the layer of the new run.
    void start(const std::vector<int>& won) {
        for (int id = 1; id <= 12; ++id)
            eng::KeyValueStore::getInstance().setBool("collection" + std::to_string(id) + "_open",
                                                      std::find(won.begin(), won.end(), id) != won.end());
        h.relaunch();
        ScreenManager::getInstance()->changeScene(SCENE_MAP, false);  // off the splash and its timer
        scenery = eng::create<Scenery>();
        MainLayer::getInstance()->addUINode(scenery);
    }
    // Waits 0.6 s so that the opening animation is over and the cards stand still before they are
    // tapped. The helpers below work on the album opened last.
    CollectionView* open() {
        view = eng::create<CollectionView>();
        UiLayer::getInstance()->addSUINode(view, ADD_UI_WHOLE);
        h.advance(0.6);
        return view;
    }
    // Cards share one name and are told apart by their tag; null when there is no such card.
    eng::Node* card(int id) {
        for (eng::Node* c : view->getUINode()->getChildren())
            if (c->getName() == "card" && c->getTag() == id) return c;
        return nullptr;
    }
    // Cuts off whatever stands before the last "collect/", so the result does not depend on where
    // the resources lie.
    std::string picture(int id) {
        const std::string& path = static_cast<eng::Sprite*>(card(id))->getTexture()->getPath();
        return path.substr(path.rfind("collect/"));
    }
    int sparkles(int id) {
        int n = 0;
        for (eng::Node* c : card(id)->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(c)) n += p->getFile() == "collect/kapian.plist";
        return n;
    }
    // Found by name, and null while no card is enlarged; the tests use that as the album's state.
    eng::Node* enlarged() { return view->getUINode()->getChildByName("selectView"); }
    eng::Node* backing() { return view->getUINode()->getChildByName("huiceng"); }
    void tapCard(int id) { h.tap(h.nodeCentre(card(id))); }

    test::GameHarness h;
    Scenery* scenery = nullptr;
    CollectionView* view = nullptr;
};

TEST_F(CardAlbum, PicturesAndSparklesFollowTheSavedFlags) {
    // At most two cards sparkle: four won cards still give a total of 2.
    struct Case {
        std::vector<int> won;
        int sparkles;
    } cases[] = {{{}, 0}, {{3}, 1}, {{3, 7}, 2}, {{2, 5, 9, 12}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won.size());
        start(c.won);
        open();
        int total = 0;
        for (int id = 1; id <= 12; ++id) {
            bool won = std::find(c.won.begin(), c.won.end(), id) != c.won.end();
            EXPECT_EQ(picture(id), won ? "collect/card_" + std::to_string(id) + ".png" : "collect/card_0.png") << id;
            // With more than two won cards the test leaves open which of them sparkle and relies
            // on the total; cards not won must have none in any case.
            if (!won || c.won.size() <= 2) {
                EXPECT_EQ(sparkles(id), won ? 1 : 0) << id;
            }
            total += sparkles(id);
        }
        EXPECT_EQ(total, c.sparkles);
        // Takes the album away before the next case relaunches with other flags.
        UiLayer::getInstance()->removeAllChildren();
    }
}

TEST_F(CardAlbum, WonCardEnlargesAndEveryTapSendsItBackBeforeCloseWorks) {
    start({2});
    open();
    int clicks = 0;
    for (const std::string& s : h.soundsPlayed()) clicks += s == "click_btn.mp3";

    tapCard(1);  // not won: nothing
    EXPECT_EQ(enlarged(), nullptr);
    tapCard(2);
    ASSERT_NE(enlarged(), nullptr);
    EXPECT_NE(backing(), nullptr);
    // The card in the grid hides while its enlarged picture is up, and shows again once that has
    // returned.
    EXPECT_FALSE(card(2)->isVisible());
    int clicksNow = 0;
    for (const std::string& s : h.soundsPlayed()) clicksNow += s == "click_btn.mp3";
    EXPECT_EQ(clicksNow, clicks + 1);
    h.advance(0.55);
    EXPECT_EQ(enlarged()->getPosition(), eng::Vec2(340, 440));
    EXPECT_FLOAT_EQ(enlarged()->getScale(), 2.f);

    // "close" only sends the card back.
    eng::Node* close = view->getUINode()->getChildByName("close");
    h.tap(h.nodeCentre(close));
    ASSERT_NE(enlarged(), nullptr);
    // Read right after the tap: the enlarged card is still there, so the return has begun but not
    // ended.
    EXPECT_EQ(enlarged()->getOpacity(), 254);
    h.advance(0.2);
    h.tap(h.nodeCentre(close));  // swallowed during the return
    h.tap(h.nodeCentre(card(2)));
    EXPECT_EQ(view->getParent(), UiLayer::getInstance());
    // Makes 0.2 + 0.35 = 0.55 s since the return began, the same time the enlarging was given.
    h.advance(0.35);
    EXPECT_EQ(enlarged(), nullptr);
    EXPECT_EQ(backing(), nullptr);
    EXPECT_TRUE(card(2)->isVisible());
    EXPECT_EQ(scenery->began, 0) << "the album swallows every touch";

    // With no card enlarged the same button now closes the album.
    h.tap(h.nodeCentre(close));
    h.advance(0.2);
    h.tap(h.nodeCentre(close));  // a second tap while it shrinks does no harm
    h.advance(0.6);
    EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u);
    // The scenery gets its first touch here, which shows that the album no longer holds any.
    h.tap({20, 20});
    EXPECT_EQ(scenery->began, 1);
}

TEST_F(CardAlbum, NewCardFliesIntoTheAchievementSlot) {
    start({});
    auto* party = eng::create<CollectCardView>();
    UiLayer::getInstance()->addChild(party);
    party->addCollectCard(4);
    eng::Node* core = party->getUINode()->getChildByName("core");
    ASSERT_EQ(core->getChildrenCount(), 1u);
    const std::string& path = static_cast<eng::Sprite*>(core->getChildren()[0])->getTexture()->getPath();
    EXPECT_NE(path.find("collect/card_4.png"), std::string::npos);
    EXPECT_EQ(h.soundsPlayed().back(), "hecai.mp3");
    eng::Node* trail = party->getUINode()->getChildByName("particle");
    ASSERT_NE(trail, nullptr);

    eng::MenuItem* slot = ButtonLayer::getInstance()->getAchievementItem();
    eng::Vec2 slotAt;
    // Captures slotAt by reference, so it must not be called before slotAt is filled in below.
    // Both points are turned into window coordinates because the card and the slot have different
    // parents.
    auto away = [&] { return (core->getParent()->convertToWorldSpace(core->getPosition()) - slotAt).length(); };
    h.advance(4.05);
    slotAt = slot->getParent()->convertToWorldSpace(slot->getPosition());  // the bar has settled
    // Distance at 4.05 s, the measure for the check at 4.95 s, when less than a tenth of it may be
    // left.
    float before = away();
    EXPECT_FALSE(party->getUINode()->getChildByName("guang")->isVisible());
    ASSERT_EQ(SoundManager::getInstance()->getLoopEffects().size(), 1u);
    EXPECT_EQ(SoundManager::getInstance()->getLoopEffects()[0].name, "lizilingling.mp3");
    // Just before the view goes the card has all but reached the slot.
    h.advance(0.9);
    EXPECT_LT(away(), 0.1f * before);
    EXPECT_LT(core->getScaleX(), 0.2f);
    // Both are children of the UI node, so their positions compare directly: the trail keeps up
    // with the card.
    EXPECT_EQ(trail->getPosition(), core->getPosition());

    // The clock now stands at 5.05 s and the view has gone, its looping sound with it. The
    // pointers to the card and the trail are not to be used from here on.
    h.advance(0.1);
    EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_TRUE(SoundManager::getInstance()->getLoopEffects().empty());
}

}  // namespace
