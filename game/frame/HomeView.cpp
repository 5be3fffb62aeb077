/*
 * Builds the title scene and drives it by a chain of delayed callbacks: onRun waits,
 * addStartAction fills the title and brings in the start button, and the end of that entrance
 * calls addAction for the idle loops. Touch is a separate path: onTouchBegan remembers the start
 * button, onTouchEnded hands over to onStart, and a delay there changes the scene. Both paths run
 * actions on the same start button, so the order of stopping and starting them matters.
 */
#include "game/frame/HomeView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/widgets/ProgressBar.h"
#include "game/frame/EffectManager.h"
#include "game/frame/LanguagePaoPaoView.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzAppHomeView.h"
#include "game/promo/RateUsView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"

namespace game {

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
constexpr int kFillSteps = 100;

eng::ActionInterval* forever(eng::FiniteTimeAction* once) { return eng::RepeatForever::create(once); }

// The scales are absolute, so this suits nodes that rest at scale 1.
eng::ActionInterval* breathe(double half) {
    return forever(eng::Sequence::create(eng::ScaleTo::create(half, 0.98f), eng::ScaleTo::create(half, 1.f)));
}

}  // namespace

void HomeView::onRun() {
    addUIBgNode("cvb_csb/kaichang_bj.csb");
    eng::Node* ui = ReaderManager::getNodeFromStudio("cvb_csb/kaichang.csb", ALIGN_CENTER, SCALE_SMALL, kDesignWidth,
                                                     kDesignHeight);
    setUINode(ui);
    addChild(ui);
    // Both stay out of sight until addStartAction shows them.
    for (const char* hidden : {"title", "start"})
        if (eng::Node* node = uiNode(hidden)) node->setVisible(false);

    addChild(eng::create<QzAppHomeView>());
    addChild(eng::create<RateUsView>());
    addChild(eng::create<YinSiZhengCeShuPingView>());
    // The 150 below is in design units: at a small scale of 1.5 the bubble sits at y 225.
    auto* bubble = eng::create<LanguagePaoPaoView>();
    addChild(bubble);
    // Above the rate-us button, which shares the bottom-right corner.
    bubble->setPositionY(150 * ScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight));

    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    ParManager::getInstance()->addParticle("cvb_kaichang/particle_pp.plist",
                                           eng::Vec2(window.width / 2, window.height / 2));

    runAction(eng::Sequence::create(eng::DelayTime::create(kStartDelay),
                                    eng::CallFunc::create([this] { addStartAction(); })));
}

void HomeView::addStartAction() {
    // A title that is not a progress bar stays hidden and gets no fill or sweep; the start button
    // still appears on time.
    auto* title = dynamic_cast<eng::ProgressBar*>(uiNode("title"));
    eng::Node* start = uiNode("start");
    if (title != nullptr) {
        title->setVisible(true);
        title->setPercent(0);
        // 2.0 s over 100 steps is 0.02 s a step, each adding 1, so the bar goes from 0 to 100.
        const double step = kFillTime / kFillSteps;
        title->runAction(eng::Repeat::create(
            eng::Sequence::create(eng::DelayTime::create(step),
                                  eng::CallFunc::create([title] { title->setPercent(title->getPercent() + 1); })),
            kFillSteps));

        // The sweep runs along the bar at half its height and goes at the end.
        const eng::Size& bar = title->getContentSize();
        eng::ParticleSystem* sweep =
            ParManager::getInstance()->addNodeParticle("cvb_kaichang/particle_bt.plist", title, 0.5f, 0.5f);
        // Replaces the centre placement just given. On a bar of 400 x 60 the sweep goes from (0,
        // 30) to (400, 30) in the bar's own space, taking as long as the fill.
        sweep->setPosition(0, bar.height * 0.5f);
        sweep->runAction(eng::Sequence::create(eng::MoveTo::create(kFillTime, eng::Vec2(bar.width, bar.height * 0.5f)),
                                               eng::RemoveSelf::create()));
    }

    if (start == nullptr) return;
    start->setVisible(true);
    start->setScale(0.f);
    // Scale 0 keeps the button out of sight during the fill. The idle loop starts only after the
    // entrance, because both set the scale.
    start->runAction(eng::Sequence::create(eng::DelayTime::create(kFillTime),
                                           eng::EaseBackOut::create(eng::ScaleTo::create(0.5, 1.f)),
                                           eng::CallFunc::create([this] { addAction(); })));
}

void HomeView::addAction() {
    if (eng::Node* title = uiNode("title"))
        title->runAction(forever(
            eng::Sequence::create(eng::DelayTime::create(5.0), eng::RotateTo::create(0.1, -20.f),
                                  eng::RotateTo::create(0.2, 20.f), eng::RotateTo::create(0.1, 0.f))));
    if (eng::Node* start = uiNode("start"))
        start->runAction(
            forever(eng::Sequence::create(eng::ScaleTo::create(0.5, 0.9f), eng::ScaleTo::create(0.5, 1.1f))));
    // Full breaths of 3.6 s and 5 s keep the two figures from moving in step.
    if (eng::Node* ren = uiNode("ren1")) ren->runAction(breathe(1.8));
    if (eng::Node* ren = uiNode("ren2")) ren->runAction(breathe(2.5));
}

void HomeView::onStart() {
    eng::Node* start = uiNode("start");
    if (start == nullptr) return;
    SoundManager::getInstance()->playEffect("kaishi.mp3");
    ParManager::getInstance()->addParticle("particle/kaichang/particle_kaishi.plist", start);
    // The squash stops the idle loop first.
    EffectManager::getInstance()->playToFlatToInit(start, 1, 1);
    // Must follow the squash call, which stops the button's actions; started earlier, this delay
    // would be cancelled and the map would not come.
    start->runAction(eng::Sequence::create(eng::DelayTime::create(kMapDelay), eng::CallFunc::create([] {
        ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    })));
}

bool HomeView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Node* start = uiNode("start");
    // Refusing a touch off the button leaves it to other listeners.
    if (!getIsClickNode(start, touch->getLocation())) return false;
    SoundManager::getInstance()->playClickToolDouDou();
    setClickNode(start);
    return true;
}

// The release point is not tested again: letting go anywhere starts the game.
void HomeView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr || clicked->getName() != "start") return;
    clearEvent(true);
    onStart();
}

}  // namespace game
