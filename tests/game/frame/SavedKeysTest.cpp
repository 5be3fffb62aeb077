// The saved keys and the record tables: what a start reads from the store, what each writer
// leaves in it, and the daily reward's calendar.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/store/KeyValueStore.h"
#include "game/frame/CollectionManager.h"
#include "game/frame/DailyManager.h"
#include "game/frame/LocalManager.h"
#include "game/frame/MapManager.h"
#include "game/frame/SoundManager.h"
#include "game/frame/TrophyManager.h"
#include "game/frame/TrophyOpenView.h"
#include "game/frame/UiLayer.h"
#include "game/promo/QzADManager.h"
#include "tests/support/GameHarness.h"

namespace {

using namespace game;
using eng::Journal;

eng::KeyValueStore& store() { return eng::KeyValueStore::getInstance(); }

// The keys written since the journal was cleared, in order.
std::vector<std::string> keysWritten() {
    std::vector<std::string> keys;
    // The journal keeps one entry per write, so a key written twice appears twice and the
    // comparisons also check order and repetition.
    for (const Journal::Entry& e : Journal::getInstance().find("store")) keys.push_back(e.get("key"));
    return keys;
}

// Lists the open days in table order, so comparing with a literal list checks the closed ones as
// well.
std::vector<int> openDays() {
    std::vector<int> days;
    for (const DAILY_TYPE& d : DailyManager::getInstance()->dailys)
        if (d.open) days.push_back(d.day);
    return days;
}

// Sets the engine clock to noon, local time, of a calendar day.
void setLocalDate(int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0: 1 December 2026 becomes 126, 11 and 1.
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies. Noon is far enough
    // from midnight that an hour's shift could not change the day.
    date.tm_isdst = -1;
    eng::Engine::getInstance().getClock().setFixed(static_cast<double>(std::mktime(&date)));
}

TEST(SavedKeys, FirstRunOnAnEmptyStore) {
    test::GameHarness h;
    // An empty store has to yield the defaults, and for the stages that means open, although the
    // table starts out closed.
    LocalManager::getInstance()->readLocal();

    const std::vector<MAP_TYPE>& maps = MapManager::getInstance()->maps;
    ASSERT_EQ(maps.size(), 10u);
    for (size_t i = 0; i < maps.size(); ++i) {
        EXPECT_EQ(maps[i].id, static_cast<int>(i) + 1);
        EXPECT_TRUE(maps[i].open) << "every stage is open";
    }
    const std::vector<COLLECT_TYPE>& cards = CollectionManager::getInstance()->collects;
    ASSERT_EQ(cards.size(), 12u);
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].id, static_cast<int>(i) + 1);
        // Values run 5, 105, 205 and so on, up to 5 + 100 x 11 = 1105 for card 12.
        EXPECT_EQ(cards[i].value, 5 + 100 * static_cast<int>(i));
        EXPECT_FALSE(cards[i].open);
    }
    const std::vector<TROPHY_TYPE>& trophies = TrophyManager::getInstance()->trophys;
    ASSERT_EQ(trophies.size(), 9u);
    for (size_t i = 0; i < trophies.size(); ++i) {
        EXPECT_EQ(trophies[i].id, static_cast<int>(i) + 1);
        EXPECT_EQ(trophies[i].x, 0);
        EXPECT_EQ(trophies[i].y, 0);
        EXPECT_FALSE(trophies[i].open);
    }
    EXPECT_EQ(DailyManager::getInstance()->getDailyTime(), 0);
    ASSERT_EQ(DailyManager::getInstance()->dailys.size(), 7u);
    EXPECT_TRUE(openDays().empty());
    EXPECT_TRUE(SoundManager::getInstance()->getSoundFlag());
    EXPECT_EQ(MapManager::getInstance()->getNewOpenMap(), 0);
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 1);
    EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), 0);
    EXPECT_TRUE(keysWritten().empty()) << "reading writes nothing";
    // Has to be checked before getMac_Ip() is called, as that call saves the key.
    EXPECT_FALSE(store().hasKey("qzad_mac_ip"));

    // The promotion client finds no id, makes one and saves it at once.
    std::string id = QzADManager::getInstance()->getMac_Ip();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(store().getString("qzad_mac_ip"), id);
}

TEST(SavedKeys, StoredValuesAreReadIntoTheirOwners) {
    test::GameHarness h;
    // A stored id must be returned as it is; a new one is made only where none was found, as the
    // first-run test shows.
    store().setString("qzad_mac_ip", "1798372800123");
    store().setBool("collection3_open", true);
    store().setBool("collection10_open", true);
    store().setBool("map4_open", false);
    store().setInt("trophy2_x", 120);
    store().setInt("trophy2_y", 340);
    store().setBool("trophy2_open", true);
    store().setInt("dailyTime", 5);
    store().setBool("daily2_open", true);
    store().setBool("sound_flag", false);
    store().setBool("collection13_open", true);  // no such card: no record is added
    store().reload();

    LocalManager::getInstance()->readLocal();
    EXPECT_EQ(QzADManager::getInstance()->getMac_Ip(), "1798372800123");
    // Going over the whole table also catches a flag read into the wrong record. Card 10 covers a
    // number of two digits in the key.
    for (const COLLECT_TYPE& card : CollectionManager::getInstance()->collects)
        EXPECT_EQ(card.open, card.id == 3 || card.id == 10) << "card " << card.id;
    EXPECT_EQ(CollectionManager::getInstance()->collects.size(), 12u);
    EXPECT_TRUE(MapManager::getInstance()->getMap(4).open) << "a saved closed stage still opens";
    TROPHY_TYPE two = TrophyManager::getInstance()->getTrophy(2);
    EXPECT_EQ(two.x, 120);
    EXPECT_EQ(two.y, 340);
    EXPECT_TRUE(two.open);
    // Its neighbour has no keys in the store and must stay closed, so the flag of trophy 2 has not
    // spread.
    EXPECT_FALSE(TrophyManager::getInstance()->getTrophy(3).open);
    EXPECT_EQ(DailyManager::getInstance()->getDailyTime(), 5);
    EXPECT_EQ(openDays(), std::vector<int>{2});
    EXPECT_FALSE(SoundManager::getInstance()->getSoundFlag());
}

// A getter given a number outside its table answers with a closed record that carries the number
// asked for and zeros elsewhere, so callers need no check of their own. The changing methods
// ignore such numbers and write nothing.
TEST(SavedKeys, RecordsOutsideTheTablesAreClosedCopies) {
    test::GameHarness h;
    TROPHY_TYPE trophy = TrophyManager::getInstance()->getTrophy(42);
    EXPECT_EQ(trophy.id, 42);
    EXPECT_FALSE(trophy.open);
    EXPECT_EQ(trophy.x, 0);
    EXPECT_EQ(trophy.y, 0);
    MAP_TYPE map = MapManager::getInstance()->getMap(0);
    EXPECT_EQ(map.id, 0);
    EXPECT_FALSE(map.open);
    COLLECT_TYPE card = CollectionManager::getInstance()->getCollect(13);
    EXPECT_EQ(card.id, 13);
    EXPECT_EQ(card.value, 0);
    EXPECT_FALSE(card.open);

    // Cleared so that the list below holds only what these four calls write. The numbers lie
    // outside on both sides: 0 is below the first record, while 11 and 8 are one past the ten
    // stages and the seven days.
    Journal::getInstance().clear();
    TrophyManager::getInstance()->changeTrophyPosition(42, 1, 2);
    TrophyManager::getInstance()->openTrophy(0);
    MapManager::getInstance()->openMap(11);
    DailyManager::getInstance()->openDaily(8);
    EXPECT_TRUE(keysWritten().empty());
}

TEST(SavedKeys, MapOpensOnlyClosedStages) {
    test::GameHarness h;
    // readLocal() is left out on purpose: it opens every stage, and openMap(3) would then have
    // nothing to do.
    MapManager* maps = MapManager::getInstance();  // closed at creation, before any reading
    maps->openMap(3);
    EXPECT_EQ(maps->getNewOpenMap(), 3);
    std::vector<std::string> expected;
    for (int id = 1; id <= 10; ++id) expected.push_back("map" + std::to_string(id) + "_open");
    // Opening one stage saves the whole table, ten flags in the order of their numbers.
    EXPECT_EQ(keysWritten(), expected);
    EXPECT_TRUE(store().getBool("map3_open"));
    // The default of true makes the check count: a false can come only from a stored value, not
    // from a missing key.
    EXPECT_FALSE(store().getBool("map4_open", true));

    // Reset first, so that a second openMap(3) that announced the stage again would show as 3.
    maps->setNewOpenMap(0);
    Journal::getInstance().clear();
    maps->openMap(3);
    EXPECT_EQ(maps->getNewOpenMap(), 0) << "an open stage changes nothing";
    EXPECT_TRUE(keysWritten().empty());
}

TEST(SavedKeys, TrophyPositionWritesEveryTrophy) {
    test::GameHarness h;
    TrophyManager::getInstance()->changeTrophyPosition(2, 120, 340);
    std::vector<std::string> expected;
    for (int id = 1; id <= 9; ++id)
        for (const char* suffix : {"_x", "_y", "_open"}) expected.push_back("trophy" + std::to_string(id) + suffix);
    // Moving one trophy writes 9 x 3 = 27 keys, with x, y and the open flag together for each
    // trophy.
    EXPECT_EQ(keysWritten(), expected);
    EXPECT_EQ(store().getInt("trophy2_x"), 120);
    EXPECT_EQ(store().getInt("trophy2_y"), 340);
    // With -1 as the default, 0 shows that the untouched trophy was really written.
    EXPECT_EQ(store().getInt("trophy1_x", -1), 0);

    TrophyManager::getInstance()->openTrophy(4);
    EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), 4);
    EXPECT_TRUE(store().getBool("trophy4_open"));
    // The pending number and the journal are both cleared, so a repeated opening of trophy 4 would
    // be seen in either.
    TrophyManager::getInstance()->setNewOpenTrophy(0);
    Journal::getInstance().clear();
    TrophyManager::getInstance()->openTrophy(4);
    EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), 0);
    EXPECT_TRUE(keysWritten().empty());
}

TEST(SavedKeys, PendingTrophyPutsItsPopUpOnTheTopLayer) {
    test::GameHarness h;
    h.launch();
    TrophyManager* trophies = TrophyManager::getInstance();
    // With no trophy pending the question answers false and leaves the layer empty, so the single
    // child found later belongs to trophy 1.
    EXPECT_FALSE(trophies->getIsNewOpenTrophy());
    EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u);
    trophies->setNewOpenTrophy(1);
    EXPECT_TRUE(trophies->getIsNewOpenTrophy());
    ASSERT_EQ(UiLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<TrophyOpenView*>(UiLayer::getInstance()->getChildren()[0]), nullptr);
}

// Visits one manager on a series of dates. A reward is given when the day of the month differs
// from the saved dailyTime, and it opens the next closed day in the row, however many dates lie
// between. Once all seven are open, the next grant closes them and starts again with day 1.
TEST(SavedKeys, DailyRewardFollowsTheDayOfTheMonth) {
    struct Visit {
        int year, month, day;
        bool granted;
        std::vector<int> open;
    };
    // The rows depend on each other and must stay in order: the visit on the 10th gives {1} only
    // because the one on the 8th opened the seventh day.
    const Visit visits[] = {
        {2026, 12, 1, true, {1}},
        {2026, 12, 1, false, {1}},  // the same day again
        {2026, 12, 2, true, {1, 2}},
        {2026, 12, 4, true, {1, 2, 3}},  // a day missed still gives the next reward
        {2026, 12, 5, true, {1, 2, 3, 4}},
        {2026, 12, 6, true, {1, 2, 3, 4, 5}},
        {2026, 12, 7, true, {1, 2, 3, 4, 5, 6}},
        {2026, 12, 8, true, {1, 2, 3, 4, 5, 6, 7}},
        {2026, 12, 10, true, {1}},  // a new week
        {2027, 1, 10, false, {1}},  // a month later on the same day of the month
    };
    test::GameHarness h;
    DailyManager* daily = DailyManager::getInstance();
    for (const Visit& v : visits) {
        SCOPED_TRACE(std::to_string(v.month) + "/" + std::to_string(v.day));
        setLocalDate(v.year, v.month, v.day);
        // Cleared for each visit, so keysWritten() speaks of this visit alone.
        Journal::getInstance().clear();
        EXPECT_EQ(daily->openDailyView(), v.granted);
        EXPECT_EQ(openDays(), v.open);
        EXPECT_EQ(daily->getDailyTime(), v.granted ? v.day : daily->getDailyTime());
        if (v.granted) {
            // A grant writes eight keys, the day first and then the seven flags, closed ones
            // included. This matters on a new week, when the old flags must be overwritten.
            std::vector<std::string> expected{"dailyTime"};
            for (int day = 1; day <= 7; ++day) expected.push_back("daily" + std::to_string(day) + "_open");
            EXPECT_EQ(keysWritten(), expected);
            EXPECT_EQ(store().getInt("dailyTime"), v.day) << "the save carries the new day";
            // Days are numbered from 1 and the table from 0, hence day - 1. The stored flags must
            // agree with those in memory, so a restart would find the same state.
            for (int day = 1; day <= 7; ++day)
                EXPECT_EQ(store().getBool("daily" + std::to_string(day) + "_open"), daily->dailys[day - 1].open);
        } else {
            // A refused visit leaves the store alone, so the saved day goes on deciding the next
            // one.
            EXPECT_TRUE(keysWritten().empty());
        }
    }
}

TEST(SavedKeys, CardsAreNeverWonByTouches) {
    test::GameHarness h;
    // The call runs without error but leaves all the cards closed.
    CollectionManager::getInstance()->openCollect();
    for (const COLLECT_TYPE& card : CollectionManager::getInstance()->collects) EXPECT_FALSE(card.open);
    LocalManager::getInstance()->writeLocal_Collect();
    std::vector<std::string> expected;
    for (int id = 1; id <= 12; ++id) expected.push_back("collection" + std::to_string(id) + "_open");
    // The journal is not cleared after openCollect(), so a list of exactly twelve keys shows that
    // it saved nothing itself and that the writer saved each card once, in order.
    EXPECT_EQ(keysWritten(), expected);
}

}  // namespace
