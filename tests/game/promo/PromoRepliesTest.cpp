// Promotion client's reply reading (promo:: helpers and the readers of the feeds, QzADManager,
// QzAppManager and QzYinSiManager): nesting, mistyped members, caps, the picture budget, the
// links handed to the Java part and the server URL.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HostSettings.h"
#include "engine/core/Journal.h"
#include "engine/core/Warning.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "game/promo/ADBannerManager.h"
#include "game/promo/ADChaYeManager.h"
#include "game/promo/ADRewardVideoManager.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADManager.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzYinSiManager.h"
#include "tests/support/GameHarness.h"

namespace {

using game::QzAppManager;

// Marks the reply as successful with status 200, so what a reader does with it depends on the body
// alone.
eng::HttpResponse answer(const std::string& body) {
    eng::HttpResponse r;
    r.success = true;
    r.status = 200;
    r.body = body;
    return r;
}

// nested(3, '[', ']') gives "[[[]]]". The text is built flat, so the helper itself needs no stack
// however deep the nesting is.
std::string nested(size_t depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); }

// `{"a":{"a":...{}...}}`, `depth` objects deep.
std::string nestedObjects(size_t depth) {
    // With a depth of 2 the result is {"a":{"a":{}}}: the innermost empty object comes on top of
    // the two that wrap it, and gives the last "a" a value so that the text stays valid JSON.
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += "{}";
    text += std::string(depth, '}');
    return text;
}

// A JSON string literal of `text`.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // A raw newline is not allowed inside a JSON string, so it goes out as the two characters
        // \n, and the continue keeps the raw one from being appended as well. Other control
        // characters pass through unescaped, so callers must not use them.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Collects from the journal the bodies of the requests whose URL contains the endpoint. It matches
// a substring, so an endpoint whose name merely begins with the same word would be counted too.
std::vector<std::string> requestsTo(const std::string& endpoint) {
    std::vector<std::string> bodies;
    for (const auto& e : eng::Journal::getInstance().find("http", "phase", "request"))
        if (e.get("url").find("/v1/api/" + endpoint) != std::string::npos) bodies.push_back(e.get("body"));
    return bodies;
}

class PromoReplies : public ::testing::Test {
protected:
    // Port 9 on loopback: requests go out (and are journaled), nobody answers them.
    PromoReplies() { eng::HostSettings::getInstance().set("server", "http://127.0.0.1:9"); }
    // As a member it is constructed before the constructor's body runs, so the server address is
    // set with the harness already in place.
    test::GameHarness h;
};

// Every reader meets replies nested 100,000 deep (about 200 KB), in "data" and in the
// members it reads, without running out of stack.
TEST_F(PromoReplies, DeeplyNestedRepliesAreReadWithoutRecursion) {
    const std::string arrays = nested(100000, '[', ']');
    const std::string objects = nestedObjects(100000);
    // The last body leaves each reader with what its "data" gave.
    const std::vector<std::string> bodies = {
        std::string(100000, '[') + "1",  // never closed
        arrays,
        "{\"data\":" + arrays + "}",
        "{\"data\":" + objects + "}",
        "{\"data\":{\"apps\":" + arrays + ",\"content\":" + objects + ",\"p_images_arr\":" + arrays + "}}",
        "{\"data\":{\"apps\":[" + objects + "],\"advert_code\":" + arrays + "}}",
    };
    const std::vector<std::pair<const char*, std::function<void(const eng::HttpResponse&)>>> readers = {
        {"banner", [](const eng::HttpResponse& r) { game::ADBannerManager::getInstance()->onResponseCallback_Load(r); }},
        {"interstitial", [](const eng::HttpResponse& r) { game::ADChaYeManager::getInstance()->onResponseCallback_Load(r); }},
        {"reward", [](const eng::HttpResponse& r) { game::ADRewardVideoManager::getInstance()->onResponseCallback_Load(r); }},
        {"own adverts", [](const eng::HttpResponse& r) { game::QzADManager::getInstance()->onResponseCallback_Load(r); }},
        {"apps", [](const eng::HttpResponse& r) { QzAppManager::getInstance()->onResponseCallback_Load(r); }},
        {"privacy", [](const eng::HttpResponse& r) { game::QzYinSiManager::getInstance()->onResponseCallback_Load(r); }},
    };
    // Each reader gets the bodies in their listed order, and the managers keep their state between
    // them. The checks below therefore see what the last body left, and a new body that leaves
    // something else has to go before it.
    for (const auto& [name, read] : readers)
        for (size_t i = 0; i < bodies.size(); ++i) {
            SCOPED_TRACE(std::string(name) + " body " + std::to_string(i));
            read(answer(bodies[i]));
        }
    // "data" objects whose members are too deep to be anything: read as missing.
    EXPECT_EQ(game::ADChaYeManager::getInstance()->getAdverts().size(), 1u);
    // The last body's "data" is an object, which is enough for one advert to be stored. It has no
    // "p_images_arr", and its "advert_code" is an array instead of a string, so both fields come
    // out empty.
    EXPECT_TRUE(game::ADChaYeManager::getInstance()->getAdverts()[0].portraitUrls.empty());
    EXPECT_EQ(game::ADChaYeManager::getInstance()->getAdverts()[0].advert_code, "");
    ASSERT_EQ(QzAppManager::getInstance()->appList.size(), 1u) << "the one object element is an app";
    EXPECT_EQ(QzAppManager::getInstance()->appList[0].app_name, "");
    // The last body has no "content" at all. The cleaned text still ends in a line break, so an
    // empty content is stored as "\n" and not as "".
    EXPECT_EQ(game::QzYinSiManager::getInstance()->yinSiInfo, "\n") << "a content that is no text reads as empty";
}

TEST_F(PromoReplies, MembersAreReadOnlyWithTheirType) {
    rapidjson::Document doc;
    ASSERT_TRUE(game::promo::parseReply(
        R"({"t":"x","n":5,"big":5000000000,"f":1.5,"neg":-7,"arr":["a",1,"b",null,["c"]],"o":{"t":"y"}})", doc));
    using game::promo::intValue;
    using game::promo::text;
    using game::promo::texts;
    EXPECT_EQ(text(doc, "t"), "x");
    EXPECT_EQ(text(doc, "n"), "");
    EXPECT_EQ(text(doc, "missing"), "");
    EXPECT_EQ(intValue(doc, "n"), 5);
    EXPECT_EQ(intValue(doc, "neg"), -7);
    // 5000000000 is above the int32 maximum of 2147483647. It has to give 0, not the 705032704
    // that cutting it down to 32 bits would leave.
    EXPECT_EQ(intValue(doc, "big"), 0) << "beyond int32";
    // A fraction is not rounded or cut to 1; a number that is no integer counts as mistyped.
    EXPECT_EQ(intValue(doc, "f"), 0);
    EXPECT_EQ(intValue(doc, "t"), 0);
    // The 1, the null and the inner array are skipped without ending the list, and "c" is not
    // lifted out of its array.
    EXPECT_EQ(texts(doc, "arr", 10), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(texts(doc, "arr", 1), std::vector<std::string>{"a"});
    EXPECT_TRUE(texts(doc, "o").empty());
    // A value that is not an object has no members.
    EXPECT_EQ(text(doc["arr"], "t"), "");
    // RapidJSON asserts when a member is looked up on a value that is not an object, so the
    // helpers must check for an object before they search.
    EXPECT_EQ(intValue(doc["t"], "n"), 0);
    EXPECT_TRUE(texts(doc["n"], "arr").empty());
}

// One advert listing 3,000 portraits keeps only as many as the strips have slots, and the app
// list keeps as many apps as the more-games list shows.
TEST_F(PromoReplies, ListsAreCappedToTheSlotsOfTheViews) {
    std::string pictures;
    for (int i = 0; i < 3000; ++i) pictures += std::string(i ? "," : "") + "\"http://127.0.0.1:9/p" + std::to_string(i) + ".png\"";
    game::ADChaYeManager* feed = game::ADChaYeManager::getInstance();
    feed->onResponseCallback_Load(
        answer("{\"data\":{\"advert_id\":1,\"p_images_arr\":[" + pictures + "],\"l_images_arr\":[" + pictures + "]}}"));
    ASSERT_EQ(feed->getAdverts().size(), 1u);
    EXPECT_EQ(feed->getAdverts()[0].portraitUrls.size(), game::promo::kAdvertPictureSlots);
    // The picture slots exist as soon as the reply is read, one for each kept link, although the
    // harness has not stepped and no download has come in.
    EXPECT_EQ(feed->getAdverts()[0].portraitImages.size(), game::promo::kAdvertPictureSlots);
    EXPECT_EQ(feed->getAdverts()[0].landscapeUrls.size(), game::promo::kAdvertPictureSlots);
    // The cap keeps the front of the list in its order: index 2 still holds the third link sent.
    EXPECT_EQ(feed->getAdverts()[0].portraitUrls[2], "http://127.0.0.1:9/p2.png");

    std::string apps;
    for (int i = 0; i < 500; ++i)
        apps += std::string(i ? "," : "") + "{\"app_name\":\"a" + std::to_string(i) + "\",\"app_bag\":\"org.a" +
                std::to_string(i) + "\"}";
    QzAppManager::getInstance()->onResponseCallback_Load(answer("{\"data\":{\"apps\":[" + apps + "]}}"));
    ASSERT_EQ(QzAppManager::getInstance()->appList.size(), game::promo::kMaxApps);
    // App ids count from 1 in list order, so the last kept app's id equals the number of apps. The
    // clickApp(1) call in a later test relies on the same numbering.
    EXPECT_EQ(QzAppManager::getInstance()->appList.back().id, static_cast<int>(game::promo::kMaxApps));
}

// Decoded pictures count against one budget for as long as they live.
TEST_F(PromoReplies, DecodedPicturesAreKeptWithinTheBudget) {
    const std::string path = h.dataDir() + "/big.png";
    ASSERT_TRUE(eng::Image(1024, 1024).saveToPNG(path));
    std::string png;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) png.append(buffer, n);
        std::fclose(f);
    }
    // The budget counts decoded bytes, not the size of the PNG: 1024 x 1024 pixels at 4 bytes each
    // make 4194304 bytes.
    const size_t each = 1024u * 1024u * 4u;
    // The division rounds down, so what remains of the budget is less than one picture and the
    // next decode is bound to go over it. With a budget of 10 MiB, for example, two pictures would
    // fit and 2 MiB would remain.
    const size_t fits = game::promo::kPictureBudget / each;
    // Holding the pointers is what keeps the bytes counted; releasing the last pointer to a
    // picture gives its share back.
    std::vector<std::shared_ptr<eng::Image>> kept;
    for (size_t i = 0; i < fits; ++i) {
        kept.push_back(game::promo::decodePicture(png));
        ASSERT_FALSE(kept.back()->isEmpty()) << i;
    }
    EXPECT_EQ(game::promo::keptPictureBytes(), fits * each);
    // A refused picture is an empty image, not a null pointer, so it can be asked isEmpty()
    // directly.
    EXPECT_TRUE(game::promo::decodePicture(png)->isEmpty()) << "one more would pass the budget";
    kept.pop_back();
    EXPECT_FALSE(game::promo::decodePicture(png)->isEmpty()) << "a freed picture makes room again";
    // The picture decoded on the line before was a temporary, gone at the end of its statement, so
    // only the fits - 1 pictures still in the vector count.
    EXPECT_EQ(game::promo::keptPictureBytes(), (fits - 1) * each);
    kept.clear();
    EXPECT_EQ(game::promo::keptPictureBytes(), 0u);
}

TEST_F(PromoReplies, OnlyPackageIdsAndWebStoreLinksGoToTheJavaPart) {
    const struct {
        const char* link;
        bool opened;
    } cases[] = {
        {"org.lunavelle.bakery", true},
        {"com.example_app.v2", true},
        {"https://store.example/app/x?id=1&y=2", true},
        {"HTTP://store.example/x", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"file:///sdcard/x.apk", false},
        {"market://details?id=org.x", false},
        {"org.x;rm -rf", false},
        {"https://store.example/a b", false},
        {"https://", false},
        {"org.x\n", false},
    };
    // The signature stands for a method that takes one string and returns nothing.
    h.javaHas("onOpenOther", "(Ljava/lang/String;)V");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(game::promo::isStoreLink(c.link), c.opened);
        // The call counter runs on through the whole loop, so each case compares against its own
        // starting value.
        const int before = h.javaCallCount("onOpenOther");
        QzAppManager::getInstance()->onResponseCallback_Load(
            answer(R"({"data":{"apps":[{"app_name":"x","app_url":)" + quoted(c.link) + "}]}}"));
        QzAppManager::getInstance()->clickApp(1);
        game::QzADManager* ads = game::QzADManager::getInstance();
        ads->onResponseCallback_Load(answer(R"({"data":{"advert_code":"C","advert_bag":)" + quoted(c.link) + "}}"));
        ads->clickQzAD();
        // An accepted link is handed over twice, once by the tap on the app and once by the tap on
        // the advert; a refused one not at all.
        EXPECT_EQ(h.javaCallCount("onOpenOther") - before, c.opened ? 2 : 0);
    }
    // One report for each case means that taps on refused links are reported too, and that
    // clickApp adds nothing to this endpoint.
    EXPECT_EQ(requestsTo("click").size(), std::size(cases)) << "every advert tap is reported";
}

// A house advert's store page is asked for by the advert's package id only; a tap on an advert
// whose id is anything else is still reported.
TEST_F(PromoReplies, HouseAdvertsOpenOnlyTheirPackageId) {
    h.javaHas("onOpenOther", "(Ljava/lang/String;)V");
    const struct {
        const char* iosId;
        bool opened;
    } cases[] = {{"org.lunavelle.bakery", true}, {"https://store.example/app/x", false}, {"", false}, {"a;b", false}};
    // The web link was accepted as a store link in the test above, but here only a package id will
    // do, so openAdvert needs the narrower check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iosId);
        const int before = h.javaCallCount("onOpenOther");
        game::promo::openAdvert(c.iosId, "C1");
        EXPECT_EQ(h.javaCallCount("onOpenOther") - before, c.opened ? 1 : 0);
    }
    EXPECT_EQ(requestsTo("click").size(), std::size(cases)) << "every advert tap is reported";
}

// A package id or link of any length would be handed to the Java part as it came: both have a
// cap, and an advert whose id is over it is still reported when tapped.
TEST_F(PromoReplies, PackageIdsAndStoreLinksHaveALengthCap) {
    using game::promo::isPackageId;
    using game::promo::isStoreLink;
    const std::string id(game::promo::kMaxPackageIdLength, 'a');
    const std::string link = "https://store.example/" + std::string(game::promo::kMaxStoreLinkLength - 22, 'x');
    EXPECT_TRUE(isPackageId(id));
    EXPECT_FALSE(isPackageId(id + "a"));
    EXPECT_TRUE(isStoreLink(link));
    EXPECT_FALSE(isStoreLink(link + "x"));
    // isStoreLink also accepts bare package ids, so the package id cap has to hold on that way in
    // as well.
    EXPECT_FALSE(isStoreLink(id + "a"));
    h.javaHas("onOpenOther", "(Ljava/lang/String;)V");
    // Apart from its length the id is well formed, so the cap alone keeps it from the Java part.
    game::promo::openAdvert("org." + std::string(2700000, 'z'), "C1");
    EXPECT_EQ(h.javaCallCount("onOpenOther"), 0);
    EXPECT_EQ(requestsTo("click").size(), 1u);
}

TEST_F(PromoReplies, AServerUrlThatIsNotHttpIsRefusedOnceAndNothingIsSent) {
    eng::HostSettings::getInstance().set("server", "ftp://127.0.0.1/promo");
    // Must be in place before the first call that reads the server setting, because the warning
    // comes only once.
    eng::WarningCatcher caught;
    EXPECT_EQ(game::promo::serverUrl(), "");
    EXPECT_FALSE(game::promo::post("checkCode", "a=1", "http_Check"));
    game::QzAppManager::getInstance()->onLoadAppHttp();
    const std::string said = caught.text();
    EXPECT_NE(said.find("\"ftp://127.0.0.1/promo\" is not an http:// or https:// URL"), std::string::npos) << said;
    // The inner search finds the first mention and the outer one starts just behind it; finding
    // nothing there proves a single warning, although serverUrl, post and onLoadAppHttp all met
    // the bad URL.
    EXPECT_EQ(said.find("not an http", said.find("not an http") + 1), std::string::npos) << "said once: " << said;
    EXPECT_TRUE(game::QzAppManager::getInstance()->loadIdle) << "no request is left waiting";
    EXPECT_EQ(eng::HttpClient::getInstance().pendingCount(), 0u);
    // The new setting takes effect at the next call, and both trailing slashes are cut off.
    eng::HostSettings::getInstance().set("server", "https://promo.example//");
    EXPECT_EQ(game::promo::serverUrl(), "https://promo.example");
}

// A picture link of another scheme is never fetched: the download fails like a lost reply and
// the advert is dropped.
TEST_F(PromoReplies, PicturesAreFetchedOnlyOverHttp) {
    game::ADBannerManager* feed = game::ADBannerManager::getInstance();
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/a.png", "gopher://127.0.0.1/a", "/etc/passwd", ""}) {
        SCOPED_TRACE(url);
        // Without this, the replies of earlier passes would still be found and the count of one
        // below would fail from the second URL on.
        eng::Journal::getInstance().clear();
        feed->onResponseCallback_Load(answer(R"({"data":{"advert_id":1,"banner_image":)" + quoted(url) + "}}"));
        // The advert is stored before its picture is known to fail; it is dropped only once the
        // harness has stepped and the failed reply has arrived.
        ASSERT_EQ(feed->getAdverts().size(), 1u);
        h.step(2);
        const auto replies = eng::Journal::getInstance().find("http", "phase", "reply");
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].get("success"), "false");
        EXPECT_EQ(replies[0].get("size"), "0");
        EXPECT_TRUE(feed->getAdverts().empty());
        // The failure must also free the downloader, since the next pass uses the same manager.
        EXPECT_TRUE(feed->isDownloadIdle());
    }
}

}  // namespace
