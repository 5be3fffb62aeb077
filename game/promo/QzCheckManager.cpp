/*
 * Sends one request naming the application to the promotion server and drops the answer.
 */
#include "game/promo/QzCheckManager.h"

#include "engine/net/HttpClient.h"
#include "game/frame/Singletons.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADManager.h"

namespace game {

QzCheckManager* QzCheckManager::getInstance() { return Singleton<QzCheckManager>::get(); }

void QzCheckManager::onCheckHttp() {
    QzADManager* ids = QzADManager::getInstance();
    // The handler captures nothing and fetches the manager again when the reply arrives, so it
    // holds no pointer meanwhile.
    promo::post("checkCode", promo::formBody({{"app_code", ids->getAppCode()}, {"app_bag", ids->getAppBag()}}), "http_Check",
                [](const eng::HttpResponse& r) { QzCheckManager::getInstance()->onResponseCallback_Check(r); });
}

void QzCheckManager::onResponseCallback_Check(const eng::HttpResponse&) {}

}  // namespace game
