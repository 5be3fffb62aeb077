/*
 * Builds the more-games list and fills it once the apps have arrived. onRun lays out the
 * background, back button and scroll view and starts the slide; decodeApp polls QzAppManager until
 * it can hand over to addIcon. The scroll view takes no touches itself: this view claims them and
 * passes them on. The click node tells the gestures apart: the back button, or this view for a
 * scroll or a tap on a cell.
 */
#include "game/promo/QzAppView.h"

#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzADSlide.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

constexpr float kDesignWidth = 680;
constexpr float kDesignHeight = 1024;
constexpr int kAppsPerRow = 4;
constexpr double kListPollTime = 1.0;
// A touch that moved further than this (window units, on either axis) scrolled.
constexpr float kTapSlop = 20;

}  // namespace

void QzAppView::onEnter() {
    SDKManager* sdk = SDKManager::getInstance();
    bannerWasVisible = sdk->getBannerVisible();
    sdk->hideBanner(true);
    SUIADView::onEnter();
}

void QzAppView::onExit() {
    if (bannerWasVisible) SDKManager::getInstance()->showBanner();
    SUIADView::onExit();
}

void QzAppView::onRun() {
    addGrayLayer();
    QzAppManager::getInstance()->onClickAppHttp();
    eng::Node* background = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_app_bj.csb", ALIGN_CENTER,
                                                             SCALE_BIG, kDesignWidth, kDesignHeight);
    setUIBgNode(background);
    eng::Node* list = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_app.csb", ALIGN_TOP_CENTER, SCALE_SMALL,
                                                       kDesignWidth, kDesignHeight);
    // Only registered here; addScroll hangs it in the scroll view, so it must be set before that
    // call.
    setUINode(list);
    if (QzAppManager::getInstance()->getCountry() == "zh-CN")
        if (auto* title = dynamic_cast<eng::Sprite*>(uiNode("biaoti")))
            title->setTexture("qzad/qzad_shuping/moregames_z.png");
    addChild(background);

    eng::Node* back = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_app_fanhui.csb", ALIGN_TOP_LEFT,
                                                       SCALE_SMALL, kDesignWidth, kDesignHeight);
    back->setPositionY(back->getPositionY() - promo::topInset());
    addChild(back);
    // The layout root gets the same name as the button inside it; onTouchBegan looks up the one,
    // then the other.
    back->setName("fanhui");

    // Runs before addComeAction, because addScroll converts window coordinates into this view's,
    // and a view already shifted by the slide would skew them.
    addScroll();
    addComeAction();
}

void QzAppView::addScroll() {
    const eng::Size window = promo::window();
    eng::ScrollView* view = eng::ScrollView::create(eng::Size(window.width, window.height - std::trunc(promo::topInset())));
    view->setName("scroll_view");
    view->setDirection(eng::ScrollView::Direction::Vertical);
    view->setAnchorPoint(eng::Vec2(0, 0));
    view->setPosition(convertToNodeSpace(eng::Vec2(0, 0)));
    view->setSwallowTouches(false);
    // This view hands its touches on; the scroll view takes none of its own.
    view->setTouchEnabled(false);
    addChild(view);
    view->addChild(getUINode());
    decodeApp();
}

void QzAppView::decodeApp() {
    QzAppManager* apps = QzAppManager::getInstance();
    // A list that is there becomes rows and ends the polling; an idle but empty one is asked for;
    // one in flight is only waited for. A failed request is therefore repeated at the next look.
    if (apps->loadIdle && !apps->appList.empty()) {
        addIcon();
        return;
    }
    if (apps->loadIdle) apps->onLoadAppHttp();
    runAction(eng::Sequence::create(eng::DelayTime::create(kListPollTime), eng::CallFunc::create([this] { decodeApp(); })));
}

void QzAppView::addIcon() {
    // decodeApp calls this once, with at least one app. A second call would add the rows again and
    // shift the layout further.
    const int count = static_cast<int>(QzAppManager::getInstance()->appList.size());
    // Rounds up: 8 apps give 7 / 4 + 1 = 2 rows, 9 give 3, placed at y = -100, -300 and -500 and
    // starting at apps 0, 4 and 8.
    const int rows = (count - 1) / kAppsPerRow + 1;
    eng::Node* holder = uiNode("app");
    if (holder == nullptr) return;
    for (int r = 0; r < rows; ++r) {
        eng::Node* row = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_app_icon.csb", ALIGN_NONE, SCALE_NONE,
                                                          kDesignWidth, kDesignHeight);
        holder->addChild(row);
        row->setPosition(0, -100.f - 200.f * r);
        addApp(eng::requireNodeByPath(row, "app"), false, kAppsPerRow * r);
    }

    // The content reaches from the top of the window down to 20 below the last row.
    const eng::Size window = promo::window();
    // Measured before the layout is moved below. Going through world space gives the point in this
    // view's coordinates, so a slide under way cancels out.
    const eng::Vec2 bottom =
        convertToNodeSpace(holder->convertToWorldSpace(eng::Vec2(340.f, -200.f * (rows - 1) - 220.f)));
    // For a window 1024 high and bottom.y = -200 the content is 1244 high; the layout then rises
    // by the extra 220, so its top stays at the content's top.
    const float height = window.height - bottom.y + 20.f;
    eng::ScrollView* view = scroll();
    view->setContentSize(eng::Size(window.width, height));
    getUINode()->setPositionY(getUINode()->getPositionY() + height - window.height);
    view->setContentOffset(view->minContainerOffset(), false);
}

void QzAppView::addComeAction() {
    promo::slideIn(this, this, eng::Vec2(-promo::window().width, 0), eng::Vec2(0, 0));
}

void QzAppView::addExitAction() { promo::slideOut(this, this, eng::Vec2(-promo::window().width, 0)); }

eng::ScrollView* QzAppView::scroll() { return static_cast<eng::ScrollView*>(getChildByName("scroll_view")); }

bool QzAppView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    if (getOpacity() != promo::kResting) return true;
    eng::Node* back = eng::requireNodeByPath(getChildByName("fanhui"), "fanhui");
    if (getIsClickNode(back, touch->getLocation())) {
        setClickNode(back);
        return true;
    }
    scroll()->onTouchBegan(touch, nullptr);
    touchStart = touch->getLocation();
    // This view as the click node marks a gesture given to the scroll view, which then gets its
    // moves and its end too.
    setClickNode(this);
    return true;
}

void QzAppView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (getClickNode() == this) scroll()->onTouchMoved(touch, nullptr);
}

void QzAppView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    if (clicked != this) {
        SoundManager::getInstance()->playClickToolDouDou();
        EffectManager::getInstance()->playToFlatToInit(clicked, 1.f, 1.f);
        addExitAction();
        return;
    }
    // Passed on before the tap test, so that a scroll gets its end as well.
    scroll()->onTouchEnded(touch, nullptr);
    const eng::Vec2 end = touch->getLocation();
    // Only start and end count: 15 across and 18 down is a tap, 5 and 25 a scroll, and a drag that
    // returns to where it began is a tap again.
    if (std::fabs(end.x - touchStart.x) > kTapSlop || std::fabs(end.y - touchStart.y) > kTapSlop) return;
    const std::vector<eng::Node*> rows = childrenOf(uiNode("app"));
    for (eng::Node* row : rows)
        for (eng::Node* cell : childrenOf(eng::requireNodeByPath(row, "app")))
            for (eng::Node* part : cell->getChildren())
                if (getIsClickNode(part, end)) {
                    SoundManager::getInstance()->playClickToolDouDou();
                    QzAppManager::getInstance()->clickApp(cell->getTag());
                    return;
                }
}

}  // namespace game
