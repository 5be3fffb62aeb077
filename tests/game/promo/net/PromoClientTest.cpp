/*
 * Runs the promotion managers against a scripted local HTTP server and checks what they send and
 * what they keep of the replies. Apart from the two start-up tests, each test builds a
 * LaunchedGame, scripts its replies if it needs them, calls a manager and steps frames until the
 * HTTP client has nothing pending. The recorded request lines then show the number, order and
 * encoding of the requests, while the managers' state and the slot nodes show what became of the
 * answers. Replies must be scripted before the load that is to receive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/java/JavaBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Node.h"
#include "game/promo/ADBannerManager.h"
#include "game/promo/ADChaYeManager.h"
#include "game/promo/ADRewardVideoManager.h"
#include "game/promo/QzADManager.h"
#include "game/promo/QzCheckManager.h"
#include "game/promo/QzRateUsManager.h"
#include "tests/game/promo/net/FakePromoServer.h"
#include "tests/support/GameHarness.h"

namespace {

using game::ADBannerManager;
using game::ADChaYeManager;
using game::ADRewardVideoManager;
using game::QzADManager;
using test::FakePromoServer;

// Matches at position 0 only. The lines read "METHOD path body", so a prefix ending in a space
// pins the whole path: "POST /v1/api/advert " leaves out advertNew and advertSuccess, which the
// same text without the space would count too.
int countStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// A container of `count` slots as the house views lay them out: child 0 the picture sprite,
// child 1 the waiting sign. Added to the running scene.
eng::Node* makeSlots(int count) {
    eng::Node* container = eng::Node::create();
    for (int i = 0; i < count; ++i) {
        eng::Node* slot = eng::Node::create();
        slot->addChild(eng::Sprite::create());
        slot->addChild(eng::Node::create());
        container->addChild(slot);
    }
    // Needs a running scene, so the game must be launched before slots are made.
    eng::Engine::getInstance().getRunningScene()->addChild(container);
    return container;
}

// A slot counts as filled only if its sprite is visible, the sprite has a texture and the waiting
// sign is gone. The cast is unchecked, so the slot must be laid out as makeSlots does it.
bool showsPicture(eng::Node* slot) {
    auto* sprite = static_cast<eng::Sprite*>(slot->getChildren()[0]);
    return sprite->isVisible() && sprite->getTexture() != nullptr && !slot->getChildren()[1]->isVisible();
}

// A launched game talking to the fake server, with the start-up requests answered.
struct LaunchedGame {
    // Declared before the harness on purpose: members are built in this order, so the server
    // address is set before the game launches. They are destroyed in reverse, so the server
    // outlives the harness.
    FakePromoServer server;
    test::GameHarness h;
    LaunchedGame() {
        h.javaAnswers("getCountry", "CN");
        h.javaHas("onOpenOther", "(Ljava/lang/String;)V");
        h.launch();
        // The start-up loads get the default "{}" reply, which holds no advert, so a test begins
        // with its feeds empty.
        EXPECT_TRUE(FakePromoServer::stepUntil(h, [] { return eng::HttpClient::getInstance().pendingCount() == 0; }));
        // Forgets the start-up requests, so later counts cover just what the test itself causes.
        server.clear();
    }
    // Gives true once no request is pending, false after ten seconds of real time. The condition
    // is tested before the first step, so with nothing pending it returns without running a frame.
    bool settle() {
        return FakePromoServer::stepUntil(h, [] { return eng::HttpClient::getInstance().pendingCount() == 0; });
    }
};

TEST(PromotionClient, StartUpChecksInThenLoadsTheThreeFeeds) {
    FakePromoServer server;
    test::GameHarness h;
    h.javaAnswers("getCountry", "RU");
    h.launch();
    // Waits for requests to arrive, not for their replies to be handled; four is the number
    // expected below.
    ASSERT_TRUE(FakePromoServer::stepUntil(h, [&] { return server.received().size() >= 4; }));
    const std::string id = QzADManager::getInstance()->getMac_Ip();
    const std::string ids = "country=RU&app_code=R7203016&mac_ip=" + id;
    std::vector<std::string> lines = server.lines();
    // The requests may arrive in any order, so they are sorted to compare with a fixed list. A
    // space sorts before "N", which puts the two advert lines ahead of advertNew.
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected = {
        "POST /v1/api/advert " + ids,
        "POST /v1/api/advert " + ids,
        "POST /v1/api/advertNew " + ids + "&type=3",
        "POST /v1/api/checkCode app_code=R7203016&app_bag=" + eng::JavaBridge::getInstance().getJavaPackage(),
    };
    EXPECT_EQ(lines, expected);
}

TEST(PromotionClient, NothingIsSentWithoutAServer) {
    test::GameHarness h;
    h.launch();
    EXPECT_EQ(eng::HttpClient::getInstance().pendingCount(), 0u);
    EXPECT_FALSE(ADChaYeManager::getInstance()->getAdvertIsOk());
    EXPECT_TRUE(ADChaYeManager::getInstance()->isLoadFinished()) << "no load is left waiting for ever";
    // A report asked for directly must be dropped as well, not queued until a server appears.
    QzADManager::getInstance()->onShowADHttp(1);
    EXPECT_EQ(eng::HttpClient::getInstance().pendingCount(), 0u);
}

// Values are URL-encoded, so an advert code holding "&" or "=" stays one field.
TEST(PromotionClient, ReportsCarryTheirFieldsEncodedInOrder) {
    LaunchedGame g;
    QzADManager* ads = QzADManager::getInstance();
    const std::string id = ads->getMac_Ip();
    struct Case {
        std::function<void()> send;
        std::string line;
    };
    // The awkward code "a&b=c d" must arrive as a%26b%3Dc%20d: "&" becomes %26, "=" becomes %3D
    // and the space %20. The setupQzAD case shows that an empty advert_bag is still sent as a
    // field, not left out.
    const Case cases[] = {
        {[&] { ads->onShowADHttp(-7); },
         "POST /v1/api/advertSuccess country=zh-CN&app_code=R7203016&mac_ip=" + id + "&advert_id=-7"},
        {[&] { ads->onClickADHttp("a&b=c d"); },
         "POST /v1/api/click country=zh-CN&app_code=R7203016&advert_code=a%26b%3Dc%20d"},
        {[&] { ads->onSetUpADHttp("org.x"); },
         "POST /v1/api/setup country=zh-CN&app_code=R7203016&advert_bag=org.x&mac_ip=" + id},
        {[&] { ads->setupQzAD(); }, "POST /v1/api/setup country=zh-CN&app_code=R7203016&advert_bag=&mac_ip=" + id},
        {[] { game::QzRateUsManager::getInstance()->onClickRateUsHttp(); },
         "POST /v1/api/commentClick country=zh-CN&app_code=R7203016"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Emptied for each case, so comparing with a one-element list also proves that no second
        // request was sent.
        g.server.clear();
        c.send();
        ASSERT_TRUE(g.settle());
        EXPECT_EQ(g.server.lines(), std::vector<std::string>{c.line});
    }
}

TEST(PromotionClient, InterstitialPicturesArriveInOrderAndFillTheirSlots) {
    LaunchedGame g;
    // One advert with five pictures: the advert_image, three in p_images_arr and one in
    // l_images_arr.
    g.server.reply("advert", R"({"data":{"advert_id":42,"advert_code":"C42","advert_name":"n","advert_bag":"org.b",
        "ios_id":"https://store.example/x","advert_image":")" + g.server.picture("icon.png") + R"(",
        "p_images_arr":[")" + g.server.picture("p1.png") + R"(",")" + g.server.picture("p2.png") + R"(",")" +
                         g.server.picture("p3.png") + R"("],
        "l_images_arr":[")" + g.server.picture("l1.png") + R"("]}})");
    ADChaYeManager* feed = ADChaYeManager::getInstance();
    feed->onLoadADHttp();
    EXPECT_FALSE(feed->getAdvertIsOk()) << "loading";
    // Stops as soon as the list reply is handled instead of settling, because the next checks need
    // the downloads still under way.
    ASSERT_TRUE(FakePromoServer::stepUntil(g.h, [&] { return feed->isLoadFinished(); }));
    ASSERT_TRUE(feed->getAdvertIsOk()) << "ready while its pictures are still coming";
    EXPECT_FALSE(feed->isDownloadIdle());

    // A load while a picture downloads keeps the cached advert.
    feed->onLoadADHttp();
    ASSERT_EQ(feed->getAdverts().size(), 1u);

    eng::Node* container = makeSlots(5);
    // With true the slots take the p_images_arr pictures. Three pictures for five slots: 0 to 2
    // are used, 3 and 4 are hidden.
    feed->addAdvertPng(container, true);
    const auto& slots = container->getChildren();
    for (int i = 3; i < 5; ++i) EXPECT_FALSE(slots[i]->isVisible()) << i;
    EXPECT_TRUE(slots[2]->getChildren()[1]->isVisible()) << "waiting sign until its picture comes";

    ASSERT_TRUE(g.settle());
    // Lets game time run on after the last download, so that the waiting slots can take up their
    // pictures.
    g.h.advance(0.6);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(showsPicture(slots[i])) << i;

    eng::Node* icon = eng::Sprite::create();
    eng::Engine::getInstance().getRunningScene()->addChild(icon);
    // The icon is already downloaded by now, so the sprite has its texture at once, with no frame
    // stepped.
    feed->addAdvertIcon(icon);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_NE(static_cast<eng::Sprite*>(icon)->getTexture(), nullptr);

    feed->clickQzAD();
    ASSERT_TRUE(g.settle());
    std::vector<std::string> lines = g.server.lines();
    const std::vector<std::string> pictures = {"GET /pictures/icon.png", "GET /pictures/p1.png", "GET /pictures/p2.png",
                                               "GET /pictures/p3.png", "GET /pictures/l1.png"};
    // Left in order of arrival, unlike the sorted start-up lines, because the order is what is
    // checked: icon, then the p pictures, then l1.
    std::vector<std::string> gets;
    for (const std::string& l : lines)
        if (l.rfind("GET", 0) == 0) gets.push_back(l);
    EXPECT_EQ(gets, pictures);
    EXPECT_EQ(countStarting(lines, "POST /v1/api/advert "), 1) << "the second load did nothing";
    EXPECT_EQ(countStarting(lines, "POST /v1/api/advertSuccess"), 1) << "one impression for five slots";
    // Together with the count above, this proves that the single impression was for advert 42.
    EXPECT_EQ(countStarting(lines, "POST /v1/api/advertSuccess country=zh-CN&app_code=R7203016&mac_ip=" +
                                       QzADManager::getInstance()->getMac_Ip() + "&advert_id=42"),
              1);
    EXPECT_EQ(countStarting(lines, "POST /v1/api/click country=zh-CN&app_code=R7203016&advert_code=C42"), 1);
    EXPECT_EQ(g.h.javaCallCount("onOpenOther"), 1);
}

TEST(PromotionClient, AFailedPictureDropsTheAdvertAndTheNextAskLoadsAgain) {
    LaunchedGame g;
    g.server.reply("advert", R"({"data":{"advert_id":5,"p_images_arr":[")" + g.server.picture("bad.png") + R"("]}})");
    g.server.failPicture("bad.png");
    ADRewardVideoManager* feed = ADRewardVideoManager::getInstance();
    feed->onLoadADHttp();
    ASSERT_TRUE(g.settle());
    // The list reply itself was good; one failed picture is enough to remove the whole advert.
    EXPECT_TRUE(feed->getAdverts().empty());
    EXPECT_TRUE(feed->isDownloadIdle());
    eng::Node* container = makeSlots(1);
    feed->addAdvertPng(container);  // no advert: nothing happens
    // The sprite was created visible and must stay so: without an advert the slots are left
    // untouched, not hidden.
    EXPECT_TRUE(container->getChildren()[0]->isVisible());
    g.server.clear();
    // This is more than a getter: with no advert in hand it answers false and also starts a new
    // load, which is the one request counted below.
    EXPECT_FALSE(feed->getAdvertIsOk());
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(countStarting(g.server.lines(), "POST /v1/api/advert "), 1);
    EXPECT_EQ(countStarting(g.server.lines(), "POST /v1/api/advertSuccess"), 0);
}

TEST(PromotionClient, ListRepliesThatAreNoAdvert) {
    struct Case {
        const char* body;
        int status;
        bool advert;
    };
    // The first body would be a valid advert, but status 500 rules it out. The others that give
    // none are not JSON, not an object, or have no object under "data".
    const Case cases[] = {
        {R"({"data":{"advert_id":1}})", 500, false},
        {"not json", 200, false},
        {R"([1,2])", 200, false},
        {R"({"nodata":{}})", 200, false},
        {R"({"data":5})", 200, false},
        // Mistyped members read as empty: an advert without pictures.
        {R"({"data":{"advert_id":"7","advert_code":5,"p_images_arr":"x"}})", 200, true},
        {R"({"data":{"p_images_arr":[]}})", 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A new server and game for each case, so that no advert is carried over from the one
        // before.
        LaunchedGame g;
        g.server.reply("advert", c.body, c.status);
        ADRewardVideoManager* feed = ADRewardVideoManager::getInstance();
        feed->onLoadADHttp();
        ASSERT_TRUE(g.settle());
        // Holds for rejected replies too: a bad answer must end the load, or callers would wait
        // for it for ever.
        EXPECT_TRUE(feed->isLoadFinished());
        EXPECT_TRUE(feed->isDownloadIdle());
        ASSERT_EQ(feed->getAdverts().size(), c.advert ? 1u : 0u);
        if (!c.advert) continue;
        // The string "7" is not converted: advert_id reads as 0, the number 5 as an empty code and
        // the string "x" as no pictures. In the last case the id and code are absent, with the
        // same result.
        EXPECT_EQ(feed->getAdverts()[0].advert_id, 0);
        EXPECT_EQ(feed->getAdverts()[0].advert_code, "");
        EXPECT_TRUE(feed->getAdverts()[0].imageUrls.empty());
        // Ready at once; every slot hidden, the impression still reported.
        g.server.clear();
        // With no pictures to fetch there is nothing to wait for.
        EXPECT_TRUE(feed->getAdvertIsOk());
        eng::Node* container = makeSlots(2);
        feed->addAdvertPng(container);
        for (eng::Node* slot : container->getChildren()) EXPECT_FALSE(slot->isVisible());
        ASSERT_TRUE(g.settle());
        EXPECT_EQ(countStarting(g.server.lines(), "POST /v1/api/advertSuccess"), 1);
    }
}

TEST(PromotionClient, BannerDownloadsItsOnePicture) {
    LaunchedGame g;
    // The banner has its own endpoint and takes its picture from banner_image; the p_images_arr
    // entry is there to show that it is not used.
    g.server.reply("advertNew", R"({"data":{"advert_id":3,"advert_code":"B3","ios_id":"i",
        "banner_image":")" + g.server.picture("banner.png") + R"(","p_images_arr":["ignored"]}})");
    ADBannerManager* feed = ADBannerManager::getInstance();
    feed->onLoadADHttp();
    ASSERT_TRUE(g.settle());
    ASSERT_TRUE(feed->getAdvertIsOk());
    ASSERT_EQ(feed->getAdverts()[0].imageUrls, std::vector<std::string>{g.server.picture("banner.png")});
    eng::Node* container = makeSlots(2);
    // The download is over before the slots are filled, so the picture shows at once. One picture
    // for two slots leaves the second hidden.
    feed->addAdvertPng(container);
    EXPECT_TRUE(showsPicture(container->getChildren()[0]));
    EXPECT_FALSE(container->getChildren()[1]->isVisible());
    const std::vector<std::string> lines = g.server.lines();
    EXPECT_EQ(countStarting(lines, "POST /v1/api/advertNew"), 1);
    EXPECT_EQ(countStarting(lines, "GET /pictures/banner.png"), 1);
}

TEST(PromotionClient, OwnPipelineTakesAVideoCoverAndDropsAFailedPicture) {
    LaunchedGame g;
    QzADManager* ads = QzADManager::getInstance();
    ads->showQzAD();
    EXPECT_EQ(eng::HttpClient::getInstance().pendingCount(), 0u) << "never loaded: does nothing";

    // The portrait_image address is a video even with "?x=1" after the .mp4, so it becomes
    // videoUrl, and the picture to download comes from shu_mp4_image instead.
    g.server.reply("advert", R"({"data":{"advert_id":9,"advert_code":"V9","advert_bag":"org.v",
        "portrait_image":"https://cdn.example/clip.mp4?x=1","shu_mp4_image":")" + g.server.picture("cover.png") + R"("}})");
    ads->onLoadADHttp();
    ASSERT_TRUE(g.settle());
    ASSERT_EQ(ads->getAdverts().size(), 1u);
    EXPECT_EQ(ads->getAdverts()[0].videoUrl, "https://cdn.example/clip.mp4?x=1");
    EXPECT_EQ(ads->getAdverts()[0].imageUrl, g.server.picture("cover.png"));
    ASSERT_NE(ads->getAdverts()[0].image, nullptr);
    EXPECT_FALSE(ads->getAdverts()[0].image->isEmpty());

    g.server.clear();
    ads->clickQzAD();
    // Called with no frame in between, so settling has to see both the click report and the new
    // load through.
    ads->closeQzAD();
    ASSERT_TRUE(g.settle());
    std::vector<std::string> lines = g.server.lines();
    EXPECT_EQ(countStarting(lines, "POST /v1/api/click country=zh-CN&app_code=R7203016&advert_code=V9"), 1);
    EXPECT_EQ(countStarting(lines, "POST /v1/api/advert "), 1) << "closing loads again";

    // Here portrait_image is no video, so it is itself the picture to download, and that download
    // fails.
    g.server.reply("advert", R"({"data":{"portrait_image":")" + g.server.picture("gone.png") + R"("}})");
    g.server.failPicture("gone.png");
    ads->onLoadADHttp();
    ASSERT_TRUE(g.settle());
    EXPECT_TRUE(ads->getAdverts().empty());
    // Both flags must end up true although the advert was dropped, so that nothing goes on waiting
    // for a failed load.
    EXPECT_TRUE(ads->isListLoaded());
    EXPECT_TRUE(ads->isImageLoaded());
}

}  // namespace
