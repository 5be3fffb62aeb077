/*
 * Holds at most one advert and downloads its pictures in a chain. A list reply stores the advert
 * with empty picture slots, and each picture's answer fills the first empty slot and starts the
 * next download until none is left. loadFinished and downloadIdle keep onLoadADHttp from replacing
 * the advert while a reply is due. Panels may ask for pictures before they arrive, in which case
 * the slot or icon tries again later.
 */
#include "game/promo/ADChaYeManager.h"

#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/frame/Singletons.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADManager.h"

namespace game {

ADChaYeManager* ADChaYeManager::getInstance() { return Singleton<ADChaYeManager>::get(); }

void ADChaYeManager::onLoadADHttp() {
    if (!loadFinished || !downloadIdle) return;
    // Without a server nothing would ever answer: the feed stays as it is.
    if (promo::serverUrl().empty()) return;
    // From here until the reply there is no advert, so a tap does nothing and waiting slots go on
    // retrying.
    adverts.clear();
    loadFinished = false;
    promo::post("advert", promo::advertListBody(), "http_loadAD",
                [](const eng::HttpResponse& r) { ADChaYeManager::getInstance()->onResponseCallback_Load(r); });
}

void ADChaYeManager::onResponseCallback_Load(const eng::HttpResponse& response) {
    // The flag is set before the reply is examined, so a failed reply leaves an empty list and the
    // next getAdvertIsOk can send a new request.
    loadFinished = true;
    adverts.clear();
    rapidjson::Document doc;
    const rapidjson::Value* data = promo::replyData(response, doc);
    if (data == nullptr) return;
    QZAD_CHAYE_TYPE advert;
    promo::readAdvertFields(*data, advert);
    advert.advert_image = promo::text(*data, "advert_image");
    advert.portraitUrls = promo::texts(*data, "p_images_arr");
    // Resizing fills the list with null pointers, one for each address; null marks a picture still
    // to be fetched, and image i belongs to address i.
    advert.portraitImages.resize(advert.portraitUrls.size());
    advert.landscapeUrls = promo::texts(*data, "l_images_arr");
    advert.landscapeImages.resize(advert.landscapeUrls.size());
    adverts.push_back(std::move(advert));
    // The chain starts only after the push, because nextEmptySlot looks in adverts.
    onDownADHttp();
}

// The order is icon, portrait, landscape: with two portrait pictures and one landscape, four
// downloads follow. The result points into the stored advert and is invalid once adverts is
// cleared. url may be null when only the slot is wanted.
std::shared_ptr<eng::Image>* ADChaYeManager::nextEmptySlot(std::string* url) {
    if (adverts.empty()) return nullptr;
    QZAD_CHAYE_TYPE& advert = adverts.front();
    if (!advert.advertImage) {
        if (url) *url = advert.advert_image;
        return &advert.advertImage;
    }
    for (size_t i = 0; i < advert.portraitImages.size(); ++i)
        if (!advert.portraitImages[i]) {
            if (url) *url = advert.portraitUrls[i];
            return &advert.portraitImages[i];
        }
    for (size_t i = 0; i < advert.landscapeImages.size(); ++i)
        if (!advert.landscapeImages[i]) {
            if (url) *url = advert.landscapeUrls[i];
            return &advert.landscapeImages[i];
        }
    return nullptr;
}

void ADChaYeManager::onDownADHttp() {
    std::string url;
    if (nextEmptySlot(&url) == nullptr) return;
    onDownADHttpDan(url);
}

void ADChaYeManager::onDownADHttpDan(const std::string& url) {
    downloadIdle = false;
    promo::getPicture(url, [](const eng::HttpResponse& r) { ADChaYeManager::getInstance()->onResponseCallback_Down(r); });
}

void ADChaYeManager::onResponseCallback_Down(const eng::HttpResponse& response) {
    // Cleared before the next step, since onDownADHttp marks the feed busy again if another
    // picture is missing.
    downloadIdle = true;
    if (!promo::isAnswer(response)) {
        // One failed picture drops the whole advert, including those already fetched; the next
        // getAdvertIsOk then asks for a new one.
        adverts.clear();
        return;
    }
    onResponseCallback_DownDan(promo::pictureOf(response));
    onDownADHttp();
}

void ADChaYeManager::onResponseCallback_DownDan(std::shared_ptr<eng::Image> image) {
    // Downloads run one at a time and in slot order, so the first empty slot is the one whose
    // address was just fetched.
    std::shared_ptr<eng::Image>* slot = nextEmptySlot(nullptr);
    if (slot != nullptr) *slot = std::move(image);
}

bool ADChaYeManager::getAdvertIsOk() {
    if (!loadFinished) return false;
    if (!adverts.empty()) return true;
    onLoadADHttp();
    return false;
}

void ADChaYeManager::addAdvertPng(eng::Node* container, bool portrait) {
    if (container == nullptr || adverts.empty()) return;
    const QZAD_CHAYE_TYPE& advert = adverts.front();
    // The count is that of the addresses, not of the pictures that have arrived, so a slot whose
    // picture is still on its way counts too.
    size_t count = portrait ? advert.portraitImages.size() : advert.landscapeImages.size();
    int advertId = advert.advert_id;
    promo::fillSlots(container, count, [portrait](eng::Node* slot, int i) {
        ADChaYeManager::getInstance()->addAdvertPngDan(slot, i, portrait);
    });
    // Reported once a call, however many slots are filled; the retries of single slots do not come
    // through here.
    QzADManager::getInstance()->onShowADHttp(advertId);
}

void ADChaYeManager::addAdvertPngDan(eng::Node* slot, int index, bool portrait) {
    if (slot == nullptr) return;
    const eng::Image* image = nullptr;
    // The picture is looked up afresh on each try, because the advert may have been dropped or
    // replaced since the last one. The slot then takes the picture with the same index from the
    // new advert.
    if (!adverts.empty())
        image = promo::pictureAt(portrait ? adverts.front().portraitImages : adverts.front().landscapeImages, index);
    if (image != nullptr) {
        promo::showInSlot(slot, *image);
        return;
    }
    promo::retryLater(slot, [slot, index, portrait] { ADChaYeManager::getInstance()->addAdvertPngDan(slot, index, portrait); });
}

void ADChaYeManager::addAdvertIcon(eng::Node* sprite) {
    if (sprite == nullptr) return;
    if (!adverts.empty() && adverts.front().advertImage) {
        sprite->setVisible(true);
        promo::setPicture(sprite, *adverts.front().advertImage);
        return;
    }
    // The sprite stays hidden while it waits, so the layout's own picture is not shown in place of
    // the icon.
    sprite->setVisible(false);
    promo::retryLater(sprite, [sprite] { ADChaYeManager::getInstance()->addAdvertIcon(sprite); });
}

void ADChaYeManager::clickQzAD() {
    if (!adverts.empty()) promo::openAdvert(adverts.front().ios_id, adverts.front().advert_code);
}

}  // namespace game
