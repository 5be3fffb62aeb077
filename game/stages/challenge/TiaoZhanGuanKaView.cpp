/*
 * Shows the story bubble, then the level entries, and runs one level at a time on top of itself. A
 * tap leads from onTouchBegan through onTouchEnded to openLevel; the level reports back through
 * addWanCheng, which removes it and marks its entry. The names in kLevels tie this together, as
 * the same string is the entry's node name, the level view's name and the name reported at the
 * end. Touches are switched off from the tap on an entry until the finished level has been removed
 * and its heart is shown.
 */
#include "game/stages/challenge/TiaoZhanGuanKaView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/scene/NodePath.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectManager.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/SDKManager.h"
#include "game/stages/challenge/TiaoZhanHunShaView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoView.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"

namespace game {

namespace {

// How far the bubble travels to the right when it leaves, in the layout's units.
constexpr float kSlide = 768;
constexpr double kSlideTime = 0.5;
constexpr double kLevelDelay = 1.0;  // from the tap (or the level's end) to the change under the cover
// These two opacities look alike on screen and serve as the bubble's state: a tap dismisses it
// only at 255, so taps during a slide have no effect.
constexpr uint8_t kMoving = 254;
constexpr uint8_t kSettled = 255;

// The three levels, by entry name: the view, the advert shown as it opens, its music ("" none).
struct Level {
    // Must equal the entry's node name under "guanka": openLevel finds the level by it, and
    // addWanCheng removes the view by it.
    const char* name;
    BaseView* (*create)();
    void (*advert)();
    const char* music;
};

// The lambdas capture nothing, so they convert to the plain function pointers of Level. The return
// type is spelled out because each create would otherwise return its own view type, which does not
// match BaseView* (*)().
const Level kLevels[] = {
    {"hunsha", []() -> BaseView* { return eng::create<TiaoZhanHunShaView>(); },
     [] { SDKManager::getInstance()->showQzInterstial(true); }, ""},
    {"xiufu", []() -> BaseView* { return eng::create<TiaoZhanXiuFuView>(); },
     [] { SDKManager::getInstance()->showQzInterstial(true); }, ""},
    {"qiangdao", []() -> BaseView* { return eng::create<TiaoZhanQiangDaoView>(); },
     [] { SDKManager::getInstance()->showAmobInterstial(); }, "sound/bg1.mp3"},
};

}  // namespace

eng::Node* TiaoZhanGuanKaView::child(const char* name) {
    return uiNode(name);
}

void TiaoZhanGuanKaView::runAfter(double seconds, std::function<void()> work) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(work))));
}

// --- build ---

void TiaoZhanGuanKaView::onRun() {
    addUIBgNode("cvb_csb/3_bj.csb");
    eng::Node* layout =
        ReaderManager::getActionNodeFromStudio("cvb_csb/3.csb", ALIGN_CENTER, SCALE_SMALL, true, 768, 1024);
    setUINode(layout);
    addChild(layout);

    if (eng::Node* entries = child("guanka")) entries->setVisible(false);
    // A visible heart is the only record of a finished level, so all of them have to start hidden.
    for (eng::Node* entry : childrenOf(child("guanka")))
        if (eng::Node* heart = eng::requireNodeByPath(entry, "xin")) heart->setVisible(false);
    if (eng::Node* bubble = child("duihua")) bubble->setVisible(false);
    runAfter(1.0, [this] { addDuiHua(); });
}

// --- the bubble ---

void TiaoZhanGuanKaView::addDuiHua() {
    eng::Node* bubble = child("duihua");
    if (bubble == nullptr) return;
    eng::Node* first = bubble->getChildren().empty() ? nullptr : bubble->getChildren().front();
    // The text is set only if the bubble's first child is a label; otherwise the bubble comes in
    // with what the layout gave it.
    if (auto* text = dynamic_cast<eng::Label*>(first))
        text->setString(LanguageManager::getInstance()->getInfo("15"));
    // Read before the bubble is moved aside, as it is the target of the slide. With a home x of
    // 300 the bubble starts at -300 and returns to 300 in half a second.
    const eng::Vec2 home = bubble->getPosition();
    bubble->setVisible(true);
    bubble->setOpacity(kMoving);
    bubble->setPositionX(-home.x);
    bubble->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(kSlideTime, home)),
                                            eng::CallFunc::create([bubble] { bubble->setOpacity(kSettled); })));
}

void TiaoZhanGuanKaView::removeDuiHua() {
    if (eng::Node* bubble = child("duihua")) {
        // Back to the moving mark before the slide starts, so a second tap cannot start another
        // slide and push the target a further 768 to the right.
        bubble->setOpacity(kMoving);
        bubble->runAction(
            eng::Sequence::create(eng::EaseBackIn::create(eng::MoveTo::create(
                                      kSlideTime, bubble->getPosition() + eng::Vec2(kSlide, 0))),
                                  eng::Hide::create()));
    }
    eng::Node* entries = child("guanka");
    if (entries == nullptr) return;
    // The group is made visible at opacity 0 and fades in after a delay. The bubble is gone after
    // 0.5 s, the fade starts at 1 s and the entries are fully shown at 1.5 s.
    entries->setVisible(true);
    entries->setOpacity(0);
    entries->runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::FadeTo::create(0.5, 255)));
}

// --- touches ---

bool TiaoZhanGuanKaView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Drops an entry left over from an earlier touch, so that onTouchEnded acts only on what this
    // touch has hit.
    setClickNode(nullptr);
    for (eng::Node* entry : childrenOf(child("guanka"))) {
        if (!getIsClickNode(entry, touch->getLocation())) continue;
        setClickNode(entry);
        return true;
    }
    eng::Node* bubble = child("duihua");
    // The bubble reacts when the finger goes down, and the touch is then declined, as nothing has
    // to follow. Entries are claimed instead and open on release.
    if (bubble != nullptr && bubble->isVisible() && bubble->getOpacity() == kSettled) removeDuiHua();
    return false;
}

void TiaoZhanGuanKaView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* entry = getClickNode();
    if (entry == nullptr) return;
    // Cleared before the level is started, so another touch end finds no entry and cannot open it
    // twice.
    setClickNode(nullptr);
    ParManager::getInstance()->addWanChengXiaoParticle(entry, true);
    SoundManager::getInstance()->playEffect("cvb_3_1/dianji.mp3");
    // Touches go off at once, not when the level appears, which keeps a second entry from being
    // tapped during the delay.
    clearEvent(true);
    EffectManager::getInstance()->addZhuanChang();
    // The delayed work holds its own copy of the name and does not need the entry node when it
    // runs.
    const std::string name = entry->getName();
    runAfter(kLevelDelay, [this, name] { openLevel(name); });
}

void TiaoZhanGuanKaView::openLevel(const std::string& name) {
    for (const Level& level : kLevels) {
        if (name != level.name) continue;
        level.advert();
        if (*level.music != '\0') SoundManager::getInstance()->playBgSound(level.music);
        BaseView* view = level.create();
        if (view == nullptr) return;
        // addWanCheng looks the level up by this name to remove it; without it the finished level
        // would stay on top of the select.
        view->setName(name);
        addChild(view);
        return;
    }
}

// --- a level's end ---

void TiaoZhanGuanKaView::addWanCheng(const std::string& name) {
    SoundManager::getInstance()->playBgSound("sound/bg.mp3");
    EffectManager::getInstance()->addZhuanChang();
    // The delays run on the select and not on the level, so they outlive the level's removal.
    // `name` is captured by copy because the caller's string may be a temporary, as it is when a
    // level passes a literal.
    runAfter(kLevelDelay, [this, name] {
        for (const Level& level : kLevels)
            while (getChildByName(level.name) != nullptr) removeChildByName(level.name, true);
        runAfter(kLevelDelay, [this, name] {
            // Touches come back for the next choice; if this was the last level they are switched
            // off again below.
            clearEvent(false);
            bool allDone = true;
            for (eng::Node* entry : childrenOf(child("guanka"))) {
                eng::Node* heart = eng::requireNodeByPath(entry, "xin");
                // An entry without a heart can't show that it is finished, so it keeps the stage
                // from counting as complete.
                if (heart == nullptr) {
                    allDone = false;
                    continue;
                }
                // The heart has to be shown before the test below, which reads visibility. With
                // two hearts already visible, the third is switched on here and allDone stays true
                // in the same pass.
                if (entry->getName() == name) {
                    heart->setVisible(true);
                    ParManager::getInstance()->addWanChengXiaoParticle(heart, true);
                }
                allDone = allDone && heart->isVisible();
            }
            if (!allDone) return;
            clearEvent(true);
            ButtonLayer::getInstance()->setNextVisible(true);
        });
    });
}

}  // namespace game
