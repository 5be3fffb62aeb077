#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/promo/PromoHttp.h"

namespace eng {
class Image;
struct HttpResponse;
}  // namespace eng

namespace game {

template <typename T>
class Singleton;

// One advert of the manager's own promotion pipeline.
struct QZAD_TYPE : promo::AdvertFields {
    std::string imageUrl;
    // A video link, or "" for a picture advert.
    std::string videoUrl;
    // The decoded picture; none until downloaded.
    std::shared_ptr<eng::Image> image;
};

// The game's identity towards the promotion server: application code, the game's own package
// id, the promotion country code and the install id. It also sends the impression, click and
// install reports and carries a small advert pipeline of its own.
class QzADManager {
public:
    // The promotion interstitial's place on the root scene.
    static constexpr int kPanelZOrder = 100;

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

    // Reports: impression ("advertSuccess"), click ("click") and install ("setup").
    void onShowADHttp(int advertId);
    void onClickADHttp(const std::string& advertCode);
    void onSetUpADHttp(const std::string& advertBag);
    void setupQzAD();
    void onResponseCallback(const eng::HttpResponse& response);

    // The pipeline: list, picture, promotion interstitial. Nothing in the game starts it.
    // showQzAD shows the picture advert (QzADView) once the list and its picture are there,
    // loading or downloading what is missing; only after a first onLoadADHttp.
    void showQzAD();
    void onLoadADHttp();
    void onResponseCallback_Load(const eng::HttpResponse& response);
    void onDownADHttp();
    void onResponseCallback_Down(const eng::HttpResponse& response);
    // Opens the first advert's advert_bag (when it is a package id or a web store link) and
    // reports the click.
    void clickQzAD();
    // Drops the first advert and its picture and loads the list again.
    void closeQzAD();

    const std::vector<QZAD_TYPE>& getAdverts() const { return adverts; }
    bool isListLoaded() const { return listLoaded; }
    bool isImageLoaded() const { return imageLoaded; }

private:
    friend class Singleton<QzADManager>;
    QzADManager();

    std::vector<QZAD_TYPE> adverts;
    std::string country;
    std::string appCode;
    std::string macIp;
    std::string appBag;
    bool listLoaded = false;
    bool imageLoaded = false;
};

}  // namespace game
