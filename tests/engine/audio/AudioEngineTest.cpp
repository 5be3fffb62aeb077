/*
 * Plays generated WAV tones through the audio engine and checks the calls it journals, the state
 * it reports and, in the last test, what the SDL mixer is really playing. The fixture writes the
 * tones into a fresh directory and makes that the default asset root, so the tests can use bare
 * file names. The engine, the journal and the root are shared singletons: SetUp resets them before
 * a test and TearDown puts them back, which lets the journal counts start from nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Journal.h"
#include "engine/core/Warning.h"
#include "tests/support/Harness.h"

using eng::AudioEngine;
using eng::FileUtils;
using eng::Journal;

namespace {

// Appends the lowest bytes of v, least significant first, as WAV requires whatever the host's byte
// order: 22050 (0x5622) in 4 bytes becomes 22 56 00 00.
void putLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A short mono 16-bit WAV tone.
std::string wavTone(double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string data;
    // Going through int16_t keeps the sign of negative samples as two's complement: -1 is written
    // as ff ff.
    for (uint32_t i = 0; i < samples; ++i)
        putLe(data, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.06))), 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header, so 36 counts the remaining header bytes: 4
    // for "WAVE", 24 for the fmt chunk and 8 for the data chunk's header. Two seconds give 44100
    // samples, 88200 data bytes and a size of 88236.
    putLe(out, 36 + static_cast<uint32_t>(data.size()), 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, rate, 4);
    // Bytes per second, then bytes per sample frame: one channel of 2 bytes. Both must change
    // along with the channel count or sample width.
    putLe(out, rate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

// Sounds in a temporary asset root; the audio engine is put back after each test.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this has to be a writable array, not a pointer
        // to a literal.
        char pattern[] = "/tmp/lunavelle-audio-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        savedRoot = FileUtils::getInstance().getDefaultRoot();
        FileUtils::getInstance().setDefaultRoot(root);
        // Named as the game names its sounds; the content is WAV.
        for (const char* name : {"click_btn.mp3", "bg.mp3"}) {
            // The temporary stream closes at the end of the statement, so the tone is on disk
            // before a test plays it. Only "bg.mp3" starts with 'b' and gets the two-second tone.
            std::ofstream(root + "/" + name, std::ios::binary) << wavTone(name[0] == 'b' ? 2.0 : 0.6);
            files.push_back(root + "/" + name);
        }
        AudioEngine::getInstance().reset();
        // Restarted after the engine's reset, so nothing journaled earlier can shift the entry
        // indexes and times the tests check.
        Journal::getInstance().restart();
    }
    void TearDown() override {
        AudioEngine::getInstance().reset();
        FileUtils::getInstance().setDefaultRoot(savedRoot);
        // rmdir only removes an empty directory, so the files go first; a test that writes more
        // files here must add them to the list.
        for (const std::string& f : files) std::remove(f.c_str());
        ::rmdir(root.c_str());
        Journal::getInstance().clear();
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    test::Harness harness;
    std::string root, savedRoot;
    std::vector<std::string> files;
};

TEST_F(AudioEngineTest, JournalRecordsEveryCallWithItsTime) {
    audio().playMusic("bg.mp3", true);
    harness.advance(0.5);
    int id = audio().playEffect("click_btn.mp3", false);
    audio().setMusicVolume(0.25f);
    harness.advance(0.5);
    audio().stopEffect(id);
    audio().stopMusic();

    const auto& e = Journal::getInstance().entries();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].kind, "music");
    EXPECT_EQ(e[0].get("op"), "play");
    EXPECT_EQ(e[0].get("file"), "bg.mp3");
    EXPECT_EQ(e[0].get("loop"), "true");
    EXPECT_NEAR(e[0].t, 0.0, 1e-9);

    EXPECT_EQ(e[1].kind, "sound");
    EXPECT_EQ(e[1].get("op"), "play");
    EXPECT_EQ(e[1].get("file"), "click_btn.mp3");
    EXPECT_EQ(e[1].get("loop"), "false");
    EXPECT_EQ(e[1].get("id"), std::to_string(id));
    EXPECT_NEAR(e[1].t, 0.5, 0.02);

    EXPECT_EQ(e[2].get("op"), "volume");
    // 0.25 is exact in binary, so the journaled text needs no rounding.
    EXPECT_EQ(e[2].get("volume"), "0.25");
    EXPECT_EQ(e[3].kind, "sound");
    EXPECT_EQ(e[3].get("op"), "stop");
    EXPECT_EQ(e[3].get("id"), std::to_string(id));
    EXPECT_NEAR(e[3].t, 1.0, 0.02);
    EXPECT_EQ(e[4].kind, "music");
    EXPECT_EQ(e[4].get("op"), "stop");
    // stopMusic takes no file name; the entry shows the one given to playMusic.
    EXPECT_EQ(e[4].get("file"), "bg.mp3");
}

TEST_F(AudioEngineTest, EffectIdsAreNonZeroAndDistinct) {
    std::set<int> ids;
    for (int i = 0; i < 50; ++i) ids.insert(audio().playEffect("click_btn.mp3", i % 2 == 0));
    {
        eng::WarningCatcher quiet;  // its warning is checked in MissingFileIsJournaledAsMissing
        ids.insert(audio().playEffect("nowhere.mp3"));
    }
    // Fifty existing sounds plus the missing one: a failed play also gets an id of its own.
    EXPECT_EQ(ids.size(), 51u);
    EXPECT_EQ(ids.count(0), 0u);
    audio().stopAllEffects();
    EXPECT_EQ(Journal::getInstance().find("sound", "op", "stopAll").size(), 1u);
}

TEST_F(AudioEngineTest, MusicStateAndVolumes) {
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().playMusic("bg.mp3", false);
    EXPECT_EQ(audio().getCurrentMusic(), "bg.mp3");
    audio().pauseMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().resumeMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().stopMusic();
    EXPECT_EQ(audio().getCurrentMusic(), "");

    // Volumes are clamped to the range 0 to 1, at both ends.
    audio().setMusicVolume(1.5f);
    EXPECT_EQ(audio().getMusicVolume(), 1.0f);
    audio().setEffectsVolume(-1);
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);
}

TEST_F(AudioEngineTest, MissingFileIsJournaledAsMissing) {
    eng::WarningCatcher caught;
    audio().playEffect("gone.mp3");
    audio().playEffect("gone.mp3");
    audio().playMusic("gone_bg.mp3");
    std::string err = caught.text();
    // The repeated effect warns once, yet both of its calls are journaled below.
    EXPECT_EQ(err, "warning [audio]: sound file not found: gone.mp3\nwarning [audio]: sound file not found: gone_bg.mp3\n");
    EXPECT_EQ(Journal::getInstance().find("sound", "missing", "true").size(), 2u);
    EXPECT_EQ(Journal::getInstance().find("music", "missing", "true").size(), 1u);
    EXPECT_TRUE(Journal::getInstance().find("sound", "file", "click_btn.mp3").empty());
}

// The real mixer on SDL's silent device: files play by their content, overlapping, and stop.
TEST_F(AudioEngineTest, SdlMixerPlaysByContentAndStops) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver variable when it opens the audio device, so it has to be set before
    // this call.
    ASSERT_TRUE(audio().useSdlMixer());
    auto* sdl = dynamic_cast<eng::SdlMixerBackend*>(audio().getBackend());
    ASSERT_NE(sdl, nullptr);

    int a = audio().playEffect("click_btn.mp3", true);
    int b = audio().playEffect("click_btn.mp3", false);
    eng::WarningCatcher caught;
    int c = audio().playEffect("nowhere.mp3", false);
    EXPECT_EQ(caught.count("nowhere.mp3"), 1u);
    EXPECT_TRUE(sdl->isEffectPlaying(a));
    EXPECT_TRUE(sdl->isEffectPlaying(b));
    EXPECT_FALSE(sdl->isEffectPlaying(c));
    audio().stopEffect(a);
    EXPECT_FALSE(sdl->isEffectPlaying(a));
    // Both effects play the same file, so stopping must go by id. The one-shot lasts 0.6 seconds,
    // and this check relies on running within that time.
    EXPECT_TRUE(sdl->isEffectPlaying(b));

    audio().playMusic("bg.mp3", true);
    EXPECT_TRUE(sdl->isMusicPlaying());
    audio().pauseMusic();
    EXPECT_FALSE(sdl->isMusicPlaying());
    audio().resumeMusic();
    EXPECT_TRUE(sdl->isMusicPlaying());

    // More overlapping effects than the mixer starts with channels for.
    std::vector<int> many;
    // Looped, so none can run out before it is checked. With the three effects above, the missing
    // one included, these make the 43 plays counted at the end.
    for (int i = 0; i < 40; ++i) many.push_back(audio().playEffect("click_btn.mp3", true));
    for (int id : many) EXPECT_TRUE(sdl->isEffectPlaying(id));
    audio().stopAllEffects();
    for (int id : many) EXPECT_FALSE(sdl->isEffectPlaying(id));
    // The mixer journals like the default backend.
    EXPECT_EQ(Journal::getInstance().find("sound", "op", "play").size(), 43u);
}

}  // namespace
