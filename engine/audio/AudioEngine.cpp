/*
 * Carries out music and effect requests: the public calls write a journal entry, then pass the
 * work to the current backend. The track name, pause flag, volumes, last id and names already
 * warned about live here, not in the backend, so the getters answer the same whichever backend is
 * in place. The play calls resolve the file name first, because the entry has to tell whether the
 * file is missing. A backend is handed full paths and volumes already clamped.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Journal.h"
#include "engine/core/Warning.h"

namespace eng {

namespace {

// %g drops trailing zeros, so 1 is recorded as "1" and 0.5f as "0.5".
std::string volumeText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

const char* boolText(bool b) { return b ? "true" : "false"; }

float clampVolume(float v) {
    // The negated test catches negatives and NaN together, since every comparison with NaN is
    // false: -0.2 and NaN give 0, 1.7 gives 1 below.
    if (!(v >= 0)) return 0;  // NaN included
    return std::min(v, 1.0f);
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<JournalAudioBackend>()) {}

bool AudioEngine::useSdlMixer() {
    std::unique_ptr<SdlMixerBackend> sdl = SdlMixerBackend::open();
    if (!sdl) return false;
    setBackend(std::move(sdl));
    return true;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is replaced by the journal backend, so _backend is never null and the other methods
    // call it unchecked.
    if (!backend) backend = std::make_unique<JournalAudioBackend>();
    _backend = std::move(backend);
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // The name enters _warned only when the path is empty; insert() reports true the first time
    // only, which limits the warning to one per name until reset().
    if (path.empty() && _warned.insert(file).second)
        warnf("audio", "sound file not found: %s", file.c_str());
    return path;
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    std::string path = resolve(file);
    std::vector<std::pair<std::string, std::string>> fields{
        {"op", "play"}, {"file", file}, {"loop", boolText(loop)}, {"volume", volumeText(_musicVolume)}};
    if (path.empty()) fields.emplace_back("missing", "true");
    Journal::getInstance().record("music", std::move(fields));
    _music = file;
    _musicPaused = false;
    // A missing file still ends the previous track, so old music does not play on under the new
    // name.
    if (path.empty())
        _backend->stopMusic();
    else
        _backend->playMusic(path, loop);
}

void AudioEngine::stopMusic() {
    // Recorded before _music is cleared, so the entry names the track being stopped.
    Journal::getInstance().record("music", {{"op", "stop"}, {"file", _music}});
    _music.clear();
    _musicPaused = false;
    _backend->stopMusic();
}

void AudioEngine::pauseMusic() {
    // The request is journaled even with no track, then with an empty file field; the flag and the
    // backend are touched only when there is one.
    Journal::getInstance().record("music", {{"op", "pause"}, {"file", _music}});
    if (_music.empty()) return;
    _musicPaused = true;
    _backend->pauseMusic();
}

void AudioEngine::resumeMusic() {
    Journal::getInstance().record("music", {{"op", "resume"}, {"file", _music}});
    if (_music.empty()) return;
    _musicPaused = false;
    _backend->resumeMusic();
}

void AudioEngine::setMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    // The entry holds the clamped volume, not the one asked for.
    Journal::getInstance().record("music", {{"op", "volume"}, {"volume", volumeText(_musicVolume)}});
    _backend->setMusicVolume(_musicVolume);
}

int AudioEngine::playEffect(const std::string& file, bool loop) {
    // Ids run 1, 2, 3 and go from INT_MAX back to 1, which avoids signed overflow and skips 0, the
    // value SdlMixerBackend uses for a channel with no effect.
    _lastId = _lastId == INT_MAX ? 1 : _lastId + 1;
    int id = _lastId;
    std::string path = resolve(file);
    std::vector<std::pair<std::string, std::string>> fields{{"op", "play"},
                                                            {"file", file},
                                                            {"loop", boolText(loop)},
                                                            {"id", std::to_string(id)},
                                                            {"volume", volumeText(_effectsVolume)}};
    if (path.empty()) fields.emplace_back("missing", "true");
    Journal::getInstance().record("sound", std::move(fields));
    // A missing file has used up an id by now, so numbering does not depend on which files exist;
    // the backend never hears of that id.
    if (!path.empty()) _backend->playEffect(id, path, loop);
    return id;
}

void AudioEngine::stopEffect(int id) {
    Journal::getInstance().record("sound", {{"op", "stop"}, {"id", std::to_string(id)}});
    _backend->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    Journal::getInstance().record("sound", {{"op", "stopAll"}});
    _backend->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    Journal::getInstance().record("sound", {{"op", "volume"}, {"volume", volumeText(_effectsVolume)}});
    _backend->setEffectsVolume(_effectsVolume);
}

void AudioEngine::reset() {
    // Sound is stopped on the old backend before it is replaced and destroyed. Nothing is
    // journaled here.
    _backend->stopAllEffects();
    _backend->stopMusic();
    _backend = std::make_unique<JournalAudioBackend>();
    _music.clear();
    _musicPaused = false;
    _musicVolume = 1;
    _effectsVolume = 1;
    _lastId = 0;
    _warned.clear();
}

}  // namespace eng
