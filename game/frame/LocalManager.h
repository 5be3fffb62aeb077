#pragma once

#include <string>

namespace game {

template <typename T>
class Singleton;

// The saved keys: read once at start-up into the objects that use them, written back by one
// writer per group whenever their owner changes. The key-value store writes every value
// through to its file, so nothing is flushed here.
class LocalManager {
public:
    static constexpr const char* kInstallIdKey = "qzad_mac_ip";
    static constexpr const char* kSoundKey = "sound_flag";
    static constexpr const char* kDailyTimeKey = "dailyTime";

    static LocalManager* getInstance();

    // A record's key: prefix, the number in plain decimal, suffix ("trophy3_x").
    static std::string recordKey(const char* prefix, int number, const char* suffix);

    // Reads every saved key into its owner; run once by the start-up. Every stage of the map
    // is opened whatever was saved for it.
    void readLocal();
    // The promotion client's install id ("" when none was saved) into the client.
    void readLocal_QzAD();
    // The client's install id into the store.
    void writeLocal_QzAD();
    void writeLocal_Map();
    void writeLocal_Collect();
    void writeLocal_Trophy();
    void writeLocal_Daily();
    void writeLocal_Sound();

private:
    friend class Singleton<LocalManager>;
    LocalManager() = default;
};

}  // namespace game
