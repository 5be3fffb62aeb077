/*
 * Keeps one advert from the promotion server with its pictures, and puts them into a panel's
 * slots. A list reply goes through onResponseCallback_Load to onDownADHttp, which starts the first
 * missing picture; that picture's reply stores it and calls onDownADHttp again until no slot is
 * null. loadFinished and downloadIdle must both be true before a new list request starts, so the
 * advert is not replaced under a running download. Slots are not told when a picture arrives: they
 * look again on a timer.
 */
#include "game/promo/ADRewardVideoManager.h"

#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/frame/Singletons.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADManager.h"

namespace game {

ADRewardVideoManager* ADRewardVideoManager::getInstance() { return Singleton<ADRewardVideoManager>::get(); }

void ADRewardVideoManager::onLoadADHttp() {
    if (!loadFinished || !downloadIdle) return;
    // Without a server nothing would ever answer: the feed stays as it is.
    if (promo::serverUrl().empty()) return;
    adverts.clear();
    loadFinished = false;
    promo::post("advert", promo::advertListBody(), "http_loadAD",
                [](const eng::HttpResponse& r) { ADRewardVideoManager::getInstance()->onResponseCallback_Load(r); });
}

void ADRewardVideoManager::onResponseCallback_Load(const eng::HttpResponse& response) {
    loadFinished = true;
    adverts.clear();
    rapidjson::Document doc;
    const rapidjson::Value* data = promo::replyData(response, doc);
    if (data == nullptr) return;
    QZAD_REWARDVIDEO_TYPE advert;
    promo::readAdvertFields(*data, advert);
    // Only the first portrait is used, so the advert has one picture slot or none. With none it
    // still counts as there, and addAdvertPng then hides every child of the container.
    std::vector<std::string> portraits = promo::texts(*data, "p_images_arr");
    if (!portraits.empty()) advert.imageUrls.push_back(portraits.front());
    // One null pointer per URL: null is what marks a picture as still to be fetched.
    advert.images.resize(advert.imageUrls.size());
    adverts.push_back(std::move(advert));
    onDownADHttp();
}

void ADRewardVideoManager::onDownADHttp() {
    if (adverts.empty()) return;
    const QZAD_REWARDVIDEO_TYPE& advert = adverts.front();
    for (size_t i = 0; i < advert.images.size(); ++i)
        if (!advert.images[i]) {
            onDownADHttpDan(advert.imageUrls[i]);
            return;
        }
}

void ADRewardVideoManager::onDownADHttpDan(const std::string& url) {
    downloadIdle = false;
    promo::getPicture(url, [](const eng::HttpResponse& r) { ADRewardVideoManager::getInstance()->onResponseCallback_Down(r); });
}

void ADRewardVideoManager::onResponseCallback_Down(const eng::HttpResponse& response) {
    downloadIdle = true;
    // A failed download drops the whole advert, so the next getAdvertIsOk asks for a new list
    // instead of waiting for a picture that won't come.
    if (!promo::isAnswer(response)) {
        adverts.clear();
        return;
    }
    onResponseCallback_DownDan(promo::pictureOf(response));
    onDownADHttp();
}

void ADRewardVideoManager::onResponseCallback_DownDan(std::shared_ptr<eng::Image> image) {
    if (adverts.empty()) return;
    for (auto& slot : adverts.front().images)
        if (!slot) {
            slot = std::move(image);
            return;
        }
}

bool ADRewardVideoManager::getAdvertIsOk() {
    if (!loadFinished) return false;
    if (!adverts.empty()) return true;
    onLoadADHttp();
    return false;
}

void ADRewardVideoManager::addAdvertPng(eng::Node* container) {
    if (container == nullptr || adverts.empty()) return;
    size_t count = adverts.front().images.size();
    int advertId = adverts.front().advert_id;
    promo::fillSlots(container, count, [](eng::Node* slot, int i) {
        ADRewardVideoManager::getInstance()->addAdvertPngDan(slot, i);
    });
    QzADManager::getInstance()->onShowADHttp(advertId);
}

void ADRewardVideoManager::addAdvertPngDan(eng::Node* slot, int index) {
    if (slot == nullptr) return;
    // Looked up afresh on every try, since the list may have been cleared or replaced during the
    // wait.
    const eng::Image* image = adverts.empty() ? nullptr : promo::pictureAt(adverts.front().images, index);
    if (image != nullptr) {
        promo::showInSlot(slot, *image);
        return;
    }
    promo::retryLater(slot, [slot, index] { ADRewardVideoManager::getInstance()->addAdvertPngDan(slot, index); });
}

void ADRewardVideoManager::clickQzAD() {
    if (!adverts.empty()) promo::openAdvert(adverts.front().ios_id, adverts.front().advert_code);
}

}  // namespace game
