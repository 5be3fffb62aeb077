#pragma once

#include <string>

namespace game {

template <typename T>
class Singleton;

// The game's identity towards the promotion server: application code, the game's own package
// id, the promotion country code and the install id.
class QzADManager {
public:
    static QzADManager* getInstance();

    // The promotion country code of the device country ("zh-CN", "fa_AF", "RU", ...; "other"
    // for a country outside the table). Worked out once per run.
    std::string getCountry();
    // The install id. The first time it is empty one is made (the time in whole seconds and
    // three random digits 0 to 8) and saved, so an install keeps one id across launches.
    std::string getMac_Ip();
    void setMac_Ip(const std::string& id);

    const std::string& getAppCode() const { return appCode; }
    const std::string& getAppBag() const { return appBag; }

private:
    friend class Singleton<QzADManager>;
    QzADManager();

    std::string country;
    std::string appCode;
    std::string macIp;
    std::string appBag;
};

}  // namespace game
