/*
 * Runs the change from one scene to the next and computes the window-to-design ratios. changeScene
 * does the immediate housekeeping and stores the new scene, then either empties and builds at once
 * or hands the work to a timed sequence on a curtain. Both ways end in loadingCallBack, which
 * takes no argument and builds whatever currentScene holds at that moment. The managers and layers
 * it drives are reached through their singletons, and the layers may be null.
 */
#include "game/frame/ScreenManager.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "game/frame/BaseView.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/HomeView.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/LoadingView.h"
#include "game/frame/LogoView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/SUIManager.h"
#include "game/frame/Singletons.h"
#include "game/frame/SoundManager.h"
#include "game/frame/TrophyManager.h"
#include "game/frame/TrophyView.h"
#include "game/frame/UiLayer.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzAppZhuAnNiuView.h"
#include "game/promo/QzSDKManager.h"
#include "game/promo/QzYinSiManager.h"
#include "game/promo/RewardVideoManager.h"
#include "game/promo/SDKManager.h"
#include "game/stages/beauty/HuaZhuangView.h"
#include "game/stages/beauty/ZhanShiView.h"
#include "game/stages/beauty/ZhuangBanView.h"
#include "game/stages/care/JinGongView.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "game/stages/challenge/TiaoZhanView.h"
#include "game/toolkit/HeadManager.h"
#include "game/toolkit/SelectOperateManager.h"

namespace game {

namespace {

constexpr const char* kMusic = "sound/bg.mp3";

// Empties the main layer. Its current-view reference is dropped with the view, so nothing
// can reach the removed view through it before the next scene is built; a locked item waiting
// for its video goes with the scene.
void emptyMainLayer() {
    RewardVideoManager::getInstance()->clearOpenLock();
    MainLayer* mainLayer = MainLayer::getInstance();
    if (mainLayer == nullptr) return;
    mainLayer->setUINode(nullptr);
    mainLayer->removeAllChildren();
}

}  // namespace

ScreenManager* ScreenManager::getInstance() { return Singleton<ScreenManager>::get(); }

// For a 600 x 400 design in a 1200 x 600 window the ratios are 2 and 1.5. This picks 2, giving
// 1200 x 800, which covers the window and overflows in height; the small scale picks 1.5, giving
// 900 x 600, which fits.
float ScreenManager::getScreenBigScale(float w, float h) const {
    return std::max(getScreenFullScaleX(w), getScreenFullScaleY(h));
}

float ScreenManager::getScreenSmallScale(float w, float h) const {
    return std::min(getScreenFullScaleX(w), getScreenFullScaleY(h));
}

// The design size is a divisor, so it must not be zero.
float ScreenManager::getScreenFullScaleX(float w) const {
    return eng::Engine::getInstance().getWinSize().width / w;
}

float ScreenManager::getScreenFullScaleY(float h) const {
    return eng::Engine::getInstance().getWinSize().height / h;
}

// Multiplies scales up the parent chain: a node at 0.5 under a parent at 2 gives 1. Rotation is
// not considered, and a null node gives 1.
float ScreenManager::getScreenNodeScaleX(const eng::Node* node) const {
    float scale = 1.f;
    for (; node != nullptr; node = node->getParent()) scale *= node->getScaleX();
    return scale;
}

float ScreenManager::getScreenNodeScaleY(const eng::Node* node) const {
    float scale = 1.f;
    for (; node != nullptr; node = node->getParent()) scale *= node->getScaleY();
    return scale;
}

// The walk starts at the parent, so a node without a parent counts as visible, while a null node
// does not.
bool ScreenManager::getScreenNodeVisible(const eng::Node* node) const {
    if (node == nullptr) return false;
    for (const eng::Node* up = node->getParent(); up != nullptr; up = up->getParent())
        if (!up->isVisible()) return false;
    return true;
}

void ScreenManager::changeScene(CURRENTSCENE scene, bool withLoading) {
    SDKManager* sdk = SDKManager::getInstance();
    // Two scenes request an interstitial unconditionally, the same two that call
    // showAmobInterstial when built. The other three ask only when getInterstitialMax allows it.
    if (scene == SCENE_JINGONG || scene == SCENE_HUAZHUANG)
        sdk->addInterstial();
    else if ((scene == SCENE_ZHILIAO || scene == SCENE_TIAOZHAN || scene == SCENE_ZHUANGBAN) &&
             QzSDKManager::getInstance()->getInterstitialMax())
        sdk->addInterstial();
    sdk->hideBanner(true);
    // The next pop-up starts again at the first priority of its kind.
    SUIManager::getInstance()->setSUIView_index(0);
    SelectOperateManager::getInstance()->removeSelectOperate();

    MainLayer* mainLayer = MainLayer::getInstance();
    // Kept before currentScene is overwritten, because the checks below depend on the scene being
    // left.
    const CURRENTSCENE old = currentScene;
    if (old != SCENE_HOME) {
        // Returning here leaves currentScene and the old view as they were, though the steps above
        // have already run. Leaving home or the logo, or going to the trophy scene, is not held
        // up.
        if (scene != SCENE_TROPHY && old != SCENE_LOGO && TrophyManager::getInstance()->getIsNewOpenTrophy()) return;
        // Has to happen while the make-up view is still the main layer's current view, since
        // tearing down clears that reference. If the view was never built, the cast gives null and
        // nothing is saved.
        if (old == SCENE_HUAZHUANG && mainLayer != nullptr)
            if (auto* makeUp = dynamic_cast<HuaZhuangView*>(mainLayer->getUINode())) makeUp->onSaveFace();
    }

    currentScene = scene;
    // What the scene showed last time is decoded behind the curtain, before it is built.
    eng::TextureCache::getInstance().loadAhead("scene " + std::to_string(scene));
    // The curtain's picture is decoded from the first scene on, so that no curtain waits for it.
    eng::TextureCache::getInstance().addImage(LoadingView::kPicture);
    if (ButtonLayer* bar = ButtonLayer::getInstance()) bar->setNextVisible(false);
    EffectLayer* effectLayer = EffectLayer::getInstance();
    // A change requested while a curtain is running removes that curtain and its unfinished steps,
    // so the older request can no longer build a view; the new sequence starts from its own first
    // step.
    if (effectLayer != nullptr) effectLayer->removeAllChildren();

    LoadingView* curtain = withLoading && effectLayer != nullptr ? eng::create<LoadingView>() : nullptr;
    if (curtain == nullptr) {
        // Without the curtain (or when none could be made) the scene changes at once.
        emptyMainLayer();
        loadingCallBack();
        return;
    }
    effectLayer->addChild(curtain, LoadingView::kZOrder);
    // The timetable runs on the curtain: removing the curtain cancels what is still pending.
    auto tearDown = [] { ScreenManager::getInstance()->tearDownScene(); };
    auto purge = [] { eng::Engine::getInstance().purgeCachedData(); };
    auto build = [] { ScreenManager::getInstance()->loadingCallBack(); };
    auto clear = [curtain] { curtain->onClear(); };
    // The delays are differences between the timetable's points: 0.3, 0.5, 0.5 and 0.2 seconds,
    // which puts the steps at 0.3, 0.8, 1.3 and 1.5. The constants must therefore stay in rising
    // order. The raw curtain pointer is usable in the last step because the sequence runs on the
    // curtain itself.
    curtain->runAction(eng::Sequence::create(
        eng::DelayTime::create(kTeardownTime), eng::CallFunc::create(tearDown),
        eng::DelayTime::create(kPurgeTime - kTeardownTime), eng::CallFunc::create(purge),
        eng::DelayTime::create(kBuildTime - kPurgeTime), eng::CallFunc::create(build),
        eng::DelayTime::create(kClearTime - kBuildTime), eng::CallFunc::create(clear)));
}

void ScreenManager::tearDownScene() {
    emptyMainLayer();
    if (UiLayer* top = UiLayer::getInstance()) top->removeAllChildren();
    SoundManager::getInstance()->stopAllEffect();
    HeadManager* hands = HeadManager::getInstance();
    hands->removeClickHead();
    hands->removeMoveHead();

    LanguageManager* language = LanguageManager::getInstance();
    // The rest runs only after a language change. The flag is cleared first, so the next teardown
    // skips it.
    if (!language->getIsXiuGai()) return;
    language->setIsXiuGai(false);
    QzAppManager* apps = QzAppManager::getInstance();
    // Both lists hold data from before the change and are emptied, and the country code is
    // switched, before the promotion view is told. Language 1 gives zh-CN, every other value
    // en-US.
    apps->appList.clear();
    QzYinSiManager::getInstance()->yinSiInfo.clear();
    apps->country = language->getCurrentLanguage() == 1 ? "zh-CN" : "en-US";
    ButtonLayer* bar = ButtonLayer::getInstance();
    if (QzAppZhuAnNiuView* promo = bar ? bar->getPromoView() : nullptr) promo->changeLanguage();
}

void ScreenManager::loadingCallBack() {
    const CURRENTSCENE scene = currentScene;
    // The logo scene starts no music; every other scene asks for the same track when it is built.
    if (scene != SCENE_LOGO) SoundManager::getInstance()->playBgSound(kMusic);
    if (ButtonLayer* bar = ButtonLayer::getInstance()) bar->changeScene();

    SDKManager* sdk = SDKManager::getInstance();
    DataManager* data = DataManager::getInstance();
    BaseView* view = nullptr;
    switch (scene) {
        case SCENE_LOGO:
            view = eng::create<LogoView>();
            break;
        case SCENE_HOME:
            // The flag is still false on the first visit, so the interstitial appears from the
            // second visit on.
            if (data->getFirstHome()) sdk->showQzInterstial(true);
            data->setFirstHome(true);
            view = eng::create<HomeView>();
            break;
        case SCENE_MAP:
            sdk->showBanner();
            view = eng::create<MapView>();
            break;
        case SCENE_ZHILIAO:
            sdk->showBanner();
            sdk->showQzInterstial(true);
            view = eng::create<ZhiLiaoView>();
            break;
        case SCENE_JINGONG:
            sdk->showBanner();
            sdk->showAmobInterstial();
            view = eng::create<JinGongView>();
            break;
        case SCENE_TIAOZHAN:
            sdk->showBanner();
            sdk->showQzInterstial(true);
            view = eng::create<TiaoZhanView>();
            break;
        case SCENE_HUAZHUANG:
            sdk->showBanner();
            sdk->showAmobInterstial();
            view = eng::create<HuaZhuangView>();
            break;
        case SCENE_ZHUANGBAN:
            sdk->showBanner();
            // The first visit asks for a review and sets the flag; later visits show an
            // interstitial instead, so the two never come together.
            if (data->getIsReview()) {
                sdk->showQzInterstial(true);
            } else {
                data->setIsReview(true);
                sdk->showReview();
            }
            view = eng::create<ZhuangBanView>();
            break;
        case SCENE_ZHANSHI:
            sdk->showBanner();
            view = eng::create<ZhanShiView>();
            break;
        case SCENE_TROPHY:
            sdk->showBanner();
            view = eng::create<TrophyView>();
            break;
    }
    // Reached with null when the scene number has no case or the view could not be made; the main
    // layer then stays empty.
    if (view == nullptr) return;
    if (MainLayer* mainLayer = MainLayer::getInstance()) mainLayer->addUINode(view);
}

}  // namespace game
