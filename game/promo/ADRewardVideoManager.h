#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/promo/PromoHttp.h"

namespace eng {
class Image;
class Node;
struct HttpResponse;
}  // namespace eng

namespace game {

template <typename T>
class Singleton;

struct QZAD_REWARDVIDEO_TYPE : promo::AdvertFields {
    std::vector<std::string> imageUrls;
    // One per URL, none until downloaded.
    std::vector<std::shared_ptr<eng::Image>> images;
};

// The house reward-video feed: the advert of the house reward-video panel, with its picture.
class ADRewardVideoManager {
public:
    static ADRewardVideoManager* getInstance();

    // Drops the cached advert and asks the promotion server for a fresh one; does nothing while
    // a list request or a picture download is in flight.
    void onLoadADHttp();
    // An advert is there (its pictures may still be coming). With none, asks for one.
    bool getAdvertIsOk();
    // Fills the container's slots (child i shows picture i; children beyond the pictures are
    // hidden) and reports one impression.
    void addAdvertPng(eng::Node* container);
    // Fills one slot (child 0 the picture, child 1 the waiting sign); until its picture is
    // there, tries again every 0.5 s.
    void addAdvertPngDan(eng::Node* slot, int index);
    // The player tapped the advert: opens it and reports the click.
    void clickQzAD();

    void onResponseCallback_Load(const eng::HttpResponse& response);
    void onDownADHttp();
    void onDownADHttpDan(const std::string& url);
    void onResponseCallback_Down(const eng::HttpResponse& response);
    // Puts a picture into the next empty slot, as a download would.
    void onResponseCallback_DownDan(std::shared_ptr<eng::Image> image);

    const std::vector<QZAD_REWARDVIDEO_TYPE>& getAdverts() const { return adverts; }
    bool isLoadFinished() const { return loadFinished; }
    bool isDownloadIdle() const { return downloadIdle; }

private:
    friend class Singleton<ADRewardVideoManager>;
    ADRewardVideoManager() = default;

    std::vector<QZAD_REWARDVIDEO_TYPE> adverts;
    bool loadFinished = true;
    bool downloadIdle = true;
};

}  // namespace game
