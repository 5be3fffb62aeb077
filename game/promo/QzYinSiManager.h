#pragma once

#include <string>

namespace game {

template <typename T>
class Singleton;

// The privacy-policy text from the promotion server, kept for the run. After a language change
// the scene manager empties it so that the next request fetches the new language.
class QzYinSiManager {
public:
    static QzYinSiManager* getInstance();

    bool loadIdle = true;
    std::string yinSiInfo;

private:
    friend class Singleton<QzYinSiManager>;
    QzYinSiManager() = default;
};

}  // namespace game
