/*
 * Takes a screenshot, shows it in a framed panel and passes the player's wish to save or mail it
 * to the screenshot manager. The start plays the flash and shutter sound, builds the panel and
 * fits the capture into its frame. While the view is in the scene its own listener claims every
 * touch; leaving drops the listener and makes the effect layer visible again. Saving and mailing
 * leave the panel open, so both can be asked for the same capture.
 */
#include "game/frame/PrintScreenView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/EffectManager.h"
#include "game/frame/PrintScreenManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/frame/TouchBinding.h"
#include "game/frame/UiLayer.h"

namespace game {

namespace {

constexpr float kDesignWidth = 680;
constexpr float kDesignHeight = 1024;
constexpr double kFlashTime = 0.2;

void setEffectLayerVisible(bool visible) {
    if (EffectLayer* effects = EffectLayer::getInstance()) effects->setVisible(visible);
}

}  // namespace

void PrintScreenView::onRun() {
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    ScreenManager* screen = ScreenManager::getInstance();

    EffectManager::getInstance()->addPrintScreen();
    // The effect layer stays visible for the 0.2 s of the flash and is then hidden until onExit.
    runAction(eng::Sequence::create(eng::DelayTime::create(kFlashTime),
                                    eng::CallFunc::create([] { setEffectLayerVisible(false); })));
    SoundManager::getInstance()->playEffect("printscreen/xiangji.mp3");

    eng::Sprite* dim = eng::Sprite::create("printscreen/printscreen_alpha_bg.png");
    dim->setScale(screen->getScreenBigScale(kDesignWidth, kDesignHeight));
    dim->setPosition(window.width / 2, window.height / 2);
    addChild(dim);

    eng::Node* ui = ReaderManager::getNodeFromStudio("printscreen/printscreen.csb", ALIGN_CENTER, SCALE_FULL,
                                                     kDesignWidth, kDesignHeight);
    setUINode(ui);
    addChild(ui);

    eng::Node* png = uiNode("png");
    eng::Node* core = uiNode("core");
    eng::RenderTexture* capture = PrintScreenManager::getInstance()->printScreen();
    // Without a capture the panel still opens, with its frame empty and its buttons working.
    if (capture != nullptr && png != nullptr && core != nullptr) {
        const eng::Size& holder = png->getContentSize();
        capture->setPosition(holder.width / 2, holder.height / 2);
        png->addChild(capture);
        const eng::Size& frame = core->getContentSize();
        // The capture is as large as the window, so dividing the size of "core" by the window's
        // gives the scale. A frame 340 wide at scale 1 in a window 1360 wide gives 0.25. Each axis
        // is worked out separately.
        capture->setScale(frame.width * core->getScaleX() / window.width,
                          frame.height * core->getScaleY() / window.height);
    }

    // The frame stretches with the window; the buttons keep their proportions.
    const float sx = ui->getScaleX(), sy = ui->getScaleY();
    for (const char* name : {"close", "email", "photo"}) {
        eng::Node* button = uiNode(name);
        if (button == nullptr) continue;
        // The axis that is stretched more is reduced to match the other. With sx 2 and sy 1.5 the
        // button gets an x scale of 0.75, and 2 x 0.75 = 1.5 on both axes. The value replaces the
        // button's own scale on that axis.
        if (sx > sy) button->setScaleX(sy / sx);
        else button->setScaleY(sx / sy);
    }
}

void PrintScreenView::onEnter() {
    // Dropping any earlier listener first keeps a repeated enter from leaving two registered.
    dropTouchListener(touchListener);
    touchListener = createTouchListener();
    // Registered by priority and not with a node, so onExit has to drop it.
    eng::Engine::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(touchListener, kTouchPriority);
    eng::Node::onEnter();
}

void PrintScreenView::onExit() {
    setEffectLayerVisible(true);
    dropTouchListener(touchListener);
    eng::Node::onExit();
}

bool PrintScreenView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    for (const char* name : {"close", "email", "photo"}) {
        eng::Node* button = uiNode(name);
        if (getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            break;
        }
    }
    // Modal: every touch is taken, on a button or not.
    return true;
}

void PrintScreenView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    // Cleared before acting, so one tap makes one request. The release point is not compared with
    // the button: the touch counts wherever it ends.
    setClickNode(nullptr);
    const std::string& name = clicked->getName();
    if (name == "email") {
        PrintScreenManager::getInstance()->sendEmailPrintScreen();
    } else if (name == "photo") {
        PrintScreenManager::getInstance()->savePrintScreen();
    } else if (name == "close") {
        // This may destroy the view, so it comes last and no member is used after it.
        UiLayer::getInstance()->removeHideBannerUI(this);
    }
}

}  // namespace game
