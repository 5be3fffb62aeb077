#include "game/stages/care/JinGongView.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/care/JinGongHuLiView.h"
#include "game/stages/care/JinGongManHuaView.h"
#include "game/stages/care/JinGongYaoShuiManHuaView.h"
#include "game/stages/care/JinGongZhaoZeView.h"

// Phases, as onNext finds them:
//   0  the care close-up, added at once;
//   1  black transition; 1 s later the palace comic replaces the close-up;
//   2  black transition; 1 s later "bg1.mp3" and the swamp game replaces the comic;
//   3  black transition; 1 s later "bg.mp3" and the potion comic replaces the swamp;
//   4+ the stage map with the curtain; the phase stays.

namespace game {

namespace {

// Under the black cover: the music (when given), then the new part in place of the old.
void swapIn(JinGongView* stage, const char* music, std::function<BaseView*()> make) {
    EffectManager::getInstance()->addZhuanChang();
    stage->runAction(eng::Sequence::create(
        eng::DelayTime::create(JinGongView::kSwapDelay), eng::CallFunc::create([stage, music, make] {
            if (music != nullptr) SoundManager::getInstance()->playBgSound(music);
            stage->removeAllChildren();
            if (BaseView* part = make()) stage->addChild(part);
        })));
}

}  // namespace

void JinGongView::onRun() { onNext(); }

void JinGongView::onNext() {
    ButtonLayer::getInstance()->setNextVisible(false);
    switch (phase) {
        case 0:
            if (auto* care = eng::create<JinGongHuLiView>()) {
                care->eyesOpen = true;
                addChild(care);
            }
            phase = 1;
            break;
        case 1:
            phase = 2;
            swapIn(this, nullptr, [] { return eng::create<JinGongManHuaView>(); });
            break;
        case 2:
            phase = 3;
            swapIn(this, "sound/bg1.mp3", [] { return eng::create<JinGongZhaoZeView>(); });
            break;
        case 3:
            phase = 4;
            swapIn(this, "sound/bg.mp3", [] { return eng::create<JinGongYaoShuiManHuaView>(); });
            break;
        default:
            ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
            break;
    }
}

}  // namespace game
