// RewardVideoManager (rewarded-video item locks): the lock table and its padlocks, a locked
// list item's whole way to its unlock through a network video and through the house reward
// panel, an early close, a video whose close never comes, a cell freed or a scene torn down
// while its video runs, and the two notices nothing opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/java/JavaBridge.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/UiLayer.h"
#include "game/promo/ADRewardVideoView.h"
#include "game/promo/RewardVideoConfimView.h"
#include "game/promo/RewardVideoFailView.h"
#include "game/promo/RewardVideoLockView.h"
#include "game/promo/RewardVideoManager.h"
#include "game/toolkit/ListIconView.h"
#include "game/toolkit/ListView.h"
#include "tests/game/promo/HouseAdvertFixture.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace {

using adtest::panels;
using game::RewardVideoManager;

RewardVideoManager* locks() {
    return RewardVideoManager::getInstance();
}

// Counts the picks that get past the lock. A tap on a locked cell goes to the reward video and
// must leave clicks at 0.
class Item : public game::ListIconView {
  public:
    void onClick() override { ++clicks; }
    int clicks = 0;
};

// The toolkit's test list (fixtures/test_list.csb): rows 100 high in "quyu", four in view.
class Decorations : public game::ListView {
  public:
    void onRun() override {
        eng::Node* ui = game::ReaderManager::getNodeFromStudio("test_list.csb", game::ALIGN_NONE,
                                                               game::SCALE_NONE, 768, 1024);
        setUINode(ui);
        addChild(ui);
    }
};

// Null when the node wears no padlock, which is how the tests tell a locked look from an open one.
// The lock table is asked separately, since the two can differ for a while.
eng::Node* badgeOf(eng::Node* node) {
    return node->getChildByName("lock_rewardvideo");
}

// Each test builds a list of real cells, taps them by screen position and plays the Java side by
// hand through javaReports. The results are read from the lock manager, the padlocks, the spinner,
// the music volume and the effect layer.
class RewardVideoLock : public toolkit_test::ToolkitTest {
  protected:
    RewardVideoLock() {
        for (const char* method : {"addRewardVideo", "showRewardVideo", "showBanner", "hideBanner"})
            h.javaHas(method);
    }
    // A list of the bridal-gown jewels 1 to 8 (4, 6 and 8 locked), slid in.
    void openList() {
        // The list is made once and later calls refill it, which lets the earlier cells go.
        // Pointers to cells must not be kept across a second call.
        if (list == nullptr) list = add(eng::create<Decorations>());
        std::vector<game::ListIconView*> items;
        for (int i = 1; i <= 8; ++i) {
            Item* item = eng::create<Item>();
            // The name and number come before the picture because together they are the key of the
            // lock table. A cell wears its padlock once its picture is added, even outside a list.
            item->setIconName("icon_hunsha_baoshi");
            item->setIconNum(i);
            item->setListView(list);
            item->addFile("sample/star.png", 1.0f);
            items.push_back(item);
        }
        list->addIconView(items, game::LIST_VERTICAL);
        list->setListVisible(true);
        list->playEndSlideStart();
        // tapRow uses fixed screen positions, so the slide has to be over before a test taps.
        h.advance(0.6);
    }
    // Numbers start at 1 and the vector at 0. The cell is looked up on each call, so after a
    // second openList this gives the new cell with the same number.
    Item* item(int number) { return static_cast<Item*>(list->getIconViews()[number - 1].get()); }
    // Taps the item in view at `row` (0 at the top).
    void tapRow(int row) { h.tap({600, 650.f - 100.f * row}); }
    eng::Node* spinner() { return game::UiLayer::getInstance()->getChildByName("video_loading"); }
    float music() { return eng::AudioEngine::getInstance().getMusicVolume(); }
    // Counts the bursts that are on the effect layer now, told apart from other particle systems
    // by their file. appearSounds, in contrast, counts over the whole record of sounds played.
    int appearBursts() {
        int n = 0;
        for (eng::Node* child : game::EffectLayer::getInstance()->getChildren())
            if (auto* system = dynamic_cast<eng::ParticleSystem*>(child))
                n += system->getFile() == "particle/chuxian/xiaoxing.plist";
        return n;
    }
    long appearSounds() {
        const std::vector<std::string> sounds = h.soundsPlayed();
        return std::count(sounds.begin(), sounds.end(), "chuxian.mp3");
    }
    // The extra frame lets work that the callback leaves for the next frame take place before the
    // test looks.
    void javaReports(const std::string& callback) {
        eng::JavaBridge::triggerCallback(callback);
        h.step();
    }

    // Null until openList. The scene owns the list, so after a scene change has torn the old scene
    // down neither this pointer nor item() may be used.
    Decorations* list = nullptr;
};

TEST_F(RewardVideoLock, TableLocksEvenItemsOfTheNamedLists) {
    // The size of the whole table: adding or removing a lock entry means changing this number too.
    // The loop after it would also show an unlock left over from another test.
    EXPECT_EQ(locks()->getRewardVideoList().size(), 101u);
    for (const auto& entry : locks()->getRewardVideoList()) EXPECT_FALSE(entry.unlocked) << entry.name;
    struct Case {
        const char* name;
        std::vector<int> locked;  // of the numbers 1 to 12
    };
    // Only even numbers are locked, but not all of them: "icon_hunsha_baoshi" leaves 2 free, and
    // none of these lists locks a number above 8. Trying 1 to 12 shows both, and a name outside
    // the table locks nothing.
    const Case cases[] = {
        {"icon_hunsha_baoshi", {4, 6, 8}},
        {"icon_zhuangban_toufa", {2, 4, 6, 8}},
        {"icon_qiangdao_zhihuan", {2}},
        {"icon_xiufu_huashu", {2, 4, 6}},
        {"icon_unknown", {}},
    };
    for (const Case& c : cases) {
        for (int number = 1; number <= 12; ++number) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(number));
            Item* cell = eng::create<Item>();
            cell->setIconName(c.name);
            cell->setIconNum(number);
            cell->addFile("sample/star.png", 1.0f);
            cell->addFile("sample/dot.png", 1.0f);  // a second picture
            const bool locked = std::find(c.locked.begin(), c.locked.end(), number) != c.locked.end();
            EXPECT_EQ(locks()->getIconIsLock(cell), locked);
            // Padlocks are counted, not looked up by name, because a lookup would hide a second
            // one added with the second picture.
            int badges = 0;
            for (eng::Node* child : cell->getChildren()) badges += child->getName() == "lock_rewardvideo";
            EXPECT_EQ(badges, locked ? 1 : 0);
            if (locked) {
                const eng::Size& size = cell->getContentSize();
                // The padlock's place follows the size of the cell. On a cell 100 high it sits at
                // 40, while on a tool node of that height it sits at 20.
                EXPECT_EQ(badgeOf(cell)->getPosition(), eng::Vec2(size.width * 0.5f, size.height * 0.4f));
            }
        }
    }

    // A tool node is keyed by its name and tag: any tag unlocks nothing but a listed one.
    struct ToolCase {
        const char* name;
        int tag;
        bool locked;
    };
    // For a tool the tag takes the place of the item number. The same name with tag 3 is free, and
    // so is a name that is not in the table, even with tag 2.
    for (const ToolCase& c : {ToolCase{"icon_hunsha_hua", 2, true}, ToolCase{"icon_hunsha_hua", 3, false},
                              ToolCase{"jiandao", 2, false}}) {
        eng::Node* tool = eng::Sprite::create("sample/star.png");
        tool->setName(c.name);
        tool->setTag(c.tag);
        locks()->addNodeLock(tool);
        EXPECT_EQ(locks()->getNodeIsLock(tool), c.locked) << c.name << " " << c.tag;
        // This has to stop the test on a mismatch, since the next check reads the position of the
        // padlock.
        ASSERT_EQ(badgeOf(tool) != nullptr, c.locked);
        if (c.locked) {
            EXPECT_FLOAT_EQ(badgeOf(tool)->getPositionY(), tool->getContentSize().height * 0.2f);
        }
    }
}

// The full way of a network video: ready, tapped, shown, closed as complete, and unlocked 0.2 s
// later. The spinner and the mute last only until the close, the padlock until the delay is over.
TEST_F(RewardVideoLock, ANetworkVideoWatchedToTheEndUnlocksTheItem) {
    openList();
    ASSERT_NE(badgeOf(item(4)), nullptr);
    EXPECT_EQ(badgeOf(item(2)), nullptr);
    // Tells the game that a video is ready. Without this report the same tap opens the house panel
    // instead.
    javaReports("onRewardVideoSuccess");

    tapRow(3);  // item 4
    EXPECT_EQ(item(4)->clicks, 0) << "a locked item is not picked";
    EXPECT_NE(spinner(), nullptr);
    EXPECT_FLOAT_EQ(music(), 0.f);
    // The tap uses up the ready video, so another network video needs a new success report first.
    EXPECT_FALSE(locks()->getRewardVideoSuccess());
    EXPECT_EQ(h.javaCallCount("showRewardVideo"), 1);
    EXPECT_EQ(locks()->getOpenLock(), item(4));
    // Item 2 has no lock, so only the spinner can keep this tap from picking it.
    tapRow(1);
    EXPECT_EQ(item(2)->clicks, 0) << "the spinner takes every touch";

    javaReports("onRewardVideoCloseComplete");
    EXPECT_EQ(spinner(), nullptr);
    EXPECT_FLOAT_EQ(music(), 1.f);
    EXPECT_NE(badgeOf(item(4)), nullptr) << "the padlock goes 0.2 s later";
    EXPECT_EQ(appearSounds(), 0);
    // Just past the 0.2 s delay; the burst and the sound come together with the unlock.
    h.advance(0.21);
    EXPECT_EQ(badgeOf(item(4)), nullptr);
    EXPECT_EQ(appearBursts(), 1);
    EXPECT_EQ(appearSounds(), 1);
    EXPECT_EQ(locks()->getOpenLock(), nullptr);
    tapRow(3);
    EXPECT_EQ(item(4)->clicks, 1) << "now it can be picked";

    // For the rest of the run: a list built later has no padlock on it.
    openList();
    EXPECT_EQ(badgeOf(item(4)), nullptr);
    // The unlock is for one name and number. Item 6 has the same name and stays locked.
    EXPECT_NE(badgeOf(item(6)), nullptr);
}

TEST_F(RewardVideoLock, AVideoClosedEarlyUnlocksNothing) {
    openList();
    javaReports("onRewardVideoSuccess");
    tapRow(3);
    javaReports("onRewardVideoClose");
    // Well past the 0.2 s delay, so an unlock that was wrongly set going by the early close would
    // have shown by now.
    h.advance(0.5);
    EXPECT_EQ(spinner(), nullptr);
    EXPECT_FLOAT_EQ(music(), 1.f);
    EXPECT_NE(badgeOf(item(4)), nullptr);
    EXPECT_TRUE(locks()->getIconIsLock(item(4)));
    EXPECT_EQ(appearBursts(), 0);
}

// No success report comes before the tap, so no network video is shown: there is no spinner, and
// the house panel opens at once while a video is requested.
TEST_F(RewardVideoLock, WithNoVideoReadyTheHousePanelGrantsTheUnlock) {
    openList();
    tapRow(3);
    EXPECT_EQ(spinner(), nullptr);
    EXPECT_EQ(h.javaCallCount("addRewardVideo"), 1) << "a video is loaded for next time";
    auto shown = panels<game::ADRewardVideoView>();
    ASSERT_EQ(shown.size(), 1u);

    // The house panel gets a little over 3 s before its close button is tapped, here and in the
    // other tests. Keep that margin in new ones.
    h.advance(3.05);
    h.tap(h.nodeCentre(eng::findNodeByPath(shown[0]->getUINode(), "zhuti/close")));
    // Closing the panel goes through the same 0.2 s delay as a network video: still locked right
    // after the tap, open 0.21 s later.
    EXPECT_TRUE(locks()->getIconIsLock(item(4)));
    h.advance(0.21);
    EXPECT_FALSE(locks()->getIconIsLock(item(4)));
    EXPECT_EQ(badgeOf(item(4)), nullptr);
    EXPECT_EQ(appearBursts(), 1);
    h.advance(0.2);
    EXPECT_TRUE(panels<game::ADRewardVideoView>().empty());
}

TEST_F(RewardVideoLock, AVideoWhoseCloseNeverComesLetsTheChildGoAfterAMinute) {
    openList();
    javaReports("onRewardVideoSuccess");
    tapRow(3);
    // The limit is 60 s from the tap. At 59.5 s the wait still holds, and 0.6 s later, at 60.1 s,
    // it is over.
    h.advance(59.5);
    EXPECT_NE(spinner(), nullptr);
    EXPECT_FLOAT_EQ(music(), 0.f);
    h.advance(0.6);
    EXPECT_EQ(spinner(), nullptr);
    EXPECT_FLOAT_EQ(music(), 1.f);
    EXPECT_TRUE(locks()->getIconIsLock(item(4))) << "no reward";
    tapRow(1);
    EXPECT_EQ(item(2)->clicks, 1) << "the list takes touches again";

    // A close that does come stops the wait: nothing happens a minute later.
    javaReports("onRewardVideoSuccess");
    tapRow(3);
    h.advance(10);
    javaReports("onRewardVideoClose");
    // Letting go after a minute would set the volume again and so add a journal entry. The count
    // taken after the close must therefore stay the same.
    const size_t volumes = eng::Journal::getInstance().find("music", "op", "volume").size();
    // The close came 10 s after the tap, so a wait still running would end 50 s from here, inside
    // these 60 s.
    h.advance(60);
    EXPECT_EQ(eng::Journal::getInstance().find("music", "op", "volume").size(), volumes);
}

// A complete close may arrive late, so it counts only for the lock its own video was started for.
// Two late ones are tried: one with no lock open, and one while another lock is open for the house
// panel.
TEST_F(RewardVideoLock, ACompletedCloseUnlocksOnlyTheLockItsVideoWasStartedFor) {
    openList();
    javaReports("onRewardVideoSuccess");
    tapRow(3);  // item 4, through the network video
    h.advance(60.1);  // its close never came: the child was let go
    EXPECT_EQ(locks()->getOpenLock(), nullptr) << "the let-go forgets the lock";
    javaReports("onRewardVideoCloseComplete");  // it comes after all
    h.advance(0.3);
    EXPECT_TRUE(locks()->getIconIsLock(item(4)));

    // Another locked item, with no network video ready: the house panel plays for it.
    eng::Node* tool = add(eng::Sprite::create("sample/star.png"));
    tool->setName("icon_hunsha_hua");
    tool->setTag(2);
    locks()->addNodeLock(tool);
    locks()->onClickNodeLock(tool, true);
    // The first tap used up the ready video, so this click falls back to the house panel.
    auto panel = panels<game::ADRewardVideoView>();
    ASSERT_EQ(panel.size(), 1u);
    javaReports("onRewardVideoCloseComplete");  // the network video's, later still
    h.advance(0.3);
    // The tool's lock is the open one now, so a manager that went by the open lock alone would
    // unlock the wrong item here.
    EXPECT_TRUE(locks()->getNodeIsLock(tool)) << "the network video's close is not the house panel's";
    EXPECT_NE(badgeOf(tool), nullptr);

    // With the 0.3 s above, the panel has been up for more than 3 s when it is closed.
    h.advance(3.0);
    h.tap(h.nodeCentre(eng::findNodeByPath(panel[0]->getUINode(), "zhuti/close")));
    h.advance(0.25);
    EXPECT_FALSE(locks()->getNodeIsLock(tool));
    EXPECT_EQ(badgeOf(tool), nullptr);
    EXPECT_TRUE(locks()->getIconIsLock(item(4))) << "the item whose video was let go stays locked";
}

// The lock is taken by name and number at the tap, and the cell itself may go away before the
// reward comes. The reward must reach the table without touching the old cell.
TEST_F(RewardVideoLock, AFreedCellIsNeverTouchedAndItsKeyStillUnlocks) {
    openList();
    tapRow(3);  // the house panel: the list stays under it
    // The stage rebuilds its list meanwhile: the tapped cell is let go.
    openList();
    auto panel = panels<game::ADRewardVideoView>();
    ASSERT_EQ(panel.size(), 1u);
    h.advance(3.05);
    h.tap(h.nodeCentre(eng::findNodeByPath(panel[0]->getUINode(), "zhuti/close")));
    h.advance(0.25);
    // item(4) is now the rebuilt cell, which has the same name and number and so reads the same
    // table entry. Its padlock stays, because an unlock does not refresh other cells.
    EXPECT_FALSE(locks()->getIconIsLock(item(4))) << "unlocked by the name and number taken at the tap";
    EXPECT_NE(badgeOf(item(4)), nullptr)
        << "the new cell was built locked; only the tapped one loses its badge";
    EXPECT_EQ(appearBursts(), 0) << "no burst for a cell that is not on the scene";
}

// Unlike a rebuilt list, a scene torn down drops the open lock as a whole. The panel can still be
// closed afterwards, but it then unlocks nothing.
TEST_F(RewardVideoLock, ATeardownDuringTheVideoForgetsTheLock) {
    openList();
    game::ScreenManager::getInstance()->changeScene(game::SCENE_MAP, true);
    tapRow(3);  // while the curtain is still coming
    // Shows that a lock was really open before the teardown; otherwise the null check after it
    // would prove nothing.
    ASSERT_NE(locks()->getOpenLock(), nullptr);
    h.advance(0.35);  // the old scene, with the cell, is torn down
    EXPECT_EQ(locks()->getOpenLock(), nullptr);
    auto panel = panels<game::ADRewardVideoView>();
    ASSERT_EQ(panel.size(), 1u) << "the house panel outlives the scene change";
    h.advance(3.0);
    h.tap(h.nodeCentre(eng::findNodeByPath(panel[0]->getUINode(), "zhuti/close")));
    h.advance(0.25);
    // The whole table is checked, so a reward credited to some other entry would be found too.
    for (const auto& entry : locks()->getRewardVideoList()) EXPECT_FALSE(entry.unlocked) << entry.name;
}

TEST_F(RewardVideoLock, TheNoticesNothingOpensCloseOnTheirButtons) {
    struct Case {
        const char* button;
        int confirmed;
    };
    for (const Case& c : {Case{"yes", 1}, Case{"no", 0}}) {
        SCOPED_TRACE(c.button);
        auto* ask = eng::create<game::RewardVideoConfimView>();
        int confirmed = 0;
        // Only "yes" may run the callback, and only once; "no" just closes the notice.
        ask->setConfirmCallBack([&] { ++confirmed; });
        game::UiLayer::getInstance()->addChild(ask);
        h.tap({2, 2});
        EXPECT_EQ(ask->getParent(), game::UiLayer::getInstance()) << "a touch on no button changes nothing";
        // The button takes the notice off its layer, which may hold the last reference. The guard
        // keeps it alive so that its parent can still be read.
        eng::RefGuard keep(ask);
        h.tap(h.nodeCentre(ask->getUINode()->getChildByName(c.button)));
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(ask->getParent(), nullptr);
    }
    auto* fail = eng::create<game::RewardVideoFailView>();
    game::UiLayer::getInstance()->addChild(fail);
    eng::RefGuard keep(fail);
    h.tap({2, 2});
    EXPECT_NE(fail->getParent(), nullptr);
    h.tap(h.nodeCentre(fail->getUINode()->getChildByName("ok")));
    EXPECT_EQ(fail->getParent(), nullptr);
}

}  // namespace
