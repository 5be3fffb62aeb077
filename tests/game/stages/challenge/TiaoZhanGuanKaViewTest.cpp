// TiaoZhanGuanKaView (challenge level select): the story bubble, the three entries opening
// their levels behind the cover, and the hearts that end in Next.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Journal.h"
#include "engine/nodes/Label.h"
#include "game/frame/LanguageManager.h"
#include "game/promo/SDKManager.h"
#include "game/stages/challenge/TiaoZhanQiangDaoView.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"
#include "tests/game/stages/challenge/ChallengePlay.h"

namespace {

using challengetest::endsWith;

class TiaoZhanGuanKaViewTest : public challengetest::ChallengePlay {
protected:
    // Leaves the select built and its bubble still hidden. Tests that need the entries call
    // dismissBubble() first.
    TiaoZhanGuanKaViewTest() {
        enterStage();
        toSelect();
    }
    eng::Node* bubble() { return selectNode("duihua"); }
    eng::Node* entry(const std::string& name) { return selectNode("guanka/" + name); }
    bool heart(const std::string& name) { return entry(name)->getChildByName("xin")->isVisible(); }
    // Looks only at the select's direct children, where a level is attached. The entries have the
    // same names but sit deeper, under `guanka`, and are not counted.
    int levelsOpen() {
        int n = 0;
        for (eng::Node* child : select->getChildren())
            n += child->getName() == "hunsha" || child->getName() == "xiufu" || child->getName() == "qiangdao";
        return n;
    }
    std::string lastMusic() {
        // Reads the journal's last music start; the result is empty when no music has been
        // started.
        auto plays = eng::Journal::getInstance().find("music", "op", "play");
        return plays.empty() ? "" : plays.back().get("file");
    }
    // The level reports its end; its heart is due 2 s later.
    void finish(const std::string& name) {
        // Reports the end directly, so a level need not be played, or even be open, for its heart
        // to come.
        select->addWanCheng(name);
        h.advance(2.05);
    }
};

TEST_F(TiaoZhanGuanKaViewTest, TheBubbleSettlesAndATouchOffTheEntriesSendsItAway) {
    EXPECT_FALSE(selectNode("guanka")->isVisible());
    EXPECT_FALSE(bubble()->isVisible());
    for (const char* name : {"hunsha", "xiufu", "qiangdao"}) EXPECT_FALSE(heart(name)) << name;
    const eng::Vec2 home = bubble()->getPosition();

    h.advance(1.05);
    ASSERT_TRUE(bubble()->isVisible());
    // The opacity tells the bubble's state: 254 while it moves, 255 once it has settled and takes
    // the tap.
    EXPECT_EQ(bubble()->getOpacity(), 254);
    EXPECT_LT(bubble()->getPositionX(), home.x);
    EXPECT_EQ(dynamic_cast<eng::Label*>(bubble()->getChildren().front())->getString(),
              game::LanguageManager::getInstance()->getInfo("15"));
    h.tap(h.nodeCentre(bubble()));  // still sliding: nothing
    h.advance(0.5);
    EXPECT_EQ(bubble()->getOpacity(), 255);
    EXPECT_EQ(bubble()->getPosition(), home);

    h.tap(h.nodeCentre(bubble()));
    // Back at 254 as it leaves, while the entries become visible at once and fade in from 0.
    EXPECT_EQ(bubble()->getOpacity(), 254);
    ASSERT_TRUE(selectNode("guanka")->isVisible());
    EXPECT_EQ(selectNode("guanka")->getOpacity(), 0);
    h.advance(0.55);
    EXPECT_FALSE(bubble()->isVisible());

    // The entries answer while they are still transparent.
    openEntry("xiufu");
    EXPECT_EQ(levelsOpen(), 1);
}

TEST_F(TiaoZhanGuanKaViewTest, EachEntryOpensItsLevelBehindTheCoverWithItsAdvertAndMusic) {
    struct Case {
        const char* name;
        bool (*isLevel)(eng::Node*);
        int networkAdverts;
        const char* music;  // "" for the scene's music left playing
    };
    const Case cases[] = {
        {"hunsha", [](eng::Node* n) { return dynamic_cast<game::TiaoZhanHunShaView*>(n) != nullptr; }, 0, ""},
        {"xiufu", [](eng::Node* n) { return dynamic_cast<game::TiaoZhanXiuFuView*>(n) != nullptr; }, 0, ""},
        {"qiangdao", [](eng::Node* n) { return dynamic_cast<game::TiaoZhanQiangDaoView*>(n) != nullptr; }, 1,
         "sound/bg1.mp3"},
    };
    dismissBubble();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated for each entry so that an interstitial is ready every time; then the count of
        // calls depends on the entry alone.
        game::SDKManager::getInstance()->onInterstialSuccess();  // a network interstitial is ready
        const int adverts = h.javaCallCount("showAdmobInterstitial");
        // Taken before the press, since an entry without music of its own must leave this one
        // playing.
        const std::string music = lastMusic();
        const int clicks = soundCount("cvb_3_1/dianji.mp3");

        // Pressed on the entry, released far from it.
        h.down(h.nodeCentre(entry(c.name)));
        h.move({30, 30});
        h.up({30, 30});
        // The click sounds although the finger was lifted elsewhere, so the press alone chooses
        // the entry.
        EXPECT_EQ(soundCount("cvb_3_1/dianji.mp3"), clicks + 1);
        h.advance(0.9);
        EXPECT_EQ(levelsOpen(), 0);
        // Were this tap taken, a second level would open, or the wrong one; the count of one and
        // the type check below rule out both.
        h.tap(h.nodeCentre(entry("hunsha")));  // the select takes no touch meanwhile
        h.advance(0.15);
        ASSERT_EQ(levelsOpen(), 1);
        eng::Node* level = select->getChildByName(c.name);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(c.isLevel(level));
        EXPECT_EQ(h.javaCallCount("showAdmobInterstitial"), adverts + c.networkAdverts);
        // `*c.music` is the first character, which is zero for "", so the music noted before the
        // press is expected then.
        EXPECT_EQ(lastMusic(), *c.music ? std::string(c.music) : music);

        // Its end: the scene's music again, the level gone at 1 s, its heart at 2 s.
        select->addWanCheng(c.name);
        // The music changes back within the call itself, before any frame has passed.
        EXPECT_TRUE(endsWith(lastMusic(), "sound/bg.mp3")) << lastMusic();
        h.advance(1.05);
        EXPECT_EQ(levelsOpen(), 0);
        EXPECT_FALSE(heart(c.name));
        h.advance(1.0);
        EXPECT_TRUE(heart(c.name));
    }
}

TEST_F(TiaoZhanGuanKaViewTest, OneHeartPerLevelAndTheThirdDistinctOneEndsTheSelectWithNext) {
    dismissBubble();
    finish("hunsha");
    const int bursts = soundCount("wancheng.mp3");
    // The same level again: its heart shows once more, but it adds nothing towards the end of the
    // select.
    finish("hunsha");
    EXPECT_EQ(soundCount("wancheng.mp3"), bursts + 1) << "the heart shows again with its burst";
    finish("xiufu");
    EXPECT_TRUE(heart("hunsha"));
    EXPECT_TRUE(heart("xiufu"));
    EXPECT_FALSE(heart("qiangdao"));
    // Three ends have been reported by now, but only two different levels, so Next stays hidden.
    EXPECT_FALSE(nextShown());

    // A finished level can be played again.
    openEntry("hunsha");
    ASSERT_EQ(levelsOpen(), 1);
    // The fourth report, and the third for this level, takes the open level away and still doesn't
    // bring Next.
    finish("hunsha");
    EXPECT_EQ(levelsOpen(), 0);

    finish("qiangdao");
    EXPECT_TRUE(nextShown());
    // The same call opened a level before the third heart; now the entry no longer answers.
    openEntry("xiufu");
    EXPECT_EQ(levelsOpen(), 0) << "only Next is left";
}

}  // namespace
