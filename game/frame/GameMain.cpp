/*
 * Brings the game up in one pass: random seed, asset folders, root scene, saved data, promotion
 * requests, then the contents of the scene. The order matters, since the folders must be known
 * before pictures are loaded by bare name. The layers are shared instances, fetched here and hung
 * under the root beside the banner backdrop and the ambient particle.
 */
#include "game/frame/GameMain.h"

#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/LocalManager.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/UiLayer.h"
#include "game/promo/ADBannerManager.h"
#include "game/promo/ADChaYeManager.h"
#include "game/promo/ADRewardVideoManager.h"
#include "game/promo/QzCheckManager.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

// The hidden strip behind the banner: "ad.png" hanging from (window centre, h), with a black
// strip "hei.png" behind it as wide as the window and h high.
eng::Sprite* createBannerBackdrop(float bannerHeight) {
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    eng::Sprite* backdrop = eng::Sprite::create("ad.png");
    backdrop->setName("banner_bg");
    backdrop->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    backdrop->setPosition(window.width / 2, bannerHeight);

    eng::Sprite* strip = eng::Sprite::create("hei.png");
    backdrop->addChild(strip, -1);
    // The strip hangs from the backdrop's top middle, given in the backdrop's own space. That
    // point lies at bannerHeight in the scene, so the strip reaches down to 0: with a banner of
    // 100 and a picture 50 high its vertical scale is 2.
    const eng::Size& top = backdrop->getContentSize();
    const eng::Size& picture = strip->getContentSize();
    strip->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    strip->setPosition(top.width / 2, top.height);
    if (picture.width > 0 && picture.height > 0)
        strip->setScale(window.width / picture.width, bannerHeight / picture.height);
    return backdrop;
}

}  // namespace

void GameMain::onRun() {
    eng::Engine& engine = eng::Engine::getInstance();
    // The seed has whole seconds, so two launches within the same second draw the same numbers,
    // for example for the blink times of addZhaYan.
    engine.getRandom().seed(static_cast<uint32_t>(engine.getClock().nowSeconds()));

    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.addSearchPath("common");
    files.addSearchPath("sound");
    files.addSearchPath("particle");

    eng::Scene* root = eng::Scene::create();
    engine.runWithScene(root);

    LocalManager::getInstance()->readLocal();

    QzCheckManager::getInstance()->onCheckHttp();
    ADBannerManager::getInstance()->onLoadADHttp();
    ADChaYeManager::getInstance()->onLoadADHttp();
    ADRewardVideoManager::getInstance()->onLoadADHttp();

    // All children of the root share z 0, so the order of these calls decides which is drawn over
    // which.
    root->addChild(MainLayer::getInstance(), 0);
    root->addChild(ButtonLayer::getInstance(), 0);
    root->addChild(EffectLayer::getInstance(), 0);
    root->addChild(UiLayer::getInstance(), 0);

    eng::Sprite* backdrop =
        createBannerBackdrop(static_cast<float>(SDKManager::getInstance()->getBannerHeight()));
    root->addChild(backdrop, 0);
    backdrop->setVisible(false);

    const eng::Size& window = engine.getWinSize();
    eng::ParticleSystem* ambient = eng::ParticleSystem::create("particle/beijng/particle_tu.plist");
    ambient->setPosition(window.width / 2, window.height / 2);
    ambient->setScale(ScreenManager::getInstance()->getScreenSmallScale(768, 1024));
    root->addChild(ambient, 0);
}

}  // namespace game
