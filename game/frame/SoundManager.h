#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

template <typename T>
class Singleton;

// One looped effect started through playLoopEffect and not stopped yet.
struct LOOPEFFECT {
    std::string name;      // the file exactly as passed
    uint32_t soundId = 0;  // the audio engine's effect id
};

// The one way the game makes sound. Adds to the audio engine a saved sound switch, looped
// effects that can be stopped by file name, a gated one-shot effect for sounds asked for on
// every touch move, and a mute of the music while an advert plays. With sound off no effect
// starts and the music keeps running at volume 0.
class SoundManager {
public:
    static SoundManager* getInstance();

    // When sound is on, plays `file` once and returns the effect's id; otherwise 0.
    int playEffect(const std::string& file);
    // Stops one effect; nothing for id 0 or with sound off.
    void stopEffect(int id);
    // When sound is on, starts `file` looping and records it; otherwise nothing.
    void playLoopEffect(const std::string& file);
    // Stops the oldest looped effect recorded under exactly `file`; later ones play on.
    void stopLoopEffect(const std::string& file);
    void stopAllLoopEffect();
    // Every looped effect, then every effect at all. The music goes on.
    void stopAllEffect();
    // One gate for all timed effects: while an accepted one's `seconds` run, every other
    // request is dropped. The gate closes even with sound off.
    void playTimeEffect(const std::string& file, float seconds);

    // Starts `file` as the looping music in place of the current one; silent with sound off.
    void playBgSound(const std::string& file);
    void stopBgSound();

    // The sound switch, saved at once: off stops every effect and mutes the music; on makes
    // the running music audible again. Looped effects stopped by the switch stay stopped.
    void stopSound();
    void playSound();

    // While an advert plays the music runs silently; both do nothing with sound off.
    void stopBgSoundAD();
    void playBgSoundAD();

    void playClickTool();        // "click_btn.mp3"
    void playClickToolDouDou();  // "doudou.mp3"
    void playAddTool();          // "daojuchuxian.mp3"

    virtual bool getSoundFlag() { return soundFlag; }
    virtual void setSoundFlag(bool on) { soundFlag = on; }

    const std::vector<LOOPEFFECT>& getLoopEffects() const { return loopEffects; }
    bool isTimeEffectBusy() const { return timeEffectBusy; }

protected:
    friend class Singleton<SoundManager>;
    SoundManager() = default;
    virtual ~SoundManager() = default;

private:
    std::vector<LOOPEFFECT> loopEffects;
    bool timeEffectBusy = false;
    bool soundFlag = true;
};

}  // namespace game
