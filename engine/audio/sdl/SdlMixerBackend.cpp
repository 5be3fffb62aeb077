#include "engine/audio/sdl/SdlMixerBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Warning.h"

namespace eng {

namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int mixerVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }

// Standard error sent to /dev/null for the life of the object: sound libraries print their
// own lines when a device is missing, and the caller says once that there is no sound.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (_saved < 0) return;
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

// Opens the device through one audio driver.
bool openDevice(const std::string& driver) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// The drivers to try, in SDL's order of preference; the silent ones ("dummy", "disk") are
// no sound device. A driver named in SDL_AUDIODRIVER is the only one tried.
std::vector<std::string> driversToTry() {
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen != nullptr && *chosen != '\0') return {chosen};
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        if (name != nullptr && std::strcmp(name, "dummy") != 0 && std::strcmp(name, "disk") != 0)
            drivers.emplace_back(name);
    }
    return drivers;
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open() {
    // The audio subsystem is opened driver by driver, so a missing sound server or card falls
    // through to the next one without a word.
    bool opened = false;
    {
        QuietStandardError quiet;
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);  // whatever is there; WAV is built in
        for (const std::string& driver : driversToTry())
            if ((opened = openDevice(driver))) break;
        if (!opened) Mix_Quit();
    }
    if (!opened) return nullptr;
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    backend->_channelIds.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music != nullptr) Mix_FreeMusic(_music);
    for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::warnUndecodable(const std::string& path) {
    if (_warned.insert(path).second)
        warnf("audio", "cannot play sound file %s: %s", path.c_str(), Mix_GetError());
}

void SdlMixerBackend::playMusic(const std::string& path, bool loop) {
    stopMusic();
    // Loading from a stream makes the mixer look at the content, not at the name.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    _music = rw != nullptr ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (_music == nullptr) {
        warnUndecodable(path);
        return;
    }
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) warnUndecodable(path);
}

void SdlMixerBackend::stopMusic() {
    Mix_HaltMusic();
    if (_music != nullptr) Mix_FreeMusic(_music);
    _music = nullptr;
}

void SdlMixerBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerBackend::resumeMusic() { Mix_ResumeMusic(); }
void SdlMixerBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

bool SdlMixerBackend::isMusicPlaying() const { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

Mix_Chunk* SdlMixerBackend::chunkFor(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) {
        warnUndecodable(path);
        return nullptr;
    }
    _chunks[path] = chunk;
    return chunk;
}

void SdlMixerBackend::playEffect(int id, const std::string& path, bool loop) {
    Mix_Chunk* chunk = chunkFor(path);
    if (chunk == nullptr) return;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(_channelIds.size()) < kMaxChannels) {
        // Every channel is busy: make room for more overlapping effects.
        int count = Mix_AllocateChannels(static_cast<int>(_channelIds.size()) * 2);
        _channelIds.resize(static_cast<size_t>(count), 0);
        Mix_Volume(-1, _effectsVolume);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(_channelIds.size())) return;
    Mix_Volume(channel, _effectsVolume);
    _idChannels.erase(_channelIds[static_cast<size_t>(channel)]);
    _channelIds[static_cast<size_t>(channel)] = id;
    _idChannels[id] = channel;
}

void SdlMixerBackend::stopEffect(int id) {
    auto it = _idChannels.find(id);
    if (it == _idChannels.end()) return;
    Mix_HaltChannel(it->second);
    _channelIds[static_cast<size_t>(it->second)] = 0;
    _idChannels.erase(it);
}

void SdlMixerBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    _idChannels.clear();
    std::fill(_channelIds.begin(), _channelIds.end(), 0);
}

void SdlMixerBackend::setEffectsVolume(float volume) {
    _effectsVolume = mixerVolume(volume);
    Mix_Volume(-1, _effectsVolume);
}

bool SdlMixerBackend::isEffectPlaying(int id) const {
    auto it = _idChannels.find(id);
    return it != _idChannels.end() && Mix_Playing(it->second) != 0;
}

}  // namespace eng
