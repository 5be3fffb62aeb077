// QzAppManager (promotion locale code, the promoted-apps list, icons one at a time)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HostSettings.h"
#include "engine/core/Journal.h"
#include "engine/net/HttpClient.h"
#include "engine/java/JavaBridge.h"
#include "engine/render/Image.h"
#include "game/promo/QzADManager.h"
#include "game/promo/QzAppManager.h"
#include "tests/support/GameHarness.h"

namespace {

using game::QzAppManager;

// Success follows from the status, so a 500 with a well-formed body still counts as a failed
// reply.
eng::HttpResponse answer(const std::string& body, int status = 200) {
    eng::HttpResponse r;
    r.success = status == 200;
    r.status = status;
    r.body = body;
    return r;
}

TEST(QzAppManager, LocaleCodeFromTheDeviceLanguage) {
    // A bare "fr" gets its region while a bare "pt" falls back to "en-US". Case matters: "De-DE"
    // is not recognised, and "RU" comes back as it is although "ru-RU" does not.
    const struct {
        const char* language;
        const char* code;
    } cases[] = {
        {"zh-Hant-TW", "zh-TW"}, {"zh-CN", "zh-CN"}, {"zh", "zh-CN"}, {"pt-BR", "pt-BR"}, {"pt-PT", "pt-PT"},
        {"pt", "en-US"},         {"pt-AO", "en-US"}, {"ru-RU", "en-US"}, {"RU", "RU"},    {"IN", "IN"},
        {"", "en-US"},           {"f", "en-US"},     {"fr", "fr-FR"},    {"ur-PK", "ur-PK"}, {"De-DE", "en-US"},
    };
    for (const auto& c : cases) {
        test::GameHarness h;
        h.javaAnswers("getLanguage", c.language);
        EXPECT_EQ(QzAppManager::getInstance()->getCountry(), c.code) << c.language;
        // The device now answers with another language, so the code can stay the same only if the
        // first result was kept.
        h.javaAnswers("getLanguage", "ja");
        EXPECT_EQ(QzAppManager::getInstance()->getCountry(), c.code) << "kept for the run";
    }
}

TEST(QzAppManager, TheListLeavesTheGameOutAndKeepsReplyPlacesAsIds) {
    test::GameHarness h;
    const std::string own = eng::JavaBridge::getInstance().getJavaPackage();
    QzAppManager* apps = QzAppManager::getInstance();
    // Set by hand to the state of a request in flight, so that the callback can be seen to release
    // it.
    apps->loadIdle = false;
    // Ids are places in the reply counted from 1. The game's own entry uses up place 2, so the
    // three apps left have ids 1, 3 and 4 at list indexes 0, 1 and 2. The bare string at place 4
    // still takes an entry.
    apps->onResponseCallback_Load(answer(R"({"data":{"apps":[
        {"app_name":"A","app_url":"https://s/a","app_image":"http://i/a.png","app_bag":"org.a"},
        {"app_name":"Us","app_bag":")" + own + R"("},
        {"app_name":3,"app_url":["x"],"app_bag":"org.c"},
        "not an app"]}})"));
    EXPECT_TRUE(apps->loadIdle);
    ASSERT_EQ(apps->appList.size(), 3u);
    EXPECT_EQ(apps->appList[0].id, 1);
    EXPECT_EQ(apps->appList[0].app_name, "A");
    EXPECT_EQ(apps->appList[0].app_url, "https://s/a");
    EXPECT_EQ(apps->appList[0].app_image, "http://i/a.png");
    EXPECT_EQ(apps->appList[1].id, 3);
    EXPECT_EQ(apps->appList[1].app_name, "") << "mistyped members read as empty";
    EXPECT_EQ(apps->appList[1].app_url, "");
    EXPECT_EQ(apps->appList[2].id, 4);
    EXPECT_EQ(apps->getApp(3).app_bag, "org.c");
    // An id that is not found gives an app with id 0, which no listed app can have since places
    // start at 1.
    EXPECT_EQ(apps->getApp(2).id, 0) << "the game itself is not on the list";

    // Four ways to lose the list: no "data", "apps" that is not an array, a bad status over a good
    // body, and a body that is not JSON. The first arrives while three apps are listed, so it also
    // shows that old entries are cleared.
    for (const eng::HttpResponse& lost : {answer(R"({"nodata":{}})"), answer(R"({"data":{"apps":{}}})"),
                                          answer(R"({"data":{"apps":[{"app_name":"A"}]}})", 500), answer("<html>")}) {
        apps->loadIdle = false;
        apps->onResponseCallback_Load(lost);
        EXPECT_TRUE(apps->loadIdle);
        EXPECT_TRUE(apps->appList.empty()) << lost.body;
    }
}

TEST(QzAppManager, RequestsCarryTheirFieldsAndIconsComeOneAtATime) {
    test::GameHarness h;
    eng::HostSettings::getInstance().set("server", "http://127.0.0.1:9");
    h.javaAnswers("getLanguage", "fr");
    h.javaAnswers("getCountry", "FR");
    QzAppManager* apps = QzAppManager::getInstance();
    apps->onLoadAppHttp();
    EXPECT_FALSE(apps->loadIdle);
    apps->onClickAppHttp();
    apps->onResponseCallback_Load(answer(R"({"data":{"apps":[{"app_image":"http://127.0.0.1:9/a.png"},
        {"app_image":"http://127.0.0.1:9/b.png"}]}})"));
    // App 2 takes the one download slot, so the call for app 1 sends nothing and the expected list
    // has a single icon request.
    apps->onDownAppHttp(2);
    apps->onDownAppHttp(1);
    EXPECT_TRUE(apps->downBusy);

    std::vector<std::string> lines;
    for (const auto& e : eng::Journal::getInstance().find("http", "phase", "request"))
        lines.push_back(e.get("method") + " " + e.get("url").substr(e.get("url").find("/", 8)) + " " + e.get("tag") +
                        " " + e.get("body"));
    const std::vector<std::string> expected = {
        "POST /v1/api/appList http_loadApp id=2&country=fr-FR&limit=1000",
        "POST /v1/api/moreClick http_ClickApp country=fr-FR&app_code=R7203016",
        "GET /b.png 2 ",
    };
    EXPECT_EQ(lines, expected);

    // The reply's tag names the app; a picture that does not decode is kept as empty.
    eng::HttpResponse icon = answer("not a picture");
    icon.tag = "2";
    apps->onResponseCallback_Down(icon);
    EXPECT_FALSE(apps->downBusy);
    // Null means no picture has arrived; an empty image means one came and could not be decoded.
    ASSERT_NE(apps->getApp(2).image, nullptr);
    EXPECT_TRUE(apps->getApp(2).image->isEmpty());
    EXPECT_EQ(apps->getApp(1).image, nullptr);
    eng::HttpResponse failed;
    failed.tag = "1";
    // Takes the slot again, so that the failed reply has something to release.
    apps->onDownAppHttp(1);
    apps->onResponseCallback_Down(failed);
    EXPECT_FALSE(apps->downBusy);
    EXPECT_EQ(apps->getApp(1).image, nullptr) << "the next poll asks again";
}

}  // namespace
