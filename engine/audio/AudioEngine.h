#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Music (one track at a time) and sound effects (any number at once). File names are resolved
// through FileUtils; a file that cannot be found plays nothing and is named once on standard
// error. Every call is recorded in the journal with the clock time: kind "music" or "sound",
// fields op, file, loop, id, volume (those that apply; "missing" = "true" for a file that was
// not found). The default backend plays nothing; a host with a sound device calls useSdlMixer().
class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Switches to SDL2_mixer; false (the current backend stays) when no device can be opened.
    bool useSdlMixer();
    // Replaces the backend; the current volumes are passed on to the new one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }

    // --- music ---
    void playMusic(const std::string& file, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // Whether a track was started and not stopped or paused (a track that was not looped is
    // still counted after its end).
    bool isMusicPlaying() const { return !_music.empty() && !_musicPaused; }
    // The file of the last track started and not stopped; "" when none.
    const std::string& getCurrentMusic() const { return _music; }
    // Clamped to 0..1.
    void setMusicVolume(float volume);
    float getMusicVolume() const { return _musicVolume; }

    // --- effects ---
    // Returns the effect's id, never 0, even when the file is missing (stopping it then does
    // nothing).
    int playEffect(const std::string& file, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();
    // Clamped to 0..1; applies to effects playing and to come.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Stops everything and goes back to the journal backend, full volumes and fresh ids (tests).
    void reset();

private:
    AudioEngine();
    // The full path of `file`, or "" after a warning (once per name) when it is missing.
    std::string resolve(const std::string& file);

    std::unique_ptr<AudioBackend> _backend;
    std::string _music;
    bool _musicPaused = false;
    float _musicVolume = 1;
    float _effectsVolume = 1;
    int _lastId = 0;
    std::set<std::string> _warned;
};

}  // namespace eng
