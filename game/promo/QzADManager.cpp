/*
 * Keeps the identity values sent to the promotion server and runs a pipeline that holds one advert
 * at a time. onLoadADHttp asks for the advert, its reply replaces the list and starts the picture
 * download, and that reply stores the picture or empties the list. showQzAD reads listLoaded,
 * imageLoaded and the list to decide between showing, requesting what is missing and waiting.
 * closeQzAD empties the list and starts the cycle again. The impression, click and setup reports
 * share one reply handler, which does nothing.
 */
#include "game/promo/QzADManager.h"

#include <map>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/java/JavaBridge.h"
#include "game/frame/LocalManager.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "game/frame/Singletons.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADView.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

constexpr const char* kAppCode = "R7203016";

// Device country (two upper-case letters) to promotion country code: mostly the language
// code, "-" and the country; "AF" keeps an underscore, and a few countries stand for
// themselves.
const std::map<std::string, std::string>& countryCodes() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> t;
        const std::pair<const char*, const char*> groups[] = {
            {"zh", "CN TW HK MO"},
            {"ar", "DZ BH EG IQ JO KW LB LY MA OM QA SA TN AE YE"},
            {"en", "AU BZ CB IE JM NZ PH TT GB US ZW"},
            {"es", "AR BO CL CO CR DO EC SV GT HN MX NI PA PY PE PR ES UY VE"},
            {"de", "AT DE LI"},
            {"fr", "FR MC"},
            {"ms", "BN MY"},
            {"pt", "BR PT"},
            {"fa", "IR"},
            {"sq", "AL"}, {"hy", "AM"}, {"be", "BY"}, {"bg", "BG"}, {"bn", "BD"}, {"hr", "HR"},
            {"cs", "CZ"}, {"da", "DK"}, {"div", "MV"}, {"nl", "NL"}, {"et", "EE"}, {"fo", "FO"},
            {"ka", "GE"}, {"el", "GR"}, {"he", "IL"}, {"hu", "HU"}, {"is", "IS"}, {"id", "ID"},
            {"it", "IT"}, {"ja", "JP"}, {"ko", "KR"}, {"lv", "LV"}, {"lt", "LT"}, {"mk", "MK"},
            {"mn", "MN"}, {"pl", "PL"}, {"ro", "RO"}, {"sk", "SK"}, {"sl", "SI"}, {"sw", "KE"},
            {"sv", "SE"}, {"th", "TH"}, {"tr", "TR"}, {"uk", "UA"}, {"ur", "PK"}, {"uz", "UZ"},
            {"vi", "VN"},
        };
        for (const auto& [language, countries] : groups) {
            std::string list = countries;
            // Each code is two letters followed by a space, so steps of 3 land on the next code:
            // "AT DE LI" is read at 0, 3 and 6 and gives "de-AT", "de-DE" and "de-LI".
            for (size_t at = 0; at < list.size(); at += 3) {
                std::string key = list.substr(at, 2);
                t[key] = std::string(language) + "-" + key;
            }
        }
        t["AF"] = "fa_AF";
        for (const char* itself : {"SG", "IN", "ZA", "SY", "BE", "CA", "FI", "LU", "CH", "KZ", "NO", "RU"})
            t[itself] = itself;
        return t;
    }();
    return table;
}

}  // namespace

QzADManager* QzADManager::getInstance() { return Singleton<QzADManager>::get(); }

QzADManager::QzADManager() : appCode(kAppCode), appBag(eng::JavaBridge::getInstance().getJavaPackage()) {}

std::string QzADManager::getCountry() {
    if (!country.empty()) return country;
    std::string device = SDKManager::getInstance()->getCountry();
    // Set before the lookup, so the member is no longer empty even for an unlisted country and
    // later calls return at once.
    country = "other";
    auto found = countryCodes().find(device);
    if (found != countryCodes().end()) country = found->second;
    return country;
}

std::string QzADManager::getMac_Ip() {
    if (macIp.empty()) {
        eng::Engine& engine = eng::Engine::getInstance();
        std::string id = std::to_string(engine.getClock().nowSeconds());
        // The digits are appended as text, not added: second 5000 with draws 4, 0 and 8 gives
        // "5000408".
        for (int digit = 0; digit < 3; ++digit) id += std::to_string(engine.getRandom().next() % 9);
        // Stored before the save, which reads it back through here.
        macIp = id;
        LocalManager::getInstance()->writeLocal_QzAD();
    }
    return macIp;
}

void QzADManager::setMac_Ip(const std::string& id) { macIp = id; }

namespace {

void reportReply(const eng::HttpResponse& response) { QzADManager::getInstance()->onResponseCallback(response); }

}  // namespace

void QzADManager::onShowADHttp(int advertId) {
    promo::Fields fields = promo::advertListFields();
    fields.emplace_back("advert_id", std::to_string(advertId));
    promo::post("advertSuccess", promo::formBody(fields), "http_showAD", reportReply);
}

void QzADManager::onClickADHttp(const std::string& advertCode) {
    promo::post("click",
                promo::formBody({{"country", getCountry()}, {"app_code", appCode}, {"advert_code", advertCode}}),
                "http_clickAD", reportReply);
}

void QzADManager::onSetUpADHttp(const std::string& advertBag) {
    promo::post("setup",
                promo::formBody({{"country", getCountry()},
                                 {"app_code", appCode},
                                 {"advert_bag", advertBag},
                                 {"mac_ip", getMac_Ip()}}),
                "http_setupAD", reportReply);
}

void QzADManager::setupQzAD() { onSetUpADHttp(""); }

void QzADManager::onResponseCallback(const eng::HttpResponse&) {}

void QzADManager::showQzAD() {
    // False before the first reply and again during a reload, so a call at either time does
    // nothing.
    if (!listLoaded) return;
    // A list still empty after the reply means there was no usable advert or its picture failed;
    // this call only asks again, and a later one can show the result.
    if (adverts.empty()) {
        onLoadADHttp();
        return;
    }
    const QZAD_TYPE& advert = adverts.front();
    // A picture still on its way is waited for, not requested twice. Past this line, a missing
    // image means that the download ended without a usable picture, so it is started again.
    if (advert.imageUrl.empty() || !imageLoaded) return;
    if (!advert.image) {
        onDownADHttp();
        return;
    }
    // Copied out because `advert` refers into the list, and the reference would dangle if the list
    // were emptied before the report is sent.
    const int advertId = advert.advert_id;
    if (eng::Scene* scene = eng::Engine::getInstance().getRunningScene()) {
        if (QzADView* view = eng::create<QzADView>()) scene->addChild(view, kPanelZOrder);
    }
    onShowADHttp(advertId);
}

void QzADManager::onLoadADHttp() {
    // Both flags drop before the request goes out, so showQzAD waits for the new advert and its
    // picture.
    listLoaded = false;
    imageLoaded = false;
    promo::post("advert", promo::advertListBody(), "http_loadAD",
                [](const eng::HttpResponse& r) { QzADManager::getInstance()->onResponseCallback_Load(r); });
}

void QzADManager::onResponseCallback_Load(const eng::HttpResponse& response) {
    // Raised whatever the reply holds. A failed load therefore leaves an empty list, which
    // showQzAD answers with a new request instead of waiting for ever.
    listLoaded = true;
    adverts.clear();
    rapidjson::Document doc;
    const rapidjson::Value* data = promo::replyData(response, doc);
    if (data == nullptr) return;
    QZAD_TYPE advert;
    promo::readAdvertFields(*data, advert);
    std::string portrait = promo::text(*data, "portrait_image");
    // The match is anywhere in the link, so "a.mp4?x=1" counts as a video too. A video advert
    // takes its still picture from a separate field.
    if (portrait.find(".mp4") != std::string::npos) {
        advert.videoUrl = portrait;
        advert.imageUrl = promo::text(*data, "shu_mp4_image");
    } else {
        advert.imageUrl = portrait;
    }
    adverts.push_back(advert);
    // Without a picture link no download starts, and imageLoaded stays false.
    if (!adverts.front().imageUrl.empty()) onDownADHttp();
}

void QzADManager::onDownADHttp() {
    if (adverts.empty()) return;
    imageLoaded = false;
    promo::getPicture(adverts.front().imageUrl,
                      [](const eng::HttpResponse& r) { QzADManager::getInstance()->onResponseCallback_Down(r); });
}

void QzADManager::onResponseCallback_Down(const eng::HttpResponse& response) {
    imageLoaded = true;
    // closeQzAD may have emptied the list while the picture was on its way, and front() needs an
    // element.
    if (adverts.empty()) return;
    // A failed download drops the whole advert, so the next showQzAD loads a new list.
    if (promo::isAnswer(response))
        adverts.front().image = promo::pictureOf(response);
    else
        adverts.clear();
}

void QzADManager::clickQzAD() {
    if (adverts.empty()) return;
    // A copy, so the codes used below stay valid even if the list changes during the calls.
    QZAD_TYPE advert = adverts.front();
    // Only a package id or a web store link goes to the Java part; the click counts anyway.
    if (promo::isStoreLink(advert.advert_bag)) SDKManager::getInstance()->onOpenOther(advert.advert_bag);
    onClickADHttp(advert.advert_code);
}

void QzADManager::closeQzAD() {
    // Until a new list arrives, a second close ends here and starts no second load.
    if (adverts.empty()) return;
    adverts.front().image.reset();
    adverts.clear();
    onLoadADHttp();
}

}  // namespace game
