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

// A house interstitial advert.
struct QZAD_CHAYE_TYPE : promo::AdvertFields {
    std::string advert_image;
    std::shared_ptr<eng::Image> advertImage;
    std::vector<std::string> portraitUrls;
    std::vector<std::shared_ptr<eng::Image>> portraitImages;
    std::vector<std::string> landscapeUrls;
    std::vector<std::shared_ptr<eng::Image>> landscapeImages;
};

// The house-interstitial feed: the advert of the house interstitial and exit panels, its icon
// and its portrait and landscape pictures, downloaded one at a time.
class ADChaYeManager {
public:
    static ADChaYeManager* getInstance();

    // Drops the cached advert and asks the promotion server for a fresh one; does nothing while
    // a list request or a picture download is in flight.
    void onLoadADHttp();
    // An advert is there (its pictures may still be coming). With none, asks for one.
    bool getAdvertIsOk();
    // Fills the container's slots (child i shows picture i; children beyond the pictures are
    // hidden) with the portrait or landscape pictures, and reports one impression.
    void addAdvertPng(eng::Node* container, bool portrait);
    // Fills one slot (child 0 the picture, child 1 the waiting sign); until its picture is
    // there, tries again every 0.5 s.
    void addAdvertPngDan(eng::Node* slot, int index, bool portrait);
    // Shows the advert's icon on the sprite, trying again every 0.5 s until it is there.
    void addAdvertIcon(eng::Node* sprite);
    // The player tapped the advert: opens it and reports the click.
    void clickQzAD();

    void onResponseCallback_Load(const eng::HttpResponse& response);
    void onDownADHttp();
    void onDownADHttpDan(const std::string& url);
    void onResponseCallback_Down(const eng::HttpResponse& response);
    // Puts a picture into the next empty slot, as a download would.
    void onResponseCallback_DownDan(std::shared_ptr<eng::Image> image);

    const std::vector<QZAD_CHAYE_TYPE>& getAdverts() const { return adverts; }
    bool isLoadFinished() const { return loadFinished; }
    bool isDownloadIdle() const { return downloadIdle; }

private:
    friend class Singleton<ADChaYeManager>;
    ADChaYeManager() = default;
    // The slot the next picture goes to; null when none is missing.
    std::shared_ptr<eng::Image>* nextEmptySlot(std::string* url);

    std::vector<QZAD_CHAYE_TYPE> adverts;
    bool loadFinished = true;
    bool downloadIdle = true;
};

}  // namespace game
