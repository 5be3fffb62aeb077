/*
 * Ties the names the Java part calls to methods of SDKManager, which is looked up anew at each
 * call.
 */
#include "game/promo/AdCallbacks.h"

#include "engine/java/JavaBridge.h"
#include "game/promo/SDKManager.h"

namespace game {

void registerAdCallbacks() {
    eng::JavaBridge& bridge = eng::JavaBridge::getInstance();
    // ADRewardVideoView
    bridge.setCallbackHandler("onRewardVideoClose",
                              [] { SDKManager::getInstance()->onRewardVideoClose(false, REWARDVIDEO_NETWORK); });
    // Differs from the handler above only in the first argument: true means the video was
    // completed, as it does when the house panel closes through the same method.
    bridge.setCallbackHandler("onRewardVideoCloseComplete",
                              [] { SDKManager::getInstance()->onRewardVideoClose(true, REWARDVIDEO_NETWORK); });
    bridge.setCallbackHandler("onRewardVideoSuccess",
                              [] { SDKManager::getInstance()->onRewardVideoSuccess(); });
    // ADBannerView
    bridge.setCallbackHandler("onBannerSuccess", [] { SDKManager::getInstance()->onBannerSuccess(); });
    // ADInterstialView
    bridge.setCallbackHandler("onInterstialSuccess",
                              [] { SDKManager::getInstance()->onInterstialSuccess(); });
}

}  // namespace game
