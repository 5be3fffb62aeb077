/*
 * Runs a real server on its own thread and the game on the test's thread, joined only by the
 * "server" host setting. The order is strict: the database is seeded, the port bound, the server
 * running and the setting made before the game launches, and the game is gone before the server
 * stops. The feeds are checked while the game lives, the recorded check-in afterwards, straight
 * from the database.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/HostSettings.h"
#include "engine/java/JavaBridge.h"
#include "engine/net/HttpClient.h"
#include "game/promo/ADBannerManager.h"
#include "game/promo/ADChaYeManager.h"
#include "game/promo/ADRewardVideoManager.h"
#include "server/src/PromotionServer.h"
#include "server/src/Store.h"
#include "tests/game/promo/net/FakePromoServer.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SqliteQuery.h"

namespace {

using test::query;

// The game's start-up against the real promotion server on a loopback port, its database a
// temporary one seeded from the sample data: the check-in is recorded and the three feeds end
// up with an advert and every one of its pictures.
TEST(PromotionStartUp, ChecksInAndFillsTheThreeFeedsFromTheServer) {
    // mkdtemp writes the directory's final name over the X's, so this has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/lunavelle-promo-startup-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    const std::string db = dir + "/promo.sqlite";
    {
        server::Store store;
        std::string error;
        ASSERT_TRUE(store.open(db, error)) << error;
        ASSERT_TRUE(store.seed(LUNAVELLE_SERVER_SAMPLE_DIR, error)) << error;
        server::PromotionServer promotion{store};
        // Port 0 lets the system pick a free one, so the address can only be put together after
        // the bind.
        ASSERT_TRUE(promotion.bind("127.0.0.1", 0, error)) << error;
        const std::string base = "http://127.0.0.1:" + std::to_string(promotion.port());
        promotion.setPublicUrl(base);
        std::thread thread([&] { promotion.run(); });
        while (!promotion.isRunning()) std::this_thread::yield();
        // Set before the harness exists, as the game sends its first requests during launch.
        eng::HostSettings::getInstance().set("server", base);

        {
            // This inner block ends the game while the server is still up.
            test::GameHarness h;
            h.launch();
            auto* banner = game::ADBannerManager::getInstance();
            auto* chaye = game::ADChaYeManager::getInstance();
            auto* reward = game::ADRewardVideoManager::getInstance();
            EXPECT_TRUE(test::FakePromoServer::stepUntil(
                h, [] { return eng::HttpClient::getInstance().pendingCount() == 0; }));
            ASSERT_TRUE(banner->getAdvertIsOk());
            ASSERT_TRUE(chaye->getAdvertIsOk());
            ASSERT_TRUE(reward->getAdvertIsOk());
            for (const auto& image : banner->getAdverts()[0].images) EXPECT_TRUE(image && !image->isEmpty());
            for (const auto& image : reward->getAdverts()[0].images) EXPECT_TRUE(image && !image->isEmpty());
            const auto& interstitial = chaye->getAdverts()[0];
            EXPECT_FALSE(interstitial.portraitUrls.empty());
            EXPECT_TRUE(interstitial.advertImage && !interstitial.advertImage->isEmpty());
            for (const auto& image : interstitial.portraitImages) EXPECT_TRUE(image && !image->isEmpty());
            for (const auto& image : interstitial.landscapeImages) EXPECT_TRUE(image && !image->isEmpty());
            // The loops above would pass on an empty list without checking anything, so the number
            // of pictures is pinned as well.
            EXPECT_EQ(banner->getAdverts()[0].images.size(), 1u);
            EXPECT_EQ(reward->getAdverts()[0].images.size(), 1u);
        }
        eng::HostSettings::getInstance().unset("server");
        // The thread works on `promotion` and must be joined before that object goes out of scope.
        // Stopping comes first, because the join waits for `run` to return.
        promotion.stop();
        thread.join();
    }
    const auto rows = query(db, "SELECT app_code, app_bag FROM reports WHERE endpoint = 'checkCode'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "R7203016");
    EXPECT_EQ(rows[0][1], eng::JavaBridge::getInstance().getJavaPackage());
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
