#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// Plays through SDL2_mixer. Files are decoded by their content, whatever their name ends
// with. Decoded effects are kept for the life of the backend; the device is closed with it.
class SdlMixerBackend : public AudioBackend {
public:
    // Opens the sound device through the first audio driver that has one; null, quietly, when
    // none has.
    static std::unique_ptr<SdlMixerBackend> open();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

    void playEffect(int id, const std::string& path, bool loop) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Whether the effect `id` is still sounding; whether a track is playing.
    bool isEffectPlaying(int id) const;
    bool isMusicPlaying() const;

private:
    SdlMixerBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    void warnUndecodable(const std::string& path);

    std::map<std::string, Mix_Chunk*> _chunks;
    std::vector<int> _channelIds;  // the effect id each channel last played
    std::map<int, int> _idChannels;  // effect id -> channel
    Mix_Music* _music = nullptr;
    int _effectsVolume = 128;
    std::set<std::string> _warned;
};

}  // namespace eng
