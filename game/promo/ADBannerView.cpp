/*
 * Builds the banner from its layout, fills it from the advert feed and acts on its two touch
 * targets. onRun sets the UI node first because every ui() path is looked up in it, and addMask
 * has to come before the slide, the spinner and the pictures, since it hangs the nodes behind
 * "zhuti/icon/ad" that they reach. A press is remembered as the click node in onTouchBegan, and
 * onTouchEnded acts on that node by its name. Closing only hides the view, so its UI node can
 * still run the timer that asks for the banner again.
 */
#include "game/promo/ADBannerView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/ADBannerManager.h"
#include "game/promo/ADPanelParts.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {
constexpr float kSlideHeights = 1.5f;
}  // namespace

eng::Node* ADBannerView::ui(const std::string& path) {
    return uiNode(path);
}

void ADBannerView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("adnew/shuping/ad_banner.csb", ALIGN_BOTTOM_CENTER,
                                                         SCALE_SMALL, 900, 1400);
    setUINode(layout);
    addChild(layout);
    setName(kName);
    addMask();
    addComeAction();
    addPngLoading();
    addPng();
}

void ADBannerView::onEnter() {
    SUIADView::onEnter();
}

void ADBannerView::onExit() {
    // The feed is asked for another advert only while a scene is still running.
    if (eng::Engine::getInstance().getRunningScene() != nullptr)
        ADBannerManager::getInstance()->onLoadADHttp();
    SUIADView::onExit();
}

void ADBannerView::addMask() {
    adpanel::addMask(ui("zhuti"), "adnew/banner_bai.png", eng::Vec2(), "adnew/shuping/ad_banner_tu.csb");
}

float ADBannerView::slideHeight() {
    eng::Node* container = ui("zhuti/icon/ad/ad");
    // A missing or empty container gives 0, so both slides then end where they began instead of
    // failing.
    if (container == nullptr || container->getChildren().empty()) return 0;
    const auto& parts = container->getChildren()[0]->getChildren();
    if (parts.empty()) return 0;
    // The content size is unscaled, so the picture's own y scale is applied: 100 high at scale 0.8
    // gives 80, and the body then slides 1.5 * 80 = 120.
    return parts[0]->getContentSize().height * parts[0]->getScaleY();
}

void ADBannerView::addComeAction() {
    eng::Node* body = ui("zhuti");
    if (body == nullptr) return;
    // The resting place is read before the body is moved down, because the slide has to end
    // exactly there.
    const eng::Vec2 home = body->getPosition();
    body->setPositionY(home.y - kSlideHeights * slideHeight());
    body->runAction(eng::MoveTo::create(adpanel::kSlideTime, home));
}

void ADBannerView::addPngLoading() {
    adpanel::addPngLoading(ui("zhuti/icon/ad/ad"), false);
}

void ADBannerView::addPng() {
    ADBannerManager* feed = ADBannerManager::getInstance();
    if (feed->getAdvertIsOk()) {
        feed->addAdvertPng(ui("zhuti/icon/ad/ad"));
        return;
    }
    // Each failed try queues one more through the UI node's action. The callback holds a plain
    // pointer to this view, so it must not outlive it.
    getUINode()->runAction(eng::Sequence::create(eng::DelayTime::create(adpanel::kRetryTime),
                                                 eng::CallFunc::create([this] { addPng(); })));
}

void ADBannerView::addExitAction() {
    eng::Node* body = ui("zhuti");
    if (body == nullptr) return;
    // The target is measured from where the body stands now: at y 0 with a picture 80 high it goes
    // to y -120.
    const eng::Vec2 down = body->getPosition() - eng::Vec2(0, kSlideHeights * slideHeight());
    body->runAction(
        eng::Sequence::create(eng::MoveTo::create(adpanel::kSlideTime, down), eng::CallFunc::create([this] {
                                  // These steps wait for the end of the slide; run at once, they
                                  // would make the strip vanish before it has moved.
                                  SDKManager::getInstance()->hideBanner(false);
                                  setVisible(false);
                                  addAgain();
                              })));
}

void ADBannerView::addAgain() {
    getUINode()->runAction(
        eng::Sequence::create(eng::DelayTime::create(kReturnTime),
                              eng::CallFunc::create([] { SDKManager::getInstance()->showBanner(); })));
}

// --- touches: only the close button and the advert's frame ---

bool ADBannerView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2& at = touch->getLocation();
    // The close button is tested first, so it wins wherever it overlaps the advert's frame.
    if (getIsClickNode(ui("zhuti/close"), at)) {
        setClickNode(ui("zhuti/close"));
        return true;
    }
    if (getIsClickNode(ui("zhuti/kuang"), at)) {
        // The frame takes the hit, but the strip becomes the click node: onTouchEnded looks for
        // the name "ad", which adpanel::addMask gives the strip.
        setClickNode(ui("zhuti/icon/ad"));
        return true;
    }
    // A miss clears the node of an earlier press, and false leaves the touch unclaimed.
    setClickNode(nullptr);
    return false;
}

void ADBannerView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    SoundManager::getInstance()->playClickToolDouDou();
    if (clicked->getName() == "close") {
        EffectManager::getInstance()->playToFlatToInit(clicked, 0.6f, 0.6f);
        addExitAction();
    } else if (clicked->getName() == "ad") {
        ADBannerManager::getInstance()->clickQzAD();
    }
}

}  // namespace game
