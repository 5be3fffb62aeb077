// QzAppView, QzAppTuiChuView, QzAppDiTuView, QzADAppView, QzADView, QzADVideoView and
// QzYinSiView filled from a scripted promotion server on loopback, then tapped.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/net/HttpClient.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoPlayer.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/BaseView.h"
#include "game/promo/QzADAppView.h"
#include "game/promo/QzADManager.h"
#include "game/promo/QzADVideoView.h"
#include "game/promo/QzADView.h"
#include "game/promo/QzAppDiTuView.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzAppTuiChuView.h"
#include "game/promo/QzAppView.h"
#include "game/promo/QzYinSiView.h"
#include "game/promo/SDKManager.h"
#include "tests/game/promo/net/FakePromoServer.h"
#include "tests/support/ClaimingView.h"
#include "tests/support/GameHarness.h"

namespace {

using game::QzAppManager;
using test::FakePromoServer;

// Claims every touch that reaches it: stands for the scene under a panel.
using Below = test::ClaimingView;

// The members' order matters. The server is built before the harness and outlives it, while the
// guards in `kept` are let go first, when the game still runs. Each test scripts a reply, opens a
// panel, steps frames until the panel has filled, then taps it and reads the results from the
// journal, the server's lines and `below`.
class PromoPanels : public ::testing::Test {
protected:
    // The Java method and the country answer are registered before launch, so that the start-up
    // already finds them. The start-up's own requests are then finished and wiped from server and
    // journal, which lets the tests count from zero. The answer GB is what later shows up as
    // country=en-GB in the reports.
    PromoPanels() {
        h.javaHas("onOpenOther", "(Ljava/lang/String;)V");
        h.javaAnswers("getCountry", "GB");
        h.launch();
        settle();
        server.clear();
        eng::Journal::getInstance().clear();
        below = eng::create<Below>();
        h.scene()->addChild(below);
    }
    // Steps frames until no request is pending at that moment. Work that a reply sets off in a
    // later frame is not covered, so tests that wait for pictures call this again inside their own
    // condition.
    bool settle() {
        return FakePromoServer::stepUntil(h, [] { return eng::HttpClient::getInstance().pendingCount() == 0; });
    }
    // An app list of `count` apps, the game itself second.
    void replyApps(int count) {
        std::string apps;
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            const std::string bag = i == 2 ? game::QzADManager::getInstance()->getAppBag() : "org.app" + n;
            apps += std::string(i > 1 ? "," : "") + R"({"app_name":"App )" + n + R"(","app_url":"https://store.example/app)" +
                    n + R"(","app_image":")" + server.picture("app" + n + ".png") + R"(","app_bag":")" + bag + "\"}";
        }
        server.reply("appList", R"({"data":{"apps":[)" + apps + "]}}");
    }
    // Kept alive by the test, so that it can be looked at once it has gone.
    template <typename View>
    View* open(int z = 100) {
        // The default z of 100 puts the panel over `below`, so `below->began` counts just the
        // touches the panel let through. The guard holds a reference, so `getParent()` can still
        // be read after the panel has removed itself.
        auto* view = eng::create<View>();
        h.scene()->addChild(view, z);
        kept.push_back(std::make_unique<eng::RefGuard>(view));
        return view;
    }
    // The store links the Java part was asked to open.
    std::vector<std::string> opened() {
        // The links pile up in order from the start of the test, so a comparison with a list of
        // one link also proves that no earlier or extra tap opened anything.
        std::vector<std::string> links;
        for (const auto& e : eng::Journal::getInstance().find("java", "method", "onOpenOther")) links.push_back(e.get("arg0"));
        return links;
    }
    // Counts the lines that begin with `prefix`. A line has the method, the path and then the
    // body, so a prefix ending in a space after the path matches that endpoint alone, and a longer
    // one can pin the body too.
    int requests(const std::string& prefix) {
        const auto lines = server.lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    // A row's cells are part of its layout and the unused ones are hidden, so the number of
    // children says nothing about the number of apps. The result keeps the order of the children.
    static std::vector<eng::Node*> visibleCells(eng::Node* group) {
        std::vector<eng::Node*> cells;
        for (eng::Node* cell : group->getChildren())
            if (cell->isVisible()) cells.push_back(cell);
        return cells;
    }
    // A cell showing its app's icon, 80 units wide, without its spinner.
    static bool showsIcon(eng::Node* cell) {
        // The cell must have an "icon" child, as it is used without a check. The width is compared
        // after scaling, with a small tolerance for float rounding: a picture 160 wide passes at
        // scale 0.5.
        auto* icon = static_cast<eng::Sprite*>(cell->getChildByName("icon"));
        return icon->isVisible() && icon->getTexture() != nullptr && cell->getChildByName("loader_view") == nullptr &&
               std::abs(icon->getContentSize().width * icon->getScaleX() - 80.f) < 0.01f;
    }
    std::string nameOf(eng::Node* cell) { return static_cast<eng::Label*>(cell->getChildByName("name"))->getString(); }
    void tapOn(eng::Node* node) { h.tap(h.nodeCentre(node)); }

    // Declared ahead of the harness, so that it is there before the game launches and is destroyed
    // after it.
    FakePromoServer server;
    test::GameHarness h;
    Below* below = nullptr;
    std::vector<std::unique_ptr<eng::RefGuard>> kept;
};

// Ten apps less the game itself make nine, laid out as rows of 4, 4 and 1. The test follows the
// list from its requests through its cells to a tap, a scroll and the way back.
TEST_F(PromoPanels, MoreGamesListShowsFourAppsARowWithIconsAndOpensATappedApp) {
    replyApps(10);
    // The banner is asked for first, otherwise neither the hiding by the list nor the return after
    // it closes could be told from the state before.
    game::SDKManager::getInstance()->setBannerVisible(true);
    auto* list = open<game::QzAppView>();
    EXPECT_FALSE(game::SDKManager::getInstance()->getBannerVisible()) << "hidden while the list is up";
    ASSERT_TRUE(settle());
    // Pictures arrive one by one over several frames, so the condition is tried again until three
    // rows exist and every visible cell in them has its icon. The rows are looked up anew on each
    // pass.
    ASSERT_TRUE(FakePromoServer::stepUntil(h, [&] {
        settle();
        eng::Node* rows = list->getUINode()->getChildByName("app");
        if (rows->getChildrenCount() != 3) return false;
        for (eng::Node* row : rows->getChildren())
            for (eng::Node* cell : visibleCells(row->getChildByName("app")))
                if (!showsIcon(cell)) return false;
        return true;
    }));
    // Sent in this order (they may arrive in either). The report carries the promotion country
    // code, the list the locale code.
    std::vector<std::string> sent;
    // The journal shows the order of sending, which the server's lines cannot promise. Cutting
    // each address at "/v1/" drops the host and the port, leaving the path and the body to
    // compare.
    for (const auto& e : eng::Journal::getInstance().find("http", "phase", "request"))
        if (e.get("method") == "POST") sent.push_back(e.get("url").substr(e.get("url").find("/v1/")) + " " + e.get("body"));
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "/v1/api/moreClick country=en-GB&app_code=R7203016") << "the report comes first";
    EXPECT_EQ(sent[1], "/v1/api/appList id=2&country=en-US&limit=1000");
    EXPECT_EQ(requests("POST /v1/api/moreClick"), 1);
    EXPECT_EQ(requests("GET /pictures/app"), 9) << "each icon once, the game's own never";

    eng::Node* rows = list->getUINode()->getChildByName("app");
    std::vector<size_t> counts;
    std::vector<std::string> names;
    // Names are gathered row by row, so the expected list also fixes the reading order. "App 2" is
    // missing from it because that entry has the game's own bag.
    for (eng::Node* row : rows->getChildren())
        for (eng::Node* cell : visibleCells(row->getChildByName("app"))) names.push_back(nameOf(cell));
    for (eng::Node* row : rows->getChildren()) counts.push_back(visibleCells(row->getChildByName("app")).size());
    EXPECT_EQ(counts, (std::vector<size_t>{4, 4, 1}));
    EXPECT_EQ(names, (std::vector<std::string>{"App 1", "App 3", "App 4", "App 5", "App 6", "App 7", "App 8", "App 9",
                                               "App 10"}));

    h.advance(0.3);  // slid in
    // The name goes by the app's number, not by its place. Row 0 holds Apps 1, 3, 4 and 5 and row
    // 1 begins with App 6, so index 1 in row 1 is App 7.
    eng::Node* seventh = visibleCells(rows->getChildren()[1]->getChildByName("app"))[1];
    tapOn(seventh->getChildByName("icon"));
    EXPECT_EQ(opened(), std::vector<std::string>{"https://store.example/app7"});
    EXPECT_EQ(below->began, 0);

    // 21 units between down and up: a scroll, not a tap.
    const eng::Vec2 at = h.nodeCentre(seventh->getChildByName("icon"));
    // The sounds are counted before the drag, since a touch taken for a tap would show up as a new
    // sound as well as a second link.
    const size_t sounds = h.soundsPlayed().size();
    h.down(at);
    h.move({at.x, at.y + 21});
    h.up({at.x, at.y + 21});
    EXPECT_EQ(opened().size(), 1u);
    EXPECT_EQ(h.soundsPlayed().size(), sounds);

    h.advance(0.5);
    tapOn(list->getChildByName("fanhui")->getChildByName("fanhui"));
    h.advance(0.35);
    EXPECT_EQ(list->getParent(), nullptr) << "slid out and gone";
    EXPECT_TRUE(game::SDKManager::getInstance()->getBannerVisible()) << "back, as it was wanted before";
}

// The choice of apps is random, so nothing here expects a fixed name. The checks read each cell's
// tag, which carries the app's number, and work out the expected link from it.
TEST_F(PromoPanels, ExitDialogShowsRandomAppsAndItsButtonsWork) {
    replyApps(10);
    auto* dialog = open<game::QzAppTuiChuView>();
    eng::Node* cells = dialog->getUINode()->getChildByName("tuichu")->getChildByName("app");
    ASSERT_TRUE(FakePromoServer::stepUntil(h, [&] {
        settle();
        const auto shown = visibleCells(cells);
        return shown.size() == 3 && std::all_of(shown.begin(), shown.end(), showsIcon);
    }));
    // A set drops duplicates, so three visible cells giving three ids proves that no app was shown
    // twice. Id 2 is the game itself and must not be among them.
    std::set<int> ids;
    for (eng::Node* cell : visibleCells(cells)) ids.insert(cell->getTag());
    EXPECT_EQ(ids.size(), 3u) << "three different apps";
    EXPECT_EQ(ids.count(2), 0u);
    EXPECT_EQ(static_cast<eng::Sprite*>(dialog->getUINode()->getChildByName("tuichu"))->getFile(),
              "qzad/qzad_shuping/tuichu/kuang2.png");

    h.tap({5, 5});
    EXPECT_EQ(below->began, 0) << "modal: a touch beside its buttons is swallowed";
    eng::Node* first = visibleCells(cells)[0];
    tapOn(first->getChildByName("icon"));
    EXPECT_EQ(opened(), std::vector<std::string>{"https://store.example/app" + std::to_string(first->getTag())});

    tapOn(dialog->getUINode()->getChildByName("tuichu")->getChildByName("gengguo"));
    // The button hands back no pointer, so the new list is searched for by type among the scene's
    // children.
    game::QzAppView* list = nullptr;
    for (eng::Node* child : h.scene()->getChildren())
        if (auto* found = dynamic_cast<game::QzAppView*>(child)) list = found;
    ASSERT_NE(list, nullptr) << "the more-games list opens on the running scene";
    // The list lies over the dialog and would take the next taps, so it is removed before the
    // dialog's other buttons are tried.
    list->removeFromParent();

    // Checked just before the tap as well, so that the change can only come from the quit button.
    EXPECT_FALSE(eng::Engine::getInstance().isEnding());
    tapOn(dialog->getUINode()->getChildByName("tuichu")->getChildByName("tuichu"));
    EXPECT_TRUE(eng::Engine::getInstance().isEnding()) << "quit ends the application";

    tapOn(dialog->getUINode()->getChildByName("tuichu")->getChildByName("close"));
    h.advance(0.35);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Unlike the more-games test, this one never asked for the banner, so closing has nothing to
    // bring back.
    EXPECT_FALSE(game::SDKManager::getInstance()->getBannerVisible()) << "not wanted before, so not shown";
}

TEST_F(PromoPanels, MapStripOpensItsFirstAppWhereverItIsTappedAndRefills) {
    replyApps(10);
    auto* strip = open<game::QzAppDiTuView>(0);
    eng::Node* cells = strip->getUINode()->getChildByName("app");
    const eng::Vec2 beside{700, 900};
    h.tap(beside);
    EXPECT_EQ(below->began, 1) << "not filled yet: nothing claimed";
    ASSERT_TRUE(FakePromoServer::stepUntil(h, [&] {
        settle();
        return visibleCells(cells).size() == 2 && showsIcon(cells->getChildren()[0]);
    }));
    // The id is read right before the tap because a refill may put another app in the cell. The
    // tap then goes to the second cell, and the link must still be that of the first.
    const int firstId = cells->getChildren()[0]->getTag();
    tapOn(cells->getChildren()[1]->getChildByName("icon"));
    EXPECT_EQ(opened(), std::vector<std::string>{"https://store.example/app" + std::to_string(firstId)});
    h.tap(beside);
    EXPECT_EQ(below->began, 2) << "an ordinary view: a touch beside the strip goes on";

    // Each entry is the ordered pair of ids in the two cells, read before each wait of 5 s. A
    // refill may happen to bring the same pair again, so one difference among the six readings is
    // enough.
    std::set<std::vector<int>> fills;
    for (int i = 0; i < 6; ++i) {
        fills.insert({cells->getChildren()[0]->getTag(), cells->getChildren()[1]->getTag()});
        h.advance(5);
    }
    EXPECT_GT(fills.size(), 1u) << "filled again every 5 s";
    // A refill swaps the picture in a sprite that already has a scale, so width times scale is
    // measured again after the last one.
    EXPECT_NEAR(cells->getChildren()[0]->getChildByName("icon")->getContentSize().width *
                    cells->getChildren()[0]->getChildByName("icon")->getScaleX(),
                80.f, 0.01f)
        << "a refilled icon keeps its size";
}

// Three apps less the game itself fill two cells, so cells 2 and 3 stay empty. That gives the test
// both a cell with an app and one without to tap.
TEST_F(PromoPanels, AppStripOpensATappedAppAndLetsOtherTouchesThrough) {
    replyApps(3);
    auto* strip = open<game::QzADAppView>();
    eng::Node* cells = strip->getUINode()->getChildByName("app");
    ASSERT_TRUE(FakePromoServer::stepUntil(h, [&] {
        settle();
        return visibleCells(cells).size() == 2 && showsIcon(cells->getChildren()[1]);
    }));
    EXPECT_FALSE(cells->getChildren()[2]->isVisible());
    // A hidden cell still has its place in the layout, so its centre can be tapped just where an
    // app would be in a longer list.
    h.tap(h.nodeCentre(cells->getChildren()[3]));
    EXPECT_EQ(below->began, 1) << "an empty cell is no app: the touch goes on";
    tapOn(cells->getChildren()[1]->getChildByName("name"));
    EXPECT_EQ(opened(), std::vector<std::string>{"https://store.example/app" + std::to_string(cells->getChildren()[1]->getTag())});
    EXPECT_EQ(below->began, 1);
}

TEST_F(PromoPanels, PictureAdvertOfTheOwnListOpensItsAppAndLoadsTheNextOnClose) {
    server.reply("advert", R"({"data":{"advert_id":77,"advert_code":"Q77","advert_bag":"org.qz.app",
        "portrait_image":")" + server.picture("qz.png") + R"("}})");
    game::QzADManager* ads = game::QzADManager::getInstance();
    ads->onLoadADHttp();
    ASSERT_TRUE(settle());
    // The load above has already sent one advert request. Wiping it here means that the single one
    // counted at the end is the load set off by closing.
    server.clear();
    ads->showQzAD();
    // The manager creates the view itself, so the test finds it by type in the scene and guards it
    // here instead of going through `open`.
    game::QzADView* view = nullptr;
    for (eng::Node* child : h.scene()->getChildren())
        if (auto* found = dynamic_cast<game::QzADView*>(child)) view = found;
    ASSERT_NE(view, nullptr);
    eng::RefGuard keep(view);
    EXPECT_EQ(view->getLocalZOrder(), 100);
    eng::Node* card = view->getUINode()->getChildByName("chaye");
    EXPECT_EQ(card->getChildByName("icon"), nullptr) << "the placeholder gives way to the picture";
    ASSERT_FALSE(card->getChildren().empty());
    const eng::Rect picture = card->getChildren()[0]->getBoundingBox();
    EXPECT_NEAR(picture.size.width, 520, 0.01) << "stretched over the placeholder's box";
    EXPECT_NEAR(picture.size.height, 640, 0.01);

    // The same tap is made twice, during the slide and after it. With only the second one opening
    // something, the journal ends up with exactly one entry, which is the advert's bag and not a
    // web link.
    tapOn(card);
    EXPECT_TRUE(opened().empty()) << "still sliding in: nothing";
    h.advance(0.35);
    tapOn(card);
    EXPECT_EQ(opened(), std::vector<std::string>{"org.qz.app"});
    tapOn(view->getUINode()->getChildByName("close"));
    h.advance(0.35);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_TRUE(game::SDKManager::getInstance()->getBannerVisible()) << "shown after close in any case";
    // Closing sends requests of its own, and they must have reached the server before its lines
    // are counted.
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests("POST /v1/api/advertSuccess"), 1);
    EXPECT_EQ(requests("POST /v1/api/click country=en-GB&app_code=R7203016&advert_code=Q77"), 1);
    // The space after "advert" matters: without it the prefix would also match the advertSuccess
    // line and the count would be 2.
    EXPECT_EQ(requests("POST /v1/api/advert "), 1) << "closing loads the next advert";
    EXPECT_EQ(below->began, 0);
}

// The advert's main address is an .mp4 and its cover picture comes in a field of its own. The
// advert is loaded before the view is opened, so the player has its address at once.
TEST_F(PromoPanels, VideoAdvertPlaysThenItsEndCardOpensTheApp) {
    server.reply("advert", R"({"data":{"advert_id":5,"advert_code":"V5","advert_bag":"org.v",
        "portrait_image":"https://cdn.example/v.mp4","shu_mp4_image":")" + server.picture("cover.png") + R"("}})");
    game::QzADManager::getInstance()->onLoadADHttp();
    ASSERT_TRUE(settle());
    auto* view = open<game::QzADVideoView>();
    auto* video = dynamic_cast<eng::VideoPlayer*>(view->getChildByName("video"));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->getURL(), "https://cdn.example/v.mp4");
    EXPECT_TRUE(video->isPlaying());
    eng::Node* card = view->getChildByName("ad");
    tapOn(video);
    EXPECT_TRUE(opened().empty()) << "no way out while it plays";
    EXPECT_EQ(below->began, 0);

    // The wait covers the whole video and then 0.7 s more for the player to slide out and be
    // removed.
    h.advance(video->getPlayDuration() + 0.7);
    EXPECT_EQ(view->getChildByName("video"), nullptr) << "slid out and removed";
    EXPECT_TRUE(card->isVisible());
    tapOn(card);
    EXPECT_EQ(opened(), std::vector<std::string>{"org.v"});
    tapOn(card->getChildByName("close"));
    h.advance(0.35);
    EXPECT_EQ(view->getParent(), nullptr);
}

TEST_F(PromoPanels, PrivacyTextShowsAfterItsSpinnerScrollsAndGoesBack) {
    // Eighty paragraphs make the text taller than the screen, otherwise there would be nothing to
    // scroll. The tags and the `&nbsp;` are there to be turned into line breaks and plain spaces.
    std::string content;
    for (int i = 1; i <= 80; ++i) content += "<p>Line " + std::to_string(i) + " of the policy&nbsp;text.</p>";
    server.reply("protocolCalvetra", R"({"data":{"content":")" + content + "\"}}");
    auto* view = open<game::QzYinSiView>();
    EXPECT_NE(view->getChildByName("loader_view"), nullptr) << "a spinner while the text comes";
    // `settle` finishes the requests, and the extra step gives the view at least one frame after
    // them in which to build its scroll view.
    ASSERT_TRUE(FakePromoServer::stepUntil(h, [&] {
        settle();
        h.step();
        return view->getChildByName("scroll_view") != nullptr;
    }));
    EXPECT_EQ(view->getChildByName("loader_view"), nullptr);
    EXPECT_EQ(requests("POST /v1/api/protocolCalvetra country=en-US"), 1);
    auto* label = static_cast<eng::Label*>(view->getUINode()->getChildByName("info"));
    // The first line has 26 characters, the line break is the 27th and "Line" ends at the 31st, so
    // one comparison covers the removed tags, the space and the break.
    EXPECT_EQ(label->getString().substr(0, 31), "Line 1 of the policy text.\nLine");
    auto* scroll = static_cast<eng::ScrollView*>(view->getChildByName("scroll_view"));
    EXPECT_EQ(scroll->getContentOffset().y, scroll->minContainerOffset().y) << "the top of the text shows";

    h.advance(0.3);
    // The finger moves 400 units up. The offset starts at its lowest value, the top of the text,
    // and must still be above it a second later, so the text has not sprung back.
    h.drag({384, 300}, {384, 700}, 10);
    h.advance(1);
    EXPECT_GT(scroll->getContentOffset().y, scroll->minContainerOffset().y) << "dragged up, the text moves on";
    EXPECT_EQ(below->began, 0);
    tapOn(view->getChildByName("fanhui")->getChildByName("fanhui"));
    h.advance(0.35);
    EXPECT_EQ(view->getParent(), nullptr);
}

}  // namespace
