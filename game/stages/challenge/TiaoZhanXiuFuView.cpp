#include "game/stages/challenge/TiaoZhanXiuFuView.h"

// Steps of the garden-repair level (the strip ticks the tool just used at once and enables the
// next one 1 s later):
//   66 the water gun washes the dust          -> the strip sets 67 when no dust is left
//   67 the broom sweeps the broken glass       -> 68 when every piece is swept
//   68 the shovel carries the stones to the bin -> 69 when every stone is in the bin
//   69 the brick mends the wall spots, one puzzle each -> 70 when the last puzzle closes
//   70 the glass pane mends the windows, one puzzle each -> 71 when the last puzzle closes
//   71 page 2; the bar and the count at 0; the seeds are sown -> 72 after 255 moves
//   72 the bar and the count at 0 again; the watering can cleans the trees -> 73 after 255
//   73 page 3: decoration from the item list  -> "next" sets 74
//   74 the strip and the list leave; the king speaks -> his dialogue sets 75
//   75 stage end; addWanCheng("xiufu") 2 s later

#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/widgets/ProgressBar.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanXiuFuDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanXiuFuListView.h"
#include "game/stages/challenge/TiaoZhanXiuFuToolView.h"
#include "game/toolkit/StepEndView.h"

namespace game {

namespace {

constexpr float kOffScreen = 768;  // in the layout's units
constexpr double kSlideTime = 0.5;
constexpr uint8_t kOpen = 254;  // a spot whose puzzle is open
constexpr double kReportDelay = 2.0;
const char* const kDecorations = "cvb_3_3/zhuangban/";

// Where each fountain's water leaves its picture, in the fountain's own coordinates.
const eng::Vec2 kFountainNozzles[] = {{154.8f, 175.6f}, {152.8f, 155.3f}, {157.f, 164.3f},
                                      {150.3f, 185.6f}, {145.4f, 193.8f}, {147.f, 137.5f}};

std::string numbered(const std::string& stem, int n) {
    return kDecorations + stem + std::to_string(n) + ".png";
}

}  // namespace

eng::Node* TiaoZhanXiuFuView::ui(const std::string& path) {
    return uiNode(path);
}

void TiaoZhanXiuFuView::runAfter(double seconds, std::function<void()> work) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(work))));
}

// --- build ---

void TiaoZhanXiuFuView::onRun() {
    addUIBgNode("cvb_csb/3_xiufu_bj.csb");
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/3_xiufu.csb", ALIGN_CENTER, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);

    toolView = eng::create<TiaoZhanXiuFuToolView>();
    addChild(toolView);
    listView = TiaoZhanXiuFuListView::create();
    addChild(listView);
    listView->setVisible(false);

    for (eng::Node* child : layout->getChildren())
        if (child->getName() == "shu_xin") child->setOpacity(0);
    for (const char* hidden : {"jindutiao", "lajitong"})
        if (eng::Node* node = ui(hidden)) node->setVisible(false);

    runAfter(1.0, [this] { changeStep(66); });
}

// --- steps ---

void TiaoZhanXiuFuView::decodeStep() {
    switch (step) {
        case 71:
        case 72:
            // The seeds and the can start from nothing as soon as their step begins, so a
            // drag made before the strip enables the tool neither inherits the last count nor
            // finishes on its first move.
            if (auto* bar = dynamic_cast<eng::ProgressBar*>(ui("jindutiao/bar"))) bar->setPercent(0);
            toolView->count = 0;
            break;
        case 74: {
            toolView->addExitAction(TOOL_EXIT_DOWN, true);
            listView->setListVisible(false);
            auto* king = eng::create<TiaoZhanXiuFuDuiHuaView>();
            addChild(king);
            king->addGuoWang();
            break;
        }
        case 75:
            addChild(eng::create<StepEndView>());
            runAfter(kReportDelay, [this] {
                if (auto* select = dynamic_cast<TiaoZhanGuanKaView*>(getParent()))
                    select->addWanCheng("xiufu");
            });
            break;
        default:
            break;
    }
    toolView->changeStep(step);
}

// --- the bin and the bar ---

void TiaoZhanXiuFuView::addLaJiTong() {
    eng::Node* bin = ui("lajitong");
    if (bin == nullptr) return;
    bin->setVisible(true);
    bin->stopAllActions();
    bin->setPositionX(-kOffScreen);
    bin->runAction(eng::EaseBackOut::create(eng::MoveTo::create(kSlideTime, eng::Vec2())));
}

void TiaoZhanXiuFuView::removeLaJiTong() {
    eng::Node* bin = ui("lajitong");
    if (bin == nullptr) return;
    bin->stopAllActions();
    bin->runAction(eng::EaseBackIn::create(eng::MoveTo::create(kSlideTime, eng::Vec2(-kOffScreen, 0))));
}

void TiaoZhanXiuFuView::addJinDu() {
    eng::Node* bar = ui("jindutiao");
    if (bar == nullptr) return;
    bar->stopAllActions();
    bar->setVisible(true);
    bar->setScale(0);
    bar->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kSlideTime, 1)));
}

void TiaoZhanXiuFuView::removeJinDu() {
    eng::Node* bar = ui("jindutiao");
    if (bar == nullptr) return;
    bar->stopAllActions();
    bar->runAction(eng::EaseBackIn::create(eng::ScaleTo::create(kSlideTime, 0)));
}

// --- the puzzles' close ---

bool TiaoZhanXiuFuView::mendSpots(const char* group) {
    bool allMended = true;
    for (eng::Node* spot : childrenOf(ui(group))) {
        if (spot->getOpacity() == kOpen) spot->setOpacity(0);
        allMended = allMended && spot->getOpacity() == 0;
    }
    return allMended;
}

void TiaoZhanXiuFuView::decodeZhuangTou() {
    if (mendSpots("zhuantou")) changeStep(70);
}

void TiaoZhanXiuFuView::decodeBoLi() {
    if (mendSpots("boli")) changeStep(71);
}

// --- decoration ---

void TiaoZhanXiuFuView::decorate(const char* node, const std::string& file, bool sparkle) {
    eng::Node* target = ui(node);
    if (auto* sprite = dynamic_cast<eng::Sprite*>(target)) sprite->setTexture(file);
    if (sparkle && target != nullptr) ParManager::getInstance()->addHuanZhuangParticle(target, false);
}

void TiaoZhanXiuFuView::addYouXi(int n) {
    decorate("qiang", n == 0 ? kDecorations + std::string("cvb_qiangmoren.png") : numbered("cvb_qiang", n),
             true);
}

void TiaoZhanXiuFuView::addZhuangShi(int n) {
    decorate("wuding", n == 0 ? kDecorations + std::string("edc_dingmoren.png") : numbered("cvb_ding", n),
             true);
}

void TiaoZhanXiuFuView::addDiaoSu(int n) { decorate("diaosu", numbered("cvb_diaosu", n == 0 ? 1 : n), true); }

void TiaoZhanXiuFuView::addPenQuan(int n) {
    if (n <= 0 || n > static_cast<int>(std::size(kFountainNozzles))) {
        decorate("penquan", numbered("cvb_penquan", n), false);
        return;
    }
    eng::Node* fountain = ui("penquan");
    if (fountain == nullptr) return;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(fountain)) sprite->setTexture(numbered("cvb_penquan", n));
    fountain->removeAllChildrenWithCleanup(true);
    ParManager::getInstance()->addHuanZhuangParticle(fountain, false);
    eng::ParticleSystem* water = ParManager::getInstance()->addNodeParticle(
        "cvb_3_3/particle_pq" + std::to_string(n) + ".plist", fountain, 0.5f, 0.5f);
    if (water != nullptr) water->setPosition(kFountainNozzles[n - 1]);
}

void TiaoZhanXiuFuView::addHuaShu(int n) { decorate("huashu", numbered("cvb_huatan", n), n > 0); }

void TiaoZhanXiuFuView::addList(TIAOZHAN_LIST category) {
    if (listView != nullptr) listView->addList(category);
}

}  // namespace game
