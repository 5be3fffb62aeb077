// Promotion server replies: any body must leave every reader of the promotion client (the three
// house-advert feeds, the own advert list, the promoted-apps list and the privacy text) in a
// sound state, never crash, hang or leak; nesting of any depth included.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Journal.h"
#include "engine/net/HttpClient.h"
#include "game/frame/Singletons.h"
#include "game/promo/ADBannerManager.h"
#include "game/promo/ADChaYeManager.h"
#include "game/promo/ADRewardVideoManager.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADManager.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzYinSiManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::HttpResponse reply;
    reply.success = true;
    reply.status = 200;
    reply.body.assign(reinterpret_cast<const char*>(data), size);

    game::ADBannerManager::getInstance()->onResponseCallback_Load(reply);
    game::ADChaYeManager::getInstance()->onResponseCallback_Load(reply);
    game::ADRewardVideoManager::getInstance()->onResponseCallback_Load(reply);
    game::QzADManager::getInstance()->onResponseCallback_Load(reply);
    game::QzAppManager* apps = game::QzAppManager::getInstance();
    apps->onResponseCallback_Load(reply);
    game::QzYinSiManager::getInstance()->onResponseCallback_Load(reply);

    // What the readers keep stays within the views' slots.
    for (const auto& advert : game::ADChaYeManager::getInstance()->getAdverts())
        if (advert.portraitUrls.size() > game::promo::kAdvertPictureSlots ||
            advert.landscapeUrls.size() > game::promo::kAdvertPictureSlots ||
            advert.portraitImages.size() != advert.portraitUrls.size())
            __builtin_trap();
    if (apps->appList.size() > game::promo::kMaxApps) __builtin_trap();
    for (const auto& app : apps->appList)
        if (app.id < 1) __builtin_trap();

    // The readers start their picture downloads; none is ever let run.
    eng::HttpClient::getInstance().cancelAll();
    eng::Journal::getInstance().clear();
    game::Singletons::dropAll();
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
