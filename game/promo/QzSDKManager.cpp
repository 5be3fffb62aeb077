/*
 * Opens the house advertising panels on the running scene and keeps them from piling up. While a
 * modal panel is up, new interstitials, side panels and reward videos are refused; the exit panel
 * is not held back. Counted interstitials also pass a limit and a cool-down. bannerWaiting links
 * onModalEnter, holdBanner and onModalExit: a banner wanted meanwhile comes back when the last
 * modal panel closes.
 */
#include "game/promo/QzSDKManager.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/frame/SUIADView.h"
#include "game/frame/Singletons.h"
#include "game/promo/ADBannerView.h"
#include "game/promo/ADChaYeCeBianView.h"
#include "game/promo/ADChaYeTuiChuView.h"
#include "game/promo/ADChaYeView.h"
#include "game/promo/ADRewardVideoView.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

constexpr const char* kExitPanelName = "tuichu";

eng::Scene* rootScene() {
    return eng::Engine::getInstance().getRunningScene();
}

// Adds a new panel to the root scene; the panel removes itself when it closes.
template <typename Panel>
Panel* addPanel(int zOrder, const char* name = nullptr) {
    eng::Scene* root = rootScene();
    if (root == nullptr) return nullptr;
    Panel* panel = eng::create<Panel>();
    if (panel == nullptr) return nullptr;
    if (name != nullptr) panel->setName(name);
    root->addChild(panel, zOrder);
    return panel;
}

}  // namespace

QzSDKManager* QzSDKManager::getInstance() {
    return Singleton<QzSDKManager>::get();
}

// --- banner ---

void QzSDKManager::showBanner() {
    // Removing the old panel first keeps the house banner single, and leaves none when
    // getBannerSuccess() holds.
    hideBanner();
    if (SDKManager::getInstance()->getBannerSuccess()) return;
    addPanel<ADBannerView>(kPanelZOrder);
    SDKManager::getInstance()->changeBanner(false);
}

void QzSDKManager::hideBanner() {
    // showBanner gives addPanel no name, so this removal relies on ADBannerView naming itself
    // kName.
    if (eng::Scene* root = rootScene()) root->removeChildByName(ADBannerView::kName, true);
}

void QzSDKManager::onBannerSuccess() {
    hideBanner();
}

// --- interstitials ---

void QzSDKManager::showInterstitial(bool counted) {
    eng::Scene* root = rootScene();
    // Asked for while another panel is in charge: dropped, neither counted nor cooling down.
    if (root == nullptr || getModalOpen()) return;
    if (counted) {
        // Tested before the cool-down, so once the limit is reached each counted request goes to
        // the SDK. With a limit of 3, counts 0, 1 and 2 open a panel here and count 3 goes over.
        if (getInterstitialMax()) {
            SDKManager::getInstance()->showAmobInterstial();
            return;
        }
        if (coolDown) return;
        coolDown = true;
        ++interstitialCount;
        root->runAction(eng::Sequence::create(eng::DelayTime::create(kCoolDown), eng::CallFunc::create([] {
                                                  QzSDKManager::getInstance()->coolDown = false;
                                              })));
    }
    addPanel<ADChaYeView>(kPanelZOrder);
}

bool QzSDKManager::getInterstitialMax() {
    return interstitialCount > kMaxInterstitials - 1;
}

void QzSDKManager::showInterstitialMoreApp() {
    if (getModalOpen()) return;
    if (ADChaYeView* panel = addPanel<ADChaYeView>(kPanelZOrder)) panel->addMoreApp();
}

void QzSDKManager::showInterstitialTuiChu() {
    eng::Scene* root = rootScene();
    // The name keeps a second exit panel out; getModalOpen is not asked, so this one can open over
    // another panel.
    if (root == nullptr || root->getChildByName(kExitPanelName) != nullptr) return;
    addPanel<ADChaYeTuiChuView>(kExitPanelZOrder, kExitPanelName);
}

void QzSDKManager::showInterstitialCeBian() {
    if (getModalOpen()) return;
    addPanel<ADChaYeCeBianView>(kSidePanelZOrder);
}

// --- reward video ---

bool QzSDKManager::showRewardVideos() {
    if (getModalOpen()) return false;
    // True means that the panel opened, not that a video was watched.
    return addPanel<ADRewardVideoView>(kPanelZOrder) != nullptr;
}

// --- the modal panel in charge ---

bool QzSDKManager::getModalOpen() {
    for (SUIADView* panel : SUIADView::getPanelsUp())
        if (panel->isModal()) return true;
    return false;
}

void QzSDKManager::onModalEnter() {
    // The entering panel must not be in getPanelsUp yet, or this would return at once. A second
    // modal panel does return here, which keeps what the first noted in bannerWaiting.
    if (getModalOpen()) return;
    SDKManager* sdk = SDKManager::getInstance();
    const bool wanted = sdk->getBannerVisible();
    sdk->hideBanner(true);
    bannerWaiting = wanted;
}

void QzSDKManager::onModalExit() {
    // The closing panel must have left getPanelsUp by now. Closing one of two stacked modal panels
    // changes nothing; the last one brings the banner back.
    if (!bannerWaiting || getModalOpen() || rootScene() == nullptr) return;
    bannerWaiting = false;
    SDKManager::getInstance()->showBanner();
}

bool QzSDKManager::holdBanner() {
    if (!getModalOpen()) return false;
    // The request is kept for onModalExit; the result tells the caller that the banner has to
    // wait.
    bannerWaiting = true;
    return true;
}

}  // namespace game
