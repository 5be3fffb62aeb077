/*
 * Checks how the language is chosen from the device, how texts are looked up by id, and how the
 * player changes the language through the bubble and the picker. The manager tests ask
 * LanguageManager directly; the view tests first run the launched game forward to its title, then
 * tap real nodes. The manager and the layers are singletons, so each test, and each round of the
 * two tests that loop over whole cases, builds its own GameHarness before it asks for them.
 * Language enum values double as node tags, which is how a flag or a button is tied to its
 * language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/frame/BaseView.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/HomeView.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/LanguagePaoPaoView.h"
#include "game/frame/LanguageView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/UiLayer.h"
#include "game/promo/QzAppManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestPaths.h"

namespace {

using game::LanguageManager;

// The first line of each shipped table, as the tables hold it.
const char* kFirstChinese = "王子在森林里从马上摔了下来。";
const char* kFirstEnglish = "The prince fell from his horse in the forest.";

TEST(LanguageManagerTest, DeviceLanguageChoosesChineseOrEnglish) {
    struct Case {
        std::string device;
        game::LANGUAGE_TYPE language;
        const char* firstLine;
    };
    // Together the cases pin a case-sensitive match on a leading "zh": "zh_TW" is Chinese whatever
    // follows the prefix, while "ZH-cn" and the too short "z" fall to English, as do the empty
    // string and any other language here.
    const Case cases[] = {
        {"zh-CN", game::LANGUAGE_CHINESE, kFirstChinese}, {"zh", game::LANGUAGE_CHINESE, kFirstChinese},
        {"zh_TW", game::LANGUAGE_CHINESE, kFirstChinese}, {"en-US", game::LANGUAGE_ENGLISH, kFirstEnglish},
        {"fr", game::LANGUAGE_ENGLISH, kFirstEnglish},    {"es-ES", game::LANGUAGE_ENGLISH, kFirstEnglish},
        {"ZH-cn", game::LANGUAGE_ENGLISH, kFirstEnglish}, {"z", game::LANGUAGE_ENGLISH, kFirstEnglish},
        {"", game::LANGUAGE_ENGLISH, kFirstEnglish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("device language \"" + c.device + "\"");
        test::GameHarness h;
        // The answer has to be in place before the manager is first asked for, since the language
        // is expected to be settled from it without any further call.
        h.javaAnswers("getLanguage", c.device);
        LanguageManager* languages = LanguageManager::getInstance();
        EXPECT_EQ(languages->getCurrentLanguage(), c.language);
        EXPECT_EQ(languages->getInfo("1"), c.firstLine);
        // Following the device does not count as a change; the flag is expected only after a pick
        // in the picker.
        EXPECT_FALSE(languages->getIsXiuGai());
    }
}

TEST(LanguageManagerTest, WithoutAnAnswerFromJavaTheGameSpeaksEnglish) {
    test::GameHarness h;  // no getLanguage method at all
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), game::LANGUAGE_ENGLISH);
}

TEST(LanguageManagerTest, LookUpTakesTheFirstDictionaryWithTheId) {
    test::GameHarness h;
    // Redirected before the manager is first fetched, so that the table it loads is the fixture
    // and not a shipped one.
    eng::FileUtils::getInstance().setDefaultRoot(test::sourceDir() + "/tests/game/frame/fixtures");
    LanguageManager* languages = LanguageManager::getInstance();  // English: the fixture table
    EXPECT_EQ(languages->getInfo("15"), "first fifteen") << "neither the bare string nor the id-less entry matches";
    EXPECT_EQ(languages->getInfo("7"), "") << "an id without info";
    EXPECT_EQ(languages->getInfo("8"), "eight") << "a number as id is read as its text";
    // Ids are compared as text, not as numbers: the entry 8 is found by "8" above, yet "08" finds
    // nothing.
    EXPECT_EQ(languages->getInfo("08"), "");
    EXPECT_EQ(languages->getInfo("99"), "") << "an absent id";
    EXPECT_EQ(languages->getInfo(""), "");
}

TEST(LanguageManagerTest, AMissingTableLeavesEveryTextEmpty) {
    test::GameHarness h;
    LanguageManager* languages = LanguageManager::getInstance();
    // Proves that a table was loaded first, so the empty texts below come from the switch and not
    // from a manager that never had any.
    ASSERT_EQ(languages->getInfo("1"), kFirstEnglish);

    languages->setCurrentLanguage(static_cast<game::LANGUAGE_TYPE>(14));  // no word: "language/language_.xml"
    EXPECT_EQ(LanguageManager::getFilePath(languages->getCurrentLanguage()), "language/language_.xml");
    // Id 1 had a text a moment ago, so this also shows that the English entries do not linger once
    // the new table fails to load.
    for (const char* id : {"1", "15", "27", ""}) EXPECT_EQ(languages->getInfo(id), "") << id;

    languages->setCurrentLanguage(game::LANGUAGE_CHINESE);
    EXPECT_EQ(languages->getInfo("1"), kFirstChinese) << "a later pick loads again";
}

TEST(LanguageManagerTest, EveryTableHoldsEveryIdInItsOwnWords) {
    test::GameHarness h;
    LanguageManager* languages = LanguageManager::getInstance();
    languages->setCurrentLanguage(game::LANGUAGE_ENGLISH);
    std::vector<std::string> english;
    // Ids start at 1 and the vector at 0, so the text of id n sits at english[n - 1]; id 27 is the
    // last, at index 26.
    for (int id = 1; id <= 27; ++id) english.push_back(languages->getInfo(std::to_string(id)));

    // Relies on the enum values running without a gap from Chinese to German. A language placed
    // outside that range would go unchecked here and in the loops of the view tests.
    for (int language = game::LANGUAGE_CHINESE; language <= game::LANGUAGE_GERMAN; ++language) {
        languages->setCurrentLanguage(static_cast<game::LANGUAGE_TYPE>(language));
        SCOPED_TRACE(LanguageManager::getFilePath(languages->getCurrentLanguage()));
        // A table that is not well-formed XML reads as empty, so every id would fail here.
        for (int id = 1; id <= 27; ++id) {
            std::string text = languages->getInfo(std::to_string(id));
            EXPECT_FALSE(text.empty()) << "id " << id;
            // English is the yardstick and would equal itself. For the others, a text identical to
            // the English one fails, even if the word happens to be the same in both languages.
            if (language != game::LANGUAGE_ENGLISH) {
                EXPECT_NE(text, english[id - 1]) << "id " << id << " untranslated";
            }
        }
    }
}

// The launch and the wait happen in the constructor, so each test body starts on a settled title
// with no time left to pass.
class LanguageViewsTest : public ::testing::Test {
protected:
    LanguageViewsTest() {
        h.launch();
        h.advance(4.0);  // past the splash and the curtain to the title, which stays
    }

    // A view below the picker that would take every touch.
    struct Below : game::BaseView {
        bool onTouchBegan(eng::Touch*, eng::Event*) override {
            ++touches;
            return true;
        }
        int touches = 0;
    };

    // Returns the last visible flag, or null if there is none. The number goes out through count,
    // because the returned node alone could not tell one visible flag from several.
    eng::Node* visibleFlag(game::LanguagePaoPaoView* bubble, int* count) {
        eng::Node* shown = nullptr;
        *count = 0;
        for (eng::Node* flag : bubble->getUINode()->getChildByName("paopao")->getChildren()) {
            if (!flag->isVisible()) continue;
            ++*count;
            shown = flag;
        }
        return shown;
    }

    test::GameHarness h;
};

TEST_F(LanguageViewsTest, TheBubbleShowsOnlyTheCurrentLanguagesFlag) {
    LanguageManager* languages = LanguageManager::getInstance();
    for (int language = game::LANGUAGE_CHINESE; language <= game::LANGUAGE_GERMAN; ++language) {
        languages->setCurrentLanguage(static_cast<game::LANGUAGE_TYPE>(language));
        // A new bubble for each language, made after the switch, so the test does not ask an
        // existing bubble to follow a change. It is never given a parent, so it must be read
        // before a step lets the autorelease pool go.
        auto* bubble = eng::create<game::LanguagePaoPaoView>();
        int count = 0;
        eng::Node* flag = visibleFlag(bubble, &count);
        EXPECT_EQ(count, 1) << "language " << language;
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->getTag(), language);
    }
    languages->setCurrentLanguage(static_cast<game::LANGUAGE_TYPE>(14));
    int count = 0;
    visibleFlag(eng::create<game::LanguagePaoPaoView>(), &count);
    EXPECT_EQ(count, 0) << "no flag carries an unknown language";
}

TEST_F(LanguageViewsTest, TappingTheFlagOpensThePickerOnTheTopLayer) {
    auto* bubble = eng::create<game::LanguagePaoPaoView>();
    h.scene()->addChild(bubble);
    int count = 0;
    eng::Node* flag = visibleFlag(bubble, &count);
    ASSERT_NE(flag, nullptr);

    h.tap({5, 1000});  // far from the flag: declined, nothing opens
    EXPECT_EQ(game::UiLayer::getInstance()->getChildrenCount(), 0u);

    // Pressed on the flag but released elsewhere: nothing either.
    h.down(h.nodeCentre(flag));
    h.up({5, 1000});
    EXPECT_EQ(game::UiLayer::getInstance()->getChildrenCount(), 0u);

    h.tap(h.nodeCentre(flag));
    // An assertion rather than an expectation, because the next line reads the first child and
    // needs it to exist.
    ASSERT_EQ(game::UiLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<game::LanguageView*>(game::UiLayer::getInstance()->getChildren()[0]), nullptr);
    // One entry after three gestures: the tap beside the flag and the press released elsewhere
    // made no sound.
    EXPECT_EQ(h.soundsPlayed(), std::vector<std::string>{"doudou.mp3"});
}

TEST_F(LanguageViewsTest, ThePickerOffersEveryLanguageAndSwallowsEveryTouch) {
    auto* below = eng::create<Below>();
    below->setContentSize({768, 1024});
    h.scene()->addChild(below);
    auto* picker = eng::create<game::LanguageView>();
    game::UiLayer::getInstance()->addChild(picker);

    std::vector<int> tags;
    for (eng::Node* child : picker->getUINode()->getChildren())
        if (child->getName() == "language") tags.push_back(child->getTag());
    std::vector<int> all;
    for (int language = game::LANGUAGE_CHINESE; language <= game::LANGUAGE_GERMAN; ++language) all.push_back(language);
    // Comparing whole vectors checks the order of the buttons as well, and fails on a missing or
    // doubled language.
    EXPECT_EQ(tags, all);

    h.tap({2, 2});  // outside every button
    // The centre of the 768 x 1024 view below. Neither tap may reach that view, close the picker
    // or pick a language.
    h.tap({384, 512});
    EXPECT_EQ(below->touches, 0);
    EXPECT_EQ(picker->getParent(), game::UiLayer::getInstance());
    EXPECT_FALSE(LanguageManager::getInstance()->getIsXiuGai());
    EXPECT_TRUE(h.soundsPlayed().empty());

    h.tap(h.nodeCentre(picker->getUINode()->getChildByName("close")));
    EXPECT_EQ(picker->getParent(), nullptr) << "close removes the picker";
    EXPECT_TRUE(h.soundsPlayed().empty()) << "closing is silent";
    // The same point that was swallowed before. Its arrival now shows that the zero count above
    // was the picker's doing and not a view that could not be touched.
    h.tap({384, 512});
    EXPECT_GT(below->touches, 0) << "with the picker gone touches reach the view below";
}

// A pick, seen from the title: the table changes at once, the title is rebuilt behind the
// curtain, and the changed-flag lives from the pick to the teardown 0.3 s later, which also
// removes the picker and resets the promotion locale.
TEST(LanguagePick, RebuildsTheTitleBehindTheCurtain) {
    struct Case {
        game::LANGUAGE_TYPE pick;
        const char* locale;
    };
    // Arabic stands for the languages without a promotion locale of their own, which get "en-US".
    for (const Case& c : {Case{game::LANGUAGE_ARABIC, "en-US"}, Case{game::LANGUAGE_CHINESE, "zh-CN"},
                          Case{game::LANGUAGE_ENGLISH, "en-US"}}) {  // English is already current
        SCOPED_TRACE("pick " + std::to_string(c.pick));
        test::GameHarness h;
        for (const char* method : {"showBanner", "hideBanner", "addAdmobInterstitial", "showAdmobInterstitial"})
            h.javaHas(method);
        h.launch();
        h.advance(4.0);
        eng::Node* title = game::MainLayer::getInstance()->getUINode();
        ASSERT_NE(dynamic_cast<game::HomeView*>(title), nullptr);
        LanguageManager* languages = LanguageManager::getInstance();
        // No getLanguage answer is registered, so the game starts in English. That makes the third
        // case a pick of the language already in use, which must still run the whole rebuild.
        ASSERT_EQ(languages->getCurrentLanguage(), game::LANGUAGE_ENGLISH);

        auto* picker = eng::create<game::LanguageView>();
        game::UiLayer::getInstance()->addChild(picker);
        eng::Node* button = nullptr;
        for (eng::Node* child : picker->getUINode()->getChildren())
            if (child->getName() == "language" && child->getTag() == c.pick) button = child;
        ASSERT_NE(button, nullptr);
        h.tap(h.nodeCentre(button));

        EXPECT_EQ(languages->getCurrentLanguage(), c.pick);
        // Kept to compare after the rebuild: the new title must not bring the old language back.
        const std::string line = languages->getInfo("14");
        EXPECT_FALSE(line.empty());
        EXPECT_TRUE(languages->getIsXiuGai());
        EXPECT_EQ(h.soundsPlayed(), std::vector<std::string>{"doudou.mp3"});
        EXPECT_NE(game::EffectLayer::getInstance()->getChildrenCount(), 0u) << "the curtain";

        // The two advances bracket the teardown at 0.3 s: at 0.25 s the flag and the picker must
        // still be there, at 0.35 s both must be gone.
        h.advance(0.25);
        EXPECT_TRUE(languages->getIsXiuGai()) << "until the teardown";
        EXPECT_EQ(picker->getParent(), game::UiLayer::getInstance()) << "a pick leaves the picker to the teardown";
        h.advance(0.1);
        EXPECT_FALSE(languages->getIsXiuGai()) << "cleared at the teardown";
        EXPECT_EQ(game::UiLayer::getInstance()->getChildrenCount(), 0u);
        EXPECT_EQ(game::QzAppManager::getInstance()->country, c.locale);

        h.advance(1.0);
        eng::Node* rebuilt = game::MainLayer::getInstance()->getUINode();
        EXPECT_NE(dynamic_cast<game::HomeView*>(rebuilt), nullptr);
        // Picking English again changes no text, so a different node is the only sign of a rebuild
        // in that case.
        EXPECT_NE(rebuilt, title);
        EXPECT_EQ(languages->getInfo("14"), line) << "the pick lasts";

        // A pick is not carried over to the next run. Arabic and Chinese prove it; in the English
        // case the result would be the same either way.
        h.relaunch();
        EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), game::LANGUAGE_ENGLISH)
            << "the next run follows the device again";
    }
}

}  // namespace
