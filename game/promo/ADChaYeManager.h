#pragma once

namespace game {

template <typename T>
class Singleton;

// The house-interstitial feed: the adverts of the house interstitial and exit panels.
class ADChaYeManager {
public:
    static ADChaYeManager* getInstance();

    // Drops the cached adverts and asks the promotion server for a fresh list. The feed is not
    // built yet: for now nothing is sent.
    void onLoadADHttp();

private:
    friend class Singleton<ADChaYeManager>;
    ADChaYeManager() = default;
};

}  // namespace game
