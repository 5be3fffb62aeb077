/*
 * Shows the privacy text in a scroll view under a fixed back bar. onRun builds the background and
 * the bar, then addYinSi either builds the text at once or puts up a spinner and calls itself
 * again every second until QzYinSiManager has the text. The scroll view exists only from then on,
 * so the touch handlers check for it before passing a touch on. The back button is remembered in
 * onTouchBegan and closes the view in onTouchEnded.
 */
#include "game/promo/QzYinSiView.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzADSlide.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzYinSiManager.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

constexpr float kDesignWidth = 680;
constexpr float kDesignHeight = 1024;
constexpr double kPollTime = 1.0;
// Room below the text, in label units.
constexpr float kTextMargin = 50;

}  // namespace

void QzYinSiView::onEnter() {
    SDKManager::getInstance()->hideBanner(true);
    SUIView::onEnter();
}

// The banner comes back whether or not it was wanted before.
void QzYinSiView::onExit() {
    SDKManager::getInstance()->showBanner();
    SUIView::onExit();
}

void QzYinSiView::onRun() {
    addGrayLayer();
    addUIBgNode("qzad/qzad_shuping/qzad_yinsi_bj.csb");

    eng::Node* bar = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_yinsi_fanhui.csb", ALIGN_TOP_CENTER,
                                                      SCALE_FULL_X, kDesignWidth, kDesignHeight);
    bar->setPositionY(bar->getPositionY() - promo::topInset());
    addChild(bar);
    bar->setName("fanhui");

    // Needs the bar, whose height it measures, and runs before the slide because it converts a
    // window point using this view's present position.
    addYinSi();
    addComeAction();
}

void QzYinSiView::addYinSi() {
    // This call also drives the loading: with no text and no request in flight it sends one, so a
    // failed request is repeated at a later poll.
    const std::string text = QzYinSiManager::getInstance()->getYinSiInfo();
    const eng::Size window = promo::window();
    if (text.empty()) {
        // The method comes back here every second while the text is missing, and must not add a
        // spinner each time.
        if (getChildByName("loader_view") == nullptr) {
            eng::Node* spinner = promo::createSpinner();
            spinner->setScale(ScreenManager::getInstance()->getScreenSmallScale(768, 1024));
            spinner->setPosition(window.width / 2, window.height / 2);
            addChild(spinner);
        }
        runAction(eng::Sequence::create(eng::DelayTime::create(kPollTime), eng::CallFunc::create([this] { addYinSi(); })));
        return;
    }
    removeChildByName("loader_view");

    eng::Node* ui = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_yinsi.csb", ALIGN_TOP_CENTER, SCALE_SMALL,
                                                     kDesignWidth, kDesignHeight);
    setUINode(ui);
    auto* info = static_cast<eng::Label*>(ui->getChildByName("info"));
    // Set before the text is measured, because the font size decides where lines wrap and so how
    // high the text gets.
    info->setSystemFontSize(QzAppManager::getInstance()->getCountry() == "zh-CN" ? 18 : 12);
    // The layout's width is kept as the wrapping width. A height of 0 leaves the label free to
    // grow, so its rendered height can be read and then fixed with the margin: 2000 rendered
    // becomes 2050.
    const float width = info->getContentSize().width;
    info->setDimensions(width, 0);
    info->setIgnoreContentAdaptWithSize(false);
    info->setString(text);
    const float textHeight = info->getRenderedSize().height + kTextMargin;
    info->setDimensions(width, textHeight);

    // Under the back bar, down to the bottom of the window.
    const float top = std::trunc(promo::topInset());
    eng::Node* bar = getChildByName("fanhui");
    // The bar is scaled, so its height on screen is the strip's height times that scale, cut to
    // whole units: 80 at 1.13 gives 90.
    const float barHeight = std::trunc(bar->getChildByName("tiao")->getContentSize().height * bar->getScaleY());
    // With a window 1280 high, an inset of 44 and a bar of 90, the view is 1146 high.
    eng::ScrollView* scrollView = eng::ScrollView::create(eng::Size(window.width, window.height - top - barHeight));
    scrollView->setDirection(eng::ScrollView::Direction::Vertical);
    scrollView->setName("scroll_view");
    scrollView->setAnchorPoint(eng::Vec2(0, 0));
    scrollView->setPosition(convertToNodeSpace(eng::Vec2(0, 0)));
    scrollView->setSwallowTouches(false);
    scrollView->setBounceable(false);
    // This view hands its touches on; the scroll view takes none of its own.
    scrollView->setTouchEnabled(false);
    addChild(scrollView);
    scrollView->addChild(ui);

    // The text height is in label units and has to be scaled, and a quarter of the window is left
    // free below: 2050 at scale 1.5 in a window 1280 high gives 3075 + 320 = 3395.
    const float contentHeight = textHeight * ui->getScaleX() + 0.25f * window.height;
    scrollView->setContentSize(eng::Size(window.width, contentHeight));
    // Content is measured from its bottom, so the layout placed for the window rises by the extra
    // height, here 3395 - 1280 = 2115, and its top meets the top of the content.
    ui->setPositionY(ui->getPositionY() + contentHeight - window.height);
    scrollView->setContentOffset(scrollView->minContainerOffset(), false);
}

void QzYinSiView::addComeAction() {
    promo::slideIn(this, this, eng::Vec2(-promo::window().width, 0), eng::Vec2(0, 0));
}

void QzYinSiView::addExitAction() { promo::slideOut(this, this, eng::Vec2(-promo::window().width, 0)); }

// Null until addYinSi has built the text.
eng::ScrollView* QzYinSiView::scroll() { return dynamic_cast<eng::ScrollView*>(getChildByName("scroll_view")); }

bool QzYinSiView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    if (getOpacity() != promo::kResting) return true;
    eng::Node* back = getChildByName("fanhui")->getChildByName("fanhui");
    if (getIsClickNode(back, touch->getLocation()))
        setClickNode(back);
    else if (eng::ScrollView* view = scroll())
        view->onTouchBegan(touch, nullptr);
    return true;
}

void QzYinSiView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // A touch that began on the back button must not scroll the text.
    if (getClickNode() != nullptr) return;
    if (eng::ScrollView* view = scroll()) view->onTouchMoved(touch, nullptr);
}

void QzYinSiView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) {
        if (eng::ScrollView* view = scroll()) view->onTouchEnded(touch, nullptr);
        return;
    }
    // Only the back button is ever stored as the click node, so reaching this point means closing.
    SoundManager::getInstance()->playClickToolDouDou();
    EffectManager::getInstance()->playToFlatToInit(clicked, 1.f, 1.f);
    addExitAction();
}

}  // namespace game
