#pragma once

#include <string>

namespace game {

template <typename T>
class Singleton;

// The one way the game makes sound, under the sound switch.
class SoundManager {
public:
    static SoundManager* getInstance();

    // When sound is on, plays `file` once and returns the effect's id; otherwise 0.
    int playEffect(const std::string& file);
    // While an advert plays the music runs silently; both do nothing with sound off.
    void stopBgSoundAD();
    void playBgSoundAD();

    virtual bool getSoundFlag() { return soundFlag; }
    virtual void setSoundFlag(bool on) { soundFlag = on; }

protected:
    friend class Singleton<SoundManager>;
    SoundManager() = default;
    virtual ~SoundManager() = default;

private:
    bool soundFlag = true;
};

}  // namespace game
