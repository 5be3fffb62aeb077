#pragma once

namespace game {

template <typename T>
class Singleton;

// The saved keys: read once at start-up into the objects that use them, written back by one
// writer per group whenever their owner changes.
class LocalManager {
public:
    static constexpr const char* kInstallIdKey = "qzad_mac_ip";

    static LocalManager* getInstance();

    // Reads every saved key into its owner; run once by the start-up.
    void readLocal();
    // The promotion client's install id ("" when none was saved) into the client.
    void readLocal_QzAD();
    // The client's install id into the store.
    void writeLocal_QzAD();

private:
    friend class Singleton<LocalManager>;
    LocalManager() = default;
};

}  // namespace game
