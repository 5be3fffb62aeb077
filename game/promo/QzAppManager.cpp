/*
 * Fetches the promoted apps, holds them in appList and serves them by id to the panels. Replies
 * come back through callbacks that look the singleton up again; loadIdle and downBusy tell whether
 * a list or an icon request is still out. The list has to be loaded before an icon or a link can
 * be found, since both go through getApp.
 */
#include "game/promo/QzAppManager.h"

#include <cstdlib>
#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "game/frame/Singletons.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADManager.h"
#include "game/promo/SDKManager.h"

namespace game {

QzAppManager* QzAppManager::getInstance() { return Singleton<QzAppManager>::get(); }

std::string QzAppManager::getCountry() {
    if (!country.empty()) return country;
    // Later rules override earlier ones: "zh-Hant-TW" first matches "zh" and becomes "zh-CN", then
    // ends as "zh-TW". "pt-BR" keeps its five characters, while a bare "pt" matches nothing and
    // stays "en-US".
    country = "en-US";
    const std::string language = SDKManager::getInstance()->getLanguage();
    // The first two characters of the device language, compared as they are.
    static const std::pair<const char*, const char*> byLanguage[] = {
        {"zh", "zh-CN"}, {"en", "en-US"}, {"ar", "ar-SA"}, {"fa", "fa-IR"}, {"fr", "fr-FR"}, {"de", "de-DE"},
        {"it", "it-IT"}, {"ja", "ja-JP"}, {"ko", "ko-KR"}, {"ro", "ro-RO"}, {"es", "es-ES"}, {"th", "th-TH"},
        {"tr", "tr-TR"}, {"ur", "ur-PK"}, {"vi", "vi-VN"}, {"IN", "IN"},    {"RU", "RU"},
    };
    if (language.size() >= 2) {
        for (const auto& [prefix, code] : byLanguage)
            if (language.compare(0, 2, prefix) == 0) country = code;
    }
    if (language.size() >= 5 && (language.compare(0, 5, "pt-BR") == 0 || language.compare(0, 5, "pt-PT") == 0))
        country = language.substr(0, 5);
    if (language.size() >= 7 && language.compare(0, 7, "zh-Hant") == 0) country = "zh-TW";
    return country;
}

void QzAppManager::onLoadAppHttp() {
    // The flag is not tested here, so the caller checks loadIdle first, as QzAppView::decodeApp
    // does; otherwise two list requests could overlap.
    loadIdle = false;
    const bool sent = promo::post(
        "appList", promo::formBody({{"id", "2"}, {"country", getCountry()}, {"limit", "1000"}}), "http_loadApp",
        [](const eng::HttpResponse& r) { QzAppManager::getInstance()->onResponseCallback_Load(r); });
    // Without a server no reply will ever come: the list stays unloaded.
    if (!sent) loadIdle = true;
}

void QzAppManager::onResponseCallback_Load(const eng::HttpResponse& response) {
    loadIdle = true;
    // The old list goes before the reply is checked, so a failed or malformed reply leaves it
    // empty and idle, which makes a polling QzAppView ask again.
    appList.clear();
    rapidjson::Document doc;
    const rapidjson::Value* data = promo::replyData(response, doc);
    if (data == nullptr) return;
    auto apps = data->FindMember("apps");
    if (apps == data->MemberEnd() || !apps->value.IsArray()) return;
    const std::string& own = QzADManager::getInstance()->getAppBag();
    int position = 0;
    for (const rapidjson::Value& element : apps->value.GetArray()) {
        // Counted before the game's own entry is skipped: if that is the second of four, the ids
        // kept are 1, 3 and 4.
        ++position;
        if (appList.size() >= promo::kMaxApps) break;
        if (promo::text(element, "app_bag") == own) continue;
        QZAPP_TYPE app;
        app.id = position;
        app.app_name = promo::text(element, "app_name");
        app.app_url = promo::text(element, "app_url");
        app.app_image = promo::text(element, "app_image");
        app.app_bag = promo::text(element, "app_bag");
        appList.push_back(std::move(app));
    }
}

QZAPP_TYPE QzAppManager::getApp(int id) const {
    for (const QZAPP_TYPE& app : appList)
        if (app.id == id) return app;
    return QZAPP_TYPE();
}

void QzAppManager::clickApp(int id) {
    const std::string link = getApp(id).app_url;
    if (promo::isStoreLink(link)) SDKManager::getInstance()->onOpenOther(link);
}

void QzAppManager::onDownAppHttp(int id) {
    // A request made while another is out is dropped, not queued; the caller has to ask again.
    if (downBusy) return;
    downBusy = true;
    promo::getPicture(getApp(id).app_image, std::to_string(id),
                      [](const eng::HttpResponse& r) { QzAppManager::getInstance()->onResponseCallback_Down(r); });
}

// A reply that does not decode is stored as an empty picture: the cell then shows an empty
// icon instead of asking again and again.
void QzAppManager::onResponseCallback_Down(const eng::HttpResponse& response) {
    // Freed before the checks below, or an unusable reply would block every later icon.
    downBusy = false;
    if (!promo::isAnswer(response)) return;
    char* end = nullptr;
    const long id = std::strtol(response.tag.c_str(), &end, 10);
    // A tag such as "12x" stops the parse at the x and is refused. An empty tag leaves end on the
    // terminator, so it needs its own test.
    if (response.tag.empty() || *end != '\0') return;
    std::shared_ptr<eng::Image> picture = promo::pictureOf(response);
    for (QZAPP_TYPE& app : appList)
        if (app.id == id) app.image = picture;
}

void QzAppManager::onClickAppHttp() {
    // The country sent here is QzADManager's, not the locale code of getCountry() above.
    QzADManager* ids = QzADManager::getInstance();
    promo::post("moreClick", promo::formBody({{"country", ids->getCountry()}, {"app_code", ids->getAppCode()}}),
                "http_ClickApp", [](const eng::HttpResponse& r) { QzAppManager::getInstance()->onResponseCallback_Click(r); });
}

void QzAppManager::onResponseCallback_Click(const eng::HttpResponse&) {}

}  // namespace game
