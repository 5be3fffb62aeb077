#include "game/frame/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "game/frame/Singletons.h"

namespace game {

SoundManager* SoundManager::getInstance() { return Singleton<SoundManager>::get(); }

int SoundManager::playEffect(const std::string& file) {
    if (!getSoundFlag()) return 0;
    return eng::AudioEngine::getInstance().playEffect(file, false);
}

void SoundManager::stopBgSoundAD() {
    if (getSoundFlag()) eng::AudioEngine::getInstance().setMusicVolume(0.f);
}

void SoundManager::playBgSoundAD() {
    if (getSoundFlag()) eng::AudioEngine::getInstance().setMusicVolume(1.f);
}

}  // namespace game
