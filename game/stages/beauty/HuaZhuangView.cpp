// The make-up stage, from the scene build to the map:
//   build   background, face layout, tool strip and item list (both hidden); the hair is 1
//   1.5 s   the opening dialogue; dismissing its bubble slides the strip up (the dialogue)
//   play    taps and drags on the strip, choices in the list (the strip and the cells)
//   Next    the stage-end view; 3 s later the map, with the curtain
#include "game/stages/beauty/HuaZhuangView.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/beauty/HuaZhuangDuiHuaView.h"
#include "game/stages/beauty/HuaZhuangToolView.h"
#include "game/toolkit/StepEndView.h"

namespace game {

namespace {

eng::FiniteTimeAction* after(double seconds, std::function<void()> work) {
    return eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(work)));
}

}  // namespace

void HuaZhuangView::onRun() {
    addUIBgNode("cvb_csb/4_bj.csb");
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/4.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);

    toolView = eng::create<HuaZhuangToolView>();
    addChild(toolView);
    toolView->setVisible(false);
    listView = HuaZhuangListView::create();
    addChild(listView);
    listView->setVisible(false);

    DataManager::getInstance()->setZhuangBanTouFa(1);

    runAction(after(kDialogueDelay, [this] {
        auto* dialogue = eng::create<HuaZhuangDuiHuaView>();
        addChild(dialogue);
        dialogue->addDuiHua(1);
    }));
}

void HuaZhuangView::addList(HUAZHUANG_LIST list) { listView->addList(list); }

void HuaZhuangView::onNext() {
    ButtonLayer::getInstance()->setNextVisible(false);
    addChild(eng::create<StepEndView>());
    runAction(after(kEndDelay, [] {
        // The bar's map button may have changed the scene during the delay: its curtain is
        // already on its way and this view is about to be torn down.
        ScreenManager* screens = ScreenManager::getInstance();
        if (screens->currentScene == SCENE_HUAZHUANG) screens->changeScene(SCENE_MAP, true);
    }));
}

}  // namespace game
