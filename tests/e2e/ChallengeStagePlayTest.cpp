// TiaoZhanView (challenge stage) played whole as the headless host plays it: from the stage
// map's third entry through the proposal comic to the level select, the bridal gown, the garden
// and the robbers played in turn, each back to its heart; with the three hearts Next, the ending
// comic, its bubble, Next again and back on the stage map. Every touch is a tap or a drag on a
// node found in the running scene. The built lunavelle-headless then replays the walkthrough
// with the same window, seed and clock (the robbers come out at random, the same ones in the
// same order on the same seed), and its tree dumps show the three hearts with Next and the map
// at the end.

#include <gtest/gtest.h>

#include "engine/scene/NodePath.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanManHuaView.h"
#include "game/stages/challenge/TiaoZhanView.h"
#include "tests/e2e/ChallengePlay.h"

namespace {

const char* const kEntries[] = {"hunsha", "xiufu", "qiangdao"};

class ChallengeStagePlay : public e2e::ChallengePlayTest {
protected:
    ChallengeStagePlay() : ChallengePlayTest({1080, 1920}) {}
};

TEST_F(ChallengeStagePlay, FromTheMapThroughAllThreeLevelsAndTheEndingComicBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(challenge.enterFromMap());
    EXPECT_FALSE(challenge.nextShown()) << "Next stays hidden until the three hearts";

    ASSERT_NO_FATAL_FAILURE(challenge.playGownLevel());
    ASSERT_NO_FATAL_FAILURE(challenge.playGardenLevel());
    EXPECT_FALSE(challenge.nextShown()) << "two hearts of three";
    ASSERT_NO_FATAL_FAILURE(challenge.playRobbersLevel());
    for (const char* entry : kEntries) EXPECT_TRUE(challenge.heartShown(entry)) << entry;
    EXPECT_TRUE(challenge.nextShown()) << "the three hearts show Next";
    script.keepForReplay("dump tree out/hearts.json\n");

    ASSERT_NO_FATAL_FAILURE(challenge.openEndingComic());
    EXPECT_EQ(challenge.select(), nullptr) << "the ending comic took the level select's place";
    EXPECT_NE(e2e::childOf<game::TiaoZhanManHuaView>(challenge.stage()), nullptr);
    EXPECT_FALSE(challenge.nextShown()) << "Next waits for the comic's bubble";
    script.keepForReplay("dump tree out/ending.json\n");

    ASSERT_NO_FATAL_FAILURE(challenge.leaveEndingComic());
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    EXPECT_NE(dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_EQ(challenge.stage(), nullptr) << "nothing of the stage is left";

    ASSERT_NO_FATAL_FAILURE(replay());
    rapidjson::Document hearts = e2e::readDump(replayDir / "out/hearts.json");
    ASSERT_TRUE(hearts.IsObject());
    for (const char* entry : kEntries) ASSERT_NO_FATAL_FAILURE(expectHeartInReplay(entry, &hearts));
    const rapidjson::Value* next = e2e::findInDump(hearts, {"**", "ButtonLayer", "Menu", "next"});
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE((*next)["visible"].GetBool());

    rapidjson::Document ending = e2e::readDump(replayDir / "out/ending.json");
    ASSERT_TRUE(ending.IsObject());
    EXPECT_NE(e2e::findInDump(ending, {"**", "TiaoZhanView", "TiaoZhanManHuaView"}), nullptr);

    EXPECT_NE(e2e::findInDump(tree, {"**", "MainLayer", "MapView"}), nullptr) << script.text();
    EXPECT_EQ(e2e::findInDump(tree, {"**", "TiaoZhanView"}), nullptr);
}

}  // namespace
