// QzAppBaseView (cell filling), QzAppView (rows) and the promotion views' pictures by locale,
// with the app list set by hand and no server.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/HostSettings.h"
#include "engine/core/Journal.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/promo/QzADAppView.h"
#include "game/promo/QzADView.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzAppTuiChuView.h"
#include "game/promo/QzAppView.h"
#include "game/promo/QzYinSiManager.h"
#include "game/promo/QzYinSiView.h"
#include "tests/support/GameHarness.h"

namespace {

using game::QzAppManager;

// Replaces the whole list. With a count of 3 the ids are 10, 20 and 30, so code that mixes up an
// id with a list index shows a wrong tag or name. No picture is set on the apps.
void setApps(int count) {
    QzAppManager* apps = QzAppManager::getInstance();
    apps->appList.clear();
    for (int i = 1; i <= count; ++i) {
        game::QZAPP_TYPE app;
        app.id = i * 10;  // ids need not be positions
        app.app_name = "App " + std::to_string(i);
        apps->appList.push_back(app);
    }
}

// A group of `count` cells as the layouts have them.
eng::Node* makeGroup(int count) {
    eng::Node* group = eng::Node::create();
    for (int i = 0; i < count; ++i) {
        eng::Node* cell = eng::Node::create();
        cell->setContentSize(eng::Size(150, 180));
        eng::Label* name = eng::Label::create();
        name->setName("name");
        cell->addChild(name);
        eng::Sprite* icon = eng::Sprite::create("qzad/qzad_shuping/app_kong.png");
        icon->setName("icon");
        cell->addChild(icon);
        group->addChild(cell);
    }
    return group;
}

// Reads the result of a filling: a filled cell carries its app's id as tag, and a cell without an
// app is hidden and left out. The order is that of the children.
std::vector<int> shownIds(eng::Node* group) {
    std::vector<int> ids;
    for (eng::Node* cell : group->getChildren())
        if (cell->isVisible()) ids.push_back(cell->getTag());
    return ids;
}

// The game is launched in the constructor because open() needs a running scene. The scene holds
// the opened view, so the returned pointer is good for as long as the view stays there.
class QzAppPanels : public ::testing::Test {
protected:
    QzAppPanels() { h.launch(); }
    template <typename View>
    View* open() {
        auto* view = eng::create<View>();
        h.scene()->addChild(view, 100);
        return view;
    }
    test::GameHarness h;
};

TEST_F(QzAppPanels, CellsShowAsManyAppsAsFitInListOrderOrDrawnAtRandom) {
    // The start counts list entries from 0: with nine apps, start 4 gives ids 50 to 80 in four
    // cells, and start 8 leaves just id 90 and three hidden cells. The first case asks for a
    // random draw, but four apps fit in six cells, so list order holds.
    const struct {
        int cells, apps;
        bool random;
        int start;
        std::vector<int> ids;  // empty: drawn at random
    } cases[] = {
        {6, 4, true, 0, {10, 20, 30, 40}},  // more cells than apps: all of them, in order; two hidden
        {4, 9, false, 4, {50, 60, 70, 80}},
        {4, 9, false, 8, {90}},
        {3, 10, true, 0, {}},
        {1, 10, true, 0, {}},
    };
    auto* view = open<game::QzADAppView>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cells) + " cells, " + std::to_string(c.apps) + " apps from " + std::to_string(c.start));
        setApps(c.apps);
        eng::Node* group = makeGroup(c.cells);
        view->addChild(group);
        view->addApp(group, c.random, c.start);
        const std::vector<int> ids = shownIds(group);
        if (!c.ids.empty()) {
            EXPECT_EQ(ids, c.ids);
        } else {
            // A random draw has no fixed order to compare with, so the checks are that the cells
            // are all filled and that no id appears twice.
            EXPECT_EQ(ids.size(), static_cast<size_t>(c.cells));
            EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "each app once";
        }
        for (eng::Node* cell : group->getChildren()) {
            if (!cell->isVisible()) continue;
            auto* name = static_cast<eng::Label*>(cell->getChildByName("name"));
            // The app is looked up by the cell's tag, which proves that tag and name come from the
            // same entry even after a random draw.
            EXPECT_EQ(name->getString(), QzAppManager::getInstance()->getApp(cell->getTag()).app_name);
            EXPECT_EQ(name->getSystemFontSize(), 19);
        }
        view->removeChild(group);
    }
}

// No server: the list is asked for every second and the cells stay hidden; no icon: each cell
// shows a spinner until its picture is there.
TEST_F(QzAppPanels, CellsWaitForTheListAndTheirIcons) {
    eng::HostSettings::getInstance().set("server", "http://127.0.0.1:9");
    QzAppManager::getInstance()->appList.clear();
    auto* view = open<game::QzADAppView>();
    eng::Node* group = view->getUINode()->getChildByName("app");
    // Requests made while the view was opening are dropped from the count. The 3.5 s that follow
    // hold at least three one-second polls.
    eng::Journal::getInstance().clear();
    h.advance(3.5);
    size_t asked = 0;
    for (const auto& e : eng::Journal::getInstance().find("http", "phase", "request")) asked += e.get("tag") == "http_loadApp";
    EXPECT_GE(asked, 3u) << "asked again and again";
    EXPECT_TRUE(shownIds(group).empty());

    setApps(2);
    // Slightly more than one poll interval, so the view has looked at the list again and found the
    // two apps.
    h.advance(1.05);
    ASSERT_EQ(shownIds(group), (std::vector<int>{10, 20}));
    eng::Node* cell = group->getChildren()[0];
    eng::Node* spinner = cell->getChildByName("loader_view");
    ASSERT_NE(spinner, nullptr);
    // These checks fix the look of the waiting state: a faint half-size spinner in the middle of
    // the cell, with the icon hidden until its picture is there.
    EXPECT_EQ(spinner->getOpacity(), 100);
    EXPECT_FLOAT_EQ(spinner->getScale(), 0.5f);
    EXPECT_EQ(spinner->getPosition(), eng::Vec2(cell->getContentSize().width / 2, cell->getContentSize().height / 2));
    EXPECT_FALSE(cell->getChildByName("icon")->isVisible());
    EXPECT_GT(spinner->getNumberOfRunningActions(), 0u) << "turning";
}

TEST_F(QzAppPanels, MoreGamesListHasARowForEveryFourApps) {
    // The row count is the number of apps divided by four and rounded up: 9 apps give rows of 4, 4
    // and 1. Cells left over in the last row are hidden, so shownIds() does not count them.
    for (const auto& [apps, rows] : std::vector<std::pair<int, std::vector<size_t>>>{
             {4, {4}}, {5, {4, 1}}, {9, {4, 4, 1}}, {1, {1}}}) {
        SCOPED_TRACE(apps);
        setApps(apps);
        auto* list = open<game::QzAppView>();
        std::vector<size_t> counts;
        for (eng::Node* row : list->getUINode()->getChildByName("app")->getChildren())
            counts.push_back(shownIds(row->getChildByName("app")).size());
        EXPECT_EQ(counts, rows);
        list->removeFromParent();
    }
}

TEST_F(QzAppPanels, PicturesAndTextSizeFollowThePromotionLocale) {
    // The cast is unchecked: the node must exist and be a sprite.
    auto file = [](eng::Node* node) { return static_cast<eng::Sprite*>(node)->getFile(); };
    setApps(3);
    // The policy text is put in place before the privacy view opens, so the view does not depend
    // on a reply.
    game::QzYinSiManager::getInstance()->yinSiInfo = "Policy\n";
    // "zh-TW" is here to show that it gets the same pictures and text size as "en-US"; the Chinese
    // set belongs to "zh-CN" alone.
    for (const char* code : {"zh-CN", "en-US", "zh-TW"}) {
        SCOPED_TRACE(code);
        // Set before any view of this round is opened, since the views take their pictures from
        // it.
        QzAppManager::getInstance()->country = code;
        const bool chinese = std::string(code) == "zh-CN";

        auto* list = open<game::QzAppView>();
        EXPECT_EQ(file(list->getUINode()->getChildByName("biaoti")),
                  chinese ? "qzad/qzad_shuping/moregames_z.png" : "qzad/qzad_shuping/moregames.png");
        auto* strip = open<game::QzADAppView>();
        EXPECT_EQ(file(strip->getUINode()->getChildByName("app")),
                  chinese ? "qzad/qzad_shuping/gengduo_z.png" : "qzad/qzad_shuping/gengduo.png");
        auto* dialog = open<game::QzAppTuiChuView>();
        // Two nodes share the name "tuichu": the box under the layout root and a picture inside
        // the box. Which one is found depends on the parent that is asked.
        eng::Node* box = dialog->getUINode()->getChildByName("tuichu");
        EXPECT_EQ(file(box), chinese ? "qzad/qzad_shuping/tuichu/kuang.png" : "qzad/qzad_shuping/tuichu/kuang2.png");
        EXPECT_EQ(file(box->getChildByName("tuichu")),
                  chinese ? "qzad/qzad_shuping/tuichu/tuichu.png" : "qzad/qzad_shuping/tuichu/tuichu1.png");
        EXPECT_EQ(file(box->getChildByName("gengguo")),
                  chinese ? "qzad/qzad_shuping/tuichu/tuijian.png" : "qzad/qzad_shuping/tuichu/tuijian1.png");
        auto* advert = open<game::QzADView>();
        EXPECT_EQ(file(advert->getUINode()->getChildByName("play")),
                  chinese ? "qzad/qzad_shuping/play_z.png" : "qzad/qzad_shuping/play.png");
        auto* privacy = open<game::QzYinSiView>();
        EXPECT_EQ(static_cast<eng::Label*>(privacy->getUINode()->getChildByName("info"))->getSystemFontSize(),
                  chinese ? 18 : 12);
        // The five views leave the scene before the next locale, so a round never looks at views
        // built for the one before.
        for (eng::Node* view : std::vector<eng::Node*>{list, strip, dialog, advert, privacy}) view->removeFromParent();
    }
}

}  // namespace
