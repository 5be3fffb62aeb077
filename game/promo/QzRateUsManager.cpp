/*
 * Sends one request to the promotion server when called and drops the answer.
 */
#include "game/promo/QzRateUsManager.h"

#include "engine/net/HttpClient.h"
#include "game/frame/Singletons.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADManager.h"

namespace game {

QzRateUsManager* QzRateUsManager::getInstance() { return Singleton<QzRateUsManager>::get(); }

void QzRateUsManager::onClickRateUsHttp() {
    QzADManager* ids = QzADManager::getInstance();
    // The country comes from QzADManager, not from the locale code that QzAppManager::getCountry
    // gives, so the two must not be swapped.
    promo::post("commentClick", promo::formBody({{"country", ids->getCountry()}, {"app_code", ids->getAppCode()}}),
                "http_ClickRateUs",
                [](const eng::HttpResponse& r) { QzRateUsManager::getInstance()->onResponseCallback_Click(r); });
}

void QzRateUsManager::onResponseCallback_Click(const eng::HttpResponse&) {}

}  // namespace game
