// The title's more-games button as a player meets it, played by the headless host's runner in
// process against the built promotion server on loopback with its sample data: the button
// opens the house interstitial in its more-apps form, showing the advert's pictures and icon
// from the server; a tap on the advert asks the Java part for its store page, the more-games
// button asks for the Java part's page of the maker's games, and the server records the
// impression and the click.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/net/HttpClient.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "game/promo/ADChaYeManager.h"
#include "game/promo/ADChaYeView.h"
#include "host/common/GameHost.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"
#include "tests/support/SqliteQuery.h"

namespace {

class PromoMoreApps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.url().empty()) << e2e::readFile(server.log());
        // A tall window, where the interstitial shows its strip with the advert's icon.
        host::LaunchSettings settings = e2e::launchSettings({1080, 2340}, 1, dir / "data");
        settings.serverUrl = server.url();
        ASSERT_TRUE(game.launch(settings));
    }
    void play(const std::string& script) { e2e::playScript(game, script); }
    // The server answers in real time while frames run as fast as they can: the player waits
    // until the interstitial feed has its advert and every picture of it.
    bool waitForTheAdvertsPictures() {
        game::ADChaYeManager* feed = game::ADChaYeManager::getInstance();
        return e2e::waitUntil([&] {
            if (!feed->getAdverts().empty() && feed->isDownloadIdle()) {
                const auto& advert = feed->getAdverts()[0];
                bool all = advert.advertImage != nullptr;
                for (const auto& picture : advert.portraitImages) all = all && picture != nullptr;
                if (all) return true;
            }
            play("wait 0.1\n");
            return false;
        });
    }
    std::vector<std::string> javaAsked(const std::string& method) {
        std::vector<std::string> args;
        for (const auto& e : eng::Journal::getInstance().find("java", "method", method)) args.push_back(e.get("arg0"));
        return args;
    }

    e2e::ScratchDir dir;
    e2e::PromotionServer server{dir};
    host::GameHost game;
};

TEST_F(PromoMoreApps, TheTitlesMoreGamesButtonOpensTheMoreAppsPageAndItsAdvertOpensItsStorePage) {
    // The splash hands over to the title; its more-games button has risen into place by 6 s.
    play("wait 6.5\n");
    ASSERT_TRUE(waitForTheAdvertsPictures()) << e2e::readFile(server.log());

    // The title's more-games button: the house interstitial opens with its more-apps button.
    play("tap node **/qzad_app_home/app_btn\n"
         "wait 1\n");
    eng::Scene* root = eng::Engine::getInstance().getRunningScene();
    game::ADChaYeView* panel = nullptr;
    for (eng::Node* child : root->getChildren())
        if (auto* found = dynamic_cast<game::ADChaYeView*>(child)) panel = found;
    ASSERT_NE(panel, nullptr);
    auto keep = std::make_unique<eng::RefGuard>(panel);  // to look at it once it has gone
    EXPECT_EQ(panel->getLocalZOrder(), 100);
    eng::Node* body = eng::findNodeByPath(panel, "ad_chaye/zhuti");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->getChildByName("moreapp")->isVisible());
    // Every picture slot of the advert and the icon show what came from the server.
    int shown = 0;
    for (eng::Node* slot : eng::findNodeByPath(body, "chatu/icon/ad/ad")->getChildren()) {
        if (!slot->isVisible()) continue;
        auto* picture = static_cast<eng::Sprite*>(slot->getChildren()[0]);
        EXPECT_TRUE(picture->isVisible() && picture->getFile().empty()) << "a downloaded picture, no file of the game";
        EXPECT_FALSE(slot->getChildren()[1]->isVisible()) << "its spinner is gone";
        ++shown;
    }
    EXPECT_EQ(static_cast<size_t>(shown), game::ADChaYeManager::getInstance()->getAdverts()[0].portraitImages.size());
    auto* icon = static_cast<eng::Sprite*>(eng::findNodeByPath(body, "tubiao/ad"));
    EXPECT_TRUE(icon->isVisible() && icon->getFile().empty()) << "the advert's icon";

    // A tap on the advert's picture: the Java part is asked to open its store page.
    play("tap node */ad_chaye/zhuti/chatu/kuang\n"
         "wait 0.3\n");
    const std::string iosId = game::ADChaYeManager::getInstance()->getAdverts()[0].ios_id;
    EXPECT_EQ(javaAsked("onOpenOther"), std::vector<std::string>{iosId});
    // The more-games button: the Java part's page of the maker's other games.
    play("tap node */ad_chaye/zhuti/moreapp/en\n"
         "wait 0.3\n");
    EXPECT_EQ(javaAsked("onMore").size(), 1u);
    // Closed, the interstitial slides away.
    play("tap node */ad_chaye/zhuti/close\n"
         "wait 0.5\n");
    EXPECT_EQ(panel->getParent(), nullptr);
    keep.reset();

    // The server records the impression and the click of the advert whose page was opened: the
    // reports travel in real time, so frames run until the click is there.
    const std::string clicked = "SELECT advert_code FROM reports WHERE endpoint = 'click'";
    const std::string impression = "SELECT 1 FROM reports WHERE endpoint = 'advertSuccess'";
    e2e::waitUntil([&] {
        if (!test::query(server.db(), clicked).empty() && !test::query(server.db(), impression).empty()) return true;
        play("wait 0.1\n");
        return false;
    });
    game.shutdown();
    const auto clicks = test::query(server.db(), clicked);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0][0], iosId == "org.lunavelle.bakery" ? "ADV101" : "ADV102") << iosId;
    EXPECT_FALSE(test::query(server.db(), impression).empty());
}

}  // namespace
