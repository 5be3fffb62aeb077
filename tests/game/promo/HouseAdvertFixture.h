#pragma once

// A launched game whose three house-advert feeds can be filled at once, as if the promotion
// server had answered and every picture had come, and a floor view under the adverts that
// counts the touches reaching the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "game/frame/MainLayer.h"
#include "game/promo/ADBannerManager.h"
#include "game/promo/ADChaYeManager.h"
#include "game/promo/ADRewardVideoManager.h"
#include "tests/support/ClaimingView.h"
#include "tests/support/GameHarness.h"

namespace adtest {

constexpr const char* kIosId = "org.example.seven";

inline eng::HttpResponse answer(const std::string& body) {
    eng::HttpResponse reply;
    reply.success = true;
    reply.status = 200;
    reply.body = body;
    return reply;
}

// A picture reply: the bytes of a generated PNG.
inline eng::HttpResponse picture() {
    return answer(eng::FileUtils::getInstance().getContents("adnew/loading.png").value_or(""));
}

inline std::string urls(const char* stem, int count) {
    std::string list;
    for (int i = 1; i <= count; ++i)
        list += std::string(i > 1 ? "," : "") + "\"none://" + stem + std::to_string(i) + "\"";
    return "[" + list + "]";
}

// An advert list reply with `portraits` and `landscapes` pictures.
inline std::string advert(int portraits, int landscapes) {
    return std::string(R"({"data": {"advert_id": 7, "advert_code": "ADV7", "advert_name": "Seven", )") +
           R"("advert_bag": "org.example.seven", "ios_id": ")" + kIosId +
           R"(", "banner_image": "none://banner", "advert_image": "none://icon", "p_images_arr": )" +
           urls("p", portraits) + R"(, "l_images_arr": )" + urls("l", landscapes) + "}}";
}

// Each feed gets its advert and every picture; the downloads they would start are dropped.
inline void feedInterstitial(int portraits, int landscapes) {
    game::ADChaYeManager* feed = game::ADChaYeManager::getInstance();
    feed->onResponseCallback_Load(answer(advert(portraits, landscapes)));
    for (int i = 0; i < 1 + portraits + landscapes; ++i) feed->onResponseCallback_Down(picture());
    eng::HttpClient::getInstance().cancelAll();
}
inline void feedBanner() {
    game::ADBannerManager* feed = game::ADBannerManager::getInstance();
    feed->onResponseCallback_Load(answer(advert(0, 0)));
    feed->onResponseCallback_Down(picture());
    eng::HttpClient::getInstance().cancelAll();
}
inline void feedRewardVideo() {
    game::ADRewardVideoManager* feed = game::ADRewardVideoManager::getInstance();
    feed->onResponseCallback_Load(answer(advert(1, 0)));
    feed->onResponseCallback_Down(picture());
    eng::HttpClient::getInstance().cancelAll();
}

// Every child of the root scene of class `Panel`, in drawing order.
template <typename Panel>
std::vector<Panel*> panels() {
    std::vector<Panel*> found;
    for (eng::Node* child : eng::Engine::getInstance().getRunningScene()->getChildren())
        if (auto* panel = dynamic_cast<Panel*>(child)) found.push_back(panel);
    return found;
}

// A launched game (window 1080 x 1920 unless told) with the Java methods the adverts call,
// a banner 100 high as the hosts' Java part reports it, and the floor view in the main layer.
class HouseAdvertTest : public ::testing::Test {
  protected:
    explicit HouseAdvertTest(eng::Size window = {1080, 1920}) : h(window) {
        for (const char* method : {"showBanner", "hideBanner", "addAdmobInterstitial",
                                   "showAdmobInterstitial", "addRewardVideo", "showRewardVideo", "onMore"})
            h.javaHas(method);
        h.javaHas("onOpenOther", "(Ljava/lang/String;)V");
        h.javaAnswers("getBannerHeight", "100");
        h.launch();
        game::MainLayer::getInstance()->removeAllChildren();
        floor = eng::create<test::ClaimingView>();
        game::MainLayer::getInstance()->addUINode(floor);
    }
    eng::Node* at(eng::Node* root, const std::string& path) { return eng::findNodeByPath(root, path); }
    // Taps a node of a panel's layout (the path below the panel's UI node).
    void tapOn(game::BaseView* panel, const std::string& path) {
        eng::Node* node = at(panel->getUINode(), path);
        ASSERT_NE(node, nullptr) << path;
        h.tap(h.nodeCentre(node));
    }
    int opened() { return h.javaCallCount("onOpenOther"); }

    test::GameHarness h;
    test::ClaimingView* floor = nullptr;
};

}  // namespace adtest
