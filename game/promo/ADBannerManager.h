#pragma once

namespace game {

template <typename T>
class Singleton;

// The house-banner feed: the adverts the house banner shows, from the promotion server.
class ADBannerManager {
public:
    static ADBannerManager* getInstance();

    // Drops the cached adverts and asks the promotion server for a fresh list. The feed is not
    // built yet: for now nothing is sent.
    void onLoadADHttp();

private:
    friend class Singleton<ADBannerManager>;
    ADBannerManager() = default;
};

}  // namespace game
