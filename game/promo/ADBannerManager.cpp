/*
 * Keeps the house banner's advert, fetched in two steps: a request for its data, then one for its
 * picture. Both replies come back through the singleton and fill `adverts`, which holds at most
 * one entry. The flags loadFinished and downloadIdle keep a new load from starting while either
 * step is running. Slots filled before the picture has arrived try again later.
 */
#include "game/promo/ADBannerManager.h"

#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/frame/Singletons.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADManager.h"

namespace game {

ADBannerManager* ADBannerManager::getInstance() { return Singleton<ADBannerManager>::get(); }

void ADBannerManager::onLoadADHttp() {
    // A load started during a picture download could let the old picture land in the new advert.
    if (!loadFinished || !downloadIdle) return;
    // Without a server nothing would ever answer: the feed stays as it is.
    if (promo::serverUrl().empty()) return;
    adverts.clear();
    loadFinished = false;
    promo::post("advertNew", promo::advertListBody() + "&type=3", "http_loadAD",
                [](const eng::HttpResponse& r) { ADBannerManager::getInstance()->onResponseCallback_Load(r); });
}

void ADBannerManager::onResponseCallback_Load(const eng::HttpResponse& response) {
    // Raised before the reply is examined, so a reply without data leaves an empty feed that can
    // be loaded again.
    loadFinished = true;
    adverts.clear();
    rapidjson::Document doc;
    const rapidjson::Value* data = promo::replyData(response, doc);
    if (data == nullptr) return;
    QZAD_BANNER_TYPE advert;
    promo::readAdvertFields(*data, advert);
    advert.imageUrls.push_back(promo::text(*data, "banner_image"));
    // One empty picture per address, so the same index serves both lists; a null entry means not
    // downloaded yet.
    advert.images.resize(advert.imageUrls.size());
    adverts.push_back(std::move(advert));
    onDownADHttp();
}

void ADBannerManager::onDownADHttp() {
    if (adverts.empty() || adverts.front().images.empty() || adverts.front().images[0]) return;
    downloadIdle = false;
    promo::getPicture(adverts.front().imageUrls[0],
                      [](const eng::HttpResponse& r) { ADBannerManager::getInstance()->onResponseCallback_Down(r); });
}

void ADBannerManager::onResponseCallback_Down(const eng::HttpResponse& response) {
    downloadIdle = true;
    // A failed picture drops the whole advert, so the next getAdvertIsOk() finds the list empty
    // and starts over.
    if (!promo::isAnswer(response)) {
        adverts.clear();
        return;
    }
    if (!adverts.empty() && !adverts.front().images.empty()) adverts.front().images[0] = promo::pictureOf(response);
}

bool ADBannerManager::getAdvertIsOk() {
    if (!loadFinished) return false;
    // True means the advert's data is here, though its picture may still be on the way. An empty
    // list answers false and starts a load, so asking again later can succeed.
    if (!adverts.empty()) return true;
    onLoadADHttp();
    return false;
}

void ADBannerManager::addAdvertPng(eng::Node* container) {
    if (container == nullptr || adverts.empty()) return;
    size_t count = adverts.front().images.size();
    int advertId = adverts.front().advert_id;
    promo::fillSlots(container, count, [](eng::Node* slot, int i) {
        ADBannerManager::getInstance()->addAdvertPngDan(slot, i);
    });
    QzADManager::getInstance()->onShowADHttp(advertId);
}

void ADBannerManager::addAdvertPngDan(eng::Node* slot, int index) {
    if (slot == nullptr) return;
    const eng::Image* image = adverts.empty() ? nullptr : promo::pictureAt(adverts.front().images, index);
    if (image != nullptr) {
        promo::showInSlot(slot, *image);
        return;
    }
    // The retry comes back through this method and looks the picture up afresh, so it finds one
    // stored in the meantime.
    promo::retryLater(slot, [slot, index] { ADBannerManager::getInstance()->addAdvertPngDan(slot, index); });
}

void ADBannerManager::clickQzAD() {
    if (!adverts.empty()) promo::openAdvert(adverts.front().ios_id, adverts.front().advert_code);
}

}  // namespace game
