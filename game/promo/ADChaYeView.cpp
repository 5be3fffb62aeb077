/*
 * Runs an advertising panel from the table form() returns, so a derived panel changes its layout,
 * motion and buttons by supplying another table. onRun sets the UI node and hangs the picture
 * strip before the steps that look nodes up in them. The arrows, dots and strip share page, which
 * starts at 1, and pageCount, which addPng corrects once the feed has filled the slots. Modal
 * forms also tell QzSDKManager when they enter and leave.
 */
#include "game/promo/ADChaYeView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/scene/NodePath.h"
#include "game/frame/EffectManager.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/ADChaYeManager.h"
#include "game/promo/ADPanelParts.h"
#include "game/promo/QzSDKManager.h"
#include "game/promo/SDKManager.h"

// Build: layout, labels by language, strip mask, dots, entrance, play-button pulse, icon-strip
// rule, spinners, fill (retried until the feed has its advert), icon. Touches: the first
// button hit becomes the click node; the release acts on it wherever it ends. Close: exit
// slide, then removal, which gives the banner back and reloads the feed.

namespace game {

namespace {

// The middle of the 900 x 1400 layout: 900 / 2 = 450 and 1400 / 2 = 700. The body rests here after
// its entrance.
constexpr float kDesignCentreX = 450, kDesignCentreY = 700;
constexpr float kTallWindow = 0.535f;
constexpr double kPageGlide = 0.2;
constexpr double kPulseTime = 0.7;
constexpr float kTwoDotsX = 14.5f;

// clang-format off
const ADCHAYE_FORM kInterstitial{
    "adnew/shuping/ad_chaye.csb", ALIGN_CENTER, SCALE_FULL_X,
    /*labelled*/ {"wan", "moreapp"},
    /*strip*/ "adnew/12.png", 0, 28, "adnew/shuping/ad_chaye_tu.csb", /*portrait*/ true,
    /*paged*/ true, /*iconStrip*/ true, /*modal*/ true,
    /*bjOpacity*/ 255, /*entersFromLeft*/ true, /*leavesToLeft*/ false,
    /*closeRest*/ 1, /*wanRest*/ 1,
    {{"zuo", "zuo", nullptr},
     {"you", "you", nullptr},
     {"close", "close", nullptr},
     {"wan", "wan/en", "wan/cn"},
     {"tubiao", "tubiao/kuang", nullptr},
     {"moreapp", "moreapp/en", "moreapp/cn"},
     {"chatu", "chatu/kuang", nullptr}},
};
// clang-format on

}  // namespace

// Forms are constants that live as long as the program, so the returned reference stays valid.
// Most steps here call form() again instead of keeping a copy.
const ADCHAYE_FORM& ADChaYeView::form() const {
    return kInterstitial;
}

eng::Node* ADChaYeView::ui(const std::string& path) {
    return uiNode(path);
}

eng::Node* ADChaYeView::slotContainer() {
    return ui("zhuti/chatu/icon/ad/ad");
}

// --- entering and leaving ---

void ADChaYeView::onEnter() {
    if (isModal()) {
        // Read before onModalEnter, so that it records the banner's state from before this panel
        // took charge.
        bannerWasVisible = SDKManager::getInstance()->getBannerVisible();
        QzSDKManager::getInstance()->onModalEnter();
    }
    SUIADView::onEnter();
}

void ADChaYeView::onExit() {
    SUIADView::onExit();
    // Without a running scene the game is shutting down: there is nothing to give back.
    if (eng::Engine::getInstance().getRunningScene() == nullptr) return;
    // Guarded by the same test as in onEnter, so the enter and exit calls stay paired.
    if (isModal()) QzSDKManager::getInstance()->onModalExit();
    // Non-modal forms reload the feed as well. The call does nothing if a request or download is
    // still running.
    ADChaYeManager::getInstance()->onLoadADHttp();
}

// --- build ---

void ADChaYeView::onRun() {
    const ADCHAYE_FORM& f = form();
    eng::Node* layout = ReaderManager::getNodeFromStudio(f.layout, static_cast<ALIGNTYPE>(f.align),
                                                         static_cast<SCALETYPE>(f.scale), 900, 1400);
    setUINode(layout);
    addChild(layout);

    // Hidden in each form that has it; addMoreApp shows it, so it has to be called after onRun.
    if (eng::Node* moreApp = eng::findNodeByPath(getUINode(), "zhuti/moreapp")) moreApp->setVisible(false);
    const bool chinese = LanguageManager::getInstance()->getCurrentLanguage() == LANGUAGE_CHINESE;
    for (const char* button : f.labelled) {
        const std::string base = std::string("zhuti/") + button;
        if (eng::Node* en = eng::findNodeByPath(getUINode(), base + "/en")) en->setVisible(!chinese);
        if (eng::Node* cn = eng::findNodeByPath(getUINode(), base + "/cn")) cn->setVisible(chinese);
    }

    addMask();
    // Sets the dots for the first page without a glide, as the strip already stands there.
    if (f.paged) addFanYe(false);
    addComeAction();
    if (eng::findNodeByPath(getUINode(), "zhuti/wan/effect") != nullptr) addWanAction();
    if (f.iconStrip) decodeFenBianLv();
    // The spinners come before the pictures because this step hides the first part of each slot,
    // which is where the picture goes.
    addPngLoading();
    addPng();
    if (f.iconStrip) addIcon();
}

void ADChaYeView::addMask() {
    const ADCHAYE_FORM& f = form();
    adpanel::addMask(ui("zhuti/chatu"), f.stencil, eng::Vec2(f.stripX, f.stripY), f.stripLayout);
}

void ADChaYeView::addFanYe(bool slide) {
    // Dots are matched by tag, not by their order, so tags must be page numbers from 1. On page 2
    // of 3 "ye1" shows dots 1 and 3 while "ye2" shows dot 2.
    for (eng::Node* dot : childrenOf(ui("zhuti/ye1"))) dot->setVisible(dot->getTag() != page);
    for (eng::Node* dot : childrenOf(ui("zhuti/ye2"))) dot->setVisible(dot->getTag() == page);
    if (!slide) return;
    eng::Node* container = slotContainer();
    if (container == nullptr) return;
    const auto& slots = container->getChildren();
    // The second slot's x serves as the page width, which takes the first slot to be at x 0. With
    // the second at 400, page 1 puts the strip at 0 and page 3 at 400 * (1 - 3) = -800. With a
    // single slot the strip goes to 0.
    const float step = slots.size() > 1 ? slots[1]->getPositionX() : 0.f;
    // A glide still running is dropped, so quick taps on the arrows do not leave two moves pulling
    // at the strip.
    container->stopAllActions();
    container->runAction(
        eng::MoveTo::create(kPageGlide, eng::Vec2(step * (1 - page), container->getPositionY())));
}

void ADChaYeView::addComeAction() {
    const ADCHAYE_FORM& f = form();
    const float window = eng::Engine::getInstance().getWinSize().width;
    if (f.bjOpacity >= 0) {
        if (eng::Node* bj = ui("bj")) {
            bj->setOpacity(0);
            bj->runAction(eng::FadeTo::create(adpanel::kSlideTime, static_cast<uint8_t>(f.bjOpacity)));
        }
    }
    eng::Node* body = ui("zhuti");
    if (body == nullptr) return;
    // The start is set at once, before the slide is queued. Both kinds of entrance end at the same
    // centre.
    body->setPositionX(f.entersFromLeft ? -window : 0.f);
    body->runAction(eng::MoveTo::create(adpanel::kSlideTime, eng::Vec2(kDesignCentreX, kDesignCentreY)));
}

void ADChaYeView::addWanAction() {
    eng::Node* glow = ui("zhuti/wan/effect");
    if (glow == nullptr) return;
    // One round grows the glow to 1.3 while it fades out, resets it and pauses: 0.7 + 0.1 = 0.8 s.
    // Without the reset the later rounds would start from an invisible glow that is already full
    // size.
    glow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(kPulseTime, 1.3f), eng::FadeTo::create(kPulseTime, 0)),
        eng::CallFuncN::create([](eng::Node* node) {
            node->setScale(1.f);
            node->setOpacity(255);
        }),
        eng::DelayTime::create(0.1))));
}

void ADChaYeView::decodeFenBianLv() {
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    // A 1080 x 2340 window gives 0.46 and shows the strip; 1080 x 1920 gives 0.56 and hides it.
    if (eng::Node* icon = ui("zhuti/tubiao")) icon->setVisible(window.width / window.height <= kTallWindow);
}

void ADChaYeView::addPngLoading() {
    adpanel::addPngLoading(slotContainer(), true);
}

void ADChaYeView::addPng() {
    ADChaYeManager* feed = ADChaYeManager::getInstance();
    if (!feed->getAdvertIsOk()) {
        // Until the feed is ready only this timer is set, and pageCount keeps its starting value
        // of 3. The callback holds a plain pointer to the panel, which must still exist when it
        // runs.
        getUINode()->runAction(eng::Sequence::create(eng::DelayTime::create(adpanel::kRetryTime),
                                                     eng::CallFunc::create([this] { addPng(); })));
        return;
    }
    eng::Node* container = slotContainer();
    feed->addAdvertPng(container, form().portrait);
    if (!form().paged) return;

    pageCount = 0;
    // The feed has hidden the slots beyond its pictures, so the visible ones are the pages: three
    // slots and two pictures give 2. This has to follow addAdvertPng.
    for (eng::Node* slot : childrenOf(container)) pageCount += slot->isVisible() ? 1 : 0;
    if (pageCount == 1) {
        // With a single page there is nothing to turn, so both arrows and both rows of dots go.
        for (const char* name : {"zhuti/ye1", "zhuti/ye2", "zhuti/zuo", "zhuti/you"})
            if (eng::Node* node = ui(name)) node->setVisible(false);
    } else if (pageCount == 2) {
        for (const char* name : {"zhuti/ye1", "zhuti/ye2"}) {
            eng::Node* row = ui(name);
            if (row == nullptr) continue;
            // The third dot is made transparent instead of hidden, because addFanYe sets the
            // visibility of every dot at each turn and would bring it back.
            if (row->getChildrenCount() > 2) row->getChildren()[2]->setOpacity(0);
            // The row is moved so that the two dots left stand in their own place.
            row->setPositionX(kTwoDotsX);
        }
    }
}

void ADChaYeView::addIcon() {
    ADChaYeManager::getInstance()->addAdvertIcon(ui("zhuti/tubiao/ad"));
}

void ADChaYeView::addMoreApp() {
    if (eng::Node* moreApp = eng::findNodeByPath(getUINode(), "zhuti/moreapp")) moreApp->setVisible(true);
}

void ADChaYeView::addExitAction() {
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    auto removeSelf = eng::CallFunc::create([this] { removeFromParent(); });
    eng::Node* body = ui("zhuti");
    eng::Node* bj = form().leavesToLeft ? nullptr : ui("bj");
    // If a node the exit needs is missing, no action would ever call removeSelf, so the panel is
    // removed at once.
    if (body == nullptr || (!form().leavesToLeft && bj == nullptr)) {
        removeFromParent();
        return;
    }
    // Closing during the entrance would otherwise leave the slide to the centre running against
    // the slide out.
    body->stopAllActions();
    if (form().leavesToLeft) {
        body->runAction(eng::Sequence::create(
            eng::MoveTo::create(adpanel::kSlideTime, eng::Vec2(0, kDesignCentreY)), removeSelf));
        return;
    }
    bj->stopAllActions();
    // The removal hangs on the fade of "bj", not on the body's slide. Both last kSlideTime, so a
    // change to one must be made to the other, or the body may be cut off on its way.
    bj->runAction(eng::Sequence::create(eng::FadeTo::create(adpanel::kSlideTime, 0), removeSelf));
    body->runAction(eng::MoveTo::create(adpanel::kSlideTime, eng::Vec2(window.width, kDesignCentreY)));
}

// --- touches ---

bool ADChaYeView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Forgets the node of the last press, so that a miss cannot trigger it again.
    setClickNode(nullptr);
    const std::string body = "zhuti/";
    for (const ADCHAYE_FORM::Claim& claim : form().claims) {
        eng::Node* fallback = claim.fallback != nullptr ? ui(body + claim.fallback) : nullptr;
        // The first claim hit wins, so the order in the form matters: "chatu" stands last in each
        // table, letting a button that lies over the pictures take the touch.
        if (adpanel::hits(ui(body + claim.path), fallback, touch->getLocation())) {
            // The click node is the button itself, not the frame or label that was hit, because
            // onTouchEnded chooses by the button's name.
            setClickNode(ui(body + claim.name));
            break;
        }
    }
    // A modal form claims misses too and so keeps them from what lies beneath; another form claims
    // only hits.
    return form().modal || getClickNode() != nullptr;
}

void ADChaYeView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    // Normal for a modal panel, which also gets the release of a touch that hit none of its
    // buttons.
    if (clicked == nullptr) return;
    SoundManager::getInstance()->playClickToolDouDou();
    EffectManager* effects = EffectManager::getInstance();
    const std::string& name = clicked->getName();
    if (name == "close") {
        effects->playToFlatToInit(clicked, form().closeRest, form().closeRest);
        addExitAction();
        clearEvent(true);
    } else if (name == "zuo") {
        effects->playToFlatToInit(clicked, 1, 1);
        // Paging wraps round: from page 1 of 3 the step gives 0, which becomes 3.
        if (--page <= 0) page = pageCount;
        addFanYe(true);
    } else if (name == "you") {
        effects->playToFlatToInit(clicked, -1, 1);
        // The same wrap the other way: page 3 of 3 goes to 1, page 2 to 3.
        page = page >= pageCount ? 1 : page + 1;
        addFanYe(true);
    } else if (name == "moreapp") {
        effects->playToFlatToInit(clicked, 0.8f, 0.8f);
        SDKManager::getInstance()->onMore();
    } else if (name == "wan") {
        effects->playToFlatToInit(clicked, form().wanRest, form().wanRest);
        clickAdvert();
    } else if (name == "tubiao") {
        effects->playToFlatToInit(clicked, 1, 1);
        clickAdvert();
    } else if (name == "chatu") {
        clickAdvert();
    } else if (name == "tuichu") {
        // Ends the game directly, without the exit slide.
        eng::Engine::getInstance().end();
    }
}

void ADChaYeView::clickAdvert() {
    ADChaYeManager::getInstance()->clickQzAD();
}

}  // namespace game
