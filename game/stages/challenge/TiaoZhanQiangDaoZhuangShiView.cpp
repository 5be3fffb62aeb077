/*
 * Builds the ring scene with its tool bar and item list, then turns picks into texture changes on
 * the ring's parts. The four part methods differ only in node name and picture prefix and share
 * one helper, while list requests pass straight through to the list. The closing call clears the
 * controls and the backdrop, and a delay on the ring hands control back to the level. Bar and list
 * may be null, so their later uses are guarded.
 */
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiView.h"

// The ring decoration at step 79: parts picked from the lists until "sure", then step 80.

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/challenge/TiaoZhanQiangDaoView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiListView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiToolView.h"

namespace game {

namespace {
constexpr double kGlowTime = 1.0;
}  // namespace

void TiaoZhanQiangDaoZhuangShiView::onRun() {
    addUIBgNode("cvb_csb/3_qiangdao_zhuangshi_bj.csb");
    eng::Node* layout = ReaderManager::getActionNodeFromStudio("cvb_csb/3_qiangdao_zhuangshi.csb",
                                                               ALIGN_BOTTOM_CENTER, SCALE_SMALL, true, 768, 1024);
    setUINode(layout);
    addChild(layout);

    toolView = eng::create<TiaoZhanQiangDaoZhuangShiToolView>();
    if (toolView != nullptr) addChild(toolView);
    listView = TiaoZhanQiangDaoZhuangShiListView::create();
    if (listView != nullptr) {
        addChild(listView);
        listView->setVisible(false);
    }
    if (eng::Node* glow = uiNode("jiezhi/guang")) glow->setVisible(false);
}

// --- the parts ---

void TiaoZhanQiangDaoZhuangShiView::setPart(const char* part, const char* prefix, int n) {
    // A missing node and a node that is not a sprite both give null here, and the pick is then
    // ignored.
    auto* sprite = dynamic_cast<eng::Sprite*>(uiNode(std::string("jiezhi/") + part));
    if (sprite == nullptr) return;
    // n goes into the file name unchecked, so it must be a number that has a picture. Item 3 of
    // the diamonds loads "cvb_3_2/cvb_jiezhi/j/cvb_zuanshi3.png".
    sprite->setTexture(std::string(prefix) + std::to_string(n) + ".png");
    ParManager::getInstance()->addWanChengXiaoParticle(sprite, true);
}

void TiaoZhanQiangDaoZhuangShiView::addZuanShi(int n) { setPart("zuanshi", "cvb_3_2/cvb_jiezhi/j/cvb_zuanshi", n); }

void TiaoZhanQiangDaoZhuangShiView::addZhiHuan(int n) { setPart("zhihuan", "cvb_3_2/cvb_jiezhi/j/cvb_zhihuan", n); }

// The picture prefix does not follow the node name here, nor in addBaoShi, so neither can be
// derived from the other.
void TiaoZhanQiangDaoZhuangShiView::addWenZhang(int n) {
    setPart("wenzhang", "cvb_3_2/cvb_jiezhi/j/cvb_huizhang", n);
}

void TiaoZhanQiangDaoZhuangShiView::addBaoShi(int n) {
    setPart("baoshi", "cvb_3_2/cvb_jiezhi/j/cvb_zuanshixiao", n);
}

void TiaoZhanQiangDaoZhuangShiView::addList(TIAOZHAN_LIST category) {
    if (listView != nullptr) listView->addList(category);
}

// --- "sure" ---

void TiaoZhanQiangDaoZhuangShiView::addGuang() {
    if (toolView != nullptr) toolView->addExitAction(TOOL_EXIT_DOWN, true);
    if (listView != nullptr) listView->setListVisible(false);
    if (eng::Node* bg = uiNode("bg"))
        bg->runAction(eng::EaseBackIn::create(eng::ScaleTo::create(kGlowTime, 0.f)));
    if (eng::Node* glow = uiNode("jiezhi/guang")) {
        glow->setVisible(true);
        // FadeTo starts from the current opacity, so without this reset the glow would not fade in
        // from nothing.
        glow->setOpacity(0);
        glow->runAction(eng::FadeTo::create(kGlowTime, 255));
    }
    eng::Node* ring = uiNode("jiezhi");
    if (ring == nullptr) return;
    // The delay equals the glow time, so the step changes as the fade and the shrinking backdrop
    // finish.
    ring->runAction(eng::Sequence::create(eng::DelayTime::create(kGlowTime), eng::CallFunc::create([this] {
                                              auto* level = dynamic_cast<TiaoZhanQiangDaoView*>(getParent());
                                              // The step test also makes a repeated call harmless
                                              // to the level: the first delay to end sets 80, and
                                              // a later one no longer finds 79.
                                              if (level != nullptr && level->step == 79) level->changeStep(80);
                                          })));
}

}  // namespace game
