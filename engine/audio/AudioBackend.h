#pragma once

#include <string>

namespace eng {

// What actually makes the sound. The audio engine resolves file names, hands out effect ids,
// keeps the volumes and journals every call before it reaches a backend, so a backend only
// plays. Paths given here are resolved full paths of files that exist.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // 0 (silent) to 1 (full).
    virtual void setMusicVolume(float volume) = 0;

    virtual void playEffect(int id, const std::string& path, bool loop) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

// The default backend: plays nothing. The calls still reach the journal (the audio engine
// records them for every backend), which is what tests and the headless host read.
class JournalAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(int, const std::string&, bool) override {}
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
};

}  // namespace eng
