// The sound switch, looped effects, the timed-effect gate and the advert mute, seen through
// the audio journal and the saved keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Journal.h"
#include "engine/store/KeyValueStore.h"
#include "game/frame/SoundManager.h"
#include "tests/support/GameHarness.h"

namespace {

using eng::Journal;
using game::SoundManager;

SoundManager* sound() { return SoundManager::getInstance(); }
float musicVolume() { return eng::AudioEngine::getInstance().getMusicVolume(); }

// Collects the ids in the order they were stopped since the last clear of the journal, so a test
// can check the order as well as the set.
std::vector<std::string> stoppedIds() {
    std::vector<std::string> ids;
    for (const Journal::Entry& e : Journal::getInstance().find("sound", "op", "stop")) ids.push_back(e.get("id"));
    return ids;
}

TEST(Sound, SwitchIsSavedAtOnceAndSurvivesARestart) {
    test::GameHarness h;
    h.launch();
    EXPECT_TRUE(sound()->getSoundFlag()) << "on in a first run";
    sound()->playBgSound("sound/bg.mp3");
    // Cleared after the music has started, so that the counts below cover just the switch and what
    // follows it.
    Journal::getInstance().clear();

    sound()->stopSound();
    auto saved = Journal::getInstance().find("store", "key", "sound_flag");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].get("value"), "false");
    // Switching off works through the volume: the music keeps playing at 0 and is not paused,
    // which is why switching on again can make it audible without a new start.
    EXPECT_EQ(musicVolume(), 0.f);
    EXPECT_TRUE(eng::AudioEngine::getInstance().isMusicPlaying()) << "the music runs on, silently";
    EXPECT_EQ(Journal::getInstance().find("music", "op", "pause").size(), 0u);

    h.relaunch();
    EXPECT_FALSE(sound()->getSoundFlag());
    // The title is built 1.8 s after the launch, 0.5 s of splash and 1.3 s of curtain, so 2.0 s is
    // enough to reach its music.
    h.advance(2.0);  // the splash and the curtain to the title, which starts the music
    EXPECT_EQ(Journal::getInstance().find("music", "op", "play").size(), 1u);
    EXPECT_TRUE(eng::AudioEngine::getInstance().isMusicPlaying());
    EXPECT_EQ(musicVolume(), 0.f) << "music started with sound off is silent";

    Journal::getInstance().clear();
    sound()->playSound();
    EXPECT_EQ(musicVolume(), 1.f);
    EXPECT_EQ(Journal::getInstance().find("music", "op", "play").size(), 0u) << "made audible, not restarted";
    EXPECT_EQ(Journal::getInstance().find("store", "key", "sound_flag").at(0).get("value"), "true");

    // A second restart checks that the "on" state is read back as well, not just the "off" state.
    h.relaunch();
    EXPECT_TRUE(sound()->getSoundFlag());
}

TEST(Sound, NothingStartsWithSoundOff) {
    test::GameHarness h;
    h.launch();
    sound()->stopSound();
    Journal::getInstance().clear();
    // 0 is the answer for an effect that was not started; the ids of started effects are checked
    // to be other than 0 in a later test.
    EXPECT_EQ(sound()->playEffect("doudou.mp3"), 0);
    sound()->playLoopEffect("doudou.mp3");
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    // Stopping a loop that was never entered in the list must pass without a journal entry.
    sound()->stopLoopEffect("doudou.mp3");
    sound()->playClickTool();
    sound()->playClickToolDouDou();
    sound()->playAddTool();
    EXPECT_EQ(Journal::getInstance().find("sound").size(), 0u);

    // The advert calls leave the silent music alone.
    sound()->stopBgSoundAD();
    // With the switch on this call brings the volume back to 1; with the switch off it must leave
    // it at 0, or an advert would turn the sound on again.
    sound()->playBgSoundAD();
    EXPECT_EQ(musicVolume(), 0.f);
}

TEST(Sound, AdvertMutesAndRestoresTheMusic) {
    test::GameHarness h;
    h.launch();
    sound()->stopBgSoundAD();
    EXPECT_EQ(musicVolume(), 0.f);
    sound()->playBgSoundAD();
    EXPECT_EQ(musicVolume(), 1.f);
}

TEST(Sound, LoopedEffectsStopByNameOldestFirst) {
    test::GameHarness h;
    h.launch();
    sound()->playLoopEffect("doudou.mp3");
    sound()->playLoopEffect("click_btn.mp3");
    sound()->playLoopEffect("doudou.mp3");
    // A copy of the list, so that the ids can still be compared after the manager has removed
    // entries from its own.
    const std::vector<game::LOOPEFFECT> started = sound()->getLoopEffects();
    ASSERT_EQ(started.size(), 3u);
    for (const game::LOOPEFFECT& e : started) EXPECT_NE(e.soundId, 0u);
    for (const Journal::Entry& e : Journal::getInstance().find("sound", "op", "play")) EXPECT_EQ(e.get("loop"), "true");

    Journal::getInstance().clear();
    // Two loops share this name, and one call stops just the one started first.
    sound()->stopLoopEffect("doudou.mp3");
    EXPECT_EQ(stoppedIds(), std::vector<std::string>{std::to_string(started[0].soundId)});
    // Neither name matches an entry: the first was never started and the second differs in its
    // capitals, so both loops must remain.
    sound()->stopLoopEffect("c.mp3");
    sound()->stopLoopEffect("DouDou.mp3");
    ASSERT_EQ(sound()->getLoopEffects().size(), 2u);
    // The list closes up after a removal, so the third effect started now stands at index 1.
    EXPECT_EQ(sound()->getLoopEffects()[1].soundId, started[2].soundId) << "the younger one plays on";

    Journal::getInstance().clear();
    sound()->stopAllEffect();
    // The remaining loops are stopped one by one, oldest first, in addition to the single stopAll
    // entry.
    EXPECT_EQ(stoppedIds(), (std::vector<std::string>{std::to_string(started[1].soundId),
                                                      std::to_string(started[2].soundId)}));
    EXPECT_EQ(Journal::getInstance().find("sound", "op", "stopAll").size(), 1u);
    EXPECT_TRUE(sound()->getLoopEffects().empty());
}

TEST(Sound, SwitchingOffDropsLoopedEffectsForGood) {
    test::GameHarness h;
    h.launch();
    sound()->playLoopEffect("doudou.mp3");
    sound()->stopSound();
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    Journal::getInstance().clear();
    sound()->playSound();
    EXPECT_EQ(Journal::getInstance().find("sound", "op", "play").size(), 0u) << "nothing restarts by itself";
    // The entry was dropped when the sound went off, so there is no old id left to stop.
    sound()->stopLoopEffect("doudou.mp3");
    EXPECT_EQ(Journal::getInstance().find("sound").size(), 0u);
    sound()->playLoopEffect("doudou.mp3");
    EXPECT_EQ(sound()->getLoopEffects().size(), 1u);
}

// One gate serves all files: a request that passes closes it for its own number of seconds, and
// requests made meanwhile are dropped, not queued.
TEST(Sound, OneGateForAllTimedEffects) {
    struct Request {
        double at;
        const char* file;
        float seconds;
        bool soundOn;
        bool plays;
    };
    // The first request closes the gate until 0.5 s, so the one at 0.2 s is dropped and 0.6 s
    // plays. With sound off, the request at 0.8 s is silent but still closes the gate until 1.3 s,
    // which drops the one at 1.0 s and lets 1.4 s through.
    const Request requests[] = {
        {0.0, "doudou.mp3", 0.5f, true, true},
        {0.2, "click_btn.mp3", 0.1f, true, false},  // the first interval still runs
        {0.6, "daojuchuxian.mp3", 0.1f, true, true},
        {0.8, "click_btn.mp3", 0.5f, false, false},   // with sound off: nothing plays, the gate closes
        {1.0, "doudou.mp3", 0.1f, true, false},
        {1.4, "caidanchu.mp3", 0.1f, true, true},
    };
    test::GameHarness h;
    h.launch();
    double now = 0;
    for (const Request& r : requests) {
        SCOPED_TRACE(r.file);
        // Adds the time really stepped, in whole frames, so that rounding in one wait is made up
        // for in the next.
        now += h.advance(r.at - now) * test::Harness::kFrame;
        // The switch is set before the journal is cleared, so its own entries are not counted with
        // the request.
        if (r.soundOn != sound()->getSoundFlag()) r.soundOn ? sound()->playSound() : sound()->stopSound();
        Journal::getInstance().clear();
        sound()->playTimeEffect(r.file, r.seconds);
        auto played = Journal::getInstance().find("sound", "op", "play");
        EXPECT_EQ(played.size(), r.plays ? 1u : 0u);
        if (r.plays) {
            EXPECT_EQ(played[0].get("file"), r.file);
            EXPECT_EQ(played[0].get("loop"), "false");
        }
        // Holds after each request: either this one has closed the gate or an earlier interval is
        // still running.
        EXPECT_TRUE(sound()->isTimeEffectBusy());
    }
}

}  // namespace
