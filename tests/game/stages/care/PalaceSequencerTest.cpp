// JinGongView (palace stage sequencer): the parts in order behind the black change, the music
// of each, the map at the end, and the callers that move it on.

#include <functional>
#include <string>

#include "engine/core/Journal.h"
#include "game/frame/SoundManager.h"
#include "game/stages/care/JinGongManHuaView.h"
#include "game/stages/care/JinGongYaoShuiManHuaView.h"
#include "game/stages/care/JinGongZhaoZeView.h"
#include "game/toolkit/StepEndView.h"
#include "tests/game/stages/care/PalaceFixture.h"

namespace {

using palacetest::blackCover;
using palacetest::childOf;
using palacetest::nextShown;

class PalaceSequencerTest : public palacetest::PalaceTest {
public:
    // The only child of the palace view is of class T.
    template <typename T>
    bool showingOnly() {
        return stage->getChildrenCount() == 1 && dynamic_cast<T*>(stage->getChildren().front()) != nullptr;
    }

protected:
    std::string music() { return eng::Journal::getInstance().find("music", "op", "play").back().get("file"); }
};

TEST_F(PalaceSequencerTest, EnteringShowsTheCareCloseUpAtOnceWithNextHidden) {
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->phase, 1);
    EXPECT_TRUE(showingOnly<game::JinGongHuLiView>());
    EXPECT_TRUE(care->eyesOpen);
    EXPECT_EQ(care->step, 1);
    EXPECT_FALSE(blackCover()) << "no transition before the first part";
    EXPECT_FALSE(nextShown()) << "the bar showed it; the stage hid it again";
    EXPECT_EQ(music(), "sound/bg.mp3");
}

// Each later part arrives 1 s into the black change, under full cover, with its music; a call
// at phase 4 only asks for the map. Next is hidden at the start of every call.
TEST_F(PalaceSequencerTest, EachNextSwapsInTheFollowingPartUnderTheBlackCover) {
    struct Phase {
        int after;
        std::function<bool(PalaceSequencerTest&)> shows;
        const char* music;
    };
    const Phase phases[] = {
        {2, [](PalaceSequencerTest& t) { return t.showingOnly<game::JinGongManHuaView>(); }, "sound/bg.mp3"},
        {3, [](PalaceSequencerTest& t) { return t.showingOnly<game::JinGongZhaoZeView>(); }, "sound/bg1.mp3"},
        {4, [](PalaceSequencerTest& t) { return t.showingOnly<game::JinGongYaoShuiManHuaView>(); }, "sound/bg.mp3"},
    };
    eng::Node* before = care;
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.after);
        game::ButtonLayer::getInstance()->setNextVisible(true);
        game::ButtonLayer::getInstance()->onNext(nullptr);  // the bar's Next on scene 5
        EXPECT_FALSE(nextShown());
        EXPECT_EQ(stage->phase, p.after);
        EXPECT_TRUE(blackCover());
        h.advance(0.95);
        EXPECT_EQ(stage->getChildren().front(), before) << "the old part stays until the swap";
        h.advance(0.1);
        EXPECT_TRUE(p.shows(*this));
        EXPECT_TRUE(blackCover()) << "the swap happens under the cover";
        EXPECT_EQ(music(), p.music);
        before = stage->getChildren().front();
        h.advance(1.0);
    }

    game::ButtonLayer::getInstance()->setNextVisible(true);
    stage->onNext();
    EXPECT_FALSE(nextShown());
    EXPECT_EQ(stage->phase, 4);
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
}

// The care close-up moves the stage on 5 s after its step 51 (the stage end comes at 1 s), and
// the palace comic when its third bubble has gone.
TEST_F(PalaceSequencerTest, TheCloseUpAndThePalaceComicCallNext) {
    openTray();
    care->changeStep(51);
    h.advance(1.05);
    EXPECT_NE(childOf<game::StepEndView>(care), nullptr);
    h.advance(3.9);
    EXPECT_EQ(stage->phase, 1);
    h.advance(0.1);
    EXPECT_EQ(stage->phase, 2);
    h.advance(1.1);
    auto* comic = childOf<game::JinGongManHuaView>(stage);
    ASSERT_NE(comic, nullptr);

    for (int bubble = 1; bubble <= 3 && stage->phase == 2; ++bubble) {
        h.advance(bubble == 1 ? 2.6 : 1.1);
        h.tap({384, 512});
    }
    h.advance(0.6);
    EXPECT_EQ(stage->phase, 3) << "after bubble 3";
    h.advance(1.0);
    EXPECT_NE(childOf<game::JinGongZhaoZeView>(stage), nullptr);
}

}  // namespace
