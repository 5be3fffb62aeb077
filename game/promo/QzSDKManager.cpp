#include "game/promo/QzSDKManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/frame/Singletons.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

constexpr const char* kHouseBannerName = "ad_banner";
constexpr const char* kExitPanelName = "tuichu";

eng::Scene* rootScene() { return eng::Engine::getInstance().getRunningScene(); }

// Stands for a house panel until the panels themselves are built: an empty node under the
// panel's name, so that whoever looks for the panel finds it.
eng::Node* createPanelStandIn(const char* name) {
    eng::Node* panel = eng::Node::create();
    panel->setName(name);
    return panel;
}

}  // namespace

QzSDKManager* QzSDKManager::getInstance() { return Singleton<QzSDKManager>::get(); }

void QzSDKManager::showBanner() {
    hideBanner();
    if (SDKManager::getInstance()->getBannerSuccess()) return;
    if (eng::Scene* root = rootScene()) root->addChild(createPanelStandIn(kHouseBannerName), kPanelZOrder);
    SDKManager::getInstance()->changeBanner(false);
}

void QzSDKManager::hideBanner() {
    if (eng::Scene* root = rootScene()) root->removeChildByName(kHouseBannerName, true);
}

void QzSDKManager::onBannerSuccess() { hideBanner(); }

// The house interstitial and its pacing are not built yet: nothing is shown or counted.
void QzSDKManager::showInterstitial(bool /*counted*/) {}

// The more-apps panel comes with the house interstitial panels; until then nothing opens.
void QzSDKManager::showInterstitialMoreApp() {}

bool QzSDKManager::getInterstitialMax() { return interstitialCount > 9; }

void QzSDKManager::showInterstitialTuiChu() {
    eng::Scene* root = rootScene();
    if (root == nullptr || root->getChildByName(kExitPanelName) != nullptr) return;
    root->addChild(createPanelStandIn(kExitPanelName), kExitPanelZOrder);
}

}  // namespace game
