#pragma once

namespace game {

template <typename T>
class Singleton;

// The house reward-video feed: the adverts of the house reward-video panel.
class ADRewardVideoManager {
public:
    static ADRewardVideoManager* getInstance();

    // Drops the cached adverts and asks the promotion server for a fresh list. The feed is not
    // built yet: for now nothing is sent.
    void onLoadADHttp();

private:
    friend class Singleton<ADRewardVideoManager>;
    ADRewardVideoManager() = default;
};

}  // namespace game
