/*
 * Shows the exit dialog over a gray layer and carries out the button or app cell tapped.
 * onTouchBegan picks the target and stores it as the click node; onTouchEnded acts on it wherever
 * the finger is lifted. onEnter and onExit hide and restore the banner around the dialog's life,
 * sharing bannerWasVisible.
 */
#include "game/promo/QzAppTuiChuView.h"

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzADSlide.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzAppView.h"
#include "game/promo/SDKManager.h"

namespace game {

void QzAppTuiChuView::onEnter() {
    SDKManager* sdk = SDKManager::getInstance();
    // Read before the hide, so that onExit restores the state the dialog found.
    bannerWasVisible = sdk->getBannerVisible();
    sdk->hideBanner(true);
    SUIADView::onEnter();
}

void QzAppTuiChuView::onExit() {
    if (bannerWasVisible) SDKManager::getInstance()->showBanner();
    SUIADView::onExit();
}

void QzAppTuiChuView::onRun() {
    addGrayLayer();
    eng::Node* ui = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_tuichu.csb", ALIGN_CENTER, SCALE_SMALL, 680,
                                                     1024);
    setUINode(ui);
    // The layout carries the Chinese pictures.
    if (QzAppManager::getInstance()->getCountry() != "zh-CN") {
        // A node that is missing or not a sprite casts to null and keeps what it has.
        if (auto* dialog = dynamic_cast<eng::Sprite*>(uiNode("tuichu")))
            dialog->setTexture("qzad/qzad_shuping/tuichu/kuang2.png");
        if (auto* leave = dynamic_cast<eng::Sprite*>(uiNode("tuichu/tuichu")))
            leave->setTexture("qzad/qzad_shuping/tuichu/tuichu1.png");
        if (auto* more = dynamic_cast<eng::Sprite*>(uiNode("tuichu/gengguo")))
            more->setTexture("qzad/qzad_shuping/tuichu/tuijian1.png");
    }
    addChild(ui);
    // Here true asks for random apps; QzAppView passes false with a start index instead.
    addApp(uiNode("tuichu/app"), true, 0);
    addComeAction();
}

void QzAppTuiChuView::addComeAction() {
    promo::slideIn(this, this, eng::Vec2(-promo::window().width, 0), eng::Vec2(0, 0));
}

void QzAppTuiChuView::addExitAction() { promo::slideOut(this, this, eng::Vec2(-promo::window().width, 0)); }

bool QzAppTuiChuView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Cleared first: a touch that begins during a slide is claimed, but must not fire the target
    // of the touch before it.
    setClickNode(nullptr);
    if (getOpacity() != promo::kResting) return true;
    const eng::Vec2 at = touch->getLocation();
    // Buttons are tried before the cells, so a button wins where they overlap.
    for (const char* name : {"tuichu/tuichu", "tuichu/gengguo", "tuichu/close"}) {
        eng::Node* button = uiNode(name);
        if (getIsClickNode(button, at)) {
            setClickNode(button);
            return true;
        }
    }
    for (eng::Node* cell : childrenOf(uiNode("tuichu/app")))
        for (eng::Node* part : cell->getChildren())
            if (getIsClickNode(part, at)) {
                // A part is what gets hit, but the cell is kept, because its tag carries the app
                // id.
                setClickNode(cell);
                return true;
            }
    return true;
}

void QzAppTuiChuView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    SoundManager::getInstance()->playClickToolDouDou();
    const std::string& name = clicked->getName();
    // Tested first, so that a cell's own name never matters; the parent of the three buttons is
    // "tuichu", not "app".
    if (clicked->getParent() != nullptr && clicked->getParent()->getName() == "app") {
        QzAppManager::getInstance()->clickApp(clicked->getTag());
    } else if (name == "close") {
        EffectManager::getInstance()->playToFlatToInit(clicked, 1.f, 1.f);
        addExitAction();
    } else if (name == "gengguo") {
        // The list hangs on the scene, not on this dialog, which stays open.
        if (eng::Scene* scene = eng::Engine::getInstance().getRunningScene())
            if (QzAppView* list = eng::create<QzAppView>()) scene->addChild(list);
    } else if (name == "tuichu") {
        eng::Engine::getInstance().end();
    }
}

}  // namespace game
