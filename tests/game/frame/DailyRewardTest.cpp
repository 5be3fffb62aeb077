// The daily-reward panel: flags from the day records granted on the engine clock's days, the
// last one stamped in as today, and a panel that holds every touch until it is closed.

#include <gtest/gtest.h>

#include <ctime>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "game/frame/DailyManager.h"
#include "game/frame/DailyView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/UiLayer.h"
#include "tests/support/ClaimingView.h"
#include "tests/support/GameHarness.h"

namespace {

using namespace game;

using Scenery = test::ClaimingView;

// Noon, local time, of a day of December 2026.
void setDay(int day) {
    std::tm date{};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 11;
    date.tm_mday = day;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    eng::Engine::getInstance().getClock().setFixed(static_cast<double>(std::mktime(&date)));
}

class DailyReward : public ::testing::Test {
protected:
    DailyReward() {
        h.launch();
        ScreenManager::getInstance()->changeScene(SCENE_MAP, false);  // off the splash and its timer
        scenery = eng::create<Scenery>();
        MainLayer::getInstance()->addUINode(scenery);
    }
    DailyView* open() {
        view = eng::create<DailyView>();
        UiLayer::getInstance()->addChild(view);
        return view;
    }
    eng::Node* week() { return view->getUINode()->getChildByName("daily"); }
    eng::Node* tagged(eng::Node* parent, const char* name, int tag) {
        for (eng::Node* c : parent->getChildren())
            if (c->getName() == name && c->getTag() == tag) return c;
        return nullptr;
    }
    bool isToday(int day) {
        eng::Node* panel = tagged(week(), "daily", day);
        bool today = panel->getChildByName("today")->isVisible();
        EXPECT_NE(today, panel->getChildByName("day")->isVisible()) << "day " << day;
        return today;
    }

    test::GameHarness h;
    Scenery* scenery = nullptr;
    DailyView* view = nullptr;
};

TEST_F(DailyReward, NothingGrantedShowsNoFlag) {
    open();
    h.advance(1.0);
    for (int day = 1; day <= 7; ++day) {
        EXPECT_FALSE(tagged(week(), "flag", day)->isVisible()) << day;
        EXPECT_FALSE(isToday(day)) << day;
        EXPECT_FLOAT_EQ(tagged(week(), "flag", day)->getScale(), 1.f);
    }
}

// One reward a day of the month, granted on three days in a row: the third is today and its
// flag stamps in after 0.5 s; a second ask on the same day grants nothing.
TEST_F(DailyReward, GrantedDaysCarryFlagsAndTheLastIsToday) {
    DailyManager* daily = DailyManager::getInstance();
    for (int day : {10, 11, 12}) {
        setDay(day);
        EXPECT_TRUE(daily->openDailyView()) << day;
        EXPECT_FALSE(daily->openDailyView()) << day;
    }
    open();
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(tagged(week(), "flag", day)->isVisible(), day <= 3) << day;
        EXPECT_EQ(isToday(day), day == 3) << day;
    }
    eng::Node* stamp = tagged(week(), "flag", 3);
    EXPECT_FLOAT_EQ(stamp->getScale(), 0.f);
    EXPECT_EQ(stamp->getOpacity(), 0);
    h.advance(0.45);
    EXPECT_FLOAT_EQ(stamp->getScale(), 0.f);
    h.advance(0.4);
    EXPECT_FLOAT_EQ(stamp->getScale(), 1.f);
    EXPECT_EQ(stamp->getOpacity(), 255);
    EXPECT_FLOAT_EQ(tagged(week(), "flag", 2)->getScale(), 1.f) << "only today's flag stamps";
}

TEST_F(DailyReward, PanelHoldsEveryTouchUntilCloseIsReleased) {
    open();
    h.tap({20, 20});
    EXPECT_EQ(scenery->began, 0);
    eng::Node* close = week()->getChildByName("close");
    h.down(h.nodeCentre(close));
    EXPECT_EQ(view->getParent(), UiLayer::getInstance()) << "it goes on release";
    h.up(h.nodeCentre(close));
    EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u);
    h.tap({20, 20});
    EXPECT_EQ(scenery->began, 1);
}

}  // namespace
