/*
 * Steps the challenge stage through its views with a counter: each onNext builds the view of the
 * current phase and raises the counter. The first view is added directly; the next two go through
 * replaceChildrenLater, which swaps the children while the transition covers the screen.
 */
#include "game/stages/challenge/TiaoZhanView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ScreenManager.h"
#include "game/promo/SDKManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanManHuaView.h"
#include "game/stages/challenge/TiaoZhanQiuHunManHuaView.h"

namespace game {

namespace {
// The middle of the black stretch, which leaves half a second of cover on either side of the swap.
constexpr double kUnderCover = 1.0;  // the transition effect is black from 0.5 s to 1.5 s
}  // namespace

void TiaoZhanView::onRun() { onNext(); }

void TiaoZhanView::onNext() {
    // Hidden first in every phase; the view that follows has to show it again when it is done.
    ButtonLayer::getInstance()->setNextVisible(false);
    switch (phase) {
        case 0:
            // There is nothing to replace yet, so this needs neither transition nor delay.
            addChild(eng::create<TiaoZhanQiuHunManHuaView>());
            break;
        case 1:
            EffectManager::getInstance()->addZhuanChang();
            SDKManager::getInstance()->addInterstial();
            replaceChildrenLater([]() -> BaseView* { return eng::create<TiaoZhanGuanKaView>(); });
            break;
        case 2:
            EffectManager::getInstance()->addZhuanChang();
            replaceChildrenLater([]() -> BaseView* { return eng::create<TiaoZhanManHuaView>(); });
            break;
        default:
            ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
            // Returns without counting, so phase stays at 3 and a further call would ask for the
            // map again.
            return;
    }
    ++phase;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
void TiaoZhanView::replaceChildrenLater(BaseView* (*create)()) {
    runAction(eng::Sequence::create(eng::DelayTime::create(kUnderCover), eng::CallFunc::create([this, create] {
                                        // The old children go before the new view is created, and
                                        // a failed creation leaves the stage empty.
                                        removeAllChildren();
                                        if (BaseView* view = create()) addChild(view);
                                    })));
}

}  // namespace game
