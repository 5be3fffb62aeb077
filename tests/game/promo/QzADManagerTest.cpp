/*
 * Checks how the promotion singleton settles two values, an install id and a country code, and how
 * long it keeps them. The tests prepare the key-value store or the Java answers on a new harness,
 * then read through getInstance(). Preparation has to come first, because a value once read is
 * kept and a later answer no longer counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/java/JavaBridge.h"
#include "engine/store/KeyValueStore.h"
#include "game/promo/QzADManager.h"
#include "tests/support/GameHarness.h"

namespace {

using game::QzADManager;

TEST(PromotionIdentity, InstallIdIsMadeOnceAndKeptAcrossLaunches) {
    test::GameHarness h;
    h.launch();
    std::string id = QzADManager::getInstance()->getMac_Ip();
    // The clock's whole seconds, then three digits 0 to 8.
    const std::string seconds = std::to_string(static_cast<long long>(test::Harness::kDefaultEpoch));
    ASSERT_EQ(id.size(), seconds.size() + 3);
    EXPECT_EQ(id.substr(0, seconds.size()), seconds);
    for (char digit : id.substr(seconds.size())) EXPECT_TRUE(digit >= '0' && digit <= '8') << id;
    EXPECT_EQ(eng::KeyValueStore::getInstance().getString("qzad_mac_ip"), id);
    EXPECT_EQ(QzADManager::getInstance()->getMac_Ip(), id);

    // The clock moves on before the relaunch, so an id made again from the later time would not
    // match the first.
    h.advance(5);
    h.relaunch();
    EXPECT_EQ(QzADManager::getInstance()->getMac_Ip(), id) << "read back at the next launch";
}

TEST(PromotionIdentity, ASavedIdIsUsedAsItIs) {
    test::GameHarness h;
    eng::KeyValueStore::getInstance().setString("qzad_mac_ip", "saved-id");
    h.launch();
    EXPECT_EQ(QzADManager::getInstance()->getMac_Ip(), "saved-id");
    QzADManager::getInstance()->setMac_Ip("other");
    EXPECT_EQ(QzADManager::getInstance()->getMac_Ip(), "other");
    EXPECT_EQ(eng::KeyValueStore::getInstance().getString("qzad_mac_ip"), "saved-id")
        << "setting saves nothing";
}

struct CountryCase {
    const char* device;
    const char* code;
};

TEST(PromotionIdentity, CountryCodeFromTheDeviceCountry) {
    // Matching is exact: "cn" in lower case and "CN " with a trailing space both fall to "other",
    // as does an empty answer. The separator differs too, "fa_AF" against "fa-IR".
    const CountryCase cases[] = {
        {"CN", "zh-CN"}, {"cn", "other"}, {"AF", "fa_AF"}, {"IR", "fa-IR"}, {"MV", "div-MV"}, {"RU", "RU"},
        {"SG", "SG"},    {"US", "en-US"}, {"CB", "en-CB"}, {"KE", "sw-KE"}, {"VE", "es-VE"},  {"YE", "ar-YE"},
        {"MO", "zh-MO"}, {"LI", "de-LI"}, {"", "other"},   {"XX", "other"}, {"CN ", "other"},
    };
    for (const CountryCase& c : cases) {
        SCOPED_TRACE(c.device);
        test::GameHarness h;
        h.javaAnswers("getCountry", c.device);
        EXPECT_EQ(QzADManager::getInstance()->getCountry(), c.code);
    }
}

TEST(PromotionIdentity, CountryIsAskedOncePerRun) {
    test::GameHarness h;
    h.javaAnswers("getCountry", "FR");
    EXPECT_EQ(QzADManager::getInstance()->getCountry(), "fr-FR");
    // The first answer is dropped and replaced, so a second question to Java would change the code
    // as well as the count.
    eng::JavaBridge::getInstance().inProcess().clear();
    h.javaAnswers("getCountry", "DE");
    EXPECT_EQ(QzADManager::getInstance()->getCountry(), "fr-FR");
    EXPECT_EQ(h.javaCallCount("getCountry"), 1);
}

}  // namespace
