#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Image;
struct HttpResponse;
}  // namespace eng

namespace game {

template <typename T>
class Singleton;

// One of the maker's other applications on the promoted-apps list.
struct QZAPP_TYPE {
    // The app's 1-based place in the reply's "apps", counted before the game's own entry is
    // left out, so the ids of a list can have a gap.
    int id = 0;
    std::string app_name;
    std::string app_url;
    std::string app_image;
    std::string app_bag;
    std::shared_ptr<eng::Image> image;  // the icon once downloaded; copies share it
};

// The promoted-apps list and the promotion locale code: asks the promotion server for the
// list ("appList"), keeps it in reply order without the game itself (at most
// promo::kMaxApps apps), downloads one icon at a time, opens an app's store link through the
// Java part and reports that the more-apps list was opened ("moreClick"). After a language
// change the scene manager empties the list and sets the code itself.
class QzAppManager {
public:
    static QzAppManager* getInstance();

    // The promotion locale code: worked out from the device language the first time it is
    // asked ("en-US" when nothing matches), then kept for the run.
    std::string getCountry();

    // Asks for the list: "id=2", the locale code and "limit=1000".
    void onLoadAppHttp();
    void onResponseCallback_Load(const eng::HttpResponse& response);
    // A copy of the first app with that id; an empty record (id 0) when there is none.
    QZAPP_TYPE getApp(int id) const;
    // Opens the app's store link through the Java part, when it is a package id or a web
    // store link; nothing is reported.
    void clickApp(int id);
    // Starts the download of that app's icon unless one is in flight. The request's tag is the
    // id in decimal.
    void onDownAppHttp(int id);
    void onResponseCallback_Down(const eng::HttpResponse& response);
    // The more-apps report, with the promotion country code and the application code.
    void onClickAppHttp();
    void onResponseCallback_Click(const eng::HttpResponse& response);

    // Read by the panels, written by the frame after a language change.
    std::vector<QZAPP_TYPE> appList;
    // No list request is in flight.
    bool loadIdle = true;
    // An icon download is in flight (at most one at a time).
    bool downBusy = false;
    // "zh-CN", "en-US", ...; "" until worked out.
    std::string country;

private:
    friend class Singleton<QzAppManager>;
    QzAppManager() = default;
};

}  // namespace game
