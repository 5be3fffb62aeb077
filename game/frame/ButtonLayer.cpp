/*
 * Runs the persistent button bar: it builds two menus, folds the settings fan in and out, and
 * passes taps on to the scene, sound and panel managers. onRun creates the buttons once, and from
 * then on onSetOn and onSetOff send the pieces to fixed open or closed spots through fanTo. The
 * visibility of setOffItem doubles as the "fan is open" state that the bar's touch listener reads.
 * The music icons take their state from SoundManager, and changeScene sets which buttons the
 * current scene shows before it closes the fan. The drag handlers move the whole menus, so the fan
 * positions inside them stay as they are.
 */
#include "game/frame/ButtonLayer.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/BaseView.h"
#include "game/frame/EffectManager.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ParManager.h"
#include "game/frame/PrintScreenView.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/Singletons.h"
#include "game/frame/SoundManager.h"
#include "game/frame/TouchBinding.h"
#include "game/frame/UiLayer.h"
#include "game/promo/QzAppZhuAnNiuView.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

constexpr const char* kClick = "click_btn.mp3";
// Shared by the pieces' flight, the settings button's turn and the delay before its partner shows,
// so changing it keeps all three in step.
constexpr double kFanTime = 0.3;
constexpr double kFanTurnBack = 0.1;
constexpr float kFanAngle = 60.f;
constexpr double kPulseTime = 1.5;
constexpr double kDragSlideTime = 0.3;
constexpr float kDragSlide = 200.f;  // design pixels

// Lets go of the held reference; a later getInstance would then find null and build a new bar.
void dropBar() { runLongReference<ButtonLayer>() = nullptr; }

void click() { SoundManager::getInstance()->playEffect(kClick); }

// A picture button: the same file for all three looks.
eng::MenuItem* pictureItem(const char* file, eng::MenuItem::Callback tap) {
    return eng::MenuItemImage::create(file, file, file, std::move(tap));
}

// One piece of the fan going to `target`: stops what it was doing, moves there in 0.3 s with
// the fan's ease while turning to `angle`, turns back in 0.1 s, and hides at the end when
// asked.
void fanTo(eng::Node* piece, const eng::Vec2& target, float angle, bool opening, bool hideAtEnd) {
    // Without this, a quick close and reopen would leave two moves running on one piece, and the
    // Hide queued by the close at 0.4 s would make a piece vanish that had just been reopened.
    piece->stopAllActions();
    eng::ActionInterval* move = eng::MoveTo::create(kFanTime, target);
    // Opening overshoots the slot and springs back; closing first pulls away from the target and
    // then runs in.
    eng::ActionInterval* eased = opening ? static_cast<eng::ActionInterval*>(eng::EaseBackOut::create(move))
                                         : static_cast<eng::ActionInterval*>(eng::EaseBackIn::create(move));
    // The ease wraps the move alone, so the turn runs at an even speed beside it. Both last 0.3 s,
    // and with the turn back the piece comes to rest after 0.4 s.
    eng::FiniteTimeAction* swing = eng::Spawn::create(eased, eng::RotateTo::create(kFanTime, angle));
    eng::FiniteTimeAction* settle = eng::RotateTo::create(kFanTurnBack, 0.f);
    // Hiding comes last in the sequence, so the piece stays in view while it folds in.
    if (hideAtEnd)
        piece->runAction(eng::Sequence::create(swing, settle, eng::Hide::create()));
    else
        piece->runAction(eng::Sequence::create(swing, settle));
}

// The settings button's own turn: 0.15 s to 60 degrees and back.
eng::FiniteTimeAction* settingsTurn() {
    // The two halves add up to kFanTime, the same time the other settings button waits before it
    // shows, so one appears as the other hides.
    return eng::Sequence::create(eng::RotateTo::create(kFanTime / 2, kFanAngle), eng::RotateTo::create(kFanTime / 2, 0.f));
}

// Takes absolute scales, not factors, so callers multiply by the fit scale first. A full cycle,
// down to `low` and up to `high`, lasts 3 s.
eng::Action* pulse(float low, float high) {
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(kPulseTime, low), eng::ScaleTo::create(kPulseTime, high)));
}

}  // namespace

// A failed creation stores nothing, so the next call tries again. Code that asks for the bar while
// onRun is still running gets the pointer, but its buttons may still be null then.
ButtonLayer* ButtonLayer::getInstance() {
    eng::RefPtr<ButtonLayer>& held = runLongReference<ButtonLayer>();
    if (held != nullptr) return held;
    ButtonLayer* bar = eng::create<ButtonLayer>();
    if (bar == nullptr) return nullptr;
    held = bar;
    Singletons::remember(&dropBar);
    // Stored before it is built, so that whatever the build creates finds the bar.
    bar->onRun();
    return bar;
}

ButtonLayer::~ButtonLayer() { dropTouchListener(touchListener); }

void ButtonLayer::onEnter() {
    // A bar that left with cleanup lost its listener; one that only moved keeps it.
    if (touchListener == nullptr || !touchListener->isRegistered()) {
        touchListener = bindTouchHandlers(this);
        eng::Engine::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);
    }
    eng::Layer::onEnter();
}

// With a picture 90 high, a margin of 10 and a scale of 0.5, one step is (90 + 10) * 0.5 = 50.
// Needs setOnItem and itemScale, so neither step can be asked for before onRun has set them.
float ButtonLayer::columnStep() const { return (setOnItem->getContentSize().height + margin) * itemScale; }
float ButtonLayer::rowStep() const { return (setOnItem->getContentSize().width + margin) * itemScale; }

void ButtonLayer::onRun() {
    eng::Engine& engine = eng::Engine::getInstance();
    const eng::Size& window = engine.getWinSize();
    const eng::Rect safe = engine.getSafeAreaRect();
    // The strip above the safe area: zero without a notch.
    const float topInset = window.height - (safe.size.height + safe.origin.y);
    const float s = ScreenManager::getInstance()->getScreenSmallScale(768, 1024);
    // Has to be set before the onSetOff call at the end of the build, which reads it through
    // columnStep and rowStep.
    itemScale = s;

    setOnItem = pictureItem("mainbtn_set_on.png", [this](eng::Ref* sender) { onSetOn(sender); });
    setOffItem = pictureItem("mainbtn_set_off.png", [this](eng::Ref* sender) { onSetOff(sender); });
    homeItem = pictureItem("mainbtn_home.png", [this](eng::Ref* sender) { onHome(sender); });
    // Each music icon shows the present state and its tap asks for the opposite one, hence the
    // crossed handler names.
    musicOnItem = pictureItem("mainbtn_music_on.png", [this](eng::Ref* sender) { onMusicOff(sender); });
    musicOffItem = pictureItem("mainbtn_music_off.png", [this](eng::Ref* sender) { onMusicOn(sender); });
    nextItem = pictureItem("mainbtn_next.png", [this](eng::Ref* sender) { onNext(sender); });
    lastItem = pictureItem("mainbtn_next.png", [this](eng::Ref* sender) { onLast(sender); });
    saveItem = pictureItem("mainbtn_save.png", [this](eng::Ref* sender) { onSave(sender); });
    commonItem = pictureItem("mainbtn_common.png", [this](eng::Ref* sender) { onCommon(sender); });
    mapItem = pictureItem("mainbtn_map.png", [this](eng::Ref* sender) { onMap(sender); });
    // Scripts and tests find the buttons by name.
    const std::pair<eng::MenuItem*, const char*> names[] = {
        {setOnItem, "set_on"}, {setOffItem, "set_off"}, {homeItem, "home"}, {musicOnItem, "music_on"},
        {musicOffItem, "music_off"}, {nextItem, "next"}, {saveItem, "save"}, {commonItem, "common"},
        {mapItem, "map"}};
    for (const auto& [item, name] : names) item->setName(name);
    // A slot of the fan that draws nothing and answers no tap.
    achievementItem = eng::MenuItem::create();
    for (eng::MenuItem* item : {setOnItem, setOffItem, homeItem, musicOnItem, musicOffItem, nextItem, saveItem,
                                commonItem, mapItem, achievementItem})
        item->setScale(s);
    setOnItem->setPosition(0, 0);
    setOffItem->setPosition(0, 0);
    // The bar starts closed: the close button is not up (the bar's own listener would take
    // every touch while it is).
    setOffItem->setVisible(false);
    lastItem->setScale(-s, s);
    lastItem->setVisible(false);

    menu = eng::Menu::create(homeItem, achievementItem, musicOnItem, musicOffItem, saveItem, commonItem, mapItem,
                             setOnItem, setOffItem);
    addChild(menu);
    menu->setPosition(0, 0);

    const eng::Size& nextSize = nextItem->getContentSize();
    // Half the picture plus the margin, both scaled, in from the corner: a picture 100 wide at
    // scale 0.5 sits (50 + 10) * 0.5 = 30 from the right edge.
    nextItem->setPosition(window.width - (nextSize.width / 2 + margin) * nextItem->getScaleX(),
                          window.height - topInset - (nextSize.height / 2 + margin) * nextItem->getScaleY());
    nextItem->runAction(pulse(0.8f * nextItem->getScale(), 1.2f * nextItem->getScale()));
    lastItem->setPosition(nextItem->getPosition());
    lastItem->runAction(pulse(0.8f * s, 1.2f * s));

    // Next has a menu of its own so that the two corners can slide in opposite directions during a
    // drag.
    nextMenu = eng::Menu::create(nextItem, lastItem);
    addChild(nextMenu);
    nextMenu->setPosition(0, 0);

    const eng::Size& settingsSize = setOnItem->getContentSize();
    // Where the settings button sits in the window. The items in `menu` are placed relative to it,
    // so (0, 0) is the settings button itself.
    menuPosition = eng::Vec2((settingsSize.width / 2 + margin) * s,
                             window.height - topInset - (settingsSize.height / 2 + margin) * s);
    menu->setPosition(menuPosition);

    // A child of the bar and not of `menu`, so its targets are menuPosition plus an offset. It may
    // be null, and the code that moves it checks for that.
    promoView = eng::create<QzAppZhuAnNiuView>();
    if (promoView != nullptr) addChild(promoView);

    // Sends the map button, the empty slot and the promotion button to their closed spots, so the
    // items, menuPosition and promoView must all be set by now. The null sender keeps it silent.
    onSetOff(nullptr);
    // Both calls set the icons alike when the sender is null; the branch picks the one whose icon
    // is showing, so that the effect plays on a visible button.
    if (SoundManager::getInstance()->getSoundFlag())
        onMusicOn(nullptr);
    else
        onMusicOff(nullptr);
}

void ButtonLayer::onSetOn(eng::Ref*) {
    click();
    setOnItem->runAction(eng::Sequence::create(settingsTurn(), eng::Hide::create()));
    // The close button shows after 0.3 s, and from then on onTouchBegan claims touches outside the
    // buttons.
    setOffItem->runAction(eng::Sequence::create(eng::DelayTime::create(kFanTime), eng::Show::create()));

    const float v = columnStep();
    const float u = rowStep();
    const bool sound = SoundManager::getInstance()->getSoundFlag();
    homeItem->setVisible(true);
    fanTo(homeItem, eng::Vec2(u, 0), kFanAngle, true, false);
    achievementItem->setVisible(true);
    fanTo(achievementItem, eng::Vec2(2 * u, 0), kFanAngle, true, false);
    // Both music icons fly to the same slot though one is hidden, so a tap on the open fan can
    // swap them in place.
    musicOnItem->setVisible(sound);
    fanTo(musicOnItem, eng::Vec2(0, -v), -kFanAngle, true, false);
    musicOffItem->setVisible(!sound);
    fanTo(musicOffItem, eng::Vec2(0, -v), -kFanAngle, true, false);
    saveItem->setVisible(true);
    fanTo(saveItem, eng::Vec2(0, -2 * v), -kFanAngle, true, false);
    commonItem->setVisible(true);
    fanTo(commonItem, eng::Vec2(0, -3 * v), -kFanAngle, true, false);
    // Visibility is left alone here, because changeScene decides it by scene.
    fanTo(mapItem, eng::Vec2(0, -4 * v), -kFanAngle, true, false);
    if (promoView != nullptr) {
        // The promotion button goes under the last visible piece. With a step of 50 it lands 250
        // below the settings button, or 200 when the map button is hidden and its slot is free.
        const float below = mapItem->isVisible() ? 5 * v : 4 * v;
        fanTo(promoView, eng::Vec2(menuPosition.x, menuPosition.y - below), -kFanAngle, true, false);
    }
}

// Also serves as a silent reset. The targets are fixed spots, not offsets from where the pieces
// are, so closing a bar that is already closed ends in the same layout.
void ButtonLayer::onSetOff(eng::Ref* sender) {
    if (sender != nullptr) click();
    setOnItem->runAction(eng::Sequence::create(eng::DelayTime::create(kFanTime), eng::Show::create()));
    setOffItem->runAction(eng::Sequence::create(settingsTurn(), eng::Hide::create()));

    const float v = columnStep();
    const float u = rowStep();
    fanTo(achievementItem, eng::Vec2(u, 0), kFanAngle, false, false);
    fanTo(homeItem, eng::Vec2(0, 0), kFanAngle, false, true);
    fanTo(musicOnItem, eng::Vec2(0, 0), -kFanAngle, false, true);
    fanTo(musicOffItem, eng::Vec2(0, 0), -kFanAngle, false, true);
    fanTo(saveItem, eng::Vec2(0, 0), -kFanAngle, false, true);
    fanTo(commonItem, eng::Vec2(0, 0), -kFanAngle, false, true);
    // Parks one step under the settings button and is not hidden, so the map stays within reach
    // while the fan is closed.
    fanTo(mapItem, eng::Vec2(0, -v), -kFanAngle, false, false);
    if (promoView != nullptr) {
        const float below = mapItem->isVisible() ? 2 * v : v;
        fanTo(promoView, eng::Vec2(menuPosition.x, menuPosition.y - below), -kFanAngle, false, false);
    }
}

void ButtonLayer::onHome(eng::Ref*) {
    // The null sender leaves the click sound to the line below, so one tap sounds once.
    onSetOff(nullptr);
    click();
    ScreenManager::getInstance()->changeScene(SCENE_HOME, true);
}

void ButtonLayer::onMap(eng::Ref*) {
    onSetOff(nullptr);
    click();
    ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
}

void ButtonLayer::onMusicOff(eng::Ref* sender) {
    SoundManager* sound = SoundManager::getInstance();
    if (sender != nullptr) {
        click();
        sound->stopSound();
    }
    // Read after the switch above, so the icons show what SoundManager reports and not what the
    // tap asked for; the next line keeps exactly one of the two visible.
    musicOnItem->setVisible(sound->getSoundFlag());
    musicOffItem->setVisible(!musicOnItem->isVisible());
    EffectManager::getInstance()->playToFlatToInit(musicOffItem, itemScale, itemScale);
}

void ButtonLayer::onMusicOn(eng::Ref* sender) {
    SoundManager* sound = SoundManager::getInstance();
    if (sender != nullptr) {
        click();
        sound->playSound();
    }
    musicOnItem->setVisible(sound->getSoundFlag());
    musicOffItem->setVisible(!musicOnItem->isVisible());
    EffectManager::getInstance()->playToFlatToInit(musicOnItem, itemScale, itemScale);
}

void ButtonLayer::onSave(eng::Ref*) {
    // If the panel cannot be created nothing opens, but the click and the button's effect still
    // play.
    if (auto* panel = eng::create<PrintScreenView>()) UiLayer::getInstance()->addHideBannerUI(panel);
    click();
    EffectManager::getInstance()->playToFlatToInit(saveItem, itemScale, itemScale);
}

void ButtonLayer::onCommon(eng::Ref*) {
    SDKManager::getInstance()->showCommon();
    click();
    EffectManager::getInstance()->playToFlatToInit(commonItem, itemScale, itemScale);
}

void ButtonLayer::onAchievement(eng::Ref*) {
    click();
    EffectManager::getInstance()->playToFlatToInit(achievementItem, itemScale, itemScale);
}

void ButtonLayer::onNext(eng::Ref*) {
    click();
    ScreenManager* screens = ScreenManager::getInstance();
    eng::Node* view = MainLayer::getInstance()->getUINode();
    // The stage scenes advance themselves through their current view.
    switch (screens->currentScene) {
        case SCENE_JINGONG:
        case SCENE_TIAOZHAN:
        case SCENE_HUAZHUANG:
        case SCENE_ZHUANGBAN:
            // A null view or one that is not a BaseView fails the cast, and the tap then does
            // nothing beyond its click.
            if (auto* stage = dynamic_cast<BaseView*>(view)) stage->onNext();
            return;
        default:
            screens->changeScene(SCENE_MAP, true);
            return;
    }
}

void ButtonLayer::onLast(eng::Ref*) { click(); }

void ButtonLayer::setNextVisible(bool flag) {
    // Makes repeated calls with true harmless: the burst is not started again while Next is
    // already up.
    if (flag && nextItem->isVisible()) return;
    nextItem->setVisible(flag);
    if (flag) ParManager::getInstance()->addChuXianParticle(nextItem);
}

void ButtonLayer::changeScene() {
    const CURRENTSCENE scene = ScreenManager::getInstance()->currentScene;
    lastItem->setVisible(false);
    setVisible(scene != SCENE_LOGO && scene != SCENE_HOME);
    nextItem->setVisible(scene != SCENE_MAP);
    // Must come before onSetOff, which reads this flag to place the promotion button: one step
    // under the settings button on the map scene, two steps elsewhere.
    mapItem->setVisible(scene != SCENE_MAP);
    onSetOff(nullptr);
    if (promoView != nullptr) promoView->changeScene();
}

void ButtonLayer::onDropStartAction() {
    const float slide = kDragSlide * itemScale;
    // Stops a slide still under way on the menu itself; the fan moves and the pulse run on the
    // items and carry on.
    menu->stopAllActions();
    nextMenu->stopAllActions();
    menu->runAction(eng::MoveTo::create(kDragSlideTime, eng::Vec2(menuPosition.x - slide, menuPosition.y)));
    nextMenu->runAction(eng::MoveTo::create(kDragSlideTime, eng::Vec2(slide, 0)));
    if (promoView != nullptr) {
        promoView->stopAllActions();
        // Only x changes: the height is kept as it is, because it depends on whether the fan is
        // open and the map button visible.
        promoView->runAction(
            eng::MoveTo::create(kDragSlideTime, eng::Vec2(menuPosition.x - slide, promoView->getPositionY())));
    }
}

void ButtonLayer::onDropEndAction() {
    menu->stopAllActions();
    nextMenu->stopAllActions();
    // Returns to stored positions instead of adding the slide back, so the corners end in place
    // even when the outward slide was cut short.
    menu->runAction(eng::MoveTo::create(kDragSlideTime, menuPosition));
    nextMenu->runAction(eng::MoveTo::create(kDragSlideTime, eng::Vec2(0, 0)));
    if (promoView != nullptr) {
        promoView->stopAllActions();
        promoView->runAction(eng::MoveTo::create(kDragSlideTime, eng::Vec2(menuPosition.x, promoView->getPositionY())));
    }
}

// While the fan is open the bar takes every touch its buttons leave, and closes the fan.
bool ButtonLayer::onTouchBegan(eng::Touch*, eng::Event*) { return setOffItem->isVisible(); }
void ButtonLayer::onTouchMoved(eng::Touch*, eng::Event*) {}
void ButtonLayer::onTouchEnded(eng::Touch*, eng::Event*) { onSetOff(nullptr); }
// A cancelled touch leaves the fan open.
void ButtonLayer::onTouchCancelled(eng::Touch*, eng::Event*) {}

}  // namespace game
