// The dress-up stage, with no steps:
//   build   the background, the figures drawn from the shared data, the switch and the
//           bride's bar shown, the groom's bar, the list, the groom and Next hidden
//   switch  ZhuangBanToolView slides the figures and swaps the bars
//   bars    a category button opens the list; a cell dresses the figure
//   Next    the list and the bars leave, the stage-end view, the photo show 3 s later
#include "game/stages/beauty/ZhuangBanView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/beauty/ZhuangBanNanToolView.h"
#include "game/stages/beauty/ZhuangBanNvToolView.h"
#include "game/stages/beauty/ZhuangBanToolView.h"
#include "game/toolkit/StepEndView.h"

namespace game {

void ZhuangBanView::onRun() {
    addUIBgNode("cvb_csb/5_bj.csb");
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/5.csb", ALIGN_CENTER, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);

    toolView = eng::create<ZhuangBanToolView>();
    addChild(toolView);
    nvToolView = eng::create<ZhuangBanNvToolView>();
    addChild(nvToolView);
    nanToolView = eng::create<ZhuangBanNanToolView>();
    addChild(nanToolView);
    nanToolView->setVisible(false);
    listView = ZhuangBanListView::create();
    addChild(listView);
    listView->setVisible(false);

    // The bride comes in wearing the gown of the challenge stage, whatever dress she had on.
    DataManager::getInstance()->setZhuangBanYiFu(0);
    addZhuangBanCouple(false);

    ButtonLayer::getInstance()->setNextVisible(false);
    if (eng::Node* groom = uiNode("nan")) groom->setVisible(false);
}

void ZhuangBanView::addList(ZHUANGBAN_LIST list) {
    listView->addList(list);
}

void ZhuangBanView::onCategoryClick(ToolView* bar, int list) {
    SoundManager::getInstance()->playClickTool();
    bar->initTool();
    bar->onToolClickShake();
    if (findZhuangBanCategory(list) != nullptr) listView->addList(static_cast<ZHUANGBAN_LIST>(list));
}

void ZhuangBanView::onNext() {
    listView->setListVisible(false);
    toolView->addExitAction(TOOL_EXIT_DOWN, true);
    nvToolView->addExitAction(TOOL_EXIT_DOWN, true);
    nanToolView->addExitAction(TOOL_EXIT_DOWN, true);
    ButtonLayer::getInstance()->setNextVisible(false);
    addChild(eng::create<StepEndView>());
    // The map button may have been pressed in the meantime; a scene change under way wins.
    runAction(eng::Sequence::create(eng::DelayTime::create(kEndDelay), eng::CallFunc::create([] {
                                        ScreenManager* screens = ScreenManager::getInstance();
                                        if (screens->currentScene == SCENE_ZHUANGBAN)
                                            screens->changeScene(SCENE_ZHANSHI, true);
                                    })));
}

}  // namespace game
