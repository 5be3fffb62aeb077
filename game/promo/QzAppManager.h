#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Image;
}

namespace game {

template <typename T>
class Singleton;

// One of the maker's other applications on the promoted-apps list.
struct QZAPP_TYPE {
    int id = 0;
    std::string app_name;
    std::string app_url;
    std::string app_image;
    std::string app_bag;
    std::shared_ptr<eng::Image> image;  // the icon once downloaded; copies share it
};

// The promoted-apps list and the promotion locale code. After a language change the scene
// manager empties the list and sets the code itself.
class QzAppManager {
public:
    static QzAppManager* getInstance();

    // The promotion locale code: worked out from the device language the first time it is
    // asked ("en-US" when nothing matches), then kept for the run.
    std::string getCountry();

    std::vector<QZAPP_TYPE> appList;
    // "zh-CN", "en-US", ...; "" until worked out.
    std::string country;

private:
    friend class Singleton<QzAppManager>;
    QzAppManager() = default;
};

}  // namespace game
