/*
 * Plays effects, loops and background music under one sound flag. Muting stops effects outright
 * but only turns the music volume to 0, so unmuting can bring the music back without starting it
 * again. Loops are remembered by file name with their ids, so callers can stop them by name.
 */
#include "game/frame/SoundManager.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/frame/LocalManager.h"
#include "game/frame/Singletons.h"

namespace game {

namespace {

eng::AudioEngine& audio() { return eng::AudioEngine::getInstance(); }

}  // namespace

SoundManager* SoundManager::getInstance() { return Singleton<SoundManager>::get(); }

int SoundManager::playEffect(const std::string& file) {
    // A muted call returns 0, which stopEffect treats as nothing to stop.
    if (!getSoundFlag()) return 0;
    return audio().playEffect(file, false);
}

void SoundManager::stopEffect(int id) {
    if (id != 0 && getSoundFlag()) audio().stopEffect(id);
}

void SoundManager::playLoopEffect(const std::string& file) {
    if (!getSoundFlag()) return;
    int id = audio().playEffect(file, true);
    // Starting the same file twice adds two entries, and stopLoopEffect ends only the older one
    // per call.
    loopEffects.push_back({file, static_cast<uint32_t>(id)});
}

void SoundManager::stopLoopEffect(const std::string& file) {
    auto found = std::find_if(loopEffects.begin(), loopEffects.end(),
                              [&file](const LOOPEFFECT& e) { return e.name == file; });
    if (found == loopEffects.end()) return;
    // The id is copied out first because erase invalidates the iterator.
    int id = static_cast<int>(found->soundId);
    loopEffects.erase(found);
    audio().stopEffect(id);
}

void SoundManager::stopAllLoopEffect() {
    std::vector<LOOPEFFECT> stopping;
    stopping.swap(loopEffects);
    for (const LOOPEFFECT& e : stopping) audio().stopEffect(static_cast<int>(e.soundId));
}

void SoundManager::stopAllEffect() {
    stopAllLoopEffect();
    audio().stopAllEffects();
}

void SoundManager::playTimeEffect(const std::string& file, float seconds) {
    // While the gate is shut further requests are dropped, not queued, whatever file they name. It
    // shuts even when muted, so the timing stays the same.
    if (timeEffectBusy) return;
    timeEffectBusy = true;
    if (getSoundFlag()) audio().playEffect(file, false);
    // The gate reopens through an action on the root scene, which lives for the whole run.
    eng::Scene* root = eng::Engine::getInstance().getRunningScene();
    if (root == nullptr) {
        timeEffectBusy = false;
        return;
    }
    // Looks the manager up again when the delay ends rather than holding a pointer to it.
    root->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([] {
        if (SoundManager* sound = SoundManager::getInstance()) sound->timeEffectBusy = false;
    })));
}

void SoundManager::playBgSound(const std::string& file) {
    audio().playMusic(file, true);
    // Music is started even when muted, only silently, so playSound has something to make audible.
    if (!getSoundFlag()) audio().setMusicVolume(0.f);
}

void SoundManager::stopBgSound() { audio().stopMusic(); }

void SoundManager::stopSound() {
    setSoundFlag(false);
    audio().stopAllEffects();
    // The loops have just been stopped with all other effects, so only their records remain to
    // drop; playSound does not restart them.
    loopEffects.clear();
    audio().setMusicVolume(0.f);
    LocalManager::getInstance()->writeLocal_Sound();
}

void SoundManager::playSound() {
    setSoundFlag(true);
    audio().setMusicVolume(1.f);
    LocalManager::getInstance()->writeLocal_Sound();
}

// This and its counterpart change the volume but not the flag, so the end of an advert cannot
// unmute a player who turned sound off.
void SoundManager::stopBgSoundAD() {
    if (getSoundFlag()) audio().setMusicVolume(0.f);
}

void SoundManager::playBgSoundAD() {
    if (getSoundFlag()) audio().setMusicVolume(1.f);
}

void SoundManager::playClickTool() { playEffect("click_btn.mp3"); }

void SoundManager::playClickToolDouDou() { playEffect("doudou.mp3"); }

void SoundManager::playAddTool() { playEffect("daojuchuxian.mp3"); }

}  // namespace game
